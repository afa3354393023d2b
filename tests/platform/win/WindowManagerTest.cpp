/*
 * Drives window classes and windows through the Win32-style calls and checks return values, the
 * last error and the messages the window procedures received. The fixture registers "TestWnd" with
 * a procedure that logs into a file-level vector, and tests clear that log just before the step
 * they want to observe. Other procedures answer a private message with a distinctive number, which
 * tells which procedure serves a window. Windows and classes live in a process-wide manager, so
 * the tests count on starting with no windows and no "TestWnd" class.
 */
#include "platform/win/WindowManager.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    HWND h;
    UINT msg;
};
// Window procedures are plain functions without access to the fixture, so the log has to be at
// file level. It holds the messages of all recording windows in order of arrival.
std::vector<Seen> g_seen;
// Arms recordingProc to destroy this window on WM_USER. Null matches no window that receives a
// message, so the trap is off by default.
HWND g_destroyInside = nullptr;

LRESULT recordingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Logged before anything else happens, so a message stands ahead of those that its own
    // handling sends, such as the WM_DESTROY from the nested DestroyWindow.
    g_seen.push_back({ h, msg });
    if (msg == WM_USER && h == g_destroyInside)
        DestroyWindow(h);
    // After the nested DestroyWindow this runs with a handle that is already dead, which is part
    // of what the self-destruction test exercises.
    return DefWindowProc(h, msg, w, l);
}

// Returning -1 from WM_CREATE makes CreateWindowEx give up and return null. WM_CREATE itself is
// not logged here; the other messages go to recordingProc, so the teardown can be seen.
LRESULT refuseCreateProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE)
        return -1;
    return recordingProc(h, msg, w, l);
}

// Answers 42 to WM_USER + 1, where DefWindowProc gives 0. Sending that message therefore shows
// whether a window runs this procedure or recordingProc. Nothing is logged here.
LRESULT otherProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_USER + 1)
        return 42;
    return DefWindowProc(h, msg, w, l);
}

// The procedure that subclassProc replaced. It must be set before the subclassed window gets its
// next message, because each message is forwarded through it.
WNDPROC g_previous = nullptr;
LRESULT subclassProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Swaps the text on its way to the old procedure, so the window stores "sub" whatever the
    // caller passed.
    if (msg == WM_SETTEXT)
        return CallWindowProc(g_previous, h, msg, w, reinterpret_cast<LPARAM>(u"sub"));
    return CallWindowProc(g_previous, h, msg, w, l);
}

// A made-up module handle. registerClass defaults to it and createWindow always passes it, so a
// class registered without an explicit instance is found.
HINSTANCE instanceA()
{
    return handleFromKey<HINSTANCE>(0x1000);
}

// Returns the class atom, or 0 on failure with the reason in GetLastError. A null inst registers a
// system class.
ATOM registerClass(LPCTSTR name, WNDPROC proc, int wndExtra = 0, HINSTANCE inst = instanceA(), UINT style = 0)
{
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hInstance = inst;
    wc.cbWndExtra = wndExtra;
    wc.style = style;
    return RegisterClass(&wc);
}

// With WS_CHILD, parent becomes the parent and id the control id; without it, parent becomes the
// owner. The text "title" and the 30 x 40 size are relied on by the text and client area tests.
HWND createWindow(LPCTSTR cls, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW, int id = 0)
{
    return CreateWindowEx(
        0, cls, u"title", style, 1, 2, 30, 40, parent, reinterpret_cast<HMENU>(id), instanceA(), nullptr);
}

class WindowManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, so both are reset before the first window is made.
        g_seen.clear();
        g_destroyInside = nullptr;
        // A duplicate registration under the same instance returns 0, so this also fails if an
        // earlier test's class is still registered.
        ASSERT_NE(registerClass(u"TestWnd", recordingProc), 0);
    }
    // Compares handle values only, so it works for windows that are already destroyed.
    std::vector<UINT> messagesOf(HWND h) const
    {
        std::vector<UINT> v;
        for (auto& s : g_seen)
            if (s.h == h)
                v.push_back(s.msg);
        return v;
    }
};

// Creation sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then the first size and position; destruction
// sends WM_DESTROY to the parent before its children and WM_NCDESTROY last to the parent.
TEST_F(WindowManagerTest, CreateAndDestroySendTheLifecycleMessagesInOrder)
{
    HWND top = createWindow(u"TestWnd");
    ASSERT_TRUE(IsWindow(top));
    EXPECT_EQ(messagesOf(top), (std::vector<UINT> { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE }));
    // The lower-case name finds "TestWnd" because class names are compared without regard to case.
    HWND child = createWindow(u"testwnd", top, WS_CHILD | WS_VISIBLE, 7);
    ASSERT_TRUE(child);
    g_seen.clear();
    ASSERT_TRUE(DestroyWindow(top));
    // The order between the two windows matters here, so handle and message are kept together
    // instead of filtering by window.
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& s : g_seen)
        order.emplace_back(s.h, s.msg);
    EXPECT_EQ(order,
        (std::vector<std::pair<HWND, UINT>> {
            { top, WM_DESTROY }, { child, WM_DESTROY }, { child, WM_NCDESTROY }, { top, WM_NCDESTROY } }));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

// A stale handle answers none everywhere, also after new windows were made.
TEST_F(WindowManagerTest, StaleHandleAnswersNone)
{
    HWND h = createWindow(u"TestWnd");
    DestroyWindow(h);
    // Made right after the destruction, so that a handle value handed out again at once would be
    // noticed.
    HWND again = createWindow(u"TestWnd");
    EXPECT_NE(again, h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    // Has to follow the send directly, since a later call may set another error.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_STYLE), 0);
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_EQ(GetParent(h), nullptr);
}

// Regression guard: a window that destroys itself inside its own message leaves no
// record behind and the send returns normally.
TEST_F(WindowManagerTest, WindowDestroyedInsideItsOwnMessageDoesNotDangle)
{
    HWND h = createWindow(u"TestWnd");
    g_destroyInside = h;
    SendMessage(h, WM_USER, 0, 0);
    EXPECT_FALSE(IsWindow(h));
    // The message handling continues after the window is gone, yet nothing is logged behind
    // WM_NCDESTROY.
    EXPECT_EQ(messagesOf(h).back(), WM_NCDESTROY);
    EXPECT_EQ(dzt::win::WindowManager::instance().windowCount(), 0u);
}

TEST_F(WindowManagerTest, CreateFailsCleanly)
{
    EXPECT_EQ(createWindow(u"NoSuchClass"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A WS_CHILD window without a parent is refused although its class exists.
    EXPECT_EQ(createWindow(u"TestWnd", nullptr, WS_CHILD), nullptr);
    ASSERT_NE(registerClass(u"Refuse", refuseCreateProc), 0);
    g_seen.clear();
    EXPECT_EQ(createWindow(u"Refuse"), nullptr);
    ASSERT_FALSE(g_seen.empty());
    // The refused window had already received WM_NCCREATE, so it is torn down with WM_NCDESTROY
    // and its record is removed.
    EXPECT_EQ(g_seen.back().msg, WM_NCDESTROY);
    EXPECT_EQ(dzt::win::WindowManager::instance().windowCount(), 0u);
}

TEST_F(WindowManagerTest, ClassesAreRegisteredPerInstanceAndCanBeRegisteredAgain)
{
    // Differs from the fixture's class in case only, so it counts as the same name.
    EXPECT_EQ(registerClass(u"TESTWND", recordingProc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // Another module may use the same name.
    EXPECT_NE(registerClass(u"TestWnd", otherProc, 0, handleFromKey<HINSTANCE>(0x2000)), 0);

    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(instanceA(), u"testWND", &info));
    EXPECT_EQ(info.lpfnWndProc, &recordingProc);
    ASSERT_TRUE(GetClassInfo(handleFromKey<HINSTANCE>(0x2000), u"TestWnd", &info));
    EXPECT_EQ(info.lpfnWndProc, &otherProc);

    HWND h = createWindow(u"TestWnd");
    // A class stays registered while one of its windows exists; the same call succeeds once h is
    // destroyed.
    EXPECT_FALSE(UnregisterClass(u"TestWnd", instanceA()));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass(u"TestWnd", instanceA()));
    EXPECT_FALSE(GetClassInfo(instanceA(), u"TestWnd", &info));
    EXPECT_NE(registerClass(u"TestWnd", otherProc), 0);
    h = createWindow(u"TestWnd");
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 42);
}

// A system class registered again under a program's instance with another
// procedure serves the windows that program makes afterwards; windows made
// before keep their procedure.
TEST_F(WindowManagerTest, SystemClassRegisteredAgainUnderTheHostsInstance)
{
    // The standard "Static" of the controls makes way for a recording one.
    UnregisterClass(u"Static", nullptr);
    ASSERT_NE(registerClass(u"Static", recordingProc, 0, nullptr), 0);
    HWND before = createWindow(u"Static");
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(instanceA(), u"Static", &wc));
    // The lookup under instanceA falls back to the system class, and the null instance shows where
    // it was found.
    EXPECT_EQ(wc.hInstance, nullptr);
    // Reuses the retrieved class description and changes just procedure and instance, the usual
    // way to superclass a standard control.
    wc.lpfnWndProc = otherProc;
    wc.hInstance = instanceA();
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND after = createWindow(u"Static");
    EXPECT_EQ(SendMessage(after, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(SendMessage(before, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(GetClassLongPtr(after, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(&otherProc));
    // Another program still gets the system's class.
    HWND elsewhere = CreateWindowEx(0, u"Static", u"", 0, 0, 0, 1, 1, nullptr, nullptr,
        handleFromKey<HINSTANCE>(0x5000), nullptr);
    EXPECT_EQ(SendMessage(elsewhere, WM_USER + 1, 0, 0), 0);
}

TEST_F(WindowManagerTest, GlobalAndSystemClassesAreFoundFromAnyInstance)
{
    // Three ways to register outside instanceA: CS_GLOBALCLASS and a null instance make a class
    // visible to it, a plain registration does not.
    ASSERT_NE(registerClass(u"Shared", otherProc, 0, handleFromKey<HINSTANCE>(0x3000), CS_GLOBALCLASS), 0);
    ASSERT_NE(registerClass(u"SystemLike", otherProc, 0, nullptr), 0);
    ASSERT_NE(registerClass(u"Private", otherProc, 0, handleFromKey<HINSTANCE>(0x3000)), 0);
    EXPECT_NE(createWindow(u"Shared"), nullptr);
    EXPECT_NE(createWindow(u"SystemLike"), nullptr);
    EXPECT_EQ(createWindow(u"Private"), nullptr);
}

TEST_F(WindowManagerTest, ClassAtomNamesTheClass)
{
    ATOM atom = registerClass(u"ByAtom", otherProc);
    ASSERT_NE(atom, 0);
    // The atom travels in the class name pointer, so it must be passed through MAKEINTATOM and not
    // as text.
    HWND h = createWindow(MAKEINTATOM(atom));
    ASSERT_TRUE(h);
    EXPECT_EQ(GetClassLongPtr(h, GCW_ATOM), atom);
    char16_t name[32];
    // The length excludes the terminator: "ByAtom" gives 6.
    EXPECT_EQ(GetClassName(h, name, 32), 6);
    EXPECT_EQ(std::u16string(name), u"ByAtom");
}

TEST_F(WindowManagerTest, SubclassingOneWindowAndReplacingTheClassProcedure)
{
    HWND a = createWindow(u"TestWnd");
    HWND b = createWindow(u"TestWnd");
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    EXPECT_EQ(g_previous, &recordingProc);
    SetWindowText(a, u"plain");
    SetWindowText(b, u"plain");
    char16_t buf[16];
    GetWindowText(a, buf, 16);
    EXPECT_EQ(std::u16string(buf), u"sub");
    GetWindowText(b, buf, 16);
    EXPECT_EQ(std::u16string(buf), u"plain");

    // A new class procedure serves windows made afterwards; existing ones keep theirs.
    SetClassLongPtr(b, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(otherProc));
    // b still runs recordingProc, which leaves WM_USER + 1 to DefWindowProc and so answers 0.
    EXPECT_EQ(SendMessage(b, WM_USER + 1, 0, 0), 0);
    HWND c = createWindow(u"TestWnd");
    EXPECT_EQ(SendMessage(c, WM_USER + 1, 0, 0), 42);
}

TEST_F(WindowManagerTest, WindowLongsUserDataAndExtraBytes)
{
    // Room for two LONG_PTR slots. Valid byte offsets are 0 and sizeof(LONG_PTR); 2 *
    // sizeof(LONG_PTR) is the first one outside.
    ASSERT_NE(registerClass(u"Extra", recordingProc, 2 * sizeof(LONG_PTR)), 0);
    HWND h = createWindow(u"Extra", nullptr, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    // SetWindowLongPtr returns the former value, and a new window's user data is 0.
    EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 1234);
    EXPECT_EQ(SetWindowLongPtr(h, sizeof(LONG_PTR), -5), 0);
    EXPECT_EQ(GetWindowLongPtr(h, sizeof(LONG_PTR)), -5);
    EXPECT_EQ(GetWindowLongPtr(h, 0), 0);
    // 0 is also a legal slot value, so only the last error tells a bad index from an empty slot.
    EXPECT_EQ(GetWindowLongPtr(h, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(instanceA()));
}

TEST_F(WindowManagerTest, ParentOwnerChildrenAndControlIds)
{
    HWND frame = createWindow(u"TestWnd");
    // A popup is owned and not a child: GetParent answers its owner, but it does not appear among
    // the frame's children below.
    HWND popup = createWindow(u"TestWnd", frame, WS_POPUP);
    HWND c1 = createWindow(u"TestWnd", frame, WS_CHILD, 101);
    HWND c2 = createWindow(u"TestWnd", frame, WS_CHILD, 102);
    HWND grand = createWindow(u"TestWnd", c2, WS_CHILD, 201);

    EXPECT_EQ(GetParent(c1), frame);
    EXPECT_EQ(GetParent(popup), frame);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
    EXPECT_EQ(GetDlgItem(frame, 102), c2);
    // GetDlgItem looks at direct children only; 201 is a grandchild.
    EXPECT_EQ(GetDlgItem(frame, 201), nullptr);
    EXPECT_EQ(GetDlgCtrlID(grand), 201);
    EXPECT_TRUE(IsChild(frame, grand));
    EXPECT_FALSE(IsChild(c1, grand));
    EXPECT_EQ(GetAncestor(grand, GA_ROOT), frame);
    EXPECT_EQ(GetAncestor(grand, GA_PARENT), c2);

    // Returns the former parent and moves the whole subtree, giving frame > c1 > c2 > grand. That
    // is what makes the next SetParent a cycle.
    EXPECT_EQ(SetParent(c2, c1), frame);
    EXPECT_EQ(GetParent(c2), c1);
    EXPECT_EQ(SetParent(c1, grand), nullptr); // under its own descendant
    EXPECT_EQ(GetWindow(frame, GW_CHILD), c1);

    EXPECT_EQ(GetWindow(frame, GW_ENABLEDPOPUP), frame); // the popup is hidden
    ShowWindow(popup, SW_SHOWNA);
    EXPECT_EQ(GetWindow(frame, GW_ENABLEDPOPUP), popup);
    // GW_ENABLEDPOPUP needs a popup that is both visible and enabled; otherwise it answers the
    // window itself.
    EnableWindow(popup, FALSE);
    EXPECT_EQ(GetWindow(frame, GW_ENABLEDPOPUP), frame);

    // Destroying the frame takes the owned popup along.
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(grand));
}

TEST_F(WindowManagerTest, WindowTextGoesThroughTheMessages)
{
    HWND h = createWindow(u"TestWnd");
    char16_t buf[8];
    EXPECT_EQ(GetWindowText(h, buf, 8), 5);
    EXPECT_EQ(std::u16string(buf), u"title");
    SetWindowText(h, u"a longer text");
    EXPECT_EQ(GetWindowTextLength(h), 13);
    // Eight elements hold seven characters and the terminator, so 13 characters are cut to "a
    // longe".
    EXPECT_EQ(GetWindowText(h, buf, 8), 7);
    EXPECT_EQ(std::u16string(buf), u"a longe");
    EXPECT_EQ(GetWindowText(h, buf, 0), 0);
}

TEST_F(WindowManagerTest, VisibilityAndEnablingFollowTheStyleBits)
{
    auto& settings = dzt::win::SystemSettings::instance();
    // Fixed frame and caption sizes make the client rectangle predictable: 30 - 8 = 22 wide and 40
    // - 23 - 8 = 9 high.
    settings.setMetric(SM_CXFRAME, 4);
    settings.setMetric(SM_CYFRAME, 4);
    settings.setMetric(SM_CYCAPTION, 23);
    HWND top = createWindow(u"TestWnd");
    HWND child = createWindow(u"TestWnd", top, WS_CHILD | WS_VISIBLE);
    // The child has WS_VISIBLE, but its parent is still hidden.
    EXPECT_FALSE(IsWindowVisible(child));
    // ShowWindow returns whether the window was visible before, hence false on the first show.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsWindowEnabled(child));
    // EnableWindow returns whether the window was disabled before the call, so disabling answers
    // false and enabling again answers true.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    // The client area is what lies inside the thick frame and below the caption.
    RECT r;
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 30 - 2 * 4);
    EXPECT_EQ(r.bottom, 40 - 23 - 2 * 4);
}

TEST_F(WindowManagerTest, ResetForgetsWindowsAndClasses)
{
    HWND h = createWindow(u"TestWnd");
    dzt::win::WindowManager::resetForTests();
    EXPECT_FALSE(IsWindow(h));
    // Fails because the class is gone as well; a reset that dropped just the windows would let
    // this succeed.
    EXPECT_EQ(createWindow(u"TestWnd"), nullptr);
}

} // namespace
