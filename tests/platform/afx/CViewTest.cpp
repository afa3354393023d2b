// Views: a form view made from a template of the resource chain (its total
// size the template's in pixels, its exchange, its dialog manager), scroll
// views and their bars, the document's view list and updates, the frame's
// active view, and commands routed through view, document and frame.

#include "platform/afx/CDocument.h"
#include "platform/afx/CFormView.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CScrollView.h"
#include "platform/afx/CView.h"

#include "platform/afx/CDialog.h"
#include "platform/controls/ScrollBars.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ResourceChain.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests build documents, views and frames from small logging classes, drive them with calls
// and window messages, and compare the collected log or the state of the windows. Views are made
// with new and never deleted by the tests, because a view deletes itself when its window goes or
// cannot be made. The form view tests also need a resource module holding the template with this
// number, which their fixture compiles and installs.
constexpr UINT kFormTemplate = 300;
constexpr int kNameEdit = 1000, kCountEdit = 1001;

// The size of 150 by 80 is in dialog units, not pixels. The popup and caption styles belong to a
// dialog, and a test checks that the view made from this template is a child without a caption.
const char* const kFormScript = R"(
DIALOG 300 0 0 150 80 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU CAPTION "Form" FONT 8 "MS Shell Dlg" {
    CONTROL "" 1000 Edit WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER 5 5 60 12
    CONTROL "" 1001 Edit WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER 5 25 60 12
}
)";

// Filled by the document, view and frame classes below. It keeps its entries between tests, so a
// test that reads it clears it first.
std::vector<std::string> g_log;

class CLoggingDocument : public CDocument {
public:
    ~CLoggingDocument() override;
    void OnDocCommand() { g_log.push_back("document"); }
    // The mark is set through the object passed in, so the same handler serves whatever is being
    // updated.
    void OnUpdateDocCommand(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
CLoggingDocument::~CLoggingDocument() = default;
BEGIN_MESSAGE_MAP(CLoggingDocument, CDocument)
ON_COMMAND(201, OnDocCommand)
ON_COMMAND(202, OnDocCommand)
ON_UPDATE_COMMAND_UI(202, OnUpdateDocCommand)
END_MESSAGE_MAP()

class CLoggingView : public CView {
public:
    // The flag belongs to the caller and must live longer than the view, because the destructor
    // writes to it. Null means that nobody wants to know.
    explicit CLoggingView(std::string name, bool* deleted = nullptr)
        : m_name(std::move(name))
        , m_deleted(deleted)
    {
    }
    ~CLoggingView() override;
    void OnDraw(CDC*) override { g_log.push_back(m_name + " draw"); }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override
    {
        // The log records the hint and whether there was a sender, which tells a targeted update
        // from a general one.
        g_log.push_back(m_name + " update " + std::to_string(lHint) + (pSender ? " from sender" : ""));
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        g_log.push_back(m_name + (bActivate ? " activated" : " deactivated"));
        // The base class still gets the call, so logging does not replace the normal activation.
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    void OnViewCommand() { g_log.push_back(m_name); }
    std::string m_name;
    bool* m_deleted;
    DECLARE_MESSAGE_MAP()
};
CLoggingView::~CLoggingView()
{
    // After the view has deleted itself its pointer can no longer be read, so the flag outside is
    // how a test learns of it.
    if (m_deleted)
        *m_deleted = true;
}
BEGIN_MESSAGE_MAP(CLoggingView, CView)
ON_COMMAND(200, OnViewCommand)
END_MESSAGE_MAP()

class CLoggingFrame : public CFrameWnd {
public:
    ~CLoggingFrame() override;
    // Commands 200 and 201 also have handlers in the view and the document, so this entry shows up
    // for them if the routing asks the frame too early. Command 203 belongs to the frame alone.
    void OnFrameCommand() { g_log.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
CLoggingFrame::~CLoggingFrame() = default;
BEGIN_MESSAGE_MAP(CLoggingFrame, CFrameWnd)
ON_COMMAND(200, OnFrameCommand)
ON_COMMAND(201, OnFrameCommand)
ON_COMMAND(203, OnFrameCommand)
END_MESSAGE_MAP()

TEST(CDocumentTest, TitlePathModifiedFlagAndViewList)
{
    CLoggingDocument doc;
    // The title is taken from what follows the last separator, and both the backslash and the
    // slash count as one.
    doc.SetPathName(u"C:\\Projekte\\Haus.pro");
    EXPECT_EQ(doc.GetPathName(), u"C:\\Projekte\\Haus.pro");
    EXPECT_EQ(doc.GetTitle(), u"Haus.pro");
    doc.SetPathName(u"/home/a/b.pro");
    EXPECT_EQ(doc.GetTitle(), u"b.pro");
    doc.SetTitle(u"Neu");
    EXPECT_EQ(doc.GetTitle(), u"Neu");
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());

    g_log.clear();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    // The context carries the document into Create, which links the view to it and adds the view
    // to its list.
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* a = new CLoggingView("a");
    auto* b = new CLoggingView("b");
    ASSERT_TRUE(a->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1, &context));
    ASSERT_TRUE(b->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 2, &context));
    EXPECT_EQ(a->GetDocument(), &doc);
    // Adding a view twice must not list it twice, or it would get each update twice.
    doc.AddView(a); // already there
    std::vector<CView*> views;
    // GetNextView returns the view at the position and moves the position on. It becomes null
    // after the last view, which ends the loop.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        views.push_back(doc.GetNextView(pos));
    EXPECT_EQ(views, (std::vector<CView*> { a, b }));

    // The sender is left out, so only b hears of hint 5. With no sender, both views are updated in
    // the order in which they were added.
    doc.UpdateAllViews(a, 5);
    doc.UpdateAllViews(nullptr, 6);
    EXPECT_EQ(g_log, (std::vector<std::string> { "b update 5 from sender", "a update 6", "b update 6" }));

    // A view whose window goes deletes itself and leaves the list.
    bool deleted = false;
    b->m_deleted = &deleted;
    // The pointer b is dead after this call. The checks below read the flag and the document's
    // list instead.
    b->DestroyWindow();
    EXPECT_TRUE(deleted);
    POSITION pos = doc.GetFirstViewPosition();
    EXPECT_EQ(doc.GetNextView(pos), a);
    EXPECT_EQ(pos, nullptr);
    a->DestroyWindow();
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
}

TEST(CViewTest, InitialUpdateMessageUpdatesAndPaintDraws)
{
    g_log.clear();
    CWnd parent;
    // Parent and view are both visible, because a hidden window would get no paint message and the
    // draw entry would be missing.
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    auto* view = new CLoggingView("v");
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    char16_t cls[64] = {};
    ::GetClassName(view->m_hWnd, cls, 64);
    // No class name was passed to Create, so the window got the default class for views.
    EXPECT_EQ(std::u16string(cls), AFX_WNDFRAMEORVIEW);
    EXPECT_EQ(view->GetDocument(), nullptr);
    // The initial update arrives as an update with hint 0 and no sender. UpdateWindow then has the
    // pending paint carried out at once, so the draw entry is there before the log is compared.
    view->SendMessage(WM_INITIALUPDATE);
    ::UpdateWindow(view->m_hWnd);
    EXPECT_EQ(g_log, (std::vector<std::string> { "v update 0", "v draw" }));
}

TEST(CViewTest, ViewWhoseWindowCannotBeMadeDeletesItself)
{
    bool deleted = false;
    auto* view = new CLoggingView("v", &deleted);
    // The window class does not exist, so creation fails. The view is already deleted when Create
    // returns, and its pointer must not be used again.
    EXPECT_FALSE(view->Create(u"NoSuchClass", u"", WS_CHILD, CRect(), nullptr, 1));
    EXPECT_TRUE(deleted);
}

TEST(CViewTest, ActiveViewIsToldAndCommandsGoThroughViewDocumentAndFrame)
{
    g_log.clear();
    CLoggingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CLoggingDocument doc;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* a = new CLoggingView("a");
    auto* b = new CLoggingView("b");
    // Only a gets the pane identifier; b has 2. This decides which view the frame falls back to
    // when none is set.
    ASSERT_TRUE(a->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST, &context));
    ASSERT_TRUE(b->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 100), &frame, 2, &context));
    // Without one set, the pane child is the active view.
    EXPECT_EQ(frame.GetActiveView(), a);
    frame.SetActiveView(a);
    frame.SetActiveView(b);
    EXPECT_EQ(frame.GetActiveView(), b);
    // Activating a view also gives it the focus.
    EXPECT_EQ(::GetFocus(), b->m_hWnd);
    // With FALSE the frame changes its active view without telling either one. The log therefore
    // ends with b being activated, although a is now the active view.
    frame.SetActiveView(a, FALSE);
    EXPECT_EQ(g_log, (std::vector<std::string> { "a activated", "a deactivated", "b activated" }));

    struct Row {
        UINT id;
        const char* expected; // who took it; null: nobody
    };
    // View a is active. It takes 200 before the frame can, and the document takes 201 before the
    // frame. Nobody handles 204, so the result is FALSE and the log stays empty.
    const Row rows[] = { { 200, "a" }, { 201, "document" }, { 203, "frame" }, { 204, nullptr } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        g_log.clear();
        const BOOL taken = frame.OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(taken, row.expected != nullptr);
        if (row.expected)
            EXPECT_EQ(g_log, (std::vector<std::string> { row.expected }));
        else
            EXPECT_TRUE(g_log.empty());
    }
    CCmdUI ui;
    // Only the document has an update handler for 202, so success means that the request got from
    // the frame to the document.
    ui.m_nID = 202;
    EXPECT_TRUE(ui.DoUpdate(&frame, TRUE));

    // The active view's window going leaves the frame without it.
    frame.SetActiveView(b, FALSE);
    b->DestroyWindow();
    // Once b is gone the frame finds a again through its pane identifier.
    EXPECT_EQ(frame.GetActiveView(), a);
    g_log.clear();
    // The same routing is reached through a real command message, and a takes 200 ahead of the
    // frame.
    frame.SendMessage(WM_COMMAND, 200);
    EXPECT_EQ(g_log, (std::vector<std::string> { "a" }));
}

TEST(CViewTest, ClickMakesAViewItsFramesActiveView)
{
    CLoggingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    auto* a = new CLoggingView("a");
    // The identifier 2 is not that of the pane, so the fallback cannot be what makes a the active
    // view.
    ASSERT_TRUE(a->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 2));
    // The low word says where the mouse was and the high word which message caused the activation,
    // as the system packs them.
    a->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(frame.GetActiveView(), a);
}

class CTestScrollView : public CScrollView {
public:
    ~CTestScrollView() override;
    void OnDraw(CDC*) override { }
};
CTestScrollView::~CTestScrollView() = default;

TEST(CScrollViewTest, BarsFollowTheTotalAndScrollingMovesThePositionAndTheChildren)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr));
    auto* view = new CTestScrollView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
    CWnd child;
    // A child at a known place shows whether scrolling moves the contents and not just the stored
    // position.
    ASSERT_TRUE(child.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 30, 40), view, 5));
    // The three sizes are the total, the page step and the line step: 50 by 40 for a page and 5 by
    // 4 for a line.
    view->SetScrollSizes(MM_TEXT, CSize(500, 300), CSize(50, 40), CSize(5, 4));
    EXPECT_EQ(view->GetTotalSize(), CSize(500, 300));
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    CRect client;
    view->GetClientRect(&client);
    // Measured after the bars have appeared, since they take space from the client area. The
    // furthest position is the total less what is visible.
    const int maxX = 500 - client.Width(), maxY = 300 - client.Height();

    struct Row {
        UINT message;
        WORD code;
        CPoint expected;
    };
    // The rows build on each other, so their order matters. Vertically 0 + 4 = 4, 4 + 40 = 44 and
    // 44 - 4 = 40; horizontally 0 + 5 = 5 and 5 + 50 = 55. A page down at the bottom and a line up
    // at the top stay where they are.
    const Row rows[] = {
        { WM_VSCROLL, SB_LINEDOWN, { 0, 4 } },
        { WM_VSCROLL, SB_PAGEDOWN, { 0, 44 } },
        { WM_VSCROLL, SB_LINEUP, { 0, 40 } },
        { WM_HSCROLL, SB_LINERIGHT, { 5, 40 } },
        { WM_HSCROLL, SB_PAGERIGHT, { 55, 40 } },
        { WM_VSCROLL, SB_BOTTOM, { 55, maxY } },
        { WM_HSCROLL, SB_RIGHT, { maxX, maxY } },
        { WM_VSCROLL, SB_PAGEDOWN, { maxX, maxY } },
        { WM_HSCROLL, SB_LEFT, { 0, maxY } },
        { WM_VSCROLL, SB_TOP, { 0, 0 } },
        { WM_VSCROLL, SB_LINEUP, { 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.message) + " " + std::to_string(row.code));
        view->SendMessage(row.message, MAKEWPARAM(row.code, 0), 0);
        EXPECT_EQ(view->GetScrollPosition(), row.expected);
        EXPECT_EQ(::GetScrollPos(view->m_hWnd, SB_VERT), row.expected.y);
        RECT r {};
        ::GetWindowRect(child.m_hWnd, &r);
        // The window rectangle is in screen coordinates and has to be converted to the view's. The
        // child moves against the scroll position: at 55,40 it stands at 10 - 55 = -45 and 20 - 40
        // = -20.
        POINT p { r.left, r.top };
        ::ScreenToClient(view->m_hWnd, &p);
        EXPECT_EQ(p.x, 10 - row.expected.x);
        EXPECT_EQ(p.y, 20 - row.expected.y);
    }

    // Scrolled down, a total that fits takes the bars away and the position back.
    view->ScrollToPosition(CPoint(20, 30));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(20, 30));
    view->SetScrollSizes(MM_TEXT, CSize(100, 50));
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    // A map mode other than MM_TEXT changes nothing.
    view->SetScrollSizes(2, CSize(900, 900));
    EXPECT_EQ(view->GetTotalSize(), CSize(100, 50));
    // Only a tall total: a vertical bar alone.
    view->SetScrollSizes(MM_TEXT, CSize(100, 900));
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    view->DestroyWindow();
}

class CTestFormView : public CFormView {
public:
    explicit CTestFormView(bool* deleted = nullptr)
        : CFormView(kFormTemplate)
        , m_deleted(deleted)
    {
    }
    ~CTestFormView() override;
    CString m_name = u"Anna";
    int m_count = 3;
    bool* m_deleted;

protected:
    // The same two lines load and save, and the direction comes from the exchange object. The
    // count must be a number, so saving it can fail, which a test relies on.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kNameEdit, m_name);
        DDX_Text(pDX, kCountEdit, m_count);
    }
};
CTestFormView::~CTestFormView()
{
    if (m_deleted)
        *m_deleted = true;
}

// The fixture compiles the dialog script into a module and makes it the place where resources are
// looked up, then creates a visible parent for the views. The previous handle is put back
// afterwards, so later tests do not search a module that has been freed.
class FormView : public testing::Test {
protected:
    void SetUp() override
    {
        module = dzt::test::compileResourceModule(dir, kFormScript);
        ASSERT_NE(module, nullptr);
        saved = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The windows go first, while the module their template came from is still loaded. The
        // handle is restored before the module is freed.
        parent.DestroyWindow();
        AfxSetResourceHandle(saved);
        // Null when the module could not be made, or when a test has already freed it.
        if (module)
            FreeLibrary(module);
    }
    dzt::test::TempDir dir;
    HMODULE module = nullptr;
    HINSTANCE saved = nullptr;
    CWnd parent;
};

TEST_F(FormView, TotalSizeIsTheTemplatesSizeInPixels)
{
    auto* view = new CTestFormView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(5, 6, 405, 306), &parent, 77));
    // The identifier comes from Create, since the template has none for the view itself.
    EXPECT_EQ(view->GetDlgCtrlID(), 77);
    EXPECT_TRUE(view->GetStyle() & WS_CHILD);
    EXPECT_FALSE(view->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    EXPECT_NE(view->GetDlgItem(kNameEdit), nullptr);
    // The expected size is calculated with the view's own font, so the test does not depend on
    // fixed pixel numbers. The check after it makes sure that a conversion really took place.
    RECT units { 0, 0, 150, 80 };
    ::MapDialogRect(view->m_hWnd, &units);
    EXPECT_GT(units.right, 150);
    EXPECT_EQ(view->GetTotalSize(), CSize(units.right, units.bottom));
    // The rectangle asked for, larger than the template: no bars.
    CRect r;
    view->GetWindowRect(&r);
    // 405 - 5 = 400: the view has the width that was asked for and is not shrunk to the template.
    EXPECT_EQ(r.Width(), 400);
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    view->DestroyWindow();
}

TEST_F(FormView, InitialUpdateLoadsAndUpdateDataSavesOrFails)
{
    auto* view = new CTestFormView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    // The initial update runs the exchange towards the controls, which is what puts the member's
    // text into the edit.
    view->SendMessage(WM_INITIALUPDATE);
    CString text;
    view->GetDlgItem(kNameEdit)->GetWindowText(text);
    EXPECT_EQ(text, u"Anna");
    ::SetDlgItemText(view->m_hWnd, kCountEdit, u"12");
    EXPECT_TRUE(view->UpdateData(TRUE));
    EXPECT_EQ(view->m_count, 12);
    // Cleared so that the count below includes nothing but the message box of the failed save.
    dzt::win::MessageBoxScript::instance().clear();
    ::SetDlgItemText(view->m_hWnd, kCountEdit, u"zwölf");
    // The text is not a number, so the exchange stops with a message box. The member keeps 12 from
    // the save before, and the focus goes to the edit that has to be corrected.
    EXPECT_FALSE(view->UpdateData(TRUE));
    EXPECT_EQ(view->m_count, 12);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(::GetFocus(), view->GetDlgItem(kCountEdit)->m_hWnd);
    view->DestroyWindow();
    // GetDlgItem hands out temporary objects for the edits, which have no CWnd of their own. They
    // are dropped once the windows are gone.
    CWnd::DeleteTempMap();
}

TEST_F(FormView, TabKeyGoesThroughTheDialogManager)
{
    auto* view = new CTestFormView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    HWND name = ::GetDlgItem(view->m_hWnd, kNameEdit), count = ::GetDlgItem(view->m_hWnd, kCountEdit);
    ::SetFocus(name);
    // The message is handed over directly and never posted, so just the fields that matter are
    // filled in.
    MSG msg {};
    msg.hwnd = name;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    // TRUE means that the key has been used up and must not be dispatched as well. The focus has
    // moved to the next edit with a tab stop.
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    EXPECT_EQ(::GetFocus(), count);
    // A message for a window outside the view is not its business.
    msg.hwnd = parent.m_hWnd;
    EXPECT_FALSE(view->PreTranslateMessage(&msg));
    // The window is inside the view again, but a mouse move is no dialog key, so it is left to
    // normal dispatch.
    msg.hwnd = count;
    msg.message = WM_MOUSEMOVE;
    EXPECT_FALSE(view->PreTranslateMessage(&msg));
    view->DestroyWindow();
}

TEST_F(FormView, MissingTemplateFailsAndTheViewGoes)
{
    // The handle is restored before the module is freed, so the search for the template does not
    // touch an unloaded module. Setting the member to null keeps TearDown from freeing it a second
    // time.
    AfxSetResourceHandle(saved);
    FreeLibrary(module);
    module = nullptr;
    bool deleted = false;
    auto* view = new CTestFormView(&deleted);
    // Template 300 can no longer be found, so no window is made. The view has deleted itself when
    // Create returns.
    EXPECT_FALSE(view->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
    EXPECT_TRUE(deleted);
}

} // namespace
