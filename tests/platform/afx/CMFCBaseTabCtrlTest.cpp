// Tabs and the tasks pane: tabs place the active tab's window and answer the
// managers' queries; both draw through the manager; a task's click is a
// command of the frame.

#include "platform/afx/CMFCBaseTabCtrl.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCTasksPane.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks tabs and a tasks pane from two sides: what their windows do on mouse messages, and which
// visual manager calls their painting makes. Painting goes to a recording canvas, and this helper
// reduces the recording to the names of the manager's operations in call order, so the tests
// compare sequences and not pixels. Commands sent by the pane are collected in a global list by
// the frame's handler.
std::vector<std::string> managerOps(dzt::test::Canvas& c)
{
    std::vector<std::string> ops;
    // A recorded line starting "CMFCVisualManager::OnDrawTab " is cut at its first space, leaving
    // the name without arguments. Lines with another prefix are dropped.
    for (const std::string& line : c.calls())
        if (line.rfind("CMFCVisualManager::", 0) == 0)
            ops.push_back(line.substr(0, line.find(' ')));
    return ops;
}

TEST(TabCtrl, ActiveTabShowsItsWindowAndAnswersTheQueries)
{
    CWnd parent, a, b;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CMFCBaseTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(CMFCBaseTabCtrl::STYLE_FLAT, CRect(0, 0, 300, 200), &parent, 5,
        CMFCBaseTabCtrl::LOCATION_TOP));
    // Both pages are created visible and with an empty rectangle; the tab control sizes them and
    // hides the inactive one once they are added.
    ASSERT_TRUE(a.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &tabs, 1));
    ASSERT_TRUE(b.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &tabs, 2));
    tabs.AddTab(&a, u"A");
    tabs.AddTab(&b, u"B");
    EXPECT_EQ(tabs.GetTabsNum(), 2);
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_TRUE(a.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(b.GetStyle() & WS_VISIBLE);
    CRect r;
    a.GetClientRect(&r);
    // The page gets the control's height of 200 less the strip of tabs.
    EXPECT_EQ(r.Height(), 200 - tabs.GetTabsHeight());

    CRect tabB;
    ASSERT_TRUE(tabs.GetTabRect(1, tabB));
    tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(tabB.CenterPoint().x, tabB.CenterPoint().y));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_TRUE(b.GetStyle() & WS_VISIBLE);
    // Two tabs have the indexes 0 and 1, so 2 is refused.
    EXPECT_FALSE(tabs.SetActiveTab(2));

    EXPECT_TRUE(tabs.IsFlatFrame());
    EXPECT_EQ(tabs.GetLocation(), CMFCBaseTabCtrl::LOCATION_TOP);
    EXPECT_FALSE(tabs.IsDialogControl() || tabs.IsOneNoteStyle() || tabs.IsColored() || tabs.IsVS2005Style()
        || tabs.IsLeftRightRounded());

    dzt::test::Canvas c(300, 200);
    tabs.DoPaint(&c.dc);
    // Area first, then frame, then one OnDrawTab for each of the two tabs.
    EXPECT_EQ(managerOps(c), (std::vector<std::string> { "CMFCVisualManager::OnEraseTabsArea",
                                 "CMFCVisualManager::OnEraseTabsFrame", "CMFCVisualManager::OnDrawTab",
                                 "CMFCVisualManager::OnDrawTab" }));
}

// Ids received by CTaskFrame::OnTask. It outlives a single test, so the test clears it before use.
std::vector<UINT> g_tasks;

class CTaskFrame : public CFrameWndEx {
public:
    ~CTaskFrame() override;
    void OnTask(UINT id) { g_tasks.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
CTaskFrame::~CTaskFrame() = default;
// The range 300 to 399 takes in both task ids, 301 and 302, and passes the id on to OnTask.
BEGIN_MESSAGE_MAP(CTaskFrame, CFrameWndEx)
ON_COMMAND_RANGE(300, 399, OnTask)
END_MESSAGE_MAP()

TEST(TasksPane, TasksDrawThroughTheManagerAndSendTheirCommands)
{
    g_tasks.clear();
    CTaskFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CMFCTasksPane pane;
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 7));
    EXPECT_EQ(pane.AddTask(u"T1", 301), 0);
    EXPECT_EQ(pane.AddTask(u"T2", 302), 1);
    ASSERT_TRUE(frame.DockPane(&pane));
    CRect r;
    pane.GetClientRect(&r);
    // Docked at the right, the pane takes its width from m_nPaneSize.
    EXPECT_EQ(r.Width(), pane.m_nPaneSize);

    dzt::test::Canvas c(400, 300);
    pane.DoPaint(&c.dc);
    const std::vector<std::string> ops = managerOps(c);
    // Just the last three calls are compared in full: the pane's own background and its two tasks.
    // What comes before them is checked by its first entry alone.
    const std::vector<std::string> tail(ops.end() - 3, ops.end());
    EXPECT_EQ(tail, (std::vector<std::string> { "CMFCVisualManager::OnFillTasksPaneBackground",
                        "CMFCVisualManager::OnDrawTask", "CMFCVisualManager::OnDrawTask" }));
    EXPECT_EQ(ops.front(), "CMFCVisualManager::OnFillBarBackground");

    const CPoint p = pane.GetTask(1)->m_rect.CenterPoint();
    // The button-up message by itself is enough to send the command. Task 1 is the second one
    // added, hence 302.
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(g_tasks, std::vector<UINT> { 302 });
}

} // namespace
