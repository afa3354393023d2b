// Progress bars, tab controls, track bars, scroll-bar controls and tooltips.
#include "platform/controls/CommCtrl.h"

#include "ControlTestSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/gdi/GdiTable.h"
#include "platform/sys/Clock.h"
#include "platform/win/SystemSettings.h"

namespace {

using CommonControlsTest = ctltest::ControlTest;

// The scroll messages the parent got: (code, position) of WM_HSCROLL or WM_VSCROLL from the control.
std::vector<std::pair<WORD, WORD>> scrolls(HWND parent, HWND control, UINT msg)
{
    std::vector<std::pair<WORD, WORD>> seen;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        if (e.window == parent && e.message == msg && reinterpret_cast<HWND>(e.lParam) == control)
            seen.emplace_back(LOWORD(e.wParam), HIWORD(e.wParam));
    return seen;
}

// The WM_NOTIFY codes the parent got, with the control that sent them (the records live only during the call).
std::vector<std::pair<HWND, UINT>> g_notified;

std::vector<UINT> notifications(HWND, HWND control)
{
    std::vector<UINT> codes;
    for (const auto& [from, code] : g_notified)
        if (from == control)
            codes.push_back(code);
    return codes;
}

UINT g_refuse = 0;
LRESULT refusingParent(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NOTIFY)
        g_notified.emplace_back(reinterpret_cast<NMHDR*>(l)->hwndFrom, reinterpret_cast<NMHDR*>(l)->code);
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == g_refuse)
        return TRUE;
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TTN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
        std::u16string_view text = u"asked";
        std::copy(text.begin(), text.end(), info->szText);
        return 0;
    }
    return ctltest::parentProc(h, msg, w, l);
}

} // namespace

// A progress bar keeps its range and position; STEPIT wraps past the end; it paints the part done.
TEST_F(CommonControlsTest, ProgressBar)
{
    HWND p = make(PROGRESS_CLASS, u"", 0, 500, { 10, 10, 112, 30 });
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessage(p, PBM_SETPOS, 40, 0), 0);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(SendMessage(p, PBM_SETPOS, 400, 0), 40);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(SendMessage(p, PBM_SETRANGE, 0, MAKELPARAM(10, 20)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 20);
    SendMessage(p, PBM_SETRANGE32, 0, 50);
    PBRANGE range;
    SendMessage(p, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iHigh, 50);
    EXPECT_EQ(SendMessage(p, PBM_SETSTEP, 15, 0), 10);
    SendMessage(p, PBM_SETPOS, 40, 0);
    EXPECT_EQ(SendMessage(p, PBM_STEPIT, 0, 0), 40);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 5);
    EXPECT_EQ(SendMessage(p, PBM_DELTAPOS, 15, 0), 5);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 20);
    const auto calls = paintCalls(p);
    // 20 of 50 of the 100 pixels inside the frame.
    EXPECT_TRUE(
        anyStartsWith(calls, "FillRect 1, 1, 41, 19 solid " + dzt::gdi::colorText(GetSysColor(COLOR_HIGHLIGHT))))
        << joined(calls);
}

// Tabs: insert, get, set, delete; a click tells TCN_SELCHANGING then TCN_SELCHANGE, and a parent that
// answers TRUE to the first keeps the tab; TCM_SETCURSEL tells nothing.
TEST_F(CommonControlsTest, TabControl)
{
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&refusingParent));
    g_refuse = 0;
    HWND tabs = make(WC_TABCONTROL, u"", 0, 501, { 10, 10, 210, 110 });
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    const char16_t* names[] = { u"One", u"Two", u"Three" };
    for (int i = 0; i < 3; ++i) {
        item.pszText = const_cast<char16_t*>(names[i]);
        item.lParam = 10 + i;
        EXPECT_EQ(SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
    }
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
    char16_t buffer[16] = {};
    TCITEM got;
    got.mask = TCIF_TEXT | TCIF_PARAM;
    got.pszText = buffer;
    got.cchTextMax = 16;
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(std::u16string(buffer), u"Three");
    EXPECT_EQ(got.lParam, 12);
    EXPECT_FALSE(SendMessage(tabs, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&got)));
    RECT r;
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    // "One" is 24 pixels of text and 12 of padding, from x = 2.
    EXPECT_EQ(r.left, dzt::controls::kTabIndent + 24 + dzt::controls::kTabPadding);
    EXPECT_EQ(r.bottom, 16 + dzt::controls::kTabExtraHeight);
    TCHITTESTINFO hit;
    hit.pt = POINT { r.left + 3, 8 };
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
    hit.pt = POINT { 190, 8 };
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, TCHT_NOWHERE);
    RECT display { 0, 0, 200, 100 };
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 16 + dzt::controls::kTabExtraHeight + 2);
    SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.right, 200);

    POINT second { r.left + 3, 8 };
    ClientToScreen(tabs, &second);
    g_notified.clear();
    dzt::drive::click(second);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(parent, tabs), (std::vector<UINT> { TCN_SELCHANGING, TCN_SELCHANGE }));
    g_refuse = TCN_SELCHANGING;
    g_notified.clear();
    dzt::drive::pressKey(VK_RIGHT, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(parent, tabs), std::vector<UINT> { TCN_SELCHANGING });
    g_notified.clear();
    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 2, 0), 1);
    EXPECT_TRUE(notifications(parent, tabs).empty());
    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(SendMessage(tabs, TCM_DELETEITEM, 5, 0));
    EXPECT_TRUE(SendMessage(tabs, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), -1);
}

// A track bar's keys and drags tell its parent WM_HSCROLL with the TB_ codes.
TEST_F(CommonControlsTest, TrackBar)
{
    HWND t = make(TRACKBAR_CLASS, u"", TBS_AUTOTICKS, 502, { 10, 10, 130, 40 });
    SendMessage(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessage(t, TBM_SETPOS, TRUE, 4);
    SendMessage(t, TBM_SETTICFREQ, 5, 0);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 4);
    EXPECT_EQ(SendMessage(t, TBM_GETRANGEMAX, 0, 0), 10);
    SendMessage(t, TBM_SETPOS, TRUE, 40);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 10);
    SendMessage(t, TBM_SETPOS, TRUE, 4);
    SetFocus(t);
    clearLog();
    dzt::drive::pressKey(VK_RIGHT, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 5);
    dzt::drive::pressKey(VK_HOME, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(scrolls(parent, t, WM_HSCROLL),
        (std::vector<std::pair<WORD, WORD>> {
            { TB_LINEDOWN, 0 }, { TB_ENDTRACK, 0 }, { TB_TOP, 0 }, { TB_ENDTRACK, 0 } }));
    // Drag the thumb from position 0 to the far end.
    RECT w;
    GetWindowRect(t, &w);
    const int thumbX = w.left + 7, y = w.top + 12;
    clearLog();
    dzt::drive::mouseDown(POINT { thumbX, y });
    EXPECT_EQ(GetCapture(), t);
    dzt::drive::mouseMove(POINT { w.right - 2, y });
    dzt::drive::mouseUp(POINT { w.right - 2, y });
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(scrolls(parent, t, WM_HSCROLL),
        (std::vector<std::pair<WORD, WORD>> { { TB_THUMBTRACK, 10 }, { TB_THUMBPOSITION, 10 }, { TB_ENDTRACK, 0 } }));
    const auto calls = paintCalls(t);
    EXPECT_TRUE(anyStartsWith(calls, "DrawFrameControl")) << joined(calls);
}

// Scroll information: positions kept inside the range less the page; a scroll-bar control and a
// window's bar tell the SB_ codes of clicks and drags.
TEST_F(CommonControlsTest, ScrollBars)
{
    HWND bar = make(u"ScrollBar", u"", SBS_HORZ, 503, { 10, 10, 127, 27 });
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 200;
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 90);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
    EXPECT_EQ(hi, 99);
    RECT w;
    GetWindowRect(bar, &w);
    clearLog();
    dzt::drive::click(POINT { w.left + 3, w.top + 8 });
    dzt::drive::click(POINT { w.right - 3, w.top + 8 });
    dzt::drive::click(POINT { w.right - 30, w.top + 8 });
    EXPECT_EQ(scrolls(parent, bar, WM_HSCROLL),
        (std::vector<std::pair<WORD, WORD>> { { SB_LINELEFT, 0 }, { SB_ENDSCROLL, 0 }, { SB_LINERIGHT, 0 },
            { SB_ENDSCROLL, 0 }, { SB_PAGERIGHT, 0 }, { SB_ENDSCROLL, 0 } }));
    // The control leaves the position to its parent.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);

    // A window's bars: style bits and the frame, information per bar.
    HWND plain = make(u"Static", u"", SS_NOTIFY, 504, { 10, 40, 110, 90 });
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &si));
    ShowScrollBar(plain, SB_VERT, TRUE);
    EXPECT_TRUE(GetWindowLong(plain, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(SetScrollRange(plain, SB_VERT, 0, 20, FALSE));
    EXPECT_EQ(SetScrollPos(plain, SB_VERT, 30, FALSE), 0);
    EXPECT_EQ(GetScrollPos(plain, SB_VERT), 20);
    EXPECT_TRUE(EnableScrollBar(plain, SB_VERT, ESB_DISABLE_BOTH));
    ShowScrollBar(plain, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLong(plain, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(SetScrollRange(nullptr, SB_VERT, 0, 1, FALSE));
}

// A tooltip with a subclassed tool shows once the mouse has rested on it for the double-click time,
// below the cursor, with its text or the one TTN_GETDISPINFO gives; a press hides it.
TEST_F(CommonControlsTest, ToolTipShowsAfterTheInitialDelay)
{
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&refusingParent));
    dzt::sys::ManualClock clock;
    dzt::sys::setClock(&clock);
    dzt::win::SystemSettings::instance().setDoubleClickTime(500);
    HWND button = make(u"Button", u"B", BS_PUSHBUTTON, 505);
    HWND asked = make(u"Button", u"A", BS_PUSHBUTTON, 506, { 10, 50, 110, 70 });
    HWND tip = CreateWindowEx(
        WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFO info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = const_cast<char16_t*>(u"Tip text");
    EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    info.uId = reinterpret_cast<UINT_PTR>(asked);
    info.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

    const POINT centre = dzt::drive::centreOf(button);
    dzt::drive::mouseMove(centre);
    dzt::drive::advanceTime(499);
    EXPECT_FALSE(IsWindowVisible(tip));
    dzt::drive::advanceTime(1);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(dzt::controls::toolTipShownText(tip), u"Tip text");
    EXPECT_EQ(dzt::controls::toolTipShowingFor(button), tip);
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, centre.x);
    EXPECT_EQ(r.top, centre.y + dzt::controls::kTipBelowCursor);
    EXPECT_EQ(r.right - r.left, 8 * 8 + 2 * dzt::controls::kTipMarginX);
    dzt::drive::mouseDown(centre);
    EXPECT_FALSE(IsWindowVisible(tip));
    dzt::drive::mouseUp(centre);

    // Moving on restarts the wait; the other tool asks its text.
    dzt::drive::mouseMove(dzt::drive::centreOf(asked));
    dzt::drive::advanceTime(300);
    dzt::drive::mouseMove(POINT { dzt::drive::centreOf(asked).x + 2, dzt::drive::centreOf(asked).y });
    dzt::drive::advanceTime(300);
    EXPECT_FALSE(IsWindowVisible(tip));
    dzt::drive::advanceTime(200);
    EXPECT_EQ(dzt::controls::toolTipShownText(tip), u"asked");

    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = const_cast<char16_t*>(u"New");
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    char16_t buffer[16] = {};
    info.lpszText = buffer;
    EXPECT_EQ(SendMessage(tip, TTM_GETTEXT, 16, reinterpret_cast<LPARAM>(&info)), 3);
    EXPECT_EQ(std::u16string(buffer), u"New");
    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    dzt::sys::setClock(nullptr);
}

// Default processing paints any window's WS_VSCROLL bar after its frame, and a press on it or a drag of its
// thumb sends the window WM_VSCROLL with the SB_ codes.
TEST_F(CommonControlsTest, WindowScrollBarsOfDefaultProcessing)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"PlainScrolled";
    RegisterClass(&wc);
    HWND view = CreateWindowEx(0, u"PlainScrolled", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 117, 100, parent,
        nullptr, nullptr, nullptr);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    dzt::gdi::setWindowRecording(view, true);
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const auto calls = dzt::gdi::windowRecordedCalls(view);
    // The bar: 17 wide at the right, arrows of 17 at both ends, the thumb at the top of the track.
    EXPECT_TRUE(anyStartsWith(calls, "DrawFrameControl 100, 0, 117, 17 4 0x0010")) << joined(calls);
    EXPECT_TRUE(anyStartsWith(calls, "DrawFrameControl 100, 83, 117, 100 4 0x0010")) << joined(calls);
    EXPECT_TRUE(anyStartsWith(calls, "DrawFrameControl 100, 17, 117, 25 4 0x0010")) << joined(calls);
    RECT w;
    GetWindowRect(view, &w);
    clearLog();
    dzt::drive::click(POINT { w.right - 8, w.bottom - 8 });
    dzt::drive::mouseDown(POINT { w.right - 8, w.top + 20 });
    EXPECT_EQ(GetCapture(), view);
    dzt::drive::mouseMove(POINT { w.right - 8, w.top + 20 + 29 });
    dzt::drive::mouseUp(POINT { w.right - 8, w.top + 20 + 29 });
    std::vector<std::pair<WORD, WORD>> seen;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        if (e.window == view && e.message == WM_VSCROLL)
            seen.emplace_back(LOWORD(e.wParam), HIWORD(e.wParam));
    // 29 of the track's 58 free pixels: half of the 90 positions.
    EXPECT_EQ(seen,
        (std::vector<std::pair<WORD, WORD>> { { SB_LINEDOWN, 0 }, { SB_ENDSCROLL, 0 }, { SB_THUMBTRACK, 45 },
            { SB_THUMBPOSITION, 45 }, { SB_ENDSCROLL, 0 } }));
    EXPECT_EQ(GetCapture(), nullptr);
}
