// dzthost formula: evaluates a formula with the library's evaluator; the
// variables given on the command line come first, then those of the project
// opened with --project.

#include "host/HostArgs.h"
#include "host/HostFormulaVariables.h"

#include "model/formula/FormulaEvaluator.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

bool openHostProject(const std::string& file);

int runFormula(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::string project;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--project") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "dzthost formula: --project takes a project file\n");
                return 2;
            }
            project = args[++i];
            continue;
        }
        if (args[i] != "--var") {
            positional.push_back(args[i]);
            continue;
        }
        const std::string binding = i + 1 < args.size() ? args[++i] : std::string();
        if (!addCommandLineVariable(binding)) {
            std::fprintf(stderr, "dzthost formula: --var takes CODE=VALUE, not '%s'\n", binding.c_str());
            return 2;
        }
    }
    if (positional.size() != 1) {
        std::fprintf(stderr, "usage: dzthost formula TEXT [--var CODE=VALUE]... [--project FILE]\n");
        return 2;
    }
    // The project's variable tables answer what the command line does not give.
    if (!project.empty() && !openHostProject(project))
        return 1;
    setFormulaVariableResolver(&resolveCommandLineVariable);
    std::u16string text = dzt::fromUtf8(positional[0]);
    const bool ok = evaluateFormula(text.data());
    setFormulaVariableResolver(nullptr);
    // The evaluator's errors have reached the output pane, which prints them.
    if (!ok)
        return 1;
    std::printf("%s\n", dzt::formatDouble(dzt::formula::formulaValue(), 'g', 17).c_str());
    return 0;
}

} // namespace dzthost
