// The colour functions: per channel in integer arithmetic, modulo 256, the
// top byte 0; rounding to nearest where the functions round, truncation
// toward zero where they divide plainly.

#include "ui/ColorFunctions.h"

#include "platform/win/SystemSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls each colour function with edge values and compares the channels as decimal text, so that a
// failure shows the numbers. The last test goes through the system colours, which
// getSoftHighlightColor reads on each call, and changes them in between.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The top byte is added only when it is not 0, so a result with a stray top byte differs from the
// expected text even if its channels are right.
std::string text(COLORREF c)
{
    return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c))
        + (c >> 24 ? " top " + std::to_string(c >> 24) : "");
}

TEST(ColorFunctionsTest, EdgeCases)
{
    // 255 * 7 / 10 = 178.5 rounds to 179. Blue gets 55 added before the scaling: (255 + 55) * 7 /
    // 10 = 217.
    EXPECT_EQ(text(darkenColor(kWhite)), "179, 179, 217");
    EXPECT_EQ(text(darkenColor(kBlack)), "0, 0, 39"); // 55 * 7 / 10 = 38.5
    const COLORREF c = RGB(12, 130, 251);
    // The amount runs from 0, which keeps the colour, to 255, which gives black; each channel is
    // scaled by (255 - amount) / 255.
    EXPECT_EQ(shadeColor(0, c), c);
    EXPECT_EQ(shadeColor(255, c), kBlack);
    EXPECT_EQ(blendColors(c, kWhite, 100), c);
    EXPECT_EQ(blendColors(c, kWhite, 0), kWhite);
    // (5 * 255 + 0) / 6 = 212.5, and the fraction is dropped.
    EXPECT_EQ(text(mixColors5to1(kWhite, kBlack)), "212, 212, 212");
    // The top byte of an argument never reaches a result.
    EXPECT_EQ(darkenColor(0xFF000000u | kWhite) >> 24, 0u);
    EXPECT_EQ(mixColors5to1(0xFF000000u, 0xFF000000u), kBlack);
}

struct ColorCase {
    const char* what;
    COLORREF result;
    const char* expected;
};

TEST(ColorFunctionsTest, FurtherValues)
{
    // The wrapping row: an amount of -255 scales by 510 / 255 = 2, so 200 becomes 400, and 400 -
    // 256 = 144. The smallest int is written as a difference because 2147483648 by itself does not
    // fit an int.
    const ColorCase cases[] = {
        { "darken rounds each channel", darkenColor(RGB(1, 5, 200)), "1, 4, 179" }, // 0.7, 3.5, 178.5
        { "darken's blue sum passes 255", darkenColor(RGB(0, 0, 255)), "0, 0, 217" },
        { "shade 20", shadeColor(20, RGB(255, 128, 1)), "235, 118, 1" }, // 235, 117.96, 0.92
        { "shade 128 rounds half up", shadeColor(128, RGB(255, 2, 1)), "127, 1, 0" }, // 127, 0.996, 0.498
        { "shade with a negative amount brightens and wraps", shadeColor(-255, RGB(200, 100, 0)), "144, 200, 0" },
        { "shade of an amount near INT_MIN stays defined", shadeColor(-2147483647 - 1, RGB(0, 0, 0)), "0, 0, 0" },
        { "blend 50", blendColors(RGB(255, 0, 101), RGB(0, 255, 0), 50), "127, 127, 50" },
        { "blend truncates", blendColors(RGB(1, 2, 3), RGB(0, 0, 0), 33), "0, 0, 0" },
        // (0 * -50 + 255 * 150) / 100 = 382 -> 126; (255 * -50 + 0) / 100 = -127 -> 129
        { "blend above 100 percent", blendColors(RGB(255, 0, 0), RGB(0, 255, 0), 150), "126, 129, 0" },
        // (10 * -50 + 5 * 150) / 100 = 2.5 -> 2; (255 * -50 + 1 * 150) / 100 = -126 -> 130
        { "blend's negative sums truncate toward zero", blendColors(RGB(5, 1, 0), RGB(10, 255, 0), 150),
            "2, 130, 0" },
        { "blend below 0 percent", blendColors(RGB(0, 0, 0), RGB(100, 0, 0), -10), "110, 0, 0" },
        { "mix5to1 truncates", mixColors5to1(RGB(0, 1, 2), RGB(5, 5, 5)), "0, 1, 2" },
        { "mix5to1", mixColors5to1(RGB(255, 255, 255), RGB(0, 120, 215)), "212, 232, 248" },
        { "blend70to30", blendColors70to30(RGB(255, 255, 255), RGB(0, 120, 215)), "178, 214, 243" },
        { "blend70to30 truncates", blendColors70to30(RGB(1, 0, 0), RGB(3, 0, 0)), "1, 0, 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(c.result), c.expected);
    }
}

// The soft highlight follows the system colours at the moment of the call.
TEST(ColorFunctionsTest, SoftHighlightOfTheSystemColours)
{
    // mix5to1(white, (0, 120, 215)) = (212, 232, 248), shaded by 20: 212 * 235 / 255 = 195.37 ...
    EXPECT_EQ(text(getSoftHighlightColor()), "195, 214, 229");
    // Indices and colours are paired by position. Mixing gives 255 / 6 = 42 and 60 / 6 = 10 after
    // truncation, and shading then rounds 38.7 to 39 and 9.2 to 9.
    const int indices[] = { COLOR_WINDOW, COLOR_HIGHLIGHT };
    const COLORREF colors[] = { RGB(0, 0, 0), RGB(255, 0, 60) };
    SetSysColors(2, indices, colors);
    // (42, 0, 10) * 235 / 255
    EXPECT_EQ(text(getSoftHighlightColor()), "39, 0, 9");
}

} // namespace
