// dzthost color FUNCTION ARG...: one of the library's colour functions on
// colours given as "r,g,b": darken C, shade AMOUNT C, blend C1 C2 PERCENT,
// mix5to1 C1 C2, blend70to30 C1 C2 or softhighlight (of the system colours,
// see --sys-color). Prints the result as "r, g, b".

#include "host/HostArgs.h"
#include "ui/ColorFunctions.h"

#include <cstdio>
#include <vector>

namespace dzthost {

namespace {

struct ColorFunction {
    const char* name;
    const char* usage;
    std::vector<bool> colorArgs; // true: a colour, false: a whole number
};

const ColorFunction kFunctions[] = {
    { "darken", "darken C", { true } },
    { "shade", "shade AMOUNT C", { false, true } },
    { "blend", "blend C1 C2 PERCENT", { true, true, false } },
    { "mix5to1", "mix5to1 C1 C2", { true, true } },
    { "blend70to30", "blend70to30 C1 C2", { true, true } },
    { "softhighlight", "softhighlight", {} },
};

} // namespace

int runColor(const std::vector<std::string>& args)
{
    const ColorFunction* f = nullptr;
    for (const auto& row : kFunctions)
        if (!args.empty() && args[0] == row.name)
            f = &row;
    if (!f) {
        std::fprintf(stderr, "dzthost: color: needs darken, shade, blend, mix5to1, blend70to30 or softhighlight\n");
        return 2;
    }
    if (args.size() != f->colorArgs.size() + 1) {
        std::fprintf(stderr, "dzthost: color: usage: %s\n", f->usage);
        return 2;
    }
    std::vector<COLORREF> colors;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < f->colorArgs.size(); ++i) {
        const std::string& a = args[i + 1];
        if (f->colorArgs[i]) {
            COLORREF c = 0;
            if (!parseColor(a, c)) {
                std::fprintf(stderr, "dzthost: color: '%s' is not a colour r,g,b\n", a.c_str());
                return 2;
            }
            colors.push_back(c);
        } else {
            long n = 0;
            if (!parseLong(a, n) || n < -2147483647L - 1 || n > 2147483647L) {
                std::fprintf(stderr, "dzthost: color: '%s' is not a whole number\n", a.c_str());
                return 2;
            }
            numbers.push_back(static_cast<int>(n));
        }
    }
    const std::string name = f->name;
    const COLORREF result = name == "darken" ? darkenColor(colors[0])
        : name == "shade"                    ? shadeColor(numbers[0], colors[0])
        : name == "blend"                    ? blendColors(colors[0], colors[1], numbers[0])
        : name == "mix5to1"                  ? mixColors5to1(colors[0], colors[1])
        : name == "blend70to30"              ? blendColors70to30(colors[0], colors[1])
                                             : getSoftHighlightColor();
    std::printf("%u, %u, %u\n", GetRValue(result), GetGValue(result), GetBValue(result));
    return 0;
}

} // namespace dzthost
