// dzthost value: reads a text into one of the CEinheiten classes in a unit
// system and shows how the value displays and names its unit.

#include "host/HostArgs.h"

#include "base/units/CEinheiten.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// A table pairs class names with factory functions, and runValue uses it to turn the CLASS
// argument into an object it then handles through the CEinheiten base. The unit system is set
// before the text is parsed, so parsing, formatting and the unit name run under the same system.
// Bad arguments exit 2, a text that does not parse exits 1.
struct ValueClass {
    const char* name;
    std::unique_ptr<CEinheiten> (*make)();
};

// Each T gives a function of the same signature, since the pointer to T converts to one to the
// base; that lets its address fit ValueClass::make.
template<class T> std::unique_ptr<CEinheiten> makeValue()
{
    return std::make_unique<T>();
}

// Names are compared exactly, with case. A further class needs a row here to be reachable from the
// command.
const ValueClass kClasses[] = {
    { "CEinheiten", &makeValue<CEinheiten> },
    { "CTemperatur", &makeValue<CTemperatur> },
    { "CMFtFt", &makeValue<CMFtFt> },
    { "CM2Ft2Ft2", &makeValue<CM2Ft2Ft2> },
    { "CM3Ft3Ft3", &makeValue<CM3Ft3Ft3> },
    { "CWBtuhBtuh", &makeValue<CWBtuhBtuh> },
    { "CWaermestromdichte", &makeValue<CWaermestromdichte> },
};

} // namespace

int runValue(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    long system = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--system") {
            // The missing value is tested first, so args[i + 1] is not read past the end. A
            // missing, unreadable or out-of-range number gives the same message.
            if (i + 1 >= args.size() || !parseLong(args[i + 1], system) || system < 0 || system > 2) {
                std::fprintf(stderr, "dzthost value: --system takes 0, 1 or 2\n");
                return 2;
            }
            ++i;
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            std::fprintf(stderr, "dzthost value: unexpected option '%s'\n", args[i].c_str());
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: dzthost value CLASS TEXT [--system 0|1|2]\n");
        return 2;
    }
    std::unique_ptr<CEinheiten> value;
    for (const ValueClass& c : kClasses)
        if (positional[0] == c.name)
            value = c.make();
    if (!value) {
        std::fprintf(stderr, "dzthost value: no value class '%s'\n", positional[0].c_str());
        return 2;
    }
    setUnitSystem(static_cast<int>(system));
    // Not const, so that data() hands parse a writable, null-terminated buffer.
    std::u16string text = dzt::fromUtf8(positional[1]);
    if (!value->parse(text.data())) {
        std::fprintf(stderr, "dzthost value: '%s' does not read as a %s\n", positional[1].c_str(), positional[0].c_str());
        return 1;
    }
    CString shown;
    CString unit;
    value->format(shown, 0);
    value->getUnitName(unit);
    std::printf("%s\t%s\n", dzt::toUtf8(shown.view()).c_str(), dzt::toUtf8(unit.view()).c_str());
    return 0;
}

} // namespace dzthost
