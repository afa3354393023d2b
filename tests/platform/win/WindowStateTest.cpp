/*
 * Checks showing, activation, focus, capture, cursors and recorded shell calls by comparing exact
 * message sequences and the state afterwards. The procedure logs a chosen set of messages with
 * their parameters and the focus at that moment. Tests create windows of one fixed size, clear the
 * log, perform one step and compare the log by position or by last occurrence. Active window,
 * focus and capture are shared state that one step leaves for the next, so the order of steps
 * within a test matters.
 */
#include "platform/win/WindowState.h"

#include "platform/win/Cursors.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Seen {
    HWND h;
    UINT msg;
    WPARAM w;
    LPARAM l;
    // GetFocus as seen while the message was being handled. It shows that the focus has already
    // moved when WM_KILLFOCUS arrives, which could not be checked afterwards.
    HWND focusNow;
};
std::vector<Seen> g_seen;

// Limits the log to messages about state changes. The tests compare whole sequences, so adding a
// message here changes the expected lists of the tests in which it occurs.
bool watched(UINT msg)
{
    switch (msg) {
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCACTIVATE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_DESTROY:
        return true;
    default:
        return false;
    }
}

LRESULT stateProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Logged before DefWindowProc, because the default handling sends further messages: WM_CLOSE,
    // for example, destroys the window, and its messages must come after WM_CLOSE in the log.
    if (watched(msg))
        g_seen.push_back({ h, msg, w, l, GetFocus() });
    return DefWindowProc(h, msg, w, l);
}

// Gives "(left,top,right,bottom)", the form used in the expected strings, so one comparison covers
// all four edges and a failure prints them readably.
std::string text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

class WindowStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        auto& s = dzt::win::SystemSettings::instance();
        // The size of a minimized window. With its corner at -32000, the expected right edge is
        // -32000 + 160 = -31840 and the bottom -32000 + 28 = -31972.
        s.setMetric(SM_CXMINIMIZED, 160);
        s.setMetric(SM_CYMINIMIZED, 28);
        ASSERT_TRUE(s.setScreenSize(1920, 1080));
        WNDCLASS wc;
        wc.lpfnWndProc = stateProc;
        wc.lpszClassName = u"StateWnd";
        RegisterClass(&wc);
        // The same description is registered a second time with only style and name changed, so
        // both classes share stateProc.
        wc.style = CS_NOCLOSE;
        wc.lpszClassName = u"NoCloseWnd";
        RegisterClass(&wc);
    }
    // Position (100, 50) and size 300 x 200 give the rectangle (100,50,400,250) that the tests
    // expect for a top-level window in its normal state.
    static HWND create(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, int id = 0, LPCTSTR cls = u"StateWnd")
    {
        return CreateWindowEx(0, cls, u"", style, 100, 50, 300, 200, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
    // Searches from the end, so the latest message wins. The result refers into g_seen and is
    // valid only until the log next changes; without a match it refers to a zeroed static entry.
    static const Seen& lastOf(UINT msg)
    {
        static const Seen none {};
        for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it)
            if (it->msg == msg)
                return *it;
        return none;
    }
    static std::vector<std::pair<HWND, UINT>> order()
    {
        std::vector<std::pair<HWND, UINT>> v;
        for (const auto& s : g_seen)
            v.emplace_back(s.h, s.msg);
        return v;
    }
};

// Showing an inactive top-level window activates it; activation passes the
// focus on, and during WM_KILLFOCUS the new focus is already current.
TEST_F(WindowStateTest, ActivationAndFocusChangesInOrder)
{
    HWND b = create();
    HWND a = create(); // on top of b
    g_seen.clear();
    ShowWindow(a, SW_SHOW);
    EXPECT_EQ(order(),
        (std::vector<std::pair<HWND, UINT>> { { a, WM_SHOWWINDOW }, { a, WM_WINDOWPOSCHANGING },
            { a, WM_WINDOWPOSCHANGED }, { a, WM_NCACTIVATE }, { a, WM_ACTIVATE }, { a, WM_SETFOCUS } }));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);

    // SW_SHOWNA makes b visible without activating it, so the next step activates a window that is
    // already shown.
    ShowWindow(b, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), a);
    g_seen.clear();
    EXPECT_EQ(SetActiveWindow(b), a);
    EXPECT_EQ(order(),
        (std::vector<std::pair<HWND, UINT>> { { b, WM_WINDOWPOSCHANGING }, { b, WM_WINDOWPOSCHANGED },
            { a, WM_NCACTIVATE }, { a, WM_ACTIVATE }, { b, WM_NCACTIVATE }, { b, WM_ACTIVATE }, { a, WM_KILLFOCUS },
            { b, WM_SETFOCUS } }));
    // Entries 3 and 5 are the two WM_ACTIVATE messages: a is told it goes inactive and b that it
    // becomes active, each with the other window in lParam.
    EXPECT_EQ(LOWORD(g_seen[3].w), WA_INACTIVE);
    EXPECT_EQ(g_seen[3].l, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(LOWORD(g_seen[5].w), WA_ACTIVE);
    EXPECT_EQ(g_seen[5].l, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(g_seen[6].focusNow, b);
    // WM_KILLFOCUS names the window gaining the focus, and WM_SETFOCUS the one that lost it.
    EXPECT_EQ(g_seen[6].w, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(g_seen[7].w, reinterpret_cast<WPARAM>(a));
    // Activation also raised b above a.
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);

    // The focus given to a child of the inactive window activates that window and goes straight to the child.
    HWND edit = create(WS_CHILD | WS_VISIBLE, a, 7);
    g_seen.clear();
    // Returns the former focus, which is b. The list below has one WM_SETFOCUS only, so the frame
    // does not hold the focus in between.
    EXPECT_EQ(SetFocus(edit), b);
    EXPECT_EQ(order(),
        (std::vector<std::pair<HWND, UINT>> { { a, WM_WINDOWPOSCHANGING }, { a, WM_WINDOWPOSCHANGED },
            { b, WM_NCACTIVATE }, { b, WM_ACTIVATE }, { a, WM_NCACTIVATE }, { a, WM_ACTIVATE }, { b, WM_KILLFOCUS },
            { edit, WM_SETFOCUS } }));
    EXPECT_EQ(g_seen[6].focusNow, edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SetFocus(nullptr), edit);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(g_seen.back().msg, WM_KILLFOCUS);
    // No window takes over the focus, so wParam is 0.
    EXPECT_EQ(g_seen.back().w, 0u);
}

// A window made visible is shown (and a top-level one activated) once it exists;
// destroying it hides it and hands activation and focus on before WM_DESTROY.
TEST_F(WindowStateTest, CreatingAndDestroyingAVisibleWindowInOrder)
{
    // Visible, and thereby active, so it can take activation back when the popup goes.
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    g_seen.clear();
    HWND h = create(WS_POPUP | WS_CAPTION | WS_VISIBLE, owner);
    std::vector<UINT> made;
    // The owner logs its own deactivation in the meantime, so only the new window's messages are
    // picked out.
    for (const auto& e : g_seen)
        if (e.h == h)
            made.push_back(e.msg);
    // WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE are not in the watched set of this suite's procedure.
    EXPECT_EQ(made,
        (std::vector<UINT> { WM_SIZE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
            WM_ACTIVATE, WM_SETFOCUS }));
    EXPECT_EQ(GetActiveWindow(), h);
    g_seen.clear();
    DestroyWindow(h);
    // The popup is hidden first, then the owner is raised, then activation and focus move over,
    // and WM_DESTROY comes last while the popup's handle is still valid.
    EXPECT_EQ(order(),
        (std::vector<std::pair<HWND, UINT>> { { h, WM_WINDOWPOSCHANGING }, { h, WM_WINDOWPOSCHANGED },
            { owner, WM_WINDOWPOSCHANGING }, { owner, WM_WINDOWPOSCHANGED }, { h, WM_NCACTIVATE }, { h, WM_ACTIVATE },
            { owner, WM_NCACTIVATE }, { owner, WM_ACTIVATE }, { h, WM_KILLFOCUS }, { owner, WM_SETFOCUS },
            { h, WM_DESTROY } }));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// One case: the commands run in order on a new hidden window, and the other fields describe the
// state after the last of them. rect is the window rectangle in the form made by text().
struct ShowRow {
    const char* name;
    std::vector<int> commands;
    bool visible;
    bool iconic;
    bool zoomed;
    bool active;
    const char* rect;
};

// A 300 x 200 window at (100, 50) on one 1920 x 1080 monitor whose work area ends at 1040.
const ShowRow kShowRows[] = {
    { "show", { SW_SHOW }, true, false, false, true, "(100,50,400,250)" },
    { "show without activation", { SW_SHOWNA }, true, false, false, false, "(100,50,400,250)" },
    { "maximized", { SW_SHOWMAXIMIZED }, true, false, true, true, "(0,0,1920,1040)" },
    { "minimized", { SW_SHOWMINIMIZED }, true, true, false, true, "(-32000,-32000,-31840,-31972)" },
    { "minimize hands activation on", { SW_SHOW, SW_MINIMIZE }, true, true, false, false,
        "(-32000,-32000,-31840,-31972)" },
    { "restore from maximized", { SW_SHOWMAXIMIZED, SW_RESTORE }, true, false, false, true, "(100,50,400,250)" },
    { "restore to maximized", { SW_SHOWMAXIMIZED, SW_MINIMIZE, SW_RESTORE }, true, false, true, true,
        "(0,0,1920,1040)" },
    { "normal from minimized", { SW_SHOWMAXIMIZED, SW_MINIMIZE, SW_SHOWNORMAL }, true, false, false, true,
        "(100,50,400,250)" },
    { "hide", { SW_SHOW, SW_HIDE }, false, false, false, false, "(100,50,400,250)" },
    { "no activation", { SW_SHOWNOACTIVATE }, true, false, false, false, "(100,50,400,250)" },
};

TEST_F(WindowStateTest, ShowCommands)
{
    for (const auto& row : kShowRows) {
        SCOPED_TRACE(row.name);
        // A new window for each row, so no placement or saved maximized state carries over from
        // the row before.
        HWND h = create();
        for (int cmd : row.commands)
            ShowWindow(h, cmd);
        // The calls return BOOL, so comparing with FALSE turns any non-zero answer into true
        // before it is matched with the row.
        EXPECT_EQ(IsWindowVisible(h) != FALSE, row.visible);
        EXPECT_EQ(IsIconic(h) != FALSE, row.iconic);
        EXPECT_EQ(IsZoomed(h) != FALSE, row.zoomed);
        // Separates SW_SHOWMINIMIZED, which leaves the window active, from SW_MINIMIZE, which
        // gives activation away.
        EXPECT_EQ(GetActiveWindow() == h, row.active);
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_EQ(text(r), row.rect);
        // Removes the window so that it cannot take activation during a later row.
        DestroyWindow(h);
    }
}

// WM_SIZE says how a window was placed and gives its client size.
TEST_F(WindowStateTest, SystemCommandsMinimizeMaximizeRestoreAndClose)
{
    HWND h = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    g_seen.clear();
    SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(lastOf(WM_SIZE).w, SIZE_MAXIMIZED);
    RECT c;
    GetClientRect(h, &c);
    // The low word of WM_SIZE's lParam is the client width, so it has to match GetClientRect.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(lastOf(WM_SIZE).l)), c.right);
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(lastOf(WM_SIZE).w, SIZE_MINIMIZED);
    // A minimized window has no client area, so both halves of lParam are 0.
    EXPECT_EQ(lastOf(WM_SIZE).l, 0);
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    // The window was maximized before it was minimized, so the first restore returns to maximized
    // and the second to the normal size.
    EXPECT_TRUE(IsZoomed(h));
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(lastOf(WM_SIZE).w, SIZE_RESTORED);

    // A double click on the caption maximizes and restores.
    SendMessage(h, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(200, 60));
    EXPECT_TRUE(IsZoomed(h));
    // The maximized window starts at the top of the screen, so its caption is at y 10; in the
    // normal position, with its top at 50, the point used was y 60.
    SendMessage(h, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(200, 10));
    EXPECT_FALSE(IsZoomed(h));
    // The hit code decides: a double click reported for the client area leaves the size alone.
    SendMessage(h, WM_NCLBUTTONDBLCLK, HTCLIENT, MAKELPARAM(200, 100));
    EXPECT_FALSE(IsZoomed(h));

    // CS_NOCLOSE on the class makes the window ignore SC_CLOSE.
    HWND keeps = create(WS_OVERLAPPEDWINDOW, nullptr, 0, u"NoCloseWnd");
    SendMessage(keeps, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(keeps));
    g_seen.clear();
    SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(h));
    ASSERT_FALSE(g_seen.empty());
    // WM_CLOSE comes first, and its default handling then destroys the window.
    EXPECT_EQ(g_seen.front().msg, WM_CLOSE);
}

// A child maximized fills its parent's client area.
TEST_F(WindowStateTest, ChildMaximizedFillsTheParent)
{
    // A popup without border or caption has a client area equal to its window rectangle, so the
    // maximized child must report the frame's own screen rectangle.
    HWND frame = create(WS_POPUP | WS_VISIBLE);
    HWND child = create(WS_CHILD | WS_VISIBLE | WS_CAPTION, frame);
    ShowWindow(child, SW_SHOWMAXIMIZED);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(text(r), "(100,50,400,250)");
    // Children are never the active window; maximizing one leaves the frame active.
    EXPECT_EQ(GetActiveWindow(), frame);
}

struct VisibleRow {
    DWORD top, middle, leaf;
    bool visible;
};

// The leaf is visible only if its own bit and those of both ancestors are set. Each row after the
// first clears one of the three.
const VisibleRow kVisibleRows[] = {
    { WS_VISIBLE, WS_VISIBLE, WS_VISIBLE, true },
    { 0, WS_VISIBLE, WS_VISIBLE, false },
    { WS_VISIBLE, 0, WS_VISIBLE, false },
    { WS_VISIBLE, WS_VISIBLE, 0, false },
};

TEST_F(WindowStateTest, VisibilityThroughTheAncestors)
{
    for (const auto& row : kVisibleRows) {
        SCOPED_TRACE(std::to_string(row.top) + "/" + std::to_string(row.middle) + "/" + std::to_string(row.leaf));
        HWND top = create(WS_POPUP | row.top);
        HWND middle = create(WS_CHILD | row.middle, top);
        HWND leaf = create(WS_CHILD | row.leaf, middle);
        EXPECT_EQ(IsWindowVisible(leaf) != FALSE, row.visible);
        // Takes middle and leaf along, so each row starts without windows from the one before.
        DestroyWindow(top);
    }
}

TEST_F(WindowStateTest, CaptureChangesAreAnnounced)
{
    HWND a = create();
    HWND b = create();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    g_seen.clear();
    EXPECT_EQ(SetCapture(b), a);
    // Only the window losing the capture is told; b receives nothing for gaining it.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].h, a);
    EXPECT_EQ(g_seen[0].msg, WM_CAPTURECHANGED);
    EXPECT_EQ(g_seen[0].l, reinterpret_cast<LPARAM>(b));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(g_seen.back().h, b);
    // On release nobody takes the capture over, so lParam is 0.
    EXPECT_EQ(g_seen.back().l, 0);
}

// Destroying the active window hands activation to its owner; its focus and capture go first.
TEST_F(WindowStateTest, DestroyingHandsActivationFocusAndCaptureOn)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND dialog = create(WS_POPUP | WS_CAPTION | WS_VISIBLE, owner);
    // Focus and capture are placed on a child of the dialog, so destroying the dialog has to clear
    // them for a descendant and not just for the window itself.
    HWND edit = create(WS_CHILD | WS_VISIBLE, dialog, 1);
    SetFocus(edit);
    SetCapture(edit);
    EXPECT_EQ(GetActiveWindow(), dialog);
    g_seen.clear();
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(GetCapture(), nullptr);
    // Every message reached the dying windows before WM_DESTROY.
    bool destroyed = false;
    for (const auto& s : g_seen) {
        if (s.msg == WM_DESTROY && s.h == dialog)
            destroyed = true;
        // Once the dialog has its WM_DESTROY, the only logged message that may follow is the
        // WM_DESTROY of its child.
        if (destroyed) {
            EXPECT_TRUE(s.msg == WM_DESTROY) << s.msg;
        }
    }
    EXPECT_TRUE(destroyed);
}

// The active window, the focus and the capture belong to the thread that owns them.
TEST_F(WindowStateTest, OtherThreadsSeeNoActiveWindowFocusOrCapture)
{
    HWND h = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetCapture(h);
    // Each variable starts with the opposite of the expected answer, so a value that the thread
    // did not write fails the check.
    HWND active = h, focus = h, capture = h, foreground = nullptr;
    std::thread([&] {
        active = GetActiveWindow();
        focus = GetFocus();
        capture = GetCapture();
        foreground = GetForegroundWindow();
    }).join();
    EXPECT_EQ(active, nullptr);
    EXPECT_EQ(focus, nullptr);
    EXPECT_EQ(capture, nullptr);
    // The foreground window is shared between threads, unlike the three values above.
    EXPECT_EQ(foreground, h);
}

// Every call answers none for a handle whose window is gone.
TEST_F(WindowStateTest, StaleHandlesAnswerNone)
{
    HWND h = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = create(WS_CHILD | WS_VISIBLE, h, 3);
    // Destroys the child as well, so both handles used below are stale.
    DestroyWindow(h);
    // Each entry returns true if the call gave its "none" answer. The setters also check that a
    // dead handle did not become the active window, focus or capture.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        { "ShowWindow", [&] { return ShowWindow(h, SW_SHOW) == FALSE; } },
        { "IsIconic", [&] { return IsIconic(h) == FALSE; } },
        { "SetActiveWindow", [&] { return SetActiveWindow(h) == nullptr && GetActiveWindow() == nullptr; } },
        { "SetForegroundWindow", [&] { return SetForegroundWindow(h) == FALSE; } },
        { "SetFocus", [&] { return SetFocus(child) == nullptr && GetFocus() == nullptr; } },
        { "SetCapture", [&] { return SetCapture(h) == nullptr && GetCapture() == nullptr; } },
        { "GetWindowRect",
            [&] {
                RECT r;
                return GetWindowRect(h, &r) == FALSE;
            } },
        { "GetClientRect",
            [&] {
                RECT r;
                return GetClientRect(child, &r) == FALSE;
            } },
        { "ClientToScreen",
            [&] {
                POINT p {};
                return ClientToScreen(h, &p) == FALSE;
            } },
        { "MapWindowPoints",
            [&] {
                POINT p {};
                return MapWindowPoints(child, nullptr, &p, 1) == 0;
            } },
        { "SetWindowPos", [&] { return SetWindowPos(h, nullptr, 0, 0, 1, 1, 0) == FALSE; } },
        { "ChildWindowFromPoint", [&] { return ChildWindowFromPoint(h, POINT {}) == nullptr; } },
        { "EnumChildWindows",
            [&] {
                // The callback always continues the enumeration, so FALSE can only come from the
                // refused handle.
                return EnumChildWindows(
                           h, [](HWND, LPARAM) { return TRUE; }, 0)
                    == FALSE;
            } },
        { "GetWindowContextHelpId", [&] { return GetWindowContextHelpId(h) == 0; } },
        { "SetWindowContextHelpId", [&] { return SetWindowContextHelpId(h, 1) == FALSE; } },
        { "SendMessage", [&] { return SendMessage(child, WM_GETICON, ICON_BIG, 0) == 0; } },
        { "MonitorFromWindow", [&] { return MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST) == nullptr; } },
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(call());
    }
}

TEST_F(WindowStateTest, CursorsAndTheWaitCursor)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow, wait);
    // Loading a stock cursor again gives the same handle, which is why handles can be compared
    // below.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(dzt::win::systemCursorId(wait), IDC_WAIT);
    // Stock cursors are found only with a null instance; with a module handle the id is looked up
    // in that module.
    EXPECT_EQ(LoadCursor(handleFromKey<HINSTANCE>(0x1000), IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(32517)), nullptr);
    // SetCursor returns the former cursor, and none has been set yet.
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
    {
        // The wait cursor lasts as long as the object does. Nested objects are counted, and the
        // earlier cursor returns when the outermost one ends.
        dzt::win::WaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            dzt::win::WaitCursor inner;
            EXPECT_EQ(dzt::win::Cursors::instance().waitCount(), 2);
        }
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(dzt::win::Cursors::instance().waitCount(), 0);
    dzt::win::Cursors::instance().endWait(); // one too many changes nothing
    EXPECT_EQ(GetCursor(), arrow);
    // Counts the waits ever begun, so it stays at 2 after both have ended, and the surplus endWait
    // does not alter it.
    EXPECT_EQ(dzt::win::Cursors::instance().waitsBegun(), 2u);
}

// Beeps, help and shell calls are recorded and not carried out.
TEST_F(WindowStateTest, BeepsHelpAndShellCallsAreRecorded)
{
    HWND h = create();
    EXPECT_TRUE(MessageBeep(0x30u));
    EXPECT_TRUE(WinHelp(h, u"dzt.hlp", HELP_CONTEXT, 4711));
    // For HELP_KEY the last argument is a pointer to text and is recorded in text; for
    // HELP_CONTEXT it is a number and goes to data.
    EXPECT_TRUE(WinHelp(h, u"dzt.hlp", HELP_KEY, reinterpret_cast<ULONG_PTR>(u"Heizlast")));
    EXPECT_EQ(HtmlHelp(h, u"dzt.chm", HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(u"start.htm")), nullptr);
    EXPECT_EQ(HtmlHelp(h, u"dzt.chm", HH_HELP_CONTEXT, 12), nullptr);
    // ShellExecute reports success by a value above 32, so the recorded call has to answer like
    // one that worked.
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(ShellExecute(h, u"open", u"plan.pdf", u"-p", u"/tmp", SW_SHOW)), 32u);

    using dzt::win::ShellCallKind;
    const auto& calls = dzt::win::ShellCalls::instance().calls();
    // One entry for each of the six calls above, in call order, so the indices below follow that
    // order.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, ShellCallKind::Beep);
    EXPECT_EQ(calls[0].code, 0x30u);
    EXPECT_EQ(calls[1].kind, ShellCallKind::WinHelp);
    EXPECT_EQ(calls[1].data, 4711u);
    EXPECT_EQ(calls[1].file, u"dzt.hlp");
    EXPECT_EQ(calls[2].text, u"Heizlast");
    EXPECT_EQ(calls[3].kind, ShellCallKind::HtmlHelp);
    EXPECT_EQ(calls[3].text, u"start.htm");
    EXPECT_EQ(calls[4].data, 12u);
    EXPECT_EQ(calls[5].kind, ShellCallKind::ShellExecute);
    EXPECT_EQ(calls[5].window, h);
    EXPECT_EQ(calls[5].text, u"open");
    EXPECT_EQ(calls[5].file, u"plan.pdf");
    EXPECT_EQ(calls[5].parameters, u"-p");
    EXPECT_EQ(calls[5].directory, u"/tmp");
    EXPECT_EQ(calls[5].show, SW_SHOW);
}

} // namespace
