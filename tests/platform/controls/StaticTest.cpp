#include "platform/controls/StaticControl.h"

#include "ControlTestSupport.h"
#include "platform/gdi/GdiTable.h"
#include "platform/win/SystemSettings.h"

namespace {

using StaticTest = ctltest::ControlTest;

std::string solid(int index)
{
    return "solid " + dzt::gdi::colorText(GetSysColor(index));
}

struct PaintCase {
    const char* what;
    DWORD style;
    std::vector<std::string> expected; // prefixes of recorded lines, in order
};

// A 100 x 20 static with the text "Text".
std::vector<PaintCase> paintCases()
{
    const std::string text = "DrawText 0, 0, 100, 20 \"Text\" format ";
    return {
        { "left", SS_LEFT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_3DFACE), text + "80 " } },
        { "centre", SS_CENTER, { "FillRect", text + "17 " } },
        { "right", SS_RIGHT, { "FillRect", text + "18 " } },
        { "simple", SS_SIMPLE, { "FillRect", text + "32 " } },
        { "left without word wrap", SS_LEFTNOWORDWRAP, { "FillRect", text + "64 " } },
        { "no prefix", SS_LEFT | SS_NOPREFIX, { text + "2128 " } },
        { "end ellipsis", SS_LEFT | SS_ENDELLIPSIS, { text + "32864 " } },
        { "path ellipsis", SS_LEFT | SS_PATHELLIPSIS, { text + "16480 " } },
        { "word ellipsis", SS_LEFT | SS_WORDELLIPSIS, { text + "262240 " } },
        { "centred vertically", SS_LEFT | SS_CENTERIMAGE, { text + "100 " } },
        { "black rectangle", SS_BLACKRECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_WINDOWFRAME) } },
        { "grey rectangle", SS_GRAYRECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_BTNSHADOW) } },
        { "white rectangle", SS_WHITERECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_3DHILIGHT) } },
        { "black frame", SS_BLACKFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_WINDOWFRAME) } },
        { "grey frame", SS_GRAYFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_BTNSHADOW) } },
        { "white frame", SS_WHITEFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_3DHILIGHT) } },
        { "etched horizontal", SS_ETCHEDHORZ,
            { "FillRect 0, 0, 100, 1 " + solid(COLOR_3DSHADOW), "FillRect 0, 1, 100, 2 " + solid(COLOR_3DHILIGHT) } },
        { "etched vertical", SS_ETCHEDVERT,
            { "FillRect 0, 0, 1, 20 " + solid(COLOR_3DSHADOW), "FillRect 1, 0, 2, 20 " + solid(COLOR_3DHILIGHT) } },
        { "etched frame", SS_ETCHEDFRAME,
            { "FrameRect 1, 1, 100, 20 " + solid(COLOR_3DHILIGHT),
                "FrameRect 0, 0, 99, 19 " + solid(COLOR_3DSHADOW) } },
    };
}

void expectInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected)
{
    std::size_t at = 0;
    for (const std::string& prefix : expected) {
        while (at < calls.size() && calls[at].rfind(prefix, 0) != 0)
            ++at;
        EXPECT_LT(at, calls.size()) << "missing " << prefix << " in\n" << ctltest::ControlTest::joinedCalls(calls);
    }
}

} // namespace

// Each kind of static paints plainly in the system colours; texts by their DrawText formats.
TEST_F(StaticTest, PlainPaintingOfEachKind)
{
    for (const PaintCase& row : paintCases()) {
        SCOPED_TRACE(row.what);
        HWND s = make(u"Static", u"Text", row.style, 40);
        expectInOrder(paintCalls(s), row.expected);
        DestroyWindow(s);
    }
}

// A text static asks its parent with WM_CTLCOLORSTATIC and fills with the brush it gets;
// a disabled one draws its text grey.
TEST_F(StaticTest, ColoursFromTheParentAndDisabledText)
{
    ctltest::g_parent.answer = CreateSolidBrush(RGB(9, 8, 7));
    HWND s = make(u"Static", u"Text", SS_LEFT, 41);
    ctltest::g_parent.colorRequests.clear();
    expectInOrder(paintCalls(s), { "FillRect 0, 0, 100, 20 solid 9, 8, 7" });
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLORSTATIC });
    EnableWindow(s, FALSE);
    const auto calls = paintCalls(s);
    EXPECT_NE(joinedCalls(calls).find("color " + dzt::gdi::colorText(GetSysColor(COLOR_GRAYTEXT))), std::string::npos)
        << joinedCalls(calls);
    DestroyWindow(s);
    DeleteObject(ctltest::g_parent.answer);
}

// SS_NOTIFY makes a static hear the mouse (STN_CLICKED, STN_DBLCLK); without it the mouse reaches the parent.
TEST_F(StaticTest, NotifyAndClicksThrough)
{
    HWND quiet = make(u"Static", u"q", SS_LEFT, 42, { 10, 10, 110, 30 });
    HWND loud = make(u"Static", u"l", SS_LEFT | SS_NOTIFY, 43, { 10, 50, 110, 70 });
    HWND twice = make(u"Static", u"t", SS_LEFT | SS_NOTIFY, 47, { 10, 90, 110, 110 });
    dzt::drive::click(quiet);
    EXPECT_TRUE(commands(quiet).empty());
    bool parentPressed = false;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        parentPressed = parentPressed || (e.window == parent && e.message == WM_LBUTTONDOWN);
    EXPECT_TRUE(parentPressed);
    clearLog();
    dzt::drive::click(loud);
    EXPECT_EQ(commands(loud), std::vector<WORD> { STN_CLICKED });
    clearLog();
    dzt::drive::doubleClick(twice);
    EXPECT_EQ(commands(twice), (std::vector<WORD> { STN_CLICKED, STN_DBLCLK }));
    EXPECT_EQ(SendMessage(loud, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// Images are kept per kind and answered back; a bitmap static draws its bitmap at its top-left
// (centred with SS_CENTERIMAGE); an owner-drawn static hands its painting to the parent.
TEST_F(StaticTest, ImagesAndOwnerDraw)
{
    HWND s = make(u"Static", u"", SS_BITMAP, 44);
    HBITMAP bitmap = CreateBitmap(10, 6, 1, 32, nullptr);
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, dzt::controls::kImageBitmap, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, dzt::controls::kImageBitmap, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, dzt::controls::kImageIcon, 0), 0);
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, 7, 1), 0);
    expectInOrder(paintCalls(s), { "FillRect 0, 0, 100, 20", "BitBlt rop 13369376 0, 0, 10, 6 from 0, 0, 10, 6" });
    SetWindowLong(s, GWL_STYLE, GetWindowLong(s, GWL_STYLE) | SS_CENTERIMAGE);
    expectInOrder(paintCalls(s), { "BitBlt rop 13369376 45, 7, 55, 13" });
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, dzt::controls::kImageBitmap, 0), reinterpret_cast<LRESULT>(bitmap));
    // An icon handle is kept and answered (icons are not drawn yet).
    HICON icon = handleFromKey<HICON>(0x1234);
    EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, dzt::controls::kImageIcon, 0), reinterpret_cast<LRESULT>(icon));
    DestroyWindow(s);
    DeleteObject(bitmap);

    HWND owner = make(u"Static", u"", SS_OWNERDRAW, 45);
    ctltest::g_parent.drawn.clear();
    paintCalls(owner);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 1u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlType, ODT_STATIC);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlID, 45u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].hwndItem, owner);
}

// Setting the text redraws the static.
TEST_F(StaticTest, SetTextRedraws)
{
    HWND s = make(u"Static", u"a", SS_LEFT, 46);
    ValidateRect(s, nullptr);
    SetWindowText(s, u"b");
    EXPECT_FALSE(dzt::win::updateRegion(s)->isEmpty());
    expectInOrder(paintCalls(s), { "DrawText 0, 0, 100, 20 \"b\"" });
}
