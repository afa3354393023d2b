#include "ui/ColorFunctions.h"

#include "platform/win/SystemSettings.h"

namespace {

int channel(COLORREF color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

// Each channel's result modulo 256 (the two's complement keeps that for negative values).
template<class F> COLORREF perChannel(F f)
{
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= (static_cast<COLORREF>(f(shift)) & 0xFF) << shift;
    return out;
}

} // namespace

COLORREF darkenColor(COLORREF color)
{
    return perChannel([&](int shift) {
        const int c = channel(color, shift);
        return MulDiv(shift == 16 ? c + 55 : c, 7, 10);
    });
}

COLORREF shadeColor(int amount, COLORREF color)
{
    // 255 - amount in 32 bits as written, wrapping instead of overflowing for amounts near INT_MIN.
    const int factor = static_cast<int>(255u - static_cast<unsigned>(amount));
    return perChannel([&](int shift) { return MulDiv(channel(color, shift), factor, 255); });
}

COLORREF blendColors(COLORREF first, COLORREF second, int percent)
{
    // The sum is negative for a percent above 100; C++ division truncates toward zero.
    return perChannel([&](int shift) {
        const long long c = channel(first, shift), d = channel(second, shift);
        return static_cast<int>((d * (100 - static_cast<long long>(percent)) + c * percent) / 100);
    });
}

COLORREF mixColors5to1(COLORREF first, COLORREF second)
{
    return perChannel([&](int shift) { return (5 * channel(first, shift) + channel(second, shift)) / 6; });
}

COLORREF blendColors70to30(COLORREF first, COLORREF second)
{
    return perChannel([&](int shift) { return (7 * channel(first, shift) + 3 * channel(second, shift)) / 10; });
}

COLORREF getSoftHighlightColor()
{
    return shadeColor(20, mixColors5to1(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)));
}
