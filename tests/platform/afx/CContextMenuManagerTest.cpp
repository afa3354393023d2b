// The application's context-menu manager: the menu shown as the class
// library's popup menu, tracked like the system's popups (a queued choice, a
// click on the popup's item, none), recorded with its menu tree, and the
// choice sent as WM_COMMAND to the owner or to the owner's frame.

#include "platform/afx/CContextMenuManager.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCMenuBar.h"
#include "platform/afx/CWinAppEx.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shows a four-entry popup menu through CContextMenuManager and checks where the chosen command
// ends up. A choice is either queued in the PopupTracker singleton before the call or made by an
// idle callback while the menu is open. The frame and the owner window append the command ids they
// get to one global record, which SetUp empties for each test. The tracker's own records tell what
// was shown, chosen or refused.
struct Received {
    std::vector<UINT> frame, owner;
} g_received;

class CChoiceFrame : public CFrameWndEx {
public:
    ~CChoiceFrame() override;
    void OnChoice(UINT id) { g_received.frame.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
CChoiceFrame::~CChoiceFrame() = default;
// The range covers the menu's ids 101 to 103, so whichever item is sent to the frame is logged.
BEGIN_MESSAGE_MAP(CChoiceFrame, CFrameWndEx)
ON_COMMAND_RANGE(100, 199, OnChoice)
END_MESSAGE_MAP()

class COwner : public CWnd {
public:
    ~COwner() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word holds the command id. Answering TRUE marks the command as handled, so it is
        // not routed on to the frame and logged twice.
        g_received.owner.push_back(LOWORD(wParam));
        return TRUE;
    }
};
COwner::~COwner() = default;

struct ContextMenuManager : ::testing::Test {
    CChoiceFrame frame;
    COwner owner;
    HMENU menu = nullptr;
    CContextMenuManager manager;
    dzt::win::PopupTracker& tracker = dzt::win::PopupTracker::instance();
    void SetUp() override
    {
        g_received = {};
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(10, 10, 500, 300)));
        // The owner is a child of the frame, which makes the frame the one that gets commands when
        // the own-message flag is off.
        ASSERT_TRUE(owner.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &frame, 5));
        menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, 101, u"&Wiederherstellen");
        ::AppendMenu(menu, MF_STRING | MF_GRAYED, 102, u"Verschieben");
        ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu, MF_STRING, 103, u"Schließen");
    }
    void TearDown() override
    {
        // The tracker outlives the test, while an idle callback may hold references to locals of
        // the test body; it must be gone before the next menu is tracked.
        tracker.setIdle(nullptr);
        ::DestroyMenu(menu);
    }
    // Must be called before ShowPopupMenu, which takes the waiting choice while it tracks the
    // menu.
    void queue(UINT id)
    {
        dzt::win::MenuChoice c;
        c.kind = dzt::win::MenuChoice::Kind::Id;
        c.id = id;
        tracker.pushChoice(c);
    }
};

TEST_F(ContextMenuManager, AQueuedChoiceGoesToTheOwnerWithTheOwnMessageFlag)
{
    queue(103);
    ASSERT_TRUE(manager.ShowPopupMenu(menu, 40, 50, &owner, TRUE, TRUE, FALSE));
    EXPECT_EQ(g_received.owner, std::vector<UINT> { 103 });
    EXPECT_TRUE(g_received.frame.empty());
    ASSERT_EQ(tracker.records().size(), 1u);
    const dzt::win::TrackRecord& r = tracker.records().back();
    EXPECT_EQ(r.pt.x, 40);
    EXPECT_EQ(r.pt.y, 50);
    EXPECT_EQ(r.chosen, 103u);
    ASSERT_EQ(r.tree.size(), 4u);
    // The tree counts the separator too: index 1 is the grey 102 and index 3 is 103.
    EXPECT_NE(r.tree[1].flags & MF_GRAYED, 0u);
    EXPECT_EQ(r.placed.left, 40);
    EXPECT_EQ(r.placed.top, 50);
    EXPECT_TRUE(tracker.openPopups().empty()) << "the popup is gone";

    // Without the flag the owner's frame gets it; a grey item is refused, none sends nothing.
    queue(101);
    ASSERT_TRUE(manager.ShowPopupMenu(menu, 40, 50, &owner));
    EXPECT_EQ(g_received.frame, std::vector<UINT> { 101 });
    queue(102);
    ASSERT_TRUE(manager.ShowPopupMenu(menu, 40, 50, &owner, TRUE));
    EXPECT_EQ(tracker.records().back().refused, u"id 102");
    // Nothing is queued now. The call still succeeds, and the owner's list still holds just the
    // 103 from the first call.
    ASSERT_TRUE(manager.ShowPopupMenu(menu, 40, 50, &owner, TRUE));
    EXPECT_EQ(g_received.owner, std::vector<UINT> { 103 });
}

TEST_F(ContextMenuManager, IsTheClassLibrarysPopupWhoseItemClickEndsTheTracking)
{
    bool acted = false;
    CRect shown;
    tracker.setIdle([&] {
        // The callback acts once; answering false afterwards says that there is nothing more to
        // do.
        if (acted)
            return false;
        acted = true;
        if (tracker.openPopups().empty())
            return false;
        auto* popup = dynamic_cast<CMFCPopupMenu*>(CWnd::FromHandlePermanent(tracker.openPopups().back()));
        if (!popup)
            return false;
        popup->GetWindowRect(&shown);
        CMFCPopupMenuBar* items = popup->GetMenuBar();
        // The items need their layout before their rectangles can be used to aim the click.
        items->AdjustLocations();
        const CPoint at = items->GetButton(0)->Rect().CenterPoint();
        items->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
        items->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return true;
    });
    ASSERT_TRUE(manager.ShowPopupMenu(menu, 400, 60, &owner, TRUE, TRUE, TRUE));
    EXPECT_TRUE(acted);
    EXPECT_EQ(g_received.owner, std::vector<UINT> { 101 });
    // With the last flag set, x = 400 is the popup's right edge and no longer its left.
    EXPECT_EQ(shown.right, 400) << "right-aligned at the point";
    EXPECT_NE(tracker.records().back().flags & TPM_RIGHTALIGN, 0u);
}

TEST_F(ContextMenuManager, NothingToShowAndTheApplicationsManager)
{
    EXPECT_FALSE(manager.ShowPopupMenu(nullptr, 0, 0, &owner, TRUE));
    EXPECT_FALSE(manager.ShowPopupMenu(menu, 0, 0, nullptr, TRUE));
    CWnd none;
    EXPECT_FALSE(manager.ShowPopupMenu(menu, 0, 0, &none, TRUE));
    // The refused calls must fail before tracking starts, so no record is left.
    EXPECT_TRUE(tracker.records().empty());

    CWinAppEx app(u"Planer");
    CContextMenuManager* first = app.GetContextMenuManager();
    ASSERT_NE(first, nullptr);
    // The first request makes the manager without a call to InitContextMenuManager; later requests
    // answer the same object, and an explicit init then fails.
    EXPECT_EQ(app.GetContextMenuManager(), first);
    EXPECT_FALSE(app.InitContextMenuManager()) << "made once";
}

} // namespace
