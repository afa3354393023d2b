// dzthost localize: shows which region and language variants of a data file
// the region maps try, and which one they take.

#include "base/locale/ProgramFolders.h"
#include "base/locale/RegistrySettings.h"
#include "base/region/CRegionManager.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace dzthost {

namespace {

constexpr const char* kUsage = "usage: dzthost localize PATH [--program-folder DIR] [--region CODE] "
                               "[--program-lang CODE] [--print-lang CODE] [--prefix P [--prefix-only]] [--online]\n";

} // namespace

// Returns 2 for bad arguments and 1 for a region that is not known. A file of which no variant
// exists still gives 0; the printed lines tell the outcome.
int runLocalize(const std::vector<std::string>& args)
{
    std::string path;
    std::optional<std::string> folder, region, programLanguage, printLanguage, prefix;
    bool prefixOnly = false, online = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Points at the variable the option fills, so the check for a missing value is written
        // once for the five of them. A repeated option replaces the earlier value.
        std::optional<std::string>* value = a == "--program-folder" ? &folder
            : a == "--region"                                       ? &region
            : a == "--program-lang"                                 ? &programLanguage
            : a == "--print-lang"                                   ? &printLanguage
            : a == "--prefix"                                       ? &prefix
                                                                    : nullptr;
        if (value) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "dzthost localize: %s needs a value\n", a.c_str());
                return 2;
            }
            *value = args[++i];
        } else if (a == "--prefix-only") {
            prefixOnly = true;
        } else if (a == "--online") {
            online = true;
        } else if (path.empty() && !a.empty() && a[0] != '-') {
            path = a;
        } else {
            std::fprintf(stderr, "dzthost localize: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // --prefix-only restricts the search to a prefix, so it is refused without --prefix.
    if (path.empty() || (prefixOnly && !prefix)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    CString programFolder;
    if (folder)
        programFolder = CString(dzt::fromUtf8(*folder));
    else
        getProgramFolder(programFolder);
    CRegionManager* manager = CRegionManager::getInstance();
    // init receives the folder before the region is set, because setRegion answers from the region
    // maps.
    manager->init(programFolder);
    if (region && !manager->setRegion(CString(dzt::fromUtf8(*region)))) {
        std::fprintf(stderr, "dzthost localize: the region maps have no region '%s'\n", region->c_str());
        return 1;
    }
    if (programLanguage)
        setProgramLanguage(CString(dzt::fromUtf8(*programLanguage)));
    if (printLanguage)
        setPrintLanguage(CString(dzt::fromUtf8(*printLanguage)));
    if (online)
        setEnableLocalizerOnlineUsage();

    // Installed after the setup, so the lines printed are the candidates tried by the one call
    // below. The observer that was there before is kept and put back afterwards.
    auto previous = dzt::region::setCandidateObserver([](const CString& candidate, bool exists) {
        std::printf("%s: %s\n", dzt::toUtf8(candidate.view()).c_str(), exists ? "found" : "missing");
    });
    // A named variable, because resolveLocalizedFile gets a pointer into its text. An empty
    // --prefix passes an empty string, while a missing one passes null.
    const CString prefixText = prefix ? CString(dzt::fromUtf8(*prefix)) : CString();
    CString result;
    // The has_value flags tell the manager which codes were given on the command line, not what
    // they are; the values were set above.
    manager->resolveLocalizedFile(result, CString(dzt::fromUtf8(path)), region.has_value(), programLanguage.has_value(),
        printLanguage.has_value(), prefixOnly, prefix ? prefixText.GetString() : nullptr);
    dzt::region::setCandidateObserver(std::move(previous));
    std::printf("result: %s\n", dzt::toUtf8(result.view()).c_str());
    return 0;
}

} // namespace dzthost
