#include "platform/win/WindowGeometry.h"

#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UINT> g_messages;
HWND g_watched = nullptr;
LONG g_minWidth = 0;

LRESULT geometryProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (h == g_watched)
        g_messages.push_back(msg);
    if (msg == WM_WINDOWPOSCHANGING && g_minWidth) {
        auto* wp = reinterpret_cast<WINDOWPOS*>(l);
        if (!(wp->flags & SWP_NOSIZE))
            wp->cx = std::max<int>(wp->cx, g_minWidth);
    }
    return DefWindowProc(h, msg, w, l);
}

LRESULT transparentProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCHITTEST)
        return HTTRANSPARENT;
    return DefWindowProc(h, msg, w, l);
}

std::string text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

class WindowGeometryTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        g_watched = nullptr;
        g_minWidth = 0;
        // The layout depends on these; the test sets them itself.
        auto& s = dzt::win::SystemSettings::instance();
        const std::pair<int, int> metrics[]
            = { { SM_CXBORDER, 1 }, { SM_CYBORDER, 1 }, { SM_CXDLGFRAME, 3 }, { SM_CYDLGFRAME, 3 }, { SM_CXFRAME, 4 },
                  { SM_CYFRAME, 4 }, { SM_CXEDGE, 2 }, { SM_CYEDGE, 2 }, { SM_CYCAPTION, 20 }, { SM_CXSIZE, 30 },
                  { SM_CYSIZE, 18 }, { SM_CXVSCROLL, 16 }, { SM_CYHSCROLL, 16 }, { SM_CYMENU, 19 } };
        for (auto [index, value] : metrics)
            ASSERT_TRUE(s.setMetric(index, value));
        WNDCLASS wc;
        wc.lpfnWndProc = geometryProc;
        wc.lpszClassName = u"GeoWnd";
        RegisterClass(&wc);
        wc.lpfnWndProc = transparentProc;
        wc.lpszClassName = u"SeeThrough";
        RegisterClass(&wc);
    }
    static HWND create(DWORD style, DWORD ex = 0, HWND parent = nullptr, RECT r = { 100, 50, 400, 250 }, int id = 0,
        LPCTSTR cls = u"GeoWnd")
    {
        return CreateWindowEx(ex, cls, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
};

struct FrameRow {
    const char* name;
    DWORD style;
    DWORD ex;
    RECT insets; // client area inside the 300 x 200 window, scroll bars included
    bool scrollBars;
};

const FrameRow kFrameRows[] = {
    { "no frame", WS_POPUP, 0, { 0, 0, 0, 0 }, false },
    { "border", WS_POPUP | WS_BORDER, 0, { 1, 1, 1, 1 }, false },
    { "dialog frame", WS_POPUP | WS_DLGFRAME, 0, { 3, 3, 3, 3 }, false },
    { "caption", WS_OVERLAPPED | WS_CAPTION, 0, { 3, 23, 3, 3 }, false },
    { "thick frame", WS_POPUP | WS_THICKFRAME, 0, { 4, 4, 4, 4 }, false },
    { "overlapped window", WS_OVERLAPPEDWINDOW, 0, { 4, 24, 4, 4 }, false },
    { "client edge", WS_POPUP, WS_EX_CLIENTEDGE, { 2, 2, 2, 2 }, false },
    { "static edge", WS_POPUP, WS_EX_STATICEDGE, { 1, 1, 1, 1 }, false },
    { "window edge", WS_POPUP, WS_EX_WINDOWEDGE, { 2, 2, 2, 2 }, false },
    { "modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, { 3, 3, 3, 3 }, false },
    { "border and client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, { 3, 3, 3, 3 }, false },
    { "vertical scroll bar", WS_POPUP | WS_VSCROLL, 0, { 0, 0, 16, 0 }, true },
    { "horizontal scroll bar", WS_POPUP | WS_HSCROLL, 0, { 0, 0, 0, 16 }, true },
    { "everything", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, { 6, 26, 22, 22 }, true },
};

// The window rectangle is the one given (screen coordinates for a top-level
// window); the client area lies inside the frame the styles make.
TEST_F(WindowGeometryTest, WindowAndClientRectanglesForEachFrameStyle)
{
    for (const auto& row : kFrameRows) {
        SCOPED_TRACE(row.name);
        HWND h = create(row.style, row.ex);
        ASSERT_TRUE(h);
        RECT window, client;
        GetWindowRect(h, &window);
        GetClientRect(h, &client);
        EXPECT_EQ(text(window), "(100,50,400,250)");
        EXPECT_EQ(client.right, 300 - row.insets.left - row.insets.right);
        EXPECT_EQ(client.bottom, 200 - row.insets.top - row.insets.bottom);
        POINT origin {};
        ClientToScreen(h, &origin);
        EXPECT_EQ(origin.x, 100 + row.insets.left);
        EXPECT_EQ(origin.y, 50 + row.insets.top);
        if (!row.scrollBars) {
            RECT adjusted { origin.x, origin.y, origin.x + client.right, origin.y + client.bottom };
            AdjustWindowRectEx(&adjusted, row.style, FALSE, row.ex);
            EXPECT_EQ(text(adjusted), text(window));
        }
        DestroyWindow(h);
    }
    RECT withMenu { 0, 0, 100, 100 };
    AdjustWindowRectEx(&withMenu, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_EQ(text(withMenu), "(-4,-43,104,104)");
}

// A child's rectangle is kept in its parent's client coordinates and answered in screen coordinates.
TEST_F(WindowGeometryTest, ChildCoordinatesMapThroughTheParents)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW);
    HWND panel = create(WS_CHILD | WS_BORDER, 0, frame, { 10, 20, 110, 120 });
    HWND button = create(WS_CHILD, 0, panel, { 5, 5, 25, 15 });
    RECT r;
    GetWindowRect(panel, &r);
    EXPECT_EQ(text(r), "(114,94,214,194)");
    GetWindowRect(button, &r);
    EXPECT_EQ(text(r), "(120,100,140,110)");
    POINT p { 120, 100 };
    ScreenToClient(button, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    POINT pts[2] = { { 0, 0 }, { 1, 2 } };
    const int shift = MapWindowPoints(button, frame, pts, 2);
    EXPECT_EQ(pts[0].x, 16);
    EXPECT_EQ(pts[1].y, 28);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(shift)), 16);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(shift)), 26);
    POINT screen { 0, 0 };
    MapWindowPoints(frame, nullptr, &screen, 1);
    EXPECT_EQ(screen.x, 104);
    EXPECT_EQ(screen.y, 74);
}

struct PosRow {
    const char* name;
    UINT flags;
    int x, y, cx, cy;
    std::vector<UINT> messages;
};

const PosRow kPosRows[] = {
    { "move", SWP_NOSIZE, 10, 10, 0, 0, { WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE } },
    { "size", SWP_NOMOVE, 0, 0, 200, 100, { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE } },
    { "move and size", 0, 5, 5, 200, 100,
        { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE } },
    { "same size", SWP_NOMOVE, 0, 0, 300, 200, { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED } },
    { "frame changed", SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED, 0, 0, 0, 0,
        { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED } },
    { "nothing", SWP_NOMOVE | SWP_NOSIZE, 0, 0, 0, 0, { WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED } },
    { "no changing", SWP_NOMOVE | SWP_NOSENDCHANGING, 0, 0, 200, 100, { WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE } },
};

TEST_F(WindowGeometryTest, SetWindowPosSendsItsMessagesInOrder)
{
    for (const auto& row : kPosRows) {
        SCOPED_TRACE(row.name);
        HWND h = create(WS_OVERLAPPEDWINDOW);
        g_watched = h;
        g_messages.clear();
        ASSERT_TRUE(SetWindowPos(h, nullptr, row.x, row.y, row.cx, row.cy, row.flags | SWP_NOZORDER | SWP_NOACTIVATE));
        EXPECT_EQ(g_messages, row.messages);
        DestroyWindow(h);
    }
}

// WM_SIZE carries the new client size and WM_MOVE the client origin; a procedure may change the record.
TEST_F(WindowGeometryTest, SetWindowPosTakesWhatTheProcedureLeaves)
{
    HWND h = create(WS_OVERLAPPEDWINDOW);
    g_minWidth = 150;
    ASSERT_TRUE(SetWindowPos(h, nullptr, 0, 0, 50, 100, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT r, c;
    GetWindowRect(h, &r);
    GetClientRect(h, &c);
    EXPECT_EQ(text(r), "(0,0,150,100)");
    EXPECT_EQ(text(c), "(0,0,142,72)");
    ASSERT_TRUE(MoveWindow(h, 20, 30, 200, 200, FALSE));
    GetWindowRect(h, &r);
    EXPECT_EQ(text(r), "(20,30,220,230)");
    // A style change takes effect with SWP_FRAMECHANGED.
    SetWindowLongPtr(h, GWL_STYLE, WS_POPUP);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 192);
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 200);
    DestroyWindow(h);
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(MoveWindow(h, 0, 0, 1, 1, TRUE));
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> v;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        v.push_back(c);
    return v;
}

TEST_F(WindowGeometryTest, ZOrderChanges)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW);
    HWND a = create(WS_CHILD, 0, frame, { 0, 0, 10, 10 }, 1);
    HWND b = create(WS_CHILD, 0, frame, { 0, 0, 10, 10 }, 2);
    HWND c = create(WS_CHILD, 0, frame, { 0, 0, 10, 10 }, 3);
    EXPECT_EQ(children(frame), (std::vector<HWND> { a, b, c }));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(children(frame), (std::vector<HWND> { b, c, a }));
    SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(children(frame), (std::vector<HWND> { c, b, a }));
    BringWindowToTop(a);
    EXPECT_EQ(children(frame), (std::vector<HWND> { a, c, b }));
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(children(frame), (std::vector<HWND> { a, c, b }));

    // Topmost windows stay above the others.
    HWND one = create(WS_POPUP);
    HWND pinned = create(WS_POPUP, WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(frame, GW_HWNDFIRST), pinned);
    SetWindowPos(one, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(pinned, GW_HWNDNEXT), one);
    SetWindowPos(one, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(frame, GW_HWNDFIRST), one);
    EXPECT_NE(GetWindowLongPtr(one, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    SetWindowPos(one, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(pinned, GW_HWNDNEXT), one);
    EXPECT_EQ(GetWindowLongPtr(one, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

struct HitRow {
    int x, y;
    LRESULT hit;
};

// A 300 x 200 overlapped window at (100, 50): frame 4, caption 20, caption buttons 30 wide.
const HitRow kFramedHits[] = {
    { 200, 150, HTCLIENT },
    { 200, 60, HTCAPTION },
    { 110, 60, HTSYSMENU },
    { 390, 60, HTCLOSE },
    { 360, 60, HTMAXBUTTON },
    { 330, 60, HTMINBUTTON },
    { 101, 150, HTLEFT },
    { 398, 150, HTRIGHT },
    { 200, 51, HTTOP },
    { 200, 248, HTBOTTOM },
    { 101, 52, HTTOPLEFT },
    { 101, 60, HTTOPLEFT },
    { 120, 51, HTTOPLEFT },
    { 135, 51, HTTOP },
    { 398, 52, HTTOPRIGHT },
    { 101, 248, HTBOTTOMLEFT },
    { 398, 248, HTBOTTOMRIGHT },
    { 50, 50, HTNOWHERE },
    { 400, 250, HTNOWHERE },
};

// A 300 x 200 popup at (100, 50) with a border, a client edge and both scroll bars.
const HitRow kScrolledHits[] = {
    { 101, 100, HTBORDER },
    { 102, 100, HTBORDER },
    { 200, 100, HTCLIENT },
    { 390, 100, HTVSCROLL },
    { 200, 240, HTHSCROLL },
    { 390, 240, HTNOWHERE },
};

TEST_F(WindowGeometryTest, HitCodesAtPointsOfAFramedWindow)
{
    HWND framed = create(WS_OVERLAPPEDWINDOW);
    for (const auto& row : kFramedHits) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(SendMessage(framed, WM_NCHITTEST, 0, MAKELPARAM(row.x, row.y)), row.hit);
    }
    HWND scrolled = create(WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
    for (const auto& row : kScrolledHits) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(SendMessage(scrolled, WM_NCHITTEST, 0, MAKELPARAM(row.x, row.y)), row.hit);
    }
    // Without a system menu the caption has no buttons; without a minimize or maximize box only closing.
    HWND plain = create(WS_POPUP | WS_CAPTION);
    EXPECT_EQ(SendMessage(plain, WM_NCHITTEST, 0, MAKELPARAM(390, 60)), HTCAPTION);
    HWND dialog = create(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(390, 60)), HTCLOSE);
    EXPECT_EQ(SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(360, 60)), HTCAPTION);
}

TEST_F(WindowGeometryTest, WindowUnderAPoint)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND left = create(WS_CHILD | WS_VISIBLE, 0, frame, { 0, 0, 100, 100 }, 1);
    HWND hidden = create(WS_CHILD, 0, frame, { 100, 0, 200, 100 }, 2);
    HWND disabled = create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, frame, { 200, 0, 292, 100 }, 3);
    HWND label = create(WS_CHILD | WS_VISIBLE, 0, left, { 0, 0, 50, 50 }, 4, u"SeeThrough");
    // Client area of the frame starts at (104, 74).
    EXPECT_EQ(WindowFromPoint(POINT { 180, 150 }), left);
    EXPECT_EQ(WindowFromPoint(POINT { 110, 80 }), left); // the label lets the point through
    EXPECT_EQ(WindowFromPoint(POINT { 250, 100 }), frame);
    EXPECT_EQ(WindowFromPoint(POINT { 350, 100 }), frame);
    EXPECT_EQ(WindowFromPoint(POINT { 200, 60 }), frame);
    EXPECT_EQ(WindowFromPoint(POINT { 10, 10 }), nullptr);

    EXPECT_EQ(ChildWindowFromPoint(frame, POINT { 150, 50 }), hidden);
    EXPECT_EQ(ChildWindowFromPointEx(frame, POINT { 150, 50 }, CWP_SKIPINVISIBLE), frame);
    EXPECT_EQ(ChildWindowFromPointEx(frame, POINT { 250, 50 }, CWP_SKIPDISABLED), frame);
    EXPECT_EQ(ChildWindowFromPointEx(frame, POINT { 250, 50 }, CWP_ALL), disabled);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT { 10, 10 }), left);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT { -2, -10 }), frame); // on the frame
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT { 500, 10 }), nullptr);
    EXPECT_EQ(ChildWindowFromPoint(left, POINT { 10, 10 }), label);
}

BOOL collectUntil(HWND h, LPARAM l)
{
    auto* seen = reinterpret_cast<std::vector<HWND>*>(l);
    seen->push_back(h);
    return seen->size() < 3;
}

TEST_F(WindowGeometryTest, EnumChildWindowsWalksEachChildBeforeItsChildren)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW);
    HWND a = create(WS_CHILD, 0, frame, { 0, 0, 1, 1 }, 1);
    HWND a1 = create(WS_CHILD, 0, a, { 0, 0, 1, 1 }, 11);
    HWND b = create(WS_CHILD, 0, frame, { 0, 0, 1, 1 }, 2);
    HWND c = create(WS_CHILD, 0, frame, { 0, 0, 1, 1 }, 3);
    std::vector<HWND> seen;
    auto all = [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    };
    EXPECT_TRUE(EnumChildWindows(frame, all, reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen, (std::vector<HWND> { a, a1, b, c }));
    seen.clear();
    EnumChildWindows(frame, collectUntil, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND> { a, a1, b }));
    seen.clear();
    EnumChildWindows(nullptr, all, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND> { frame }));
}

TEST_F(WindowGeometryTest, IconsAndContextHelpIds)
{
    HWND h = create(WS_OVERLAPPEDWINDOW);
    HICON big = handleFromKey<HICON>(0x7001), small = handleFromKey<HICON>(0x7002);
    EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_SMALL2, 0), 0);
    EXPECT_EQ(SendMessage(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
    SendMessage(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(h, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(GetWindowContextHelpId(h), 0u);
    EXPECT_TRUE(SetWindowContextHelpId(h, 4711));
    EXPECT_EQ(GetWindowContextHelpId(h), 4711u);
}

} // namespace
