// Frames: docked panes in rows at the top and the bottom (exclusive rows of
// their own), columns at the sides, the view in the rest, laid out again on
// WM_SIZE; the active flag; the command route view, frame, application; the
// global colours read again when the system's change.

#include "platform/afx/CFrameWnd.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CMenu.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pane of a fixed size, exclusive on request.
class CFixedPane : public CPane {
public:
    CFixedPane(int cx, int cy, BOOL exclusive = FALSE) : m_size(cx, cy), m_exclusive(exclusive) { }
    ~CFixedPane() override;
    // The stretched dimension is the one along the row, or along the column if bHorz is FALSE.
    // 32767 stands for as much as there is, and the frame has to cut it to the room left.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        CSize s = m_size;
        if (bStretch)
            (bHorz ? s.cx : s.cy) = 32767;
        return s;
    }
    BOOL IsExclusiveRow() const override { return m_exclusive; }

private:
    CSize m_size;
    BOOL m_exclusive;
};
CFixedPane::~CFixedPane() = default;

// Gives a child's rectangle in the frame's client coordinates, so that the expected values do not
// depend on where the frame lies on the screen. The two corners are mapped as two points.
CRect inFrame(const CWnd& frame, const CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

// A visible frame with a view in it. The view is created with an empty rectangle, so its size in
// the tests comes from the frame's layout. It is declared after the frame and is therefore
// destroyed before it.
struct Frame : ::testing::Test {
    CFrameWndEx frame;
    CWnd view;
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, u"Haupt", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(view.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
    }
    CRect client()
    {
        CRect r;
        frame.GetClientRect(&r);
        return r;
    }
};

TEST_F(Frame, RowsAtTheTopAndTheBottomAndTheViewInTheRest)
{
    // The heights 25 and 30 differ, so that the shared row shows which one counts. The side pane
    // asks for 32767 in height and must be cut to what the rows leave.
    CFixedPane menu(100, 20, TRUE), tools1(120, 25), tools2(80, 30), tools3(60, 22, TRUE), status(50, 18, TRUE),
        side(150, 32767);
    for (CFixedPane* p : { &menu, &tools1, &tools2, &tools3 })
        ASSERT_TRUE(p->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1));
    ASSERT_TRUE(status.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 2));
    ASSERT_TRUE(side.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 3));
    for (CFixedPane* p : { &menu, &tools1, &tools2, &tools3, &status, &side })
        ASSERT_TRUE(frame.DockPane(p));
    EXPECT_FALSE(frame.DockPane(&menu)) << "docked once only";

    const CRect c = client();
    // The exclusive menu alone; two toolbars share the next row (as high as the higher);
    // an exclusive toolbar starts a row of its own.
    EXPECT_EQ(inFrame(frame, menu), CRect(0, 0, c.right, 20));
    // The row is 30 high after the higher toolbar, and the lower one is drawn out to fill it: 20 +
    // 30 = 50. Widths stay as asked, and the second toolbar starts where the first ends, at 120.
    EXPECT_EQ(inFrame(frame, tools1), CRect(0, 20, 120, 50));
    EXPECT_EQ(inFrame(frame, tools2), CRect(120, 20, 200, 50));
    // An exclusive pane is stretched over the whole client width, whatever width it has itself.
    EXPECT_EQ(inFrame(frame, tools3), CRect(0, 50, c.right, 72));
    EXPECT_EQ(inFrame(frame, status), CRect(0, c.bottom - 18, c.right, c.bottom));
    // Rows at the top and bottom take their room first, at full width; the column gets the height
    // between them, from 72 to 18 above the lower edge.
    EXPECT_EQ(inFrame(frame, side), CRect(0, 72, 150, c.bottom - 18));
    EXPECT_EQ(inFrame(frame, view), CRect(150, 72, c.right, c.bottom - 18));

    EXPECT_EQ(menu.GetDockSiteRow(), 0);
    EXPECT_EQ(tools1.GetDockSiteRow(), 1);
    EXPECT_EQ(tools2.GetDockSiteRow(), 1);
    EXPECT_EQ(tools3.GetDockSiteRow(), 2);
    // Rows are counted for each side separately, so the status bar is in row 0 like the menu.
    EXPECT_EQ(status.GetDockSiteRow(), 0);
    EXPECT_EQ(frame.GetDockingManager()->GetRows(CBRS_ALIGN_TOP).size(), 3u);
    EXPECT_EQ(tools2.GetCurrentAlignment(), CBRS_ALIGN_TOP);
    EXPECT_EQ(tools2.GetDockSiteFrameWnd(), &frame);
    EXPECT_EQ(tools2.m_rectRecentDocked, CRect(120, 20, 200, 50));

    // A hidden pane takes no room; its row keeps the other one.
    tools2.ShowWindow(SW_HIDE);
    frame.RecalcLayout();
    // The row shrinks to the toolbar that is still visible, 25 high: 20 + 25 = 45.
    EXPECT_EQ(inFrame(frame, tools3).top, 45);

    // A pane that goes leaves its row; an emptied row goes too.
    ASSERT_TRUE(frame.GetDockingManager()->RemovePane(&menu));
    frame.RecalcLayout();
    // The rows behind the emptied one move up, in their numbers as well as on the screen.
    EXPECT_EQ(tools1.GetDockSiteRow(), 0);
    EXPECT_EQ(inFrame(frame, tools1).top, 0);
}

TEST_F(Frame, PanesAreRefusedWithoutASideOrWhereDockingIsOff)
{
    // One pane has no CBRS side in its style, the other names a side that is switched off before
    // it is docked.
    CFixedPane floating(10, 10), right(10, 10);
    ASSERT_TRUE(floating.Create(&frame, WS_CHILD | WS_VISIBLE, 1));
    ASSERT_TRUE(right.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 2));
    EXPECT_FALSE(frame.DockPane(&floating));
    frame.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(frame.DockPane(&right));
    // A refused pane belongs to no row, which is told by -1.
    EXPECT_EQ(right.GetDockSiteRow(), -1);
    frame.GetDockingManager()->SetDockingMode(DT_SMART);
    EXPECT_EQ(frame.GetDockingManager()->GetDockingMode(), DT_SMART);
}

TEST_F(Frame, SizeLaysOutAgainAndAPaneGoingFirstLeavesItsRow)
{
    // On the heap, so that the pane can go while the frame still lives.
    auto* status = new CMFCStatusBar;
    ASSERT_TRUE(status->Create(&frame));
    ASSERT_TRUE(frame.DockPane(status));
    const int height = inFrame(frame, *status).Height();
    EXPECT_GT(height, 0);
    ::SetWindowPos(frame.m_hWnd, nullptr, 0, 0, 500, 350, SWP_NOZORDER | SWP_NOMOVE);
    // No RecalcLayout here: the WM_SIZE that comes with the new size must be enough to lay out
    // again.
    const CRect c = client();
    EXPECT_EQ(inFrame(frame, *status), CRect(0, c.bottom - height, c.right, c.bottom));
    EXPECT_EQ(inFrame(frame, view), CRect(0, 0, c.right, c.bottom - height));
    // Minimized: nothing moves.
    frame.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(inFrame(frame, view), CRect(0, 0, c.right, c.bottom - height));

    delete status;
    // The manager must drop a pane that is deleted without RemovePane; otherwise the next layout
    // would use a dead pointer.
    EXPECT_TRUE(frame.GetDockingManager()->GetPanes().empty());
    frame.RecalcLayout();
    EXPECT_EQ(inFrame(frame, view), c);
}

TEST_F(Frame, ActiveFlagFollowsNcActivate)
{
    // The flag is taken from wParam. The message is sent directly, so the test does not depend on
    // which window the system has made active.
    frame.SendMessage(WM_NCACTIVATE, TRUE);
    EXPECT_TRUE(frame.IsActive());
    frame.SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_FALSE(frame.IsActive());
    frame.SetTitle(u"Projekt");
    CString text;
    // The title is read from the window and from the frame, which must agree.
    frame.GetWindowText(text);
    EXPECT_EQ(text, CString(u"Projekt"));
    EXPECT_EQ(frame.GetTitle(), CString(u"Projekt"));
}

TEST(FrameSystemMenu, SystemCommandsAreDefaultProcessingAndTheFrameLaysOutAgain)
{
    CFrameWndEx frame;
    CWnd view;
    ASSERT_TRUE(frame.Create(nullptr, u"Projekt", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(view.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
    CMenu* menu = frame.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    for (UINT id : { SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE }) {
        SCOPED_TRACE(id);
        // GetMenuState answers with all bits set for an item that is not there, so a missing
        // command fails here too.
        EXPECT_EQ(menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, 0u);
    }
    // The frame is neither maximized nor minimized yet, so there is nothing to restore.
    EXPECT_NE(menu->GetMenuState(SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(frame.GetSystemMenu(FALSE), menu) << "one copy per window";

    // Maximized: the view follows the new client area.
    frame.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(::IsZoomed(frame.m_hWnd));
    CRect client, placed;
    frame.GetClientRect(&client);
    view.GetWindowRect(&placed);
    EXPECT_EQ(placed.Size(), client.Size());
    EXPECT_GT(client.Width(), 400);
    frame.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(::IsZoomed(frame.m_hWnd));
    frame.GetClientRect(&client);
    view.GetWindowRect(&placed);
    EXPECT_EQ(placed.Size(), client.Size());
    // The 400 are the outer width; the sizing border takes its part of it.
    EXPECT_LT(client.Width(), 400);

    // TRUE puts the system's own menu back and returns no object.
    EXPECT_EQ(frame.GetSystemMenu(TRUE), nullptr);
    // Close ends the frame's window; the object stays its owner's.
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(frame.m_hWnd, nullptr);
}

// Filled by the handlers in the order in which they run. The route test clears it first.
std::vector<std::string> g_route;

// The one class here with an update handler for 101, which makes it possible to tell that an
// update request has reached the view.
class CRouteView : public CWnd {
public:
    ~CRouteView() override;
    void OnOwn() { g_route.push_back("view own"); }
    void OnUpdateOwn(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
CRouteView::~CRouteView() = default;
BEGIN_MESSAGE_MAP(CRouteView, CWnd)
ON_COMMAND(101, OnOwn)
ON_UPDATE_COMMAND_UI(101, OnUpdateOwn)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWndEx {
public:
    // Handles 101 like the view, to show which of the two is asked first, and 102 alone.
    ~CRouteFrame() override;
    void OnOwn() { g_route.push_back("frame own"); }
    void OnFrame() { g_route.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
CRouteFrame::~CRouteFrame() = default;
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWndEx)
ON_COMMAND(101, OnOwn)
ON_COMMAND(102, OnFrame)
END_MESSAGE_MAP()

TEST(FrameRoute, CommandsGoToTheViewThenTheFrame)
{
    g_route.clear();
    CRouteFrame frame;
    CRouteView view;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 200, 100)));
    // Parent and id are all that ties the view to the frame; no call makes it the active view.
    ASSERT_TRUE(view.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
    frame.SendMessage(WM_COMMAND, 101);
    frame.SendMessage(WM_COMMAND, 102);
    // 101 stops at the view although the frame has a handler as well; 102 has none in the view and
    // goes on to the frame.
    EXPECT_EQ(g_route, (std::vector<std::string> { "view own", "frame" }));
    // An id without a handler anywhere on the route is reported as not handled.
    EXPECT_FALSE(frame.OnCmdMsg(103, CN_COMMAND, nullptr, nullptr));
    CCmdUI ui;
    ui.m_nID = 101;
    // Updates take the same route as commands: the frame has no update handler for 101, so TRUE
    // means that the view's was found.
    EXPECT_TRUE(ui.DoUpdate(&frame, TRUE));
}

TEST_F(Frame, SystemColourChangeReadsTheGlobalColoursAgain)
{
    (void)afxGlobalData.clrBarFace;
    const INT index = COLOR_3DFACE;
    const COLORREF colour = RGB(12, 34, 56);
    ::SetSysColors(1, &index, &colour);
    // SetSysColors itself tells the top-level windows of the change, and the frame answers by
    // reading the colours again. The test sends no message for this part.
    EXPECT_EQ(afxGlobalData.clrBarFace, colour);
    dzt::win::SystemSettings::instance().setBitsPerPixel(8);
    // Changing the setting sends nothing by itself here; the colour depth is read again on this
    // message.
    frame.SendMessage(WM_SETTINGCHANGE);
    EXPECT_EQ(afxGlobalData.m_nBitsPerPixel, 8);
}

} // namespace
