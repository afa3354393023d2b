#pragma once
// Gradients, highlights, greying and shadows on a CDC, and the colour
// arithmetic they use. Each operation reads the DC's pixels of its rectangle
// into a 32-bit bitmap, changes them and writes them back, so a recording DC
// shows one line naming the operation and the blits it made.
//
// Channels are worked on one by one (r, g, b); results are clamped to 0..255.
// FillGradient: along the extent n (the height with bHorz TRUE, the width
//   with FALSE) the first n * start% / 100 pixels are the start colour, the
//   last n * end% / 100 the finish colour (both truncated), and the m pixels
//   between run s + (f - s) * j / (m - 1) for j = 0 .. m - 1 (truncated; one
//   pixel is the start colour). With bHorz TRUE the start colour lies at the
//   bottom and the finish colour at the top; with FALSE start is left, finish right.
// HighlightRect: c + (255 - c) * p / 100 (towards white by p percent).
// GrayRect: the grey g = (30 r + 59 g + 11 b) / 100; with a disable colour d
//   each channel becomes (g + d) / 2; then lightened by p percent when p > 0.
// DrawShadow: right of and below the rectangle, depth pixels wide, moved down
//   and right by the depth; a pixel k pixels out (0 next to the rectangle)
//   keeps q = max + (min - max) * k / (depth - 1) percent of itself (max for
//   depth 1) and takes the rest from the base colour (black when none).
// SmartMixColors: (c1 k1 + c2 k2) / (k1 + k2), rounded to nearest; then its
//   lightness (HSL) times the ratio, clamped to 1.
// PixelAlpha: c * p / 100; of two colours: (c1 p + c2 (100 - p)) / 100.

#include "platform/afx/CDC.h"

class CDrawingManager {
public:
    explicit CDrawingManager(CDC& dc);
    ~CDrawingManager();

    // False for an empty rectangle or a DC without pixels.
    BOOL FillGradient(CRect rect, COLORREF colorStart, COLORREF colorFinish, BOOL bHorz = TRUE,
        int nStartFlatPercentage = 0, int nEndFlatPercentage = 0);
    // Pixels of the transparent colour stay (CLR_INVALID: none).
    BOOL HighlightRect(CRect rect, int nPercentage = 20, COLORREF clrTransparent = CLR_INVALID);
    // A percentage of 0 or less does not lighten; a disable colour of CLR_INVALID is none.
    BOOL GrayRect(
        CRect rect, int nPercentage = 0, COLORREF clrTransparent = CLR_INVALID, COLORREF clrDisable = CLR_INVALID);
    // False for a depth below 1 or an empty rectangle.
    BOOL DrawShadow(
        CRect rect, int nDepth, int iMinBrightness = 100, int iMaxBrightness = 50, COLORREF clrBase = CLR_INVALID);

    // The first colour when both weights are 0 or less.
    static COLORREF SmartMixColors(COLORREF color1, COLORREF color2, double dblLumRatio = 1.0, int k1 = 1, int k2 = 1);
    static COLORREF PixelAlpha(COLORREF srcPixel, int percent);
    static COLORREF PixelAlpha(COLORREF srcPixel, COLORREF dstPixel, int percent);
    // Hue in degrees 0..360, saturation and lightness 0..1.
    static void RGBtoHSL(COLORREF rgb, double* H, double* S, double* L);
    static COLORREF HSLtoRGB(double H, double S, double L);

private:
    CDC& m_dc;
};
