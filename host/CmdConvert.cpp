// dzthost convert: converts a number between two unit ids.

#include "host/HostArgs.h"

#include "base/units/UnitCatalog.h"
#include "platform/core/Format.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

int runConvert(const std::vector<std::string>& args)
{
    double value = 0;
    long from = 0;
    long to = 0;
    if (args.size() != 3 || !parseDouble(args[0], value) || !parseLong(args[1], from) || !parseLong(args[2], to)) {
        std::fprintf(stderr, "usage: dzthost convert VALUE FROM TO (unit ids such as 1010 for m)\n");
        return 2;
    }
    const auto source = static_cast<enUnit>(from);
    const auto target = static_cast<enUnit>(to);
    // The catalogue answers 0 for such a pair; say why instead.
    if (from != to && !dzt::units::sameQuantity(source, target)) {
        std::fprintf(stderr, "dzthost convert: %ld and %ld are no units of one quantity\n", from, to);
        return 1;
    }
    std::printf("%s\n", dzt::formatDouble(convertUnit(value, source, target), 'g', 17).c_str());
    return 0;
}

} // namespace dzthost
