// dzthost unit: reads a text with one of the unit settings and shows what the
// setting stores and displays, so the unit input can be tried from a shell.

#include "host/HostArgs.h"

#include "base/units/UnitCatalog.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

// Exits 2 for bad arguments, 1 for a text that does not parse and 0 after printing. The arguments
// are gathered first; the key then finds the setting, and the options are checked and written into
// that setting itself, not into a copy. The text is parsed only after that, so parsing, symbol and
// display work from the same changed setting. Changes stay in the setting when the function
// returns.
int runUnit(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    long unit = -1;
    long format = -1;
    long precision = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Picks the variable that the option fills; null means the argument is none of the three
        // number options.
        long* target = a == "--unit" ? &unit : a == "--format" ? &format : a == "--precision" ? &precision : nullptr;
        if (target) {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], *target)) {
                std::fprintf(stderr, "dzthost unit: %s takes a number\n", a.c_str());
                return 2;
            }
            ++i;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            std::fprintf(stderr, "dzthost unit: unexpected option '%s'\n", a.c_str());
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: dzthost unit KEY TEXT [--unit ID] [--format 0-3] [--precision 0-8]\n");
        return 2;
    }
    const std::u16string key = dzt::fromUtf8(positional[0]);
    dorUnitSetting* setting = findUnitSetting(key.c_str());
    if (!setting) {
        std::fprintf(stderr, "dzthost unit: no unit setting '%s'\n", positional[0].c_str());
        return 2;
    }
    // -1 stands for an option that was not given, and the setting then keeps its own value.
    if (unit != -1) {
        CArray<enUnit> compatible;
        listCompatibleUnits(compatible, *setting);
        bool allowed = false;
        for (INT_PTR i = 0; i < compatible.GetSize(); ++i)
            allowed = allowed || compatible[i] == unit;
        // The number must be in the setting's list of compatible units before it is cast to
        // enUnit.
        if (!allowed) {
            std::fprintf(stderr, "dzthost unit: %ld is no unit of '%s'\n", unit, positional[0].c_str());
            return 2;
        }
        setting->displayUnit = static_cast<enUnit>(unit);
    }
    if (format != -1) {
        if (format < 0 || format > 3) {
            std::fprintf(stderr, "dzthost unit: --format takes 0 to 3, not %ld\n", format);
            return 2;
        }
        setting->displayFormat = static_cast<enUnitFormat>(format);
    }
    if (precision != -1) {
        if (precision < 0 || precision > 8) {
            std::fprintf(stderr, "dzthost unit: --precision takes 0 to 8, not %ld\n", precision);
            return 2;
        }
        setting->displayPrecision = static_cast<int>(precision);
    }
    const std::u16string text = dzt::fromUtf8(positional[1]);
    double value = 0;
    if (!parseUnitSettingText(value, text.c_str(), setting)) {
        std::fprintf(stderr, "dzthost unit: '%s' does not read as a value\n", positional[1].c_str());
        return 1;
    }
    // The symbol after one blank; the time symbols bring a blank of their own.
    std::u16string symbol(getUnitSymbol(setting->displayUnit));
    // Drops leading blanks, so " h" becomes "h". A symbol of nothing but blanks is erased whole,
    // and then no separating blank is added below.
    symbol.erase(0, symbol.find_first_not_of(u' ') == std::u16string::npos ? symbol.size() : symbol.find_first_not_of(u' '));
    std::u16string shown(formatUnitSettingValue(value, setting));
    if (!symbol.empty())
        shown += u" " + symbol;
    // 17 significant digits are enough to tell any two doubles apart, so the first column shows
    // the exact stored value and the second the display text.
    std::printf("%s\t%s\n", dzt::formatDouble(value, 'g', 17).c_str(), dzt::toUtf8(shown).c_str());
    return 0;
}

} // namespace dzthost
