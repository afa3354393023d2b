// Window objects: the handle map, creation through the library's classes (the
// object sees WM_NCCREATE), subclassing, message maps walked up the base
// chain, objects that delete themselves, and command routing with CCmdUI.

#include "platform/afx/CWnd.h"
#include "platform/afx/CFrameWnd.h"

#include "platform/win/Dispatch.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Creates windows, sends them messages and compares the strings their handlers append to g_calls,
// in order, with the expected list. The CWndTest fixture empties that list before each test, and
// tests whose window also logs its own creation empty it again once the window exists. Handlers
// that return a value are checked through the result of SendMessage, which shows that the map
// carries results back as well as arguments in. Spies that must be told apart from their parent
// window keep their records in members of their own.
std::vector<std::string> g_calls;

// The number of a registered message is assigned at run time, so this cannot be a compile-time
// constant and has its own kind of map entry below.
const UINT kPing = RegisterWindowMessage(u"DztAfxTestPing");

class CBaseTestWnd : public CWnd {
public:
    ~CBaseTestWnd() override;

protected:
    // The result must come from the default procedure: a zero answer to WM_NCCREATE makes the
    // creation of the window fail.
    LRESULT OnNcCreateSeen(WPARAM wParam, LPARAM lParam)
    {
        g_calls.push_back("nccreate");
        return DefWindowProc(WM_NCCREATE, wParam, lParam);
    }
    // Returns the base's result because -1 from here would destroy the window again.
    int OnCreate(LPCREATESTRUCT cs)
    {
        g_calls.push_back("create " + std::to_string(cs->cx) + "x" + std::to_string(cs->cy));
        return CWnd::OnCreate(cs);
    }
    // Uses a different text from the derived handler, so the log shows which of the two maps
    // answered.
    void OnSize(UINT type, int cx, int cy)
    {
        g_calls.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    void OnTimer(UINT_PTR id) { g_calls.push_back("timer " + std::to_string(id)); }
    // The result 77 has no other source in the test, so a sender that gets it back has reached
    // this handler.
    LRESULT OnUser(WPARAM wParam, LPARAM lParam)
    {
        g_calls.push_back("user " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 77;
    }
    LRESULT OnPing(WPARAM, LPARAM) { return 5; }
    DECLARE_MESSAGE_MAP()
};
CBaseTestWnd::~CBaseTestWnd() = default;

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
ON_MESSAGE(WM_NCCREATE, OnNcCreateSeen)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 1, OnUser)
ON_REGISTERED_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

class CDerivedTestWnd : public CBaseTestWnd {
public:
    ~CDerivedTestWnd() override;

protected:
    // Hides the base's handler: the derived map's entry is found first.
    void OnSize(UINT, int cx, int) { g_calls.push_back("derived size " + std::to_string(cx)); }
    // The point arrives as signed coordinates, which matter when the mouse is left of or above the
    // client area.
    void OnLButtonDown(UINT flags, CPoint p)
    {
        g_calls.push_back("ldown " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnSetFocus(CWnd* old) { g_calls.push_back(std::string("focus from ") + (old ? "window" : "none")); }
    void OnEnable(BOOL on) { g_calls.push_back("enable " + std::to_string(on)); }
    void OnContextMenu(CWnd* w, CPoint p)
    {
        g_calls.push_back("context " + std::to_string(w == this) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // Both numbers come out of one LPARAM: the hit-test code from its low word, the mouse message
    // from its high word.
    int OnMouseActivate(CWnd*, UINT hit, UINT msg)
    {
        g_calls.push_back("mouseactivate " + std::to_string(hit) + " " + std::to_string(msg));
        return MA_NOACTIVATE;
    }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT d) { g_calls.push_back("draw " + std::to_string(id) + " " + std::to_string(d->itemID)); }
    // Converts before subtracting, since the item data are unsigned: 3 and 8 give -5 and not a
    // huge positive number.
    int OnCompareItem(int, LPCOMPAREITEMSTRUCT c) { return static_cast<int>(c->itemData1) - static_cast<int>(c->itemData2); }
    DECLARE_MESSAGE_MAP()
};
CDerivedTestWnd::~CDerivedTestWnd() = default;

BEGIN_MESSAGE_MAP(CDerivedTestWnd, CBaseTestWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_ENABLE()
ON_WM_CONTEXTMENU()
ON_WM_MOUSEACTIVATE()
ON_WM_DRAWITEM()
ON_WM_COMPAREITEM()
END_MESSAGE_MAP()

class CWndTest : public ::testing::Test {
protected:
    // The log is global and would otherwise still hold the calls of the test before.
    void SetUp() override { g_calls.clear(); }
};

TEST_F(CWndTest, CreatedObjectSeesCreationFromNcCreateOn)
{
    CBaseTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"Test", WS_POPUP, 10, 10, 120, 80, nullptr, nullptr));
    // Asks for at least two entries because creation may go on to log further messages, such as a
    // size. It also guards the two index accesses below.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "nccreate");
    EXPECT_EQ(g_calls[1], "create 120x80");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // Destroying the window clears m_hWnd, so the handle is kept to look it up in the map
    // afterwards.
    HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(CWndTest, MessageMapIsWalkedUpTheBaseChainWithEachSignature)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // Drops what creation logged, since the whole list is compared exactly further down.
    g_calls.clear();
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 3, 4), 77); // from the base's map
    EXPECT_EQ(wnd.SendMessage(kPing), 5);
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40));
    wnd.SendMessage(WM_TIMER, 9, 0);
    // The low word holds -3 as 0xFFFD. It must be sign-extended on the way to the handler, or the
    // log would read 65533.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 7));
    wnd.SendMessage(WM_SETFOCUS, 0, 0);
    wnd.SendMessage(WM_ENABLE, FALSE, 0);
    wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(5, 6));
    EXPECT_EQ(wnd.SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
    // The structure names no control window, so there is nothing to reflect the message to and the
    // parent's own handler answers it.
    DRAWITEMSTRUCT d {};
    d.itemID = 2;
    EXPECT_EQ(wnd.SendMessage(WM_DRAWITEM, 12, reinterpret_cast<LPARAM>(&d)), TRUE);
    COMPAREITEMSTRUCT c {};
    c.itemData1 = 3;
    c.itemData2 = 8;
    EXPECT_EQ(wnd.SendMessage(WM_COMPAREITEM, 12, reinterpret_cast<LPARAM>(&c)), -5);
    // Nine entries for eleven messages: OnPing and OnCompareItem answer without logging. The size
    // appears once, as "derived size 30", because the walk stops at the first matching entry.
    const std::vector<std::string> expected = { "user 3 4", "derived size 30", "timer 9", "ldown 1 -3,7",
        "focus from none", "enable 0", "context 1 5,6",
        "mouseactivate " + std::to_string(HTCLIENT) + " " + std::to_string(WM_LBUTTONDOWN), "draw 12 2" };
    EXPECT_EQ(g_calls, expected);
    // A message no map has goes to the default procedure.
    wnd.SetWindowText(u"abc");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, u"abc");
}

TEST_F(CWndTest, TemporaryObjectsGoWhenTheTempMapIsDeleted)
{
    HWND h = CreateWindowEx(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    // A second lookup returns the same temporary object instead of making another.
    EXPECT_EQ(CWnd::FromHandle(h), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(temp->GetSafeHwnd(), h);
    // Deletes the object that temp points to, so temp must not be used from here on. The window
    // itself stays.
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    // A permanent object replaces a temporary one.
    CWnd::FromHandle(h);
    CWnd permanent;
    ASSERT_TRUE(permanent.Attach(h));
    EXPECT_EQ(CWnd::FromHandle(h), &permanent);
    CWnd second;
    // A handle can have only one permanent object, so the second attachment is refused and the
    // first stays in force.
    EXPECT_FALSE(second.Attach(h));
    // Detaching gives the handle back and ends only the link between object and window, which is
    // why the test destroys the window itself.
    EXPECT_EQ(permanent.Detach(), h);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(h);
    // A handle whose window is gone yields null, not a fresh temporary object.
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

class CButtonSpy : public CWnd {
public:
    ~CButtonSpy() override;
    int clicks = 0;
    bool presubclassed = false;

protected:
    void PreSubclassWindow() override { presubclassed = true; }
    void OnLButtonDown(UINT flags, CPoint p)
    {
        ++clicks;
        // Passes the click on to the button's original procedure. Without this call the click
        // would be counted but the box would stay unchecked.
        CWnd::OnLButtonDown(flags, p);
    }
    DECLARE_MESSAGE_MAP()
};
CButtonSpy::~CButtonSpy() = default;
BEGIN_MESSAGE_MAP(CButtonSpy, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(CWndTest, SubclassingPutsTheObjectsProcedureInPlaceAndBack)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    // An automatic check box changes its own state when clicked, which gives visible proof that
    // the original procedure still runs.
    HWND button = CreateWindowEx(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 50, 20,
        parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(31)), nullptr, nullptr);
    // Kept to show that subclassing replaces the procedure and that unsubclassing restores exactly
    // this one.
    const LONG_PTR buttonProc = GetWindowLongPtr(button, GWLP_WNDPROC);
    CButtonSpy spy;
    ASSERT_TRUE(spy.SubclassDlgItem(31, &parent));
    EXPECT_TRUE(spy.presubclassed);
    EXPECT_NE(GetWindowLongPtr(button, GWLP_WNDPROC), buttonProc);
    // The button needs press and release to register a click, while the spy counts only the press.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(spy.clicks, 1);
    // The old procedure still does the button's work.
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The button already has a permanent object, so a second one is turned away. The temporary spy
    // dies at the end of this statement and must leave the first one's hold on the button intact.
    EXPECT_FALSE(CButtonSpy().SubclassWindow(button));
    EXPECT_EQ(spy.UnsubclassWindow(), button);
    EXPECT_EQ(GetWindowLongPtr(button, GWLP_WNDPROC), buttonProc);
    // The button has its old procedure back, so this press goes past the spy and the count stays
    // at 1.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(spy.clicks, 1);
    EXPECT_FALSE(spy.SubclassDlgItem(99, &parent));
}

// Lives outside the object because the object no longer exists when the test looks.
bool g_selfDeleted = false;

class CSelfDeletingWnd : public CWnd {
public:
    ~CSelfDeletingWnd() override { g_selfDeleted = true; }

protected:
    // This is the last call a window object gets for its window, so nothing touches the object
    // afterwards. Objects of this class must come from new, never from the stack.
    void PostNcDestroy() override { delete this; }
};

TEST_F(CWndTest, WindowThatDeletesItselfGoesWithItsWindow)
{
    g_selfDeleted = false;
    auto* wnd = new CSelfDeletingWnd;
    ASSERT_TRUE(wnd->CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Destroying the window deletes the object too, so the handle is copied out first and wnd is
    // not used again.
    HWND h = wnd->m_hWnd;
    DestroyWindow(h);
    EXPECT_TRUE(g_selfDeleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(CWndTest, RegisteredClassesAndStyles)
{
    // The class name depends on the style: equal styles give the same name and another style a
    // different one. Wrapping in CString compares the text, not the pointers.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    EXPECT_EQ(CString(cls), CString(AfxRegisterWndClass(CS_DBLCLKS)));
    EXPECT_NE(CString(cls), CString(AfxRegisterWndClass(CS_HREDRAW)));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, cls, u"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr));
    // The result tells whether anything changed: the first call adds the border, the second finds
    // it already there and returns FALSE.
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(wnd.SetWindowContextHelpId(4711));
    EXPECT_EQ(wnd.GetWindowContextHelpId(), 4711u);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, RECT { 1, 2, 11, 12 }, &wnd, 7));
    EXPECT_EQ(wnd.GetDlgItem(7), &child);
    EXPECT_EQ(child.GetTopLevelParent(), &wnd);
    EXPECT_EQ(child.GetParent(), &wnd);
    CWnd unknown;
    // A failed creation reports FALSE and leaves the object without a handle.
    EXPECT_FALSE(unknown.CreateEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(unknown.m_hWnd, nullptr);
}

// Commands, control notifications, notifies and updates through the map.
class CCommandWnd : public CWnd {
public:
    ~CCommandWnd() override;
    // Switched by the test between two update passes to see the control follow it.
    bool enableSave = true;

protected:
    void OnSave() { g_calls.push_back("save"); }
    // A range shares one handler, so the id is passed in to tell the commands apart.
    void OnColor(UINT id) { g_calls.push_back("color " + std::to_string(id)); }
    void OnClicked() { g_calls.push_back("clicked"); }
    void OnChanged() { g_calls.push_back("changed"); }
    // What is stored through the result pointer becomes the answer to WM_NOTIFY, here 9.
    void OnItem(NMHDR* h, LRESULT* r)
    {
        g_calls.push_back("notify " + std::to_string(h->idFrom));
        *r = 9;
    }
    void OnUpdateSave(CCmdUI* ui)
    {
        ui->Enable(enableSave);
        ui->SetCheck(1);
        ui->SetText(u"Save now");
    }
    DECLARE_MESSAGE_MAP()
};
CCommandWnd::~CCommandWnd() = default;

// The three kinds of command differ on purpose: kSave has a command and an update handler, the
// colour range has a command handler only, and kOpen has neither.
constexpr UINT kSave = 100, kColorFirst = 200, kColorLast = 209, kOpen = 300;
// Notification codes are negative numbers kept in an unsigned type, hence the cast.
constexpr UINT NM_TESTCODE = static_cast<UINT>(-2);

BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
ON_COMMAND(kSave, OnSave)
ON_COMMAND_RANGE(kColorFirst, kColorLast, OnColor)
ON_BN_CLICKED(40, OnClicked)
ON_EN_CHANGE(41, OnChanged)
ON_NOTIFY(NM_TESTCODE, 42, OnItem)
ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
END_MESSAGE_MAP()

TEST_F(CWndTest, CommandsAndNotificationsReachTheirHandlers)
{
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Row {
        WPARAM wParam;
        bool handled;
    };
    // Each hit has a near miss: 203 lies in the range while 210 is one past its end, and control
    // 40 is handled for a click but not for a double click. The low word is the id and the high
    // word the notification code.
    const Row rows[] = {
        { MAKEWPARAM(kSave, 0), true },
        { MAKEWPARAM(kColorFirst + 3, 0), true },
        { MAKEWPARAM(kColorLast + 1, 0), false },
        { MAKEWPARAM(40, BN_CLICKED), true },
        { MAKEWPARAM(40, BN_DOUBLECLICKED), false },
        { MAKEWPARAM(41, EN_CHANGE), true },
        { MAKEWPARAM(kOpen, 0), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wParam);
        // With no extra data and no handler-info structure the call runs the handler, as the log
        // then confirms.
        EXPECT_EQ(wnd.OnCmdMsg(LOWORD(row.wParam), HIWORD(row.wParam), nullptr, nullptr), row.handled);
    }
    const std::vector<std::string> expected = { "save", "color 203", "clicked", "changed" };
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    // The same command again, this time through the window procedure and not by a direct call.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kSave, 0), 0);
    EXPECT_EQ(g_calls, std::vector<std::string> { "save" });
    NMHDR header {};
    header.idFrom = 42;
    header.code = NM_TESTCODE;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&header)), 9);
    // Id 43 has no entry, so the log must not grow although the code is the same.
    header.idFrom = 43;
    wnd.SendMessage(WM_NOTIFY, 43, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(g_calls, (std::vector<std::string> { "save", "notify 42" }));
}

TEST_F(CWndTest, CommandUpdatesSetTheStateOfControls)
{
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    // For a child window the menu parameter carries the control id, which is what the update pass
    // matches against the map.
    auto make = [&](UINT id, DWORD style) {
        return CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, wnd.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    };
    HWND save = make(kSave, BS_CHECKBOX);
    HWND open = make(kOpen, BS_PUSHBUTTON);
    HWND color = make(kColorFirst, BS_PUSHBUTTON);

    // TRUE asks for controls without any handler to be disabled.
    wnd.UpdateDialogControls(&wnd, TRUE);
    EXPECT_TRUE(IsWindowEnabled(save));
    EXPECT_EQ(SendMessage(save, BM_GETCHECK, 0, 0), BST_CHECKED);
    CString text;
    CWnd::FromHandle(save)->GetWindowText(text);
    EXPECT_EQ(text, u"Save now");
    EXPECT_FALSE(IsWindowEnabled(open)); // no handler: disabled when asked
    EXPECT_TRUE(IsWindowEnabled(color)); // a command handler without an update handler
    wnd.enableSave = false;
    // The first pass disabled this button. It is enabled by hand so that a pass with FALSE can be
    // seen to leave it alone.
    EnableWindow(open, TRUE);
    wnd.UpdateDialogControls(&wnd, FALSE);
    EXPECT_FALSE(IsWindowEnabled(save));
    EXPECT_TRUE(IsWindowEnabled(open));

    // A state without a window records only whether it was enabled.
    CCmdUI state;
    // DoUpdate reports whether an update handler was found, and m_bEnableChanged whether that
    // handler called Enable. For kOpen both stay false. For kSave the handler also sets check and
    // text, which must work with no control behind the state.
    state.m_nID = kOpen;
    EXPECT_FALSE(state.DoUpdate(&wnd, FALSE));
    EXPECT_FALSE(state.m_bEnableChanged);
    state.m_nID = kSave;
    EXPECT_TRUE(state.DoUpdate(&wnd, TRUE));
    EXPECT_TRUE(state.m_bEnableChanged);
    // Clears the temporary objects made for the buttons so that they do not reach into a later
    // test.
    CWnd::DeleteTempMap();
}

} // namespace

namespace {

// The control's own object takes what the class library reflects.
class COwnerDrawButton : public CWnd {
public:
    ~COwnerDrawButton() override;
    // Kept apart from g_calls, so the test can tell what the control received from what its parent
    // did.
    std::vector<std::string> seen;
    void DrawItem(LPDRAWITEMSTRUCT d) { seen.push_back("draw " + std::to_string(d->itemID)); }
    void MeasureItem(LPMEASUREITEMSTRUCT m)
    {
        // The height travels back through the structure, and the sender reads it there after the
        // call.
        m->itemHeight = 21;
        seen.push_back("measure");
    }
    // A fixed 1, which the parent's handler would not give: for the data 1 and 9 it would return
    // -8.
    int CompareItem(LPCOMPAREITEMSTRUCT) { return 1; }
    void DeleteItem(LPDELETEITEMSTRUCT) { seen.push_back("delete"); }

protected:
    void OnClicked() { seen.push_back("clicked"); }
    void OnCustom(NMHDR*, LRESULT* r) { *r = 4; }
    // Has no macro of its own here, so it is mapped as a plain message at the reflection offset
    // and its result goes back through the parent to the sender.
    LRESULT OnColor(WPARAM, LPARAM) { return 1234; }
    DECLARE_MESSAGE_MAP()
};
COwnerDrawButton::~COwnerDrawButton() = default;
BEGIN_MESSAGE_MAP(COwnerDrawButton, CWnd)
ON_WM_DRAWITEM_REFLECT()
ON_WM_MEASUREITEM_REFLECT()
ON_WM_COMPAREITEM_REFLECT()
ON_WM_DELETEITEM_REFLECT()
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_NOTIFY_REFLECT(NM_TESTCODE, OnCustom)
ON_MESSAGE(WM_REFLECT_BASE + WM_CTLCOLORBTN, OnColor)
END_MESSAGE_MAP()

TEST_F(CWndTest, OwnerDrawAndNotificationsAreReflectedToTheControlsObject)
{
    // This parent has draw and compare handlers of its own, so a message that was not reflected
    // would show up in g_calls or in the result.
    CDerivedTestWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    HWND button = CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 50, 20,
        parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(12)), nullptr, nullptr);
    HWND plain = CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 60, 0, 50, 20,
        parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(13)), nullptr, nullptr);
    COwnerDrawButton control;
    // Only the first button gets an object. The second stays bare for the fallback at the end.
    ASSERT_TRUE(control.SubclassWindow(button));
    g_calls.clear();

    DRAWITEMSTRUCT d {};
    d.CtlType = ODT_BUTTON;
    d.CtlID = 12;
    d.itemID = 6;
    // Draw, compare and delete structures name the control window, and that handle leads to the
    // object.
    d.hwndItem = button;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 12, reinterpret_cast<LPARAM>(&d)), TRUE);
    MEASUREITEMSTRUCT m {};
    m.CtlType = ODT_BUTTON;
    // A measure structure has no window handle, so the control can be found only by its id among
    // the parent's children.
    m.CtlID = 12;
    parent.SendMessage(WM_MEASUREITEM, 12, reinterpret_cast<LPARAM>(&m));
    EXPECT_EQ(m.itemHeight, 21u);
    COMPAREITEMSTRUCT c {};
    c.hwndItem = button;
    c.itemData1 = 1;
    c.itemData2 = 9;
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, 12, reinterpret_cast<LPARAM>(&c)), 1);
    DELETEITEMSTRUCT del {};
    del.hwndItem = button;
    parent.SendMessage(WM_DELETEITEM, 12, reinterpret_cast<LPARAM>(&del));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    NMHDR header { button, 12, NM_TESTCODE };
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&header)), 4);
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(button)), 1234);
    // Six of the seven reflected messages have handlers that could log, but compare, custom notify
    // and colour only return values, so four entries remain, in sending order.
    EXPECT_EQ(control.seen, (std::vector<std::string> { "draw 6", "measure", "delete", "clicked" }));
    EXPECT_TRUE(g_calls.empty()); // the parent's own handlers were not asked

    // A control without an object leaves the message to its parent.
    d.hwndItem = plain;
    d.CtlID = 13;
    parent.SendMessage(WM_DRAWITEM, 13, reinterpret_cast<LPARAM>(&d));
    EXPECT_EQ(g_calls, std::vector<std::string> { "draw 13 6" });
    c.hwndItem = plain;
    // The parent's handler answers this time: 1 minus 9 is -8.
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, 13, reinterpret_cast<LPARAM>(&c)), -8);
}

} // namespace

namespace {

TEST(CWndFrameTest, ParentFrameIsTheNearestFrameAmongTheParents)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AFX_WNDFRAMEORVIEW, u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    // Two levels, so the search from inner has to pass view, which is a parent but no frame,
    // before it finds the frame.
    CWnd view, inner;
    ASSERT_TRUE(view.Create(nullptr, u"", WS_VISIBLE, RECT { 0, 0, 100, 100 }, &frame, 1));
    ASSERT_TRUE(inner.Create(nullptr, u"", WS_VISIBLE, RECT { 0, 0, 50, 50 }, &view, 2));
    EXPECT_EQ(inner.GetParentFrame(), &frame);
    EXPECT_EQ(view.GetParentFrame(), &frame);
    // A frame is not its own parent frame; a window without one has none.
    EXPECT_EQ(frame.GetParentFrame(), nullptr);
    CWnd lone;
    // Asked before there is a window at all: the answer is null, the same as for a window without
    // parents below.
    EXPECT_EQ(lone.GetParentFrame(), nullptr);
    ASSERT_TRUE(lone.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(lone.GetParentFrame(), nullptr);
}

} // namespace
