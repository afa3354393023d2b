/*
 * Paints gradients, highlights, greyed areas and shadows on a device context and does the colour
 * arithmetic behind them. FillGradient draws solid bands, while HighlightRect, GrayRect and
 * DrawShadow go through changePixels, which hands each pixel of a copy to a function and writes
 * the result back. The drawing methods also record a note with their name and rectangle. The
 * colour functions need no device context and bring every channel back into 0 to 255 before
 * packing it.
 */
#include "platform/afx/CDrawingManager.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

int clampChannel(long v)
{
    return static_cast<int>(std::clamp<long>(v, 0, 255));
}

// The DC's pixels of the rectangle (logical) in a 32-bit top-down bitmap:
// read, changed by `change` (x, y relative to the rectangle), written back.
template<class F> bool changePixels(CDC& dc, const CRect& rect, F change)
{
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0 || !dc.GetSafeHdc())
        return false;
    HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
    BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mem || !bm || !bits) {
        if (bm)
            DeleteObject(bm);
        if (mem)
            DeleteDC(mem);
        return false;
    }
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(mem, 0, 0, w, h, dc.GetSafeHdc(), rect.left, rect.top, SRCCOPY);
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows of 32-bit pixels have no padding, so row y starts at y * w.
            std::uint32_t& p = px[y * w + x];
            // The bitmap keeps red in the high colour byte and COLORREF keeps it in the lowest, so
            // the channels are repacked both ways: 0xFF112233 becomes the COLORREF 0x00332211.
            const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            const COLORREF n = change(x, y, c);
            p = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(n)) << 16) | (GetGValue(n) << 8) | GetBValue(n);
        }
    }
    BitBlt(dc.GetSafeHdc(), rect.left, rect.top, w, h, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    return true;
}

// Moves each channel by a share of its distance to 255: 100 at 50 percent becomes 100 + 155 * 50 /
// 100 = 177. 0 changes nothing and 100 gives white.
COLORREF towardsWhite(COLORREF c, int percent)
{
    auto f = [percent](int v) { return clampChannel(v + (255 - v) * percent / 100); };
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

void note(CDC& dc, const char* what, const CRect& rect)
{
    dzt::gdi::recordNote(dc.GetSafeHdc(),
        std::string("CDrawingManager::") + what + " " + std::to_string(rect.left) + ", " + std::to_string(rect.top)
            + ", " + std::to_string(rect.right) + ", " + std::to_string(rect.bottom));
}

// One channel of a hue, with t in turns of the colour circle: it climbs from p to q in the first
// sixth, stays at q up to one half, falls back to p by two thirds and stays there. One wrap is
// enough for a hue within 0 to 1 shifted by a third.
double hueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

} // namespace

CDrawingManager::CDrawingManager(CDC& dc)
    : m_dc(dc)
{
}

CDrawingManager::~CDrawingManager() = default;

BOOL CDrawingManager::FillGradient(
    CRect rect, COLORREF colorStart, COLORREF colorFinish, BOOL bHorz, int nStartFlatPercentage, int nEndFlatPercentage)
{
    if (rect.IsRectEmpty() || !m_dc.GetSafeHdc())
        return FALSE;
    note(m_dc, "FillGradient", rect);
    const int n = bHorz ? rect.Height() : rect.Width();
    const int startFlat = std::clamp(n * std::max(nStartFlatPercentage, 0) / 100, 0, n);
    // The end part gets at most what the start part leaves, so m cannot be negative: 80 and 50
    // percent of 100 lines give 80, 20 and no blend.
    const int endFlat = std::clamp(n * std::max(nEndFlatPercentage, 0) / 100, 0, n - startFlat);
    const int m = n - startFlat - endFlat;
    auto colorAt = [&](int i) -> COLORREF {
        if (i < startFlat)
            return colorStart;
        if (i >= startFlat + m)
            return colorFinish;
        // A blend of one line would divide by m - 1 = 0 below.
        if (m <= 1)
            return colorStart;
        const int j = i - startFlat;
        // j runs from 0 to m - 1, so the blend begins exactly at colorStart and ends exactly at
        // colorFinish.
        auto f = [&](int s, int e) { return clampChannel(s + (e - s) * j / (m - 1)); };
        return RGB(f(GetRValue(colorStart), GetRValue(colorFinish)), f(GetGValue(colorStart), GetGValue(colorFinish)),
            f(GetBValue(colorStart), GetBValue(colorFinish)));
    };
    // FillSolidRect changes the DC's background colour, so the old one is put back at the end.
    const COLORREF oldBk = m_dc.GetBkColor();
    // Runs of one colour are filled as one rectangle.
    int runStart = 0;
    COLORREF runColor = colorAt(0);
    // Runs one step past the last line to fill the final run: the colours A A B B B give the bands
    // 0 to 2 and 2 to 5.
    for (int i = 1; i <= n; ++i) {
        const COLORREF c = i < n ? colorAt(i) : runColor + 1;
        if (i < n && c == runColor)
            continue;
        CRect band = rect;
        // With bHorz the lines count upwards from the bottom edge, which puts colorStart at the
        // bottom; otherwise they count from the left.
        if (bHorz) {
            band.bottom = rect.bottom - runStart;
            band.top = rect.bottom - i;
        } else {
            band.left = rect.left + runStart;
            band.right = rect.left + i;
        }
        m_dc.FillSolidRect(&band, runColor);
        runStart = i;
        runColor = c;
    }
    m_dc.SetBkColor(oldBk);
    return TRUE;
}

BOOL CDrawingManager::HighlightRect(CRect rect, int nPercentage, COLORREF clrTransparent)
{
    note(m_dc, "HighlightRect", rect);
    // Pixels of exactly clrTransparent stay as they are.
    return changePixels(
        m_dc, rect, [&](int, int, COLORREF c) { return c == clrTransparent ? c : towardsWhite(c, nPercentage); });
}

BOOL CDrawingManager::GrayRect(CRect rect, int nPercentage, COLORREF clrTransparent, COLORREF clrDisable)
{
    note(m_dc, "GrayRect", rect);
    return changePixels(m_dc, rect, [&](int, int, COLORREF c) {
        if (c == clrTransparent)
            return c;
        // The weights add up to 100, so white stays 255 while pure red drops to 76.
        const int g = (30 * GetRValue(c) + 59 * GetGValue(c) + 11 * GetBValue(c)) / 100;
        COLORREF out = RGB(g, g, g);
        // A given clrDisable tints the grey by averaging the two channel by channel.
        if (clrDisable != CLR_INVALID)
            out = RGB(
                (g + GetRValue(clrDisable)) / 2, (g + GetGValue(clrDisable)) / 2, (g + GetBValue(clrDisable)) / 2);
        return nPercentage > 0 ? towardsWhite(out, nPercentage) : out;
    });
}

BOOL CDrawingManager::DrawShadow(CRect rect, int nDepth, int iMinBrightness, int iMaxBrightness, COLORREF clrBase)
{
    if (nDepth < 1 || rect.IsRectEmpty())
        return FALSE;
    note(m_dc, "DrawShadow", rect);
    const COLORREF base = clrBase == CLR_INVALID ? RGB(0, 0, 0) : clrBase;
    // k is the distance from the rectangle and q the percentage of the old pixel that remains.
    // With depth 5, iMaxBrightness 50 and iMinBrightness 100, q is 50 at k = 0, 62 at k = 1 and
    // 100 at k = 4, so the shadow fades outwards. Depth 1 is separate because it would divide by
    // zero.
    auto shade = [&](int k, COLORREF c) {
        const int q
            = nDepth == 1 ? iMaxBrightness : iMaxBrightness + (iMinBrightness - iMaxBrightness) * k / (nDepth - 1);
        return PixelAlpha(c, base, q);
    };
    // The right strip, with the corner below it.
    const CRect right(rect.right, rect.top + nDepth, rect.right + nDepth, rect.bottom + nDepth);
    BOOL ok = changePixels(m_dc, right, [&](int x, int y, COLORREF c) {
        // Negative beside the rectangle, where x decides alone. In the corner the larger distance
        // counts: 1 to the right and 2 below gives k = 2, which joins both strips without a seam.
        const int below = right.top + y - rect.bottom;
        return shade(std::max(x, below), c);
    });
    const CRect bottom(rect.left + nDepth, rect.bottom, rect.right, rect.bottom + nDepth);
    // A rectangle no wider than the depth has no bottom strip, and that is not a failure. The
    // strip is drawn before ok is tested, so it appears even when the right one failed.
    if (!bottom.IsRectEmpty())
        ok = changePixels(m_dc, bottom, [&](int, int y, COLORREF c) { return shade(y, c); }) && ok;
    return ok;
}

COLORREF CDrawingManager::SmartMixColors(COLORREF color1, COLORREF color2, double dblLumRatio, int k1, int k2)
{
    // Negative weights, or two zeros, cannot be mixed and give color1 back.
    if (k1 + k2 <= 0 || k1 < 0 || k2 < 0)
        return color1;
    const int k = k1 + k2;
    // Adding k / 2 rounds to nearest: 100 and 201 with weights 1 and 1 give 302 / 2 = 151.
    auto mix = [&](int a, int b) { return clampChannel((a * k1 + b * k2 + k / 2) / k); };
    COLORREF c = RGB(mix(GetRValue(color1), GetRValue(color2)), mix(GetGValue(color1), GetGValue(color2)),
        mix(GetBValue(color1), GetBValue(color2)));
    // Without a change of luminance the trip through HSL and its rounding is avoided.
    if (dblLumRatio == 1.0)
        return c;
    double h = 0, s = 0, l = 0;
    RGBtoHSL(c, &h, &s, &l);
    return HSLtoRGB(h, s, std::clamp(l * dblLumRatio, 0.0, 1.0));
}

// Scales towards black below 100 percent and brightens above it: 200 at 150 percent would be 300
// and stops at 255.
COLORREF CDrawingManager::PixelAlpha(COLORREF srcPixel, int percent)
{
    auto f = [percent](int v) { return clampChannel(static_cast<long>(v) * percent / 100); };
    return RGB(f(GetRValue(srcPixel)), f(GetGValue(srcPixel)), f(GetBValue(srcPixel)));
}

// percent is the share of srcPixel, the rest comes from dstPixel: 200 and 100 at 25 percent give
// 125.
COLORREF CDrawingManager::PixelAlpha(COLORREF srcPixel, COLORREF dstPixel, int percent)
{
    auto f = [percent](
                 int a, int b) { return clampChannel((static_cast<long>(a) * percent + b * (100L - percent)) / 100); };
    return RGB(f(GetRValue(srcPixel), GetRValue(dstPixel)), f(GetGValue(srcPixel), GetGValue(dstPixel)),
        f(GetBValue(srcPixel), GetBValue(dstPixel)));
}

// H comes out in degrees from 0 up to 360, S and L from 0 to 1; a null pointer skips that value.
// Greys have no hue and report 0 for both H and S.
void CDrawingManager::RGBtoHSL(COLORREF rgb, double* H, double* S, double* L)
{
    const double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
    const double mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        // The strongest channel picks the third of the circle: pure blue gives 0 + 4 sixths, or
        // 240 degrees. Adding 6 for reds that lean to blue keeps the hue from going negative.
        if (mx == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h *= 60;
    }
    if (H)
        *H = h;
    if (S)
        *S = s;
    if (L)
        *L = l;
}

// Expects the ranges RGBtoHSL produces. Without saturation the hue is ignored and the result is a
// grey.
COLORREF CDrawingManager::HSLtoRGB(double H, double S, double L)
{
    auto toByte = [](double v) { return clampChannel(std::lround(v * 255)); };
    if (S <= 0)
        return RGB(toByte(L), toByte(L), toByte(L));
    // q and p are the highest and lowest channel values; red and blue read the curve a third of a
    // turn ahead of and behind green. For H 240, S 1, L 0.5 they are 1 and 0, and only blue
    // reaches 255.
    const double q = L < 0.5 ? L * (1 + S) : L + S - L * S;
    const double p = 2 * L - q;
    const double h = H / 360.0;
    return RGB(toByte(hueToChannel(p, q, h + 1.0 / 3)), toByte(hueToChannel(p, q, h)),
        toByte(hueToChannel(p, q, h - 1.0 / 3)));
}
