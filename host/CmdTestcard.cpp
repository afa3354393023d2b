// dzthost testcard gdi: a fixed card of what the drawing layer draws, in a
// 640 x 480 memory DC, written as PNG; with --record the recorded calls are
// printed, one per line; --fixed-metrics ADVANCE makes the text independent
// of the installed fonts.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"

#include <cstdio>

namespace dzthost {

namespace {

// Draws a fixed set of GDI calls into a 32-bit bitmap and saves it, so that results can be
// compared between runs. The first argument selects the card: "afx" passes the whole list on,
// anything else goes through the option parser. Text metrics and recording are set before drawing
// because they act on the calls that follow. The picture is written and the recorded calls are
// read while the bitmap is still selected and the DC exists.
struct CardOptions {
    std::string png;
    bool record = false;
    // Negative means no fixed metrics were asked for; 0 is already a setting.
    int advance = -1;
};

// Fills o while reading, so after a false return it may be partly set and error holds the message.
// A repeated option overwrites its earlier value.
bool parseCardOptions(const std::vector<std::string>& args, CardOptions& o, std::string& error)
{
    if (args.empty() || args[0] != "gdi") {
        error = "testcard: the cards are 'gdi' and 'afx'";
        return false;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--record") {
            o.record = true;
            continue;
        }
        if (a != "--png" && a != "--fixed-metrics") {
            error = "testcard: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "testcard: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--png") {
            o.png = v;
        } else {
            if (!parseFixedMetrics("testcard", v, o.advance, error))
                return false;
        }
    }
    if (o.png.empty()) {
        error = "testcard: --png OUT is needed";
        return false;
    }
    return true;
}

// Stock objects belong to the system, so callers don't delete the result.
HBRUSH stockBrush(int index)
{
    return reinterpret_cast<HBRUSH>(GetStockObject(index));
}

void label(HDC dc, int x, int y, const char16_t* text)
{
    TextOut(dc, x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// Expects a 640 x 480 bitmap selected into dc. Created pens, brushes and bitmaps are deselected
// before deletion, since GDI does not delete an object that is still selected.
void drawCard(HDC dc)
{
    RECT all { 0, 0, 640, 480 };
    FillRect(dc, &all, stockBrush(WHITE_BRUSH));
    // Also leaves the gaps of dashed pens and hatch brushes unfilled, not just the ground behind
    // text.
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));

    // Pens, each line with its end points marked.
    const int styles[] = { PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME };
    for (int i = 0; i < 7; ++i) {
        // Dash styles need a width of 1, so just the last pen, PS_INSIDEFRAME, gets 3.
        HPEN pen = CreatePen(styles[i], i == 6 ? 3 : 1, RGB(0, 0, 160));
        HGDIOBJ old = SelectObject(dc, pen);
        const int y = 20 + i * 12;
        MoveToEx(dc, 20, y, nullptr);
        LineTo(dc, 180, y);
        SelectObject(dc, old);
        DeleteObject(pen);
        // LineTo leaves out its end point, so a one-pixel line covers x 20 to 179 and the red
        // marks at 19 and 180 touch it on both sides. The PS_NULL row shows the marks alone.
        SetPixel(dc, 19, y, RGB(255, 0, 0));
        SetPixel(dc, 180, y, RGB(255, 0, 0));
    }
    // Brushes in rectangles.
    HBRUSH brushes[] = { CreateSolidBrush(RGB(0, 160, 0)), CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0)),
        CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0)), CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 0)),
        CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0)), CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)),
        CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)) };
    for (int i = 0; i < 7; ++i) {
        HGDIOBJ old = SelectObject(dc, brushes[i]);
        Rectangle(dc, 200 + i * 60, 20, 250 + i * 60, 70);
        SelectObject(dc, old);
        DeleteObject(brushes[i]);
    }
    RECT focus { 200, 80, 300, 100 };
    // Drawn by XOR, so a second call with the same rectangle would erase it.
    DrawFocusRect(dc, &focus);
    label(dc, 310, 82, u"focus rectangle");

    // DrawText flags in labelled boxes.
    struct Box {
        const char16_t* text;
        UINT format;
        const char16_t* name;
    };
    const Box boxes[] = {
        { u"Left", DT_LEFT | DT_SINGLELINE | DT_VCENTER, u"LEFT" },
        { u"Centre", DT_CENTER | DT_SINGLELINE | DT_VCENTER, u"CENTER" },
        { u"Right", DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, u"RIGHT BOTTOM" },
        { u"Words broken over lines", DT_WORDBREAK, u"WORDBREAK" },
        { u"An end ellipsis that is long", DT_END_ELLIPSIS | DT_SINGLELINE, u"END_ELLIPSIS" },
        { u"c:\\folder\\sub\\file.txt", DT_PATH_ELLIPSIS | DT_SINGLELINE, u"PATH_ELLIPSIS" },
        { u"Words in an ellipsis", DT_WORD_ELLIPSIS | DT_SINGLELINE, u"WORD_ELLIPSIS" },
        { u"&Prefix && more", DT_SINGLELINE, u"prefix" },
    };
    for (int i = 0; i < 8; ++i) {
        // Four boxes to a row: i = 5 gives column 1, row 1, thus left 170, top 200, right 280,
        // bottom 240.
        RECT box { 20 + (i % 4) * 150, 130 + (i / 4) * 70, 20 + (i % 4) * 150 + 110, 130 + (i / 4) * 70 + 40 };
        FrameRect(dc, &box, stockBrush(GRAY_BRUSH));
        RECT inner = box;
        InflateRect(&inner, -2, -2);
        // The length -1 means zero-terminated. Without DT_NOPREFIX the last text shows an
        // underlined P and a single ampersand.
        DrawText(dc, boxes[i].text, -1, &inner, boxes[i].format);
        label(dc, box.left, box.bottom + 2, boxes[i].name);
    }

    // Blits: a small source with a key colour and a half-transparent copy.
    HDC src = CreateCompatibleDC(dc);
    // Made compatible with dc, not src: a new memory DC holds a monochrome bitmap, and the copy
    // would lose its colours.
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ oldBm = SelectObject(src, bm);
    RECT s { 0, 0, 8, 8 };
    FillRect(src, &s, stockBrush(BLACK_BRUSH));
    RECT key { 2, 2, 6, 6 };
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(src, &key, magenta);
    DeleteObject(magenta);
    // Over the white card, SRCCOPY and SRCAND both show the source, SRCPAINT stays white,
    // SRCINVERT and NOTSRCCOPY show the inverted source, and SRCERASE and DSTINVERT give black.
    const DWORD rops[] = { SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, DSTINVERT };
    for (int i = 0; i < 7; ++i)
        BitBlt(dc, 20 + i * 20, 290, 8, 8, src, 0, 0, rops[i]);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 180, 290, 32, 32, src, 0, 0, 8, 8, SRCCOPY);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 220, 290, 4, 4, src, 0, 0, 8, 8, SRCCOPY);
    // Magenta is skipped, so the 4 x 4 centre becomes a 16 x 16 hole showing the card.
    TransparentBlt(dc, 240, 290, 32, 32, src, 0, 0, 8, 8, RGB(255, 0, 255));
    // A constant alpha of 128 out of 255; with the last field 0 the source's own alpha is ignored.
    // Black over white comes out near 127.
    BLENDFUNCTION half { AC_SRC_OVER, 0, 128, 0 };
    AlphaBlend(dc, 280, 290, 32, 32, src, 0, 0, 8, 8, half);
    SelectObject(src, oldBm);
    DeleteObject(bm);
    DeleteDC(src);

    // A clip region with a hole.
    HRGN clip = CreateRectRgn(20, 360, 220, 460);
    HRGN hole = CreateRectRgn(70, 385, 170, 435);
    // Leaves a frame 50 pixels wide at the sides and 25 at top and bottom.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(dc, clip);
    // Fills the whole card on purpose: what gets painted shows the clip region.
    FillRect(dc, &all, stockBrush(DKGRAY_BRUSH));
    // Removes the clip, without which the label at x 230 would be cut off. SelectClipRgn works on
    // a copy, so both regions can be deleted afterwards.
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    DeleteObject(hole);
    label(dc, 230, 400, u"clip region");
}

} // namespace

int runAfxTestcard(const std::vector<std::string>& args);

int runTestcard(const std::vector<std::string>& args)
{
    // Must come before parseCardOptions, which refuses any first argument but "gdi".
    if (!args.empty() && args[0] == "afx")
        return runAfxTestcard(args);
    CardOptions o;
    if (std::string error; !parseCardOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(640, 480, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    dzt::gdi::setRecording(dc, o.record);
    drawCard(dc);
    // The result is kept until after the clean-up, so a failed write still prints the recorded
    // calls and releases the bitmap and DC.
    auto written = dzt::gdi::writePng(dc, o.png);
    if (o.record) {
        for (const std::string& line : dzt::gdi::recordedCalls(dc))
            std::printf("%s\n", line.c_str());
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
