// The skin painters of the standard controls, called on plain system controls
// and drawn into a recording canvas: the edit frame's three looks pixel for
// pixel, the edit text, the static kinds with their formats, and the button
// kinds with their picture numbers, texts and the group box's header and clip.

#include "tests/platform/afx/VisualTestSupport.h"
#include "tests/ui/SkinTestSupport.h"

#include "platform/controls/ButtonControl.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using dzt::test::Canvas;

// An unlikely colour that fills each canvas before drawing: a pixel that still has it was not
// painted.
constexpr COLORREF kCanvas = RGB(7, 8, 9);
// Expected wherever the painters use the manager's border colour, so it has to agree with the
// colour the manager has under the fixture.
constexpr COLORREF kBorder = RGB(10, 20, 30);

// The helpers read the text lines the canvas records for each drawing call. They rely on the
// wording and order of those lines, so a change in the recorder's format has to be followed here.
class SkinPainterTest : public dzt::test::SkinFixture {
protected:
    // The recorded lines of the canvas that start with the prefix.
    static std::vector<std::string> lines(Canvas& c, const std::string& prefix) { return c.callsStartingWith(prefix); }
    static std::string rectOf(const RECT& r)
    {
        return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
            + std::to_string(r.bottom);
    }
    // The format and rectangle of the one DrawText line.
    struct TextCall {
        // In the recorded form "left, top, right, bottom", so that it compares directly with the
        // strings in the tables.
        std::string rect;
        UINT format = 0;
        std::string color;
    };
    // Gives nothing unless exactly one text was drawn, so a test that demands a result also checks
    // that the text was not drawn twice. An empty result means none or several.
    static std::optional<TextCall> textCall(Canvas& c)
    {
        auto calls = c.callsStartingWith("DrawText ");
        if (calls.size() != 1)
            return std::nullopt;
        const std::string& line = calls[0];
        TextCall t;
        // The rectangle stands between the 9 characters of the call's name with its blank and the
        // blank before the opening quote. A line beginning DrawText 0, 0, 60, 30 gives "0, 0, 60,
        // 30".
        t.rect = line.substr(9, line.find(" \"") - 9);
        const auto f = line.find("\" format ");
        // The search starts at the closing quote of the text, and 9 is the length of the marker
        // from that quote to the number. The conversion stops by itself at the first character
        // that is not a digit.
        t.format = static_cast<UINT>(std::stoul(line.substr(f + 9)));
        const auto col = line.find(" color ");
        // The colour runs from behind the 7 characters of its marker up to the clip entry.
        t.color = line.substr(col + 7, line.find(" clip") - col - 7);
        return t;
    }
    // The picture number an image list drew (its source rectangle's left edge / 14); -1 for none.
    static int pictureDrawn(Canvas& c, std::string* to = nullptr)
    {
        // As with the text, exactly one drawing is required. Otherwise the result is -1 and the
        // caller's string keeps its old content.
        auto calls = c.callsStartingWith("ImageList_Draw ");
        if (calls.size() != 1)
            return -1;
        const std::string& line = calls[0];
        if (to) {
            const auto t = line.find(" to ") + 4;
            *to = line.substr(t, line.find(" from ") - t);
        }
        // The number conversion stops at the comma after the left edge. Pictures are 14 pixels
        // wide, so a source rectangle that starts at 42 is picture 3.
        return std::stoi(line.substr(line.find(" from ") + 6)) / 14;
    }
    // Same form as the colour in a recorded line: RGB(10, 20, 30) becomes "10, 20, 30".
    static std::string colorText(COLORREF c)
    {
        return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c));
    }
};

// ---------------------------------------------------------------- edit frame

struct FramePixel {
    int x, y;
    COLORREF expected;
};

TEST_F(SkinPainterTest, TheEditFrameHasItsThreeLooksPixelForPixel)
{
    // The face colour is read from the global data and not written as a number, because the
    // disabled look depends on it while the other two have fixed colours.
    const COLORREF face = afxGlobalData.clrBarFace, white = RGB(255, 255, 255);
    // A 20 x 10 frame: L 0, T 0, R 20, B 10.
    const std::vector<FramePixel> focused = {
        { 2, 0, RGB(61, 123, 173) }, { 10, 0, RGB(61, 123, 173) }, { 17, 0, RGB(61, 123, 173) },
        { 0, 0, RGB(173, 196, 215) }, { 19, 0, RGB(173, 196, 215) }, { 1, 0, RGB(92, 147, 188) },
        { 18, 0, RGB(92, 147, 188) }, { 0, 1, RGB(181, 207, 231) }, { 0, 8, RGB(181, 207, 231) },
        { 19, 1, RGB(181, 207, 231) }, { 19, 8, RGB(181, 207, 231) }, { 1, 9, RGB(181, 207, 231) },
        { 18, 9, RGB(181, 207, 231) }, { 0, 9, RGB(218, 228, 237) }, { 19, 9, RGB(218, 228, 237) },
        { 1, 1, RGB(198, 222, 238) }, { 18, 1, RGB(198, 222, 238) }, { 1, 8, RGB(198, 222, 238) },
        { 18, 8, RGB(198, 222, 238) }, { 2, 1, white }, { 17, 1, white }, { 1, 2, white }, { 1, 7, white },
        { 18, 2, white }, { 18, 7, white }, { 2, 8, white }, { 17, 8, white }, { 5, 5, kCanvas }, { 2, 2, kCanvas },
    };
    // The geometry is that of the focused look: top line, upper corners and their neighbours,
    // sides and bottom, lower corners, inner corner points and a white inner ring. Only the
    // colours differ, so fewer points do.
    const std::vector<FramePixel> unfocused = {
        { 2, 0, RGB(171, 173, 179) }, { 17, 0, RGB(171, 173, 179) }, { 0, 0, RGB(214, 215, 217) },
        { 19, 0, RGB(214, 215, 217) }, { 1, 0, RGB(187, 189, 194) }, { 18, 0, RGB(187, 189, 194) },
        { 0, 4, RGB(226, 227, 234) }, { 19, 4, RGB(226, 227, 234) }, { 10, 9, RGB(226, 227, 234) },
        { 0, 9, RGB(235, 235, 238) }, { 19, 9, RGB(235, 235, 238) }, { 1, 1, RGB(233, 236, 240) },
        { 18, 8, RGB(233, 236, 240) }, { 10, 1, white }, { 1, 5, white }, { 18, 5, white }, { 10, 8, white },
        { 5, 5, kCanvas },
    };
    // The disabled top line runs from R leftwards and leaves out its end point (L, T).
    const std::vector<FramePixel> disabled = {
        { 0, 0, kCanvas }, { 1, 0, kBorder }, { 10, 0, kBorder }, { 19, 0, kBorder }, { 0, 1, kBorder },
        { 0, 8, kBorder }, { 19, 1, kBorder }, { 19, 8, kBorder }, { 1, 9, kBorder }, { 18, 9, kBorder },
        { 0, 9, face }, { 19, 9, face }, { 1, 1, face }, { 1, 8, face }, { 18, 1, face }, { 18, 8, face },
        { 2, 1, face }, { 17, 1, face }, { 2, 8, face }, { 17, 8, face }, { 5, 5, kCanvas },
    };
    struct Case {
        const char* name;
        bool focus, enable;
        const std::vector<FramePixel>* pixels;
    };
    // The table holds pointers to the pixel lists, which live until the end of the test, so the
    // lists are not copied.
    for (const Case& c : { Case { "focused", true, true, &focused }, Case { "not focused", false, true, &unfocused },
             Case { "disabled", false, false, &disabled } }) {
        SCOPED_TRACE(c.name);
        // The client edge is what makes the painter draw a frame at all; the next test leaves it
        // out.
        HWND edit = control(u"Edit", 0, u"", 10, 10, 20, 10, WS_EX_CLIENTEDGE);
        // The painter is told neither the focus nor the enabled state and has to read both from
        // the window. Enabling comes first, since a disabled window does not take the focus.
        EnableWindow(edit, c.enable);
        if (c.focus) {
            SetFocus(edit);
            // Without the focus the case would compare the wrong look, so it stops here.
            ASSERT_EQ(GetFocus(), edit);
        } else {
            SetFocus(m_parent);
        }
        Canvas canvas(20, 10, kCanvas);
        EXPECT_TRUE(m_vm->DrawEditFrame(edit, &canvas.dc, CRect(0, 0, 20, 10)));
        for (const FramePixel& p : *c.pixels)
            EXPECT_EQ(canvas.at(p.x, p.y), p.expected) << p.x << ", " << p.y;
        // The painter leaves one line of its own with the rectangle in the recording, which shows
        // that it ran exactly once.
        EXPECT_EQ(lines(canvas, "CdorVisualManager::DrawEditFrame 0, 0, 20, 10").size(), 1u);
        DestroyWindow(edit);
    }
}

TEST_F(SkinPainterTest, AnEditWithoutAClientEdgeGetsNoFrame)
{
    // A plain border does not count as a client edge; it is treated like no border.
    for (DWORD style : { DWORD { 0 }, DWORD { WS_BORDER } }) {
        HWND edit = control(u"Edit", style, u"", 10, 10, 20, 10);
        Canvas canvas(20, 10, kCanvas);
        // The result is still TRUE although nothing is drawn, so the return value does not tell
        // whether there is a frame.
        EXPECT_TRUE(m_vm->DrawEditFrame(edit, &canvas.dc, CRect(0, 0, 20, 10)));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(canvas.at(x, y), kCanvas) << x << ", " << y;
        // The painter's own line is missing too: it is written only when a frame is drawn.
        EXPECT_TRUE(lines(canvas, "CdorVisualManager::").empty());
        DestroyWindow(edit);
    }
}

// ---------------------------------------------------------------- edit text

TEST_F(SkinPainterTest, TheEditTextPainterPaintsOnlyReadOnlyAndDisabledEdits)
{
    struct Case {
        const char* name;
        DWORD style;
        bool enabled;
        BOOL painted;
        COLORREF color;
        UINT format;
    };
    // The alignment of the edit is added to these flags: ES_RIGHT gives DT_RIGHT and ES_CENTER
    // gives DT_CENTER. Left alignment adds nothing.
    const UINT base = DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER;
    const Case cases[] = {
        { "writable", 0, true, FALSE, 0, 0 },
        { "read-only", ES_READONLY, true, TRUE, afxGlobalData.clrBtnText, base },
        { "disabled", 0, false, TRUE, afxGlobalData.clrGrayedText, base },
        { "read-only right", ES_READONLY | ES_RIGHT, true, TRUE, afxGlobalData.clrBtnText, base | DT_RIGHT },
        { "disabled centred", ES_CENTER, false, TRUE, afxGlobalData.clrGrayedText, base | DT_CENTER },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = control(u"Edit", c.style, u"Wert", 10, 10, 60, 16);
        EnableWindow(edit, c.enabled);
        Canvas canvas(60, 16, kCanvas);
        EXPECT_EQ(m_vm->DrawEditText(edit, &canvas.dc, CRect(0, 0, 60, 16)), c.painted);
        if (!c.painted) {
            // For a writable edit FALSE goes with an untouched canvas: neither background nor text
            // may be drawn before the painter declines.
            EXPECT_EQ(canvas.at(30, 1), kCanvas);
            EXPECT_TRUE(canvas.calls().empty());
        } else {
            // The top right corner shows that the background is filled over the full width before
            // the text is drawn.
            EXPECT_EQ(canvas.at(59, 0), afxGlobalData.clrBarFace);
            auto t = textCall(canvas);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->format, c.format);
            EXPECT_EQ(t->color, colorText(c.color));
            EXPECT_EQ(lines(canvas, "CdorVisualManager::DrawEditText 0, 0, 60, 16").size(), 1u);
            // Colours are given back.
            EXPECT_EQ(GetTextColor(canvas.dc.GetSafeHdc()), RGB(0, 0, 0));
        }
        DestroyWindow(edit);
    }
}

// ---------------------------------------------------------------- static

TEST_F(SkinPainterTest, EachStaticKindPaintsAsItsRowSays)
{
    const COLORREF face = afxGlobalData.clrBarFace;
    struct Case {
        const char* name;
        DWORD style, exStyle;
        // FALSE has to go with an untouched canvas and no recorded line. TRUE does not always mean
        // a filled background, as the simple kind shows.
        BOOL painted;
        COLORREF corner, inside; // (0, 0) and (10, 8) of the 40 x 20 canvas
        // The default is no valid colour and means that the far corner is not checked, so rows
        // without a two-coloured edge can leave it out.
        COLORREF farCorner = CLR_INVALID; // (39, 19) where it matters
    };
    // The transparent style drops the filling but keeps the frame. An etched frame is dark at the
    // top left and light at the bottom right, and a static edge replaces it with its own pair of
    // colours.
    const Case cases[] = {
        { "left", SS_LEFT, 0, TRUE, face, face },
        { "centre", SS_CENTER, 0, TRUE, face, face },
        { "right", SS_RIGHT, 0, TRUE, face, face },
        { "black rectangle", SS_BLACKRECT, 0, FALSE, kCanvas, kCanvas },
        { "grey rectangle", SS_GRAYRECT, 0, FALSE, kCanvas, kCanvas },
        { "white rectangle", SS_WHITERECT, 0, FALSE, kCanvas, kCanvas },
        { "owner-drawn", SS_OWNERDRAW, 0, FALSE, kCanvas, kCanvas },
        { "black frame", SS_BLACKFRAME, 0, TRUE, afxGlobalData.clrBarShadow, face },
        { "transparent black frame", SS_BLACKFRAME, WS_EX_TRANSPARENT, TRUE, afxGlobalData.clrBarShadow, kCanvas },
        { "grey frame", SS_GRAYFRAME, 0, TRUE, kBorder, face },
        { "white frame", SS_WHITEFRAME, 0, TRUE, afxGlobalData.clrBarLight, face },
        { "user item", SS_USERITEM, 0, TRUE, face, face },
        { "metafile", SS_ENHMETAFILE, 0, TRUE, face, face },
        { "simple", SS_SIMPLE, 0, TRUE, kCanvas, kCanvas },
        { "no word wrap", SS_LEFTNOWORDWRAP, 0, TRUE, face, face },
        { "etched frame", SS_ETCHEDFRAME, 0, TRUE, afxGlobalData.clrBarShadow, face, afxGlobalData.clrBarHilite },
        { "etched line", SS_ETCHEDHORZ, 0, TRUE, afxGlobalData.clrBarShadow, face, afxGlobalData.clrBarHilite },
        { "transparent etched", SS_ETCHEDVERT, WS_EX_TRANSPARENT, TRUE, afxGlobalData.clrBarShadow, kCanvas },
        // The static edge only: the etched frame is not drawn inside it.
        { "etched in a static edge", SS_ETCHEDFRAME, WS_EX_STATICEDGE, TRUE, afxGlobalData.clrBarDkShadow, face,
            afxGlobalData.clrBarLight },
        { "left in a static edge", SS_LEFT, WS_EX_STATICEDGE, TRUE, afxGlobalData.clrBarDkShadow, face,
            afxGlobalData.clrBarLight },
        { "a kind of no look", 0x13, 0, TRUE, kCanvas, kCanvas },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control has no text, so the pixels show only filling and frame.
        HWND st = control(u"Static", c.style, u"", 10, 10, 40, 20, c.exStyle);
        Canvas canvas(40, 20, kCanvas);
        EXPECT_EQ(m_vm->DrawStatic(st, &canvas.dc, CRect(0, 0, 40, 20)), c.painted);
        EXPECT_EQ(canvas.at(0, 0), c.corner);
        EXPECT_EQ(canvas.at(10, 8), c.inside);
        if (c.farCorner != CLR_INVALID) {
            EXPECT_EQ(canvas.at(39, 19), c.farCorner);
        }
        if (c.exStyle & WS_EX_STATICEDGE) {
            EXPECT_EQ(canvas.at(1, 1), face); // inside the edge: no second frame
        }
        // The unknown kind 0x13 is recorded as drawn as well, since it returns TRUE even though
        // the checked pixels stay as they were.
        EXPECT_EQ(lines(canvas, "CdorVisualManager::DrawStatic").size(), c.painted ? 1u : 0u);
        DestroyWindow(st);
    }
}

TEST_F(SkinPainterTest, TheStaticTextComesFromTheStoreWithItsFormat)
{
    struct Case {
        const char* name;
        DWORD style;
        UINT format;
    };
    // Words are wrapped in all kinds but the one that forbids it. Path and word ellipsis share one
    // format, and both include the end ellipsis. DT_LEFT is 0 and stands in the rows only for the
    // reader.
    const Case cases[] = {
        { "left", SS_LEFT, DT_WORDBREAK | DT_LEFT },
        { "centre", SS_CENTER, DT_WORDBREAK | DT_CENTER },
        { "right", SS_RIGHT, DT_WORDBREAK | DT_RIGHT },
        { "no word wrap", SS_LEFTNOWORDWRAP, DT_LEFT },
        { "simple", SS_SIMPLE, DT_WORDBREAK | DT_LEFT },
        { "end ellipsis", SS_LEFT | SS_ENDELLIPSIS, DT_WORDBREAK | DT_END_ELLIPSIS },
        { "path ellipsis", SS_LEFT | SS_PATHELLIPSIS, DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS },
        { "word ellipsis", SS_LEFT | SS_WORDELLIPSIS, DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window's own text is not what the painter shows.
        HWND st = control(u"Static", c.style, u"Fenster", 10, 10, 100, 20);
        Canvas canvas(100, 20, kCanvas);
        m_vm->DrawStatic(st, &canvas.dc, CRect(0, 0, 100, 20));
        EXPECT_FALSE(textCall(canvas)) << "no stored text, no text";
        // The text belongs to this one window and is set after a first drawing, so the same
        // control is seen both without and with a stored text.
        CdorVisualManager::SetStoredText(st, u"Gespeichert");
        // Starts the recording afresh, so that the text found below can only come from the second
        // drawing.
        canvas.restartRecording();
        m_vm->DrawStatic(st, &canvas.dc, CRect(0, 0, 100, 20));
        auto t = textCall(canvas);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->format, c.format);
        EXPECT_EQ(t->color, colorText(afxGlobalData.clrBtnText));
        // The quotes belong to the search, so the whole text has to match, not just a part of it.
        EXPECT_NE(canvas.callsStartingWith("DrawText ")[0].find("\"Gespeichert\""), std::string::npos);
        DestroyWindow(st);
    }
}

// DT_VCENTER works in Win32 only together with DT_SINGLELINE, which these formats lack. The
// vertical position therefore has to come from the rectangle passed to DrawText, and that is what
// the table checks.
TEST_F(SkinPainterTest, AStaticIsCentredVerticallyOnlyWithCenterImageAndGrowsToItsText)
{
    struct Case {
        const char* name;
        DWORD style;
        bool enabled;
        const char16_t* text;
        std::string rect;
        UINT format;
        COLORREF color;
    };
    const Case cases[] = {
        // Lines are 10 pixels high: (30 - 10) / 2 off at top and bottom.
        { "centred", SS_LEFT | SS_CENTERIMAGE, true, u"Mitte", "0, 10, 60, 20", DT_WORDBREAK | DT_VCENTER,
            afxGlobalData.clrBtnText },
        { "from the top", SS_LEFT, true, u"Oben", "0, 0, 60, 30", DT_WORDBREAK, afxGlobalData.clrBtnText },
        // A word of 14 characters (84 pixels) in 60: the right edge moves out to it.
        { "grown", SS_LEFT, true, u"Gesamtleistung", "0, 0, 84, 30", DT_WORDBREAK, afxGlobalData.clrBtnText },
        { "disabled", SS_LEFT, false, u"Grau", "0, 0, 60, 30", DT_WORDBREAK, afxGlobalData.clrGrayedText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND st = control(u"Static", c.style, u"", 10, 10, 60, 30);
        EnableWindow(st, c.enabled);
        CdorVisualManager::SetStoredText(st, c.text);
        // Wider than the 60 pixels of the control, so that the text grown to 84 pixels still lies
        // on the canvas.
        Canvas canvas(100, 30, kCanvas);
        m_vm->DrawStatic(st, &canvas.dc, CRect(0, 0, 60, 30));
        auto t = textCall(canvas);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rect, c.rect);
        EXPECT_EQ(t->format, c.format);
        EXPECT_EQ(t->color, colorText(c.color));
        DestroyWindow(st);
    }
}

// ---------------------------------------------------------------- buttons

TEST_F(SkinPainterTest, BoxesTakeTheirPictureNumbersFromTheirState)
{
    struct Case {
        DWORD kind;
        bool disabled, checked, hot;
        int picture;
    };
    std::vector<Case> cases;
    // Enabled boxes count 2 for checked and 1 for hot, so checked and hot is 3. Disabled ones
    // start at 4 and add 1 for checked.
    for (DWORD kind : { BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_AUTORADIOBUTTON }) {
        cases.push_back({ kind, false, false, false, 0 });
        cases.push_back({ kind, false, false, true, 1 });
        cases.push_back({ kind, false, true, false, 2 });
        cases.push_back({ kind, false, true, true, 3 });
        cases.push_back({ kind, true, false, false, 4 });
        // Hot is set on purpose here: a disabled box has to ignore the cursor and stay at picture
        // 5.
        cases.push_back({ kind, true, true, true, 5 });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.disabled ? " disabled" : "") + (c.checked ? " checked" : "")
            + (c.hot ? " hot" : ""));
        // On the screen the button covers (110, 110) to (210, 130). The hot cursor at (160, 115)
        // lies inside and the other at (5, 5) well outside; the painter takes the hot state from
        // the position alone.
        HWND b = control(u"Button", c.kind, u"Wahl", 10, 10, 100, 20);
        SendMessage(b, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(b, !c.disabled);
        // The parent's client area starts at the screen's (100, 100).
        SetCursorPos(c.hot ? 100 + 10 + 50 : 5, c.hot ? 100 + 10 + 5 : 5);
        Canvas canvas(100, 20, kCanvas);
        EXPECT_TRUE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 100, 20)));
        std::string to;
        // The destination is fetched in the same call, because both parts come from one recorded
        // line.
        EXPECT_EQ(pictureDrawn(canvas, &to), c.picture);
        const bool radio = c.kind == BS_RADIOBUTTON || c.kind == BS_AUTORADIOBUTTON;
        // A check box's box starts one pixel down, a radio button's at the top.
        EXPECT_EQ(to, radio ? "0, 0, 14, 14" : "0, 1, 14, 15");
        // The pictures come from the language module's strips: radio 175, check boxes 176.
        EXPECT_NE((radio ? m_vm->m_imlControlSkin1 : m_vm->m_imlControlSkin2).GetSafeHandle(), nullptr);
        // Six pictures, one for each number from 0 to 5 in the table above.
        EXPECT_EQ((radio ? m_vm->m_imlControlSkin1 : m_vm->m_imlControlSkin2).GetImageCount(), 6);
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, TheBoxTextsSitBesideTheirBoxes)
{
    struct Case {
        const char* name;
        DWORD style;
        bool disabled;
        std::string box, text;
        UINT format;
        COLORREF color;
    };
    // A check box's text starts 2 pixels after the 14-pixel box, at 16. With the text on the left,
    // the box moves to 100 - 14 = 86 and the text ends at 84. A radio button leaves 4 pixels and
    // starts its text at 18.
    const Case cases[] = {
        { "check box", BS_AUTOCHECKBOX, false, "0, 1, 14, 15", "16, 1, 100, 20", DT_VCENTER | DT_SINGLELINE,
            afxGlobalData.clrBtnText },
        { "left text", BS_AUTOCHECKBOX | BS_LEFTTEXT, false, "86, 1, 100, 15", "0, 1, 84, 20",
            DT_VCENTER | DT_SINGLELINE, afxGlobalData.clrBtnText },
        { "multi-line", BS_CHECKBOX | BS_MULTILINE, false, "0, 1, 14, 15", "16, 1, 100, 20",
            DT_VCENTER | DT_WORDBREAK, afxGlobalData.clrBtnText },
        { "disabled check box", BS_AUTOCHECKBOX, true, "0, 1, 14, 15", "16, 1, 100, 20",
            DT_VCENTER | DT_SINGLELINE, afxGlobalData.clrGrayedText },
        // A radio button's text runs from the top: it is not centred.
        { "radio button", BS_AUTORADIOBUTTON, false, "0, 0, 14, 14", "18, 0, 100, 20", DT_WORDBREAK,
            afxGlobalData.clrBtnText },
        { "disabled radio button", BS_RADIOBUTTON, true, "0, 0, 14, 14", "18, 0, 100, 20", DT_WORDBREAK,
            afxGlobalData.clrGrayedText },
    };
    // Keeps the cursor off the buttons, so that no case is drawn hot.
    SetCursorPos(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = control(u"Button", c.style, u"Wahl", 10, 10, 100, 20);
        EnableWindow(b, !c.disabled);
        Canvas canvas(100, 20, kCanvas);
        m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 100, 20));
        std::string to;
        // Only the destination matters here, so the picture number is dropped; the test before
        // covers it.
        pictureDrawn(canvas, &to);
        EXPECT_EQ(to, c.box);
        auto t = textCall(canvas);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rect, c.text);
        EXPECT_EQ(t->format, c.format);
        EXPECT_EQ(t->color, colorText(c.color));
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, APushButtonHasNoBackgroundAndAPushedOneItsTextOnePixelOn)
{
    SetCursorPos(5, 5);
    // "OK" is 12 x 10: centred in 60 x 20 at (24, 5).
    struct Case {
        const char* name;
        bool pushed, disabled;
        DWORD style;
        std::string rect;
        // A disabled push button takes the shadow colour for its text, whereas boxes and statics
        // take the greyed text colour.
        COLORREF color;
    };
    // Pushing moves only the left and top edge of the text rectangle by one; right and bottom stay
    // at 60 and 20.
    const Case cases[] = {
        { "released", false, false, BS_PUSHBUTTON, "24, 5, 60, 20", afxGlobalData.clrBtnText },
        { "pushed", true, false, BS_PUSHBUTTON, "25, 6, 60, 20", afxGlobalData.clrBtnText },
        { "default", false, false, BS_DEFPUSHBUTTON, "24, 5, 60, 20", afxGlobalData.clrBtnText },
        { "disabled", false, true, BS_PUSHBUTTON, "24, 5, 60, 20", afxGlobalData.clrBtnShadow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = control(u"Button", c.style, u"OK", 10, 10, 60, 20);
        // Sets the pushed state directly, without a click and the notification that would go with
        // it.
        SendMessage(b, BM_SETSTATE, c.pushed, 0);
        EnableWindow(b, !c.disabled);
        Canvas canvas(60, 20, kCanvas);
        EXPECT_TRUE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 60, 20)));
        auto t = textCall(canvas);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rect, c.rect);
        EXPECT_EQ(t->format, UINT { DT_WORDBREAK });
        EXPECT_EQ(t->color, colorText(c.color));
        // Both points lie away from the text, so they would show a filled background or a drawn
        // frame.
        EXPECT_EQ(canvas.at(0, 0), kCanvas);
        EXPECT_EQ(canvas.at(2, 18), kCanvas);
        EXPECT_TRUE(canvas.callsStartingWith("DrawFrameControl").empty());
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, WithAThemeFunctionAFailedThemeDrawingFallsBackToTheFrameControl)
{
    SetCursorPos(5, 5);
    static int anything = 0;
    // The address of a number and not of a function: the painter may only test it for null, never
    // call through it. Being set is enough to make the painter draw a button background.
    m_vm->m_pfDrawThemeBackground = &anything;
    HWND b = control(u"Button", BS_PUSHBUTTON, u"OK", 10, 10, 60, 20);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    Canvas canvas(60, 20, kCanvas);
    EXPECT_TRUE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 60, 20)));
    auto frames = canvas.callsStartingWith("DrawFrameControl");
    ASSERT_EQ(frames.size(), 1u);
    // The corner is now painted, in contrast to the push buttons drawn while the pointer is null.
    EXPECT_NE(canvas.at(0, 0), kCanvas);
    // Put back, so that nothing that still uses the manager finds the false address.
    m_vm->m_pfDrawThemeBackground = nullptr;
}

TEST_F(SkinPainterTest, ATransparentCheckBoxKeepsItsBackground)
{
    SetCursorPos(5, 5);
    for (bool transparent : { false, true }) {
        HWND b = control(u"Button", BS_AUTOCHECKBOX, u"", 10, 10, 100, 20, transparent ? WS_EX_TRANSPARENT : 0);
        Canvas canvas(100, 20, kCanvas);
        m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 100, 20));
        // The point lies to the right of the 14-pixel box and the control has no text, so only the
        // background can colour it.
        EXPECT_EQ(canvas.at(60, 10), transparent ? kCanvas : afxGlobalData.clrBarFace);
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, TheThreeStateAndOtherKindsAreLeftToTheSystem)
{
    // The value 0x10 shows that the kind is not cut down to its lowest four bits; it would then be
    // 0 and be drawn as a push button.
    for (DWORD kind : { BS_3STATE, BS_AUTO3STATE, BS_USERBUTTON, BS_PUSHBOX, BS_OWNERDRAW, DWORD { 0x0C },
             DWORD { 0x10 } }) {
        SCOPED_TRACE(kind);
        HWND b = control(u"Button", kind, u"Drei", 10, 10, 100, 20);
        Canvas canvas(100, 20, kCanvas);
        EXPECT_FALSE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 100, 20)));
        // The painter has to decide on the kind before its first drawing call, so that a declined
        // button leaves no trace on the canvas.
        EXPECT_TRUE(canvas.calls().empty());
        EXPECT_EQ(canvas.at(50, 10), kCanvas);
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, WithoutThePictureStripsTheBoxIsNotDrawn)
{
    // Another language module: the manager has made no lists yet.
    translationState().languageModule = nullptr;
    HMODULE bare = nullptr;
    {
        int status = -1;
        // The resource file is compiled into the test's own directory. Error output is joined to
        // the normal output, so a failed compilation explains itself in the assertion below.
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
                + (dzt::test::dataDir() / "skin-bare.rc").string() + "' '" + (m_dir / "bare.res").string() + "' 2>&1",
            status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        // Loaded for its resources only; no code in it is run.
        bare = LoadLibraryEx(dzt::fromUtf8((m_dir / "bare.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(bare);
    }
    // The module has to be exchanged before the first button is drawn, because the picture lists
    // are made on demand then.
    translationState().languageModule = bare;
    SetCursorPos(5, 5);
    for (DWORD kind : { BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON }) {
        HWND b = control(u"Button", kind, u"", 10, 10, 100, 20);
        SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
        Canvas canvas(100, 20, kCanvas);
        // A missing list does not make the painter decline: it still returns TRUE and fills the
        // background, and just the box is left out.
        EXPECT_TRUE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 100, 20)));
        EXPECT_EQ(pictureDrawn(canvas), -1);
        // The middle of the place where the box would be.
        EXPECT_EQ(canvas.at(6, 7), afxGlobalData.clrBarFace);
        DestroyWindow(b);
    }
    EXPECT_EQ(m_vm->m_imlControlSkin1.GetImageCount(), 0);
    EXPECT_EQ(m_vm->m_imlControlSkin2.GetImageCount(), 0);
    // The old module goes back first. In the other order the global state would for a moment refer
    // to a module that has been freed.
    translationState().languageModule = m_module;
    FreeLibrary(bare);
}

TEST_F(SkinPainterTest, APictureRadioButtonIsAGradientFramedByItsState)
{
    // Dark 0 and light 190 in red: over the 20 rows, 10 one row up from the bottom, 180 one row down from the top.
    m_vm->m_clrHighlightGradientDark = RGB(0, 1, 0);
    // The green part marks the pair: 1 for hot, 2 for pushed and 3 for checked. A pixel thus shows
    // which pair was taken, while its red part shows the row.
    m_vm->m_clrHighlightGradientLight = RGB(190, 1, 0);
    m_vm->m_clrHighlightDnGradientDark = RGB(0, 2, 0);
    m_vm->m_clrHighlightDnGradientLight = RGB(190, 2, 0);
    m_vm->m_clrHighlightCheckedGradientDark = RGB(0, 3, 0);
    m_vm->m_clrHighlightCheckedGradientLight = RGB(190, 3, 0);
    const COLORREF face = afxGlobalData.clrBarFace;
    struct Case {
        const char* name;
        bool hot, pushed, checked;
        COLORREF bottom, top; // the gradient runs from the dark colour at the bottom to the light one at the top
        // Light at the top left and dark at the bottom right makes the button look raised, the
        // reverse makes it look sunken. Only the checked state is sunken; pushing changes the
        // gradient but keeps the raised frame.
        COLORREF topLeft, bottomRight;
    };
    const Case cases[] = {
        { "plain", false, false, false, face, face, face, face },
        { "hot", true, false, false, RGB(10, 1, 0), RGB(180, 1, 0), afxGlobalData.clrBarHilite,
            afxGlobalData.clrBarDkShadow },
        { "hot and pushed", true, true, false, RGB(10, 2, 0), RGB(180, 2, 0), afxGlobalData.clrBarHilite,
            afxGlobalData.clrBarDkShadow },
        { "checked", false, false, true, RGB(10, 3, 0), RGB(180, 3, 0), afxGlobalData.clrBarDkShadow,
            afxGlobalData.clrBarHilite },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bitmap style is what turns a radio button into this kind. No bitmap is set, so the
        // gradient stays uncovered.
        HWND b = control(u"Button", BS_AUTORADIOBUTTON | BS_BITMAP, u"", 10, 10, 40, 20);
        SendMessage(b, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessage(b, BM_SETSTATE, c.pushed, 0);
        SetCursorPos(c.hot ? 120 : 5, c.hot ? 115 : 5);
        Canvas canvas(40, 20, kCanvas);
        EXPECT_TRUE(m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 40, 20)));
        // The red part changes by 190 / 19 = 10 per row. The frame covers rows 0 and 19, so rows
        // 18 and 1 are the outermost ones that still show the gradient.
        EXPECT_EQ(canvas.at(20, 18), c.bottom);
        EXPECT_EQ(canvas.at(20, 1), c.top);
        EXPECT_EQ(canvas.at(0, 0), c.topLeft);
        EXPECT_EQ(canvas.at(39, 19), c.bottomRight);
        // The round box of an ordinary radio button must not appear as well.
        EXPECT_EQ(pictureDrawn(canvas), -1);
        DestroyWindow(b);
    }
}

TEST_F(SkinPainterTest, AButtonBitmapIsCentredAndMovesWhenPushed)
{
    SetCursorPos(5, 5);
    // Made without initial bits, so its content is undefined until it is filled below.
    HBITMAP picture = CreateBitmap(4, 4, 1, 32, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, picture);
        RECT all { 0, 0, 4, 4 };
        HBRUSH red = CreateSolidBrush(RGB(250, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        // The bitmap has to leave this DC before it is used for drawing, since a bitmap can be
        // selected into only one DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    for (bool pushed : { false, true }) {
        HWND b = control(u"Button", BS_PUSHBUTTON | BS_BITMAP, u"", 10, 10, 20, 10);
        // The button does not take over the bitmap. The same one serves both cases and is deleted
        // after the last button is gone.
        SendMessage(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        SendMessage(b, BM_SETSTATE, pushed, 0);
        Canvas canvas(20, 10, kCanvas);
        m_vm->DrawButton(b, &canvas.dc, CRect(0, 0, 20, 10));
        // (20 - 4) / 2 = 8, (10 - 4) / 2 = 3; one on when pushed. No text.
        const int x = pushed ? 9 : 8, y = pushed ? 4 : 3;
        // The first and last pixel of the 4 x 4 picture and the one to its left fix its position
        // and size.
        EXPECT_EQ(canvas.at(x, y), RGB(250, 0, 0));
        EXPECT_EQ(canvas.at(x + 3, y + 3), RGB(250, 0, 0));
        EXPECT_EQ(canvas.at(x - 1, y), kCanvas);
        EXPECT_FALSE(textCall(canvas));
        DestroyWindow(b);
    }
    DeleteObject(picture);
}

TEST_F(SkinPainterTest, AGroupBoxHasAHeaderOneLineHighEvenWithoutText)
{
    SetCursorPos(5, 5);
    // The header is measured in the DC's own font, before the control's is selected.
    Canvas probe(10, 10);
    // The rectangle is only a starting value; DT_CALCRECT replaces it with the measured size and
    // draws nothing. A blank is measured because an empty text would have no height.
    CRect line(0, 0, 100, 100);
    probe.dc.DrawText(CString(u" "), line, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int h = line.Height() + 1;
    // Ensures at least one row between the header's two border lines, where the gradient is read.
    // With a line height of 10, h is 11: the borders are rows 0 and 10, the gradient rows 1 to 9.
    ASSERT_GT(h, 2);
    for (const char16_t* text : { u"", u"Gruppe" }) {
        SCOPED_TRACE(dzt::toUtf8(text));
        HWND g = control(u"Button", BS_GROUPBOX, text, 10, 10, 80, 60);
        Canvas canvas(80, 60, kCanvas);
        EXPECT_TRUE(m_vm->DrawButton(g, &canvas.dc, CRect(0, 0, 80, 60)));
        // The header framed from (0, 0) to (80, h).
        EXPECT_EQ(canvas.at(0, 0), kBorder);
        EXPECT_EQ(canvas.at(79, 0), kBorder);
        EXPECT_EQ(canvas.at(40, h - 1), kBorder);
        // The frame below the header is open at the top: it adds no second line under the header's
        // lower border.
        EXPECT_NE(canvas.at(40, h), kBorder);
        // The gradient: start (finish colour) at the bottom, flat parts at both ends.
        EXPECT_EQ(canvas.at(40, h - 2), RGB(130, 140, 150));
        EXPECT_EQ(canvas.at(40, 1), RGB(100, 110, 120));
        // The open frame with its bevelled bottom corners: the two outer corner pixels stay out.
        EXPECT_EQ(canvas.at(0, h), kBorder);
        EXPECT_EQ(canvas.at(0, 58), kBorder);
        // The bottom corners are cut: the side line ends in row 58, steps inwards to column 1 and
        // goes on as the bottom line in row 59. The corner itself keeps the background.
        EXPECT_EQ(canvas.at(0, 59), afxGlobalData.clrBarFace);
        EXPECT_EQ(canvas.at(1, 58), kBorder);
        EXPECT_EQ(canvas.at(1, 59), kBorder);
        EXPECT_EQ(canvas.at(40, 59), kBorder);
        EXPECT_EQ(canvas.at(78, 59), kBorder);
        EXPECT_EQ(canvas.at(78, 58), kBorder);
        EXPECT_EQ(canvas.at(79, 58), kBorder);
        EXPECT_EQ(canvas.at(79, 59), afxGlobalData.clrBarFace);
        EXPECT_EQ(canvas.at(79, h), kBorder);
        // Directly above the bevel and beside the side line, so the frame is one pixel wide there.
        EXPECT_EQ(canvas.at(1, 57), afxGlobalData.clrBarFace);
        EXPECT_EQ(canvas.at(40, 30), afxGlobalData.clrBarFace);
        auto t = textCall(canvas);
        // A text call is demanded for the empty caption too, so the painter may not skip it.
        ASSERT_TRUE(t);
        // The text starts 9 pixels in and ends one pixel before the right edge. Above and below it
        // stays inside the header's border lines.
        EXPECT_EQ(t->rect, "9, 1, 79, " + std::to_string(h - 1));
        EXPECT_EQ(t->format, UINT { DT_NOPREFIX });
        EXPECT_EQ(t->color, colorText(afxGlobalData.clrBtnText));
        DestroyWindow(g);
    }
}

TEST_F(SkinPainterTest, AGroupBoxNeverPaintsOverTheControlsItHolds)
{
    SetCursorPos(5, 5);
    // The group box at (10, 10) in the parent; its client coordinates are the canvas'.
    HWND g = control(u"Button", BS_GROUPBOX, u"Gruppe", 10, 10, 100, 80);
    // All controls are placed in the parent's coordinates, so 10 has to be subtracted from both
    // values to find them on the canvas: (20, 40) becomes (10, 30).
    HWND inside = control(u"Static", SS_LEFT, u"", 20, 40, 30, 10); // (10, 30) - (40, 40)
    // Reaches over the right edge of the group box, which ends at 100, so only its left part lies
    // on the canvas.
    HWND across = control(u"Edit", 0, u"", 90, 50, 40, 10); // (80, 40) - (100, 50) of the box
    HWND transparent = control(u"Static", SS_LEFT, u"", 20, 60, 30, 10, WS_EX_TRANSPARENT);
    HWND hidden = control(u"Static", SS_LEFT, u"", 60, 40, 10, 10);
    // A hidden control shows nothing of its own, so its area has to be filled like the rest of the
    // box.
    ShowWindow(hidden, SW_HIDE);
    // Another group box paints its own area, but it is not left out of this one's; a point in it
    // therefore has the face colour.
    HWND otherGroup = control(u"Button", BS_GROUPBOX, u"", 60, 60, 20, 20);
    HWND outside = control(u"Static", SS_LEFT, u"", 200, 200, 10, 10);
    Canvas canvas(100, 80, kCanvas);
    EXPECT_TRUE(m_vm->DrawButton(g, &canvas.dc, CRect(0, 0, 100, 80)));
    // The exclusions stay with the DC; read all of it.
    canvas.dc.SelectClipRgn(nullptr);
    const COLORREF face = afxGlobalData.clrBarFace;
    EXPECT_EQ(canvas.at(10, 30), kCanvas);
    EXPECT_EQ(canvas.at(39, 39), kCanvas);
    // The first column to the right of the static. Together with the point before, it shows that
    // exactly the control's area is left out and nothing beyond it.
    EXPECT_EQ(canvas.at(40, 39), face);
    EXPECT_EQ(canvas.at(85, 45), kCanvas);
    EXPECT_EQ(canvas.at(99, 45), kCanvas); // the frame too stays off it
    // The same column a little higher up, where no control lies, so the frame is there and is
    // missing only behind the edit.
    EXPECT_EQ(canvas.at(99, 35), kBorder);
    EXPECT_EQ(canvas.at(15, 55), face); // transparent
    EXPECT_EQ(canvas.at(55, 35), face); // hidden
    EXPECT_EQ(canvas.at(55, 55), face); // another group box
    for (HWND h : { g, inside, across, transparent, hidden, otherGroup, outside })
        DestroyWindow(h);
}

} // namespace
