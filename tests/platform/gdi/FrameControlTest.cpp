/*
 * Checks what DrawFrameControl paints, what it refuses and what it records. The pixel test first
 * gives the system colours distinct values, then draws one control per table row on a fresh canvas
 * and compares a single pixel with the colour that row names. The system colours are shared state,
 * so distinctColors must run before the first control is drawn. The other two tests do not depend
 * on those values: one looks at return values and an untouched canvas row, the other at the
 * recorded lines.
 */
#include "platform/gdi/FrameControl.h"

#include "GdiTestSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/SystemSettings.h"

#include <gtest/gtest.h>

namespace {

// Every colour a frame control uses gets its own value, so a pixel names the index it came from.
constexpr int kIndices[] = { COLOR_3DFACE, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
    COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_BTNTEXT, COLOR_HOTLIGHT };

// The red channel carries the position in kIndices: 10 for the first entry, 30 for the second, up
// to 10 + 20 * 9 = 190 for the tenth. A failing pixel with red 70 is therefore COLOR_3DDKSHADOW,
// the fourth entry. Green 7 and blue 3 keep every value apart from the white canvas. The list can
// grow to 13 entries before red would pass 255.
void distinctColors()
{
    COLORREF colors[std::size(kIndices)];
    for (std::size_t i = 0; i < std::size(kIndices); ++i)
        colors[i] = RGB(10 + 20 * i, 7, 3);
    SetSysColors(static_cast<int>(std::size(kIndices)), kIndices, colors);
}

// System colour indices start at 0, so -1 cannot be mistaken for one.
constexpr int kUntouched = -1;

// One probe of one drawing. A row proves a single pixel, so several rows repeat the same control
// and state and differ in the point they look at, for example the outer edge, the inner edge and
// the face of a push button.
struct PixelCase {
    // Shown by SCOPED_TRACE when the row fails.
    const char* what;
    UINT type;
    // The kind within the type, combined with flags such as DFCS_PUSHED. DFCS_BUTTONCHECK and
    // DFCS_CAPTIONCLOSE are 0, so they appear in the table for the reader and add no bits.
    UINT state;
    // Right and bottom are exclusive: a push button in 0, 0, 20, 10 has its last pixel at (19, 9).
    RECT rect;
    // A point on the canvas, not relative to rect. The offset row relies on this: its button
    // starts at x = 5, and (4, 2) is the pixel just left of it.
    POINT at;
    int color; // a COLOR_ index, or kUntouched for the canvas's white
};

// Push 20 x 10; boxes 13 x 13 at the top-left of 20 x 13; caption buttons 36 x 22
// (glyph square 11 at (12, 5), strokes 1; the help mark's cells 1 pixel at (15, 7)).
constexpr PixelCase kPixels[] = {
    { "push: raised outer edge, top-left", DFC_BUTTON, DFCS_BUTTONPUSH, { 0, 0, 20, 10 }, { 0, 0 }, COLOR_3DHILIGHT },
    { "push: raised outer edge, bottom-right", DFC_BUTTON, DFCS_BUTTONPUSH, { 0, 0, 20, 10 }, { 19, 9 },
        COLOR_3DDKSHADOW },
    { "push: inner edge", DFC_BUTTON, DFCS_BUTTONPUSH, { 0, 0, 20, 10 }, { 18, 8 }, COLOR_3DSHADOW },
    { "push: face", DFC_BUTTON, DFCS_BUTTONPUSH, { 0, 0, 20, 10 }, { 10, 5 }, COLOR_3DFACE },
    { "pushed: sunken", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, { 0, 0, 20, 10 }, { 0, 0 }, COLOR_3DDKSHADOW },
    { "pushed: inner shadow", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, { 0, 0, 20, 10 }, { 1, 1 }, COLOR_3DSHADOW },
    { "checked push: light face", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED, { 0, 0, 20, 10 }, { 10, 5 },
        COLOR_3DLIGHT },
    { "flat push: one shadow pixel", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, { 0, 0, 20, 10 }, { 0, 0 },
        COLOR_3DSHADOW },
    { "flat push: face inside", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, { 0, 0, 20, 10 }, { 1, 1 }, COLOR_3DFACE },
    { "hot push", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT, { 0, 0, 20, 10 }, { 19, 0 }, COLOR_HOTLIGHT },
    { "push at an offset", DFC_BUTTON, DFCS_BUTTONPUSH, { 5, 2, 15, 8 }, { 4, 2 }, kUntouched },
    { "check: well", DFC_BUTTON, DFCS_BUTTONCHECK, { 0, 0, 20, 13 }, { 6, 6 }, COLOR_WINDOW },
    { "check: sunken edge", DFC_BUTTON, DFCS_BUTTONCHECK, { 0, 0, 20, 13 }, { 0, 0 }, COLOR_3DSHADOW },
    { "check: inner edge", DFC_BUTTON, DFCS_BUTTONCHECK, { 0, 0, 20, 13 }, { 1, 1 }, COLOR_3DDKSHADOW },
    { "check: square only", DFC_BUTTON, DFCS_BUTTONCHECK, { 0, 0, 20, 13 }, { 15, 6 }, kUntouched },
    { "check: no mark unchecked", DFC_BUTTON, DFCS_BUTTONCHECK, { 0, 0, 20, 13 }, { 5, 8 }, COLOR_WINDOW },
    { "check: mark", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, { 0, 0, 20, 13 }, { 5, 8 }, COLOR_WINDOWTEXT },
    { "check: above the mark", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, { 0, 0, 20, 13 }, { 5, 5 }, COLOR_WINDOW },
    { "check: inactive mark", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, { 0, 0, 20, 13 }, { 5, 8 },
        COLOR_GRAYTEXT },
    { "check: inactive well", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE, { 0, 0, 20, 13 }, { 6, 6 }, COLOR_3DFACE },
    { "check: pushed well", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED, { 0, 0, 20, 13 }, { 6, 6 }, COLOR_3DFACE },
    { "check: three-state mark", DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED, { 0, 0, 20, 13 }, { 5, 8 },
        COLOR_3DSHADOW },
    { "check: flat", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT, { 0, 0, 20, 13 }, { 1, 1 }, COLOR_WINDOW },
    { "check: hot", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_HOT, { 0, 0, 20, 13 }, { 12, 12 }, COLOR_HOTLIGHT },
    { "radio: corner left alone", DFC_BUTTON, DFCS_BUTTONRADIO, { 0, 0, 20, 13 }, { 0, 0 }, kUntouched },
    { "radio: ring", DFC_BUTTON, DFCS_BUTTONRADIO, { 0, 0, 20, 13 }, { 6, 0 }, COLOR_3DSHADOW },
    { "radio: well", DFC_BUTTON, DFCS_BUTTONRADIO, { 0, 0, 20, 13 }, { 6, 6 }, COLOR_WINDOW },
    { "radio: dot", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, { 0, 0, 20, 13 }, { 6, 6 }, COLOR_WINDOWTEXT },
    { "radio: well around the dot", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, { 0, 0, 20, 13 }, { 6, 2 },
        COLOR_WINDOW },
    { "radio: inactive dot", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE, { 0, 0, 20, 13 }, { 6, 6 },
        COLOR_GRAYTEXT },
    { "radio: hot ring", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_HOT, { 0, 0, 20, 13 }, { 0, 6 }, COLOR_HOTLIGHT },
    { "close: diagonal", DFC_CAPTION, DFCS_CAPTIONCLOSE, { 0, 0, 36, 22 }, { 12, 5 }, COLOR_BTNTEXT },
    { "close: centre", DFC_CAPTION, DFCS_CAPTIONCLOSE, { 0, 0, 36, 22 }, { 17, 10 }, COLOR_BTNTEXT },
    { "close: other diagonal", DFC_CAPTION, DFCS_CAPTIONCLOSE, { 0, 0, 36, 22 }, { 12, 15 }, COLOR_BTNTEXT },
    { "close: face between", DFC_CAPTION, DFCS_CAPTIONCLOSE, { 0, 0, 36, 22 }, { 16, 5 }, COLOR_3DFACE },
    { "close: raised edge", DFC_CAPTION, DFCS_CAPTIONCLOSE, { 0, 0, 36, 22 }, { 0, 0 }, COLOR_3DHILIGHT },
    { "close inactive", DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE, { 0, 0, 36, 22 }, { 17, 10 }, COLOR_GRAYTEXT },
    { "close pushed: glyph moved", DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, { 0, 0, 36, 22 }, { 13, 6 },
        COLOR_BTNTEXT },
    { "close pushed: glyph left its place", DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, { 0, 0, 36, 22 }, { 12, 16 },
        COLOR_3DFACE },
    { "min: bar", DFC_CAPTION, DFCS_CAPTIONMIN, { 0, 0, 36, 22 }, { 17, 15 }, COLOR_BTNTEXT },
    { "min: above the bar", DFC_CAPTION, DFCS_CAPTIONMIN, { 0, 0, 36, 22 }, { 17, 12 }, COLOR_3DFACE },
    { "max: top band", DFC_CAPTION, DFCS_CAPTIONMAX, { 0, 0, 36, 22 }, { 17, 6 }, COLOR_BTNTEXT },
    { "max: left side", DFC_CAPTION, DFCS_CAPTIONMAX, { 0, 0, 36, 22 }, { 12, 10 }, COLOR_BTNTEXT },
    { "max: hollow", DFC_CAPTION, DFCS_CAPTIONMAX, { 0, 0, 36, 22 }, { 17, 10 }, COLOR_3DFACE },
    { "restore: back box", DFC_CAPTION, DFCS_CAPTIONRESTORE, { 0, 0, 36, 22 }, { 22, 5 }, COLOR_BTNTEXT },
    { "restore: front box", DFC_CAPTION, DFCS_CAPTIONRESTORE, { 0, 0, 36, 22 }, { 12, 15 }, COLOR_BTNTEXT },
    { "restore: front box covers the back", DFC_CAPTION, DFCS_CAPTIONRESTORE, { 0, 0, 36, 22 }, { 15, 12 },
        COLOR_3DFACE },
    { "help: top of the mark", DFC_CAPTION, DFCS_CAPTIONHELP, { 0, 0, 36, 22 }, { 16, 7 }, COLOR_BTNTEXT },
    { "help: the dot", DFC_CAPTION, DFCS_CAPTIONHELP, { 0, 0, 36, 22 }, { 17, 13 }, COLOR_BTNTEXT },
    { "help: beside the mark", DFC_CAPTION, DFCS_CAPTIONHELP, { 0, 0, 36, 22 }, { 15, 7 }, COLOR_3DFACE },
};

} // namespace

// Each frame control puts its edges, wells and glyphs in the system colours of its state, and nothing outside.
TEST(FrameControlTest, PixelsOfEachKindAndState)
{
    distinctColors();
    // The caption rows follow from the glyph square. It covers x 12 to 22 and y 5 to 15, so the
    // centre is (17, 10) and the lower left corner (12, 15). Pushing moves it by one pixel each
    // way: the corner (12, 5) goes to (13, 6), and column 12 then shows the face.
    for (const PixelCase& row : kPixels) {
        SCOPED_TRACE(row.what);
        // A new white canvas for each row keeps earlier controls from supplying the expected
        // pixel. Its 40 x 24 pixels hold the largest rectangle, 36 x 22, with a margin.
        TestCanvas canvas(40, 24);
        // The table is constant and the call takes a pointer to a changeable RECT, so it gets a
        // copy.
        RECT r = row.rect;
        ASSERT_TRUE(DrawFrameControl(canvas.dc, &r, row.type, row.state));
        // kUntouched must be sorted out before the lookup, since it is not an index GetSysColor
        // knows.
        const COLORREF expected = row.color == kUntouched ? RGB(255, 255, 255) : GetSysColor(row.color);
        EXPECT_EQ(GetPixel(canvas.dc, row.at.x, row.at.y), expected);
    }
}

// Unknown types and kinds, a null rectangle and a stale DC draw nothing and answer FALSE.
TEST(FrameControlTest, RefusesWhatItDoesNotDraw)
{
    TestCanvas canvas(20, 20);
    RECT r { 0, 0, 10, 10 };
    // Type 3 is DFC_SCROLL in the Windows headers; it is refused here like an unknown one.
    EXPECT_FALSE(DrawFrameControl(canvas.dc, &r, 3, 0));
    // The caption kinds run from 0, close, to 4, help, so 5 is the first value past them.
    EXPECT_FALSE(DrawFrameControl(canvas.dc, &r, DFC_CAPTION, 0x0005));
    // Kind 1 is the radio image of Windows, not the radio button itself, which is 4.
    EXPECT_FALSE(DrawFrameControl(canvas.dc, &r, DFC_BUTTON, 0x0001));
    EXPECT_FALSE(DrawFrameControl(canvas.dc, nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
    // Checked after all four refusals, so a stray edge from any of them along this row would show.
    EXPECT_EQ(canvas.row(0, 0, 10), "..........");
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(DrawFrameControl(gone, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
}

// The recording context logs one line for the control, not the edges it is made of.
TEST(FrameControlTest, RecordsOneLine)
{
    TestCanvas canvas(20, 20);
    SetViewportOrgEx(canvas.dc, 2, 3, nullptr);
    // Recording starts after the origin is set, so that call is not among the two lines expected
    // below.
    ASSERT_TRUE(dzt::gdi::setRecording(canvas.dc, true));
    RECT r { 0, 0, 10, 8 };
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // A second, ordinary call shows that logging carries on once the control has been drawn.
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const auto calls = dzt::gdi::recordedCalls(canvas.dc);
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 2u);
    // The rectangle is logged in device coordinates, 0, 0, 10, 8 moved by (2, 3), followed by type
    // 4, DFC_BUTTON, and the state: 0 for the check box plus 0x0400 for checked. Searching
    // backwards from position 0 can match at the start alone, so this compares the beginning of
    // the line and ignores what follows.
    EXPECT_EQ(calls[0].rfind("DrawFrameControl 2, 3, 12, 11 4 0x0400", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("FillRect", 0), 0u) << calls[1];
}
