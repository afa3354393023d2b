// Popup tracking: placement by the alignment flags on the point's monitor, the
// record of every tracking with its menu tree as shown, queued choices, the
// notification of the owner, nested tracking, and the "#32768" window.

#include "platform/win/PopupTracking.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dzt::win::MenuChoice;
using dzt::win::PopupTracker;

std::vector<MSG> g_received;
// When set, the owner greys item 2 of this menu during WM_INITMENUPOPUP, which shows whether such
// late changes reach the popup.
HMENU g_greyOnInit = nullptr;

LRESULT ownerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITMENUPOPUP || msg == WM_COMMAND) {
        MSG m {};
        m.message = msg;
        m.wParam = w;
        g_received.push_back(m);
        if (msg == WM_INITMENUPOPUP && g_greyOnInit)
            EnableMenuItem(g_greyOnInit, 2, MF_BYCOMMAND | MF_GRAYED);
    }
    return DefWindowProc(h, msg, w, l);
}

class PopupTrackingTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        g_greyOnInit = nullptr;
        // Expected positions near an edge depend on this 1000 by 800 screen.
        ASSERT_TRUE(dzt::win::SystemSettings::instance().setScreenSize(1000, 800));
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = u"PopupOwner";
        RegisterClass(&wc);
        owner = CreateWindowEx(0, u"PopupOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr,
            nullptr, nullptr, nullptr);
        sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 11, u"Kopieren");
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 1, u"&Neu");
        AppendMenu(menu, MF_STRING | MF_CHECKED, 2, u"Offen");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Bearbeiten");
        // Drops a callback left by an earlier test, whose captured references point to locals that
        // no longer exist.
        PopupTracker::instance().setIdle(nullptr);
    }
    // The sub-menu hangs in the menu and is destroyed with it, so it needs no call of its own.
    void TearDown() override { DestroyMenu(menu); }

    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

// The popup's corner for each alignment at a point well inside the monitor.
TEST_F(PopupTrackingTest, AlignmentFlagsPlaceThePopupAroundThePoint)
{
    const SIZE size { 100, 60 };
    const POINT pt { 500, 400 };
    // The alignment names the side of the popup that touches the point: centring moves left by
    // half the width, 500 - 50 = 450; bottom alignment moves up by the full height, 400 - 60 =
    // 340; vertical centring by half of it, 400 - 30 = 370.
    struct Case {
        UINT flags;
        LONG left;
        LONG top;
    } const cases[] = {
        { 0, 500, 400 },
        { TPM_CENTERALIGN, 450, 400 },
        { TPM_RIGHTALIGN, 400, 400 },
        { TPM_BOTTOMALIGN, 500, 340 },
        { TPM_CENTERALIGN | TPM_BOTTOMALIGN, 450, 340 },
        { TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400, 340 },
        { TPM_VCENTERALIGN, 500, 370 },
        { TPM_CENTERALIGN | TPM_VCENTERALIGN, 450, 370 },
        { TPM_RIGHTALIGN | TPM_VCENTERALIGN, 400, 370 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::win::trackFlagNames(c.flags));
        const RECT r = dzt::win::placePopup(pt, size, c.flags);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 60);
    }
}

TEST_F(PopupTrackingTest, APopupStaysOnTheMonitor)
{
    const SIZE size { 100, 60 };
    // At 950, 780 the popup would end at 1050, 840, so it flips to 950 - 100 = 850 and 780 - 60 =
    // 720. Centred on 990, 10 it would start at 940, -20 and is pushed to 900, 0. Right and bottom
    // alignment at 20, 20 gives -80, -40, which is pushed to 0, 0 and not flipped.
    struct Case {
        POINT pt;
        UINT flags;
        LONG left;
        LONG top;
    } const cases[] = {
        // Left- and top-aligned popups open to the other side of the point.
        { { 950, 780 }, 0, 850, 720 },
        // A centred one is pushed back inside.
        { { 990, 10 }, TPM_CENTERALIGN | TPM_VCENTERALIGN, 900, 0 },
        { { 20, 20 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pt.x);
        const RECT r = dzt::win::placePopup(c.pt, size, c.flags);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
    }
}

TEST_F(PopupTrackingTest, FlagNames)
{
    // Left and top alignment have no bits of their own, so they are named when no other alignment
    // is set on that axis.
    EXPECT_EQ(dzt::win::trackFlagNames(0), "TPM_LEFTALIGN|TPM_TOPALIGN");
    EXPECT_EQ(dzt::win::trackFlagNames(
                  TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_RECURSE | TPM_CENTERALIGN | TPM_VCENTERALIGN),
        "TPM_CENTERALIGN|TPM_VCENTERALIGN|TPM_RIGHTBUTTON|TPM_NONOTIFY|TPM_RETURNCMD|TPM_RECURSE");
}

TEST_F(PopupTrackingTest, EveryTrackingIsRecordedWithTheTreeAsShown)
{
    g_greyOnInit = menu;
    // Item 11 sits in the sub-menu, so a choice by id has to be looked up through the whole tree.
    PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 11, {} });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 120, 0, owner, nullptr), 11);
    // The owner heard WM_INITMENUPOPUP before the popup showed, and greyed item 2.
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(g_received[0].wParam, reinterpret_cast<WPARAM>(menu));
    const auto& records = PopupTracker::instance().records();
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.pt.x, 100);
    EXPECT_EQ(r.pt.y, 120);
    EXPECT_EQ(r.flags, TPM_RETURNCMD);
    EXPECT_EQ(r.owner, owner);
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(r.chosen, 11u);
    ASSERT_EQ(r.tree.size(), 4u);
    EXPECT_EQ(r.tree[0].text, u"&Neu");
    // The tree is captured after the owner has answered WM_INITMENUPOPUP, so the new grey state
    // stands beside the original check mark.
    EXPECT_EQ(r.tree[1].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(r.tree[2].flags, MF_SEPARATOR);
    ASSERT_EQ(r.tree[3].children.size(), 1u);
    EXPECT_EQ(r.tree[3].children[0].id, 11u);
    EXPECT_EQ(r.placed.left, 100);
    EXPECT_EQ(r.placed.top, 120);
}

TEST_F(PopupTrackingTest, QueuedChoicesByIdTextOrNone)
{
    struct Case {
        const char* name;
        MenuChoice choice;
        int answer;
        // What the record names as refused: "id 99" for an id, the text itself for a text choice,
        // empty when the choice was accepted or was a deliberate none.
        const char16_t* refused;
    } const cases[] = {
        { "id", { MenuChoice::Kind::Id, 1, {} }, 1, u"" },
        { "text with its mark", { MenuChoice::Kind::Text, 0, u"&Neu" }, 1, u"" },
        { "text without its mark", { MenuChoice::Kind::Text, 0, u"Neu" }, 1, u"" },
        { "sub-menu item", { MenuChoice::Kind::Text, 0, u"Kopieren" }, 11, u"" },
        { "none", { MenuChoice::Kind::None, 0, {} }, 0, u"" },
        { "unknown id", { MenuChoice::Kind::Id, 99, {} }, 0, u"id 99" },
        { "a sub-menu is no choice", { MenuChoice::Kind::Text, 0, u"Bearbeiten" }, 0, u"Bearbeiten" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupTracker::instance().clearRecords();
        PopupTracker::instance().pushChoice(c.choice);
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), c.answer);
        ASSERT_EQ(PopupTracker::instance().records().size(), 1u);
        EXPECT_EQ(PopupTracker::instance().records()[0].refused, c.refused);
        // A choice is used up even when it is refused, so it cannot leak into the next tracking.
        EXPECT_FALSE(PopupTracker::instance().hasChoice());
    }
    // A greyed item cannot be chosen.
    EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_GRAYED);
    // Id 1 was accepted in the table above; only the grey state makes the answer 0 here.
    PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 1, {} });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
}

TEST_F(PopupTrackingTest, TheOwnerGetsWmCommandUnlessTheChoiceIsReturned)
{
    struct Case {
        UINT flags;
        // Without TPM_RETURNCMD the answer is just a success value of 1. Choosing item 2 keeps
        // that apart from the id, which is returned only in the last row.
        int answer;
        bool posted;
    } const cases[] = {
        { 0, 1, true },
        { TPM_NONOTIFY, 1, false },
        { TPM_RETURNCMD, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        g_received.clear();
        PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 2, {} });
        EXPECT_EQ(TrackPopupMenu(menu, c.flags, 0, 0, 0, owner, nullptr), c.answer);
        // The command may still be waiting in the queue, so the pump has to run before the log is
        // searched.
        dzt::win::pumpUntilIdle();
        bool posted = false;
        for (const MSG& m : g_received)
            posted = posted || (m.message == WM_COMMAND && m.wParam == 2);
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(PopupTrackingTest, WithoutAChoiceOrAnyoneActingTrackingEndsWithNone)
{
    // With no queued choice and no idle callback nobody can act, so tracking ends with 0 and does
    // not wait, but it is still recorded.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr), 0);
    EXPECT_EQ(PopupTracker::instance().records().size(), 2u);
    // A stale menu or owner tracks nothing.
    EXPECT_EQ(
        TrackPopupMenu(reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0x999)), 0, 0, 0, 0, owner, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr), 0);
    // Calls refused for a bad menu or owner add no record, so the count stays at two.
    EXPECT_EQ(PopupTracker::instance().records().size(), 2u);
}

// While tracking, the popup is a shown top-level window of class "#32768" that answers its menu.
TEST_F(PopupTrackingTest, ThePopupWindowLivesWhileTracking)
{
    HWND seen = nullptr;
    RECT where {};
    int idles = 0;
    // The idle callback plays the user: it is called when no choice is queued. Returning true says
    // that it acted and tracking should look again, false lets tracking end.
    PopupTracker::instance().setIdle([&]() -> bool {
        ++idles;
        EXPECT_EQ(PopupTracker::instance().openPopups().size(), 1u);
        // A failed EXPECT does not leave the callback, so this guard keeps the index below from
        // reading an empty list.
        if (PopupTracker::instance().openPopups().empty())
            return false;
        seen = PopupTracker::instance().openPopups()[0];
        // The rectangle has to be read now, because the window is gone once TrackPopupMenuEx
        // returns.
        GetWindowRect(seen, &where);
        PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 1, {} });
        return true;
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 200, 100, owner, nullptr), 1);
    EXPECT_EQ(idles, 1);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(PopupTracker::instance().openPopups().empty());
    EXPECT_EQ(where.left, 200);
    EXPECT_EQ(where.top, 100);
    EXPECT_GT(where.right - where.left, 20);
    EXPECT_GT(where.bottom - where.top, 20);
}

TEST_F(PopupTrackingTest, TrackingInsideTrackingNeedsTpmRecurse)
{
    HMENU inner = CreatePopupMenu();
    AppendMenu(inner, MF_STRING, 7, u"Innen");
    // Tracking answers 0 or an id in this test, so a remaining -1 would show that the callback
    // never got this far.
    int innerWithout = -1;
    int innerWith = -1;
    bool acted = false;
    PopupTracker::instance().setIdle([&] {
        if (acted)
            return false;
        // Set before the nested calls, because nested tracking can call this same callback again
        // and must not start another round.
        acted = true;
        // No choice is queued yet, so the refused call cannot use up the one meant for the nested
        // tracking below.
        innerWithout = TrackPopupMenu(inner, TPM_RETURNCMD, 5, 5, 0, owner, nullptr);
        PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 7, {} });
        innerWith = TrackPopupMenu(inner, TPM_RETURNCMD | TPM_RECURSE, 5, 5, 0, owner, nullptr);
        EXPECT_EQ(PopupTracker::instance().depth(), 1);
        // Queued last, after the inner popup has taken its own choice, so this one goes to the
        // outer tracking.
        PopupTracker::instance().pushChoice({ MenuChoice::Kind::Id, 1, {} });
        return true;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 1);
    EXPECT_EQ(innerWithout, 0);
    EXPECT_EQ(innerWith, 7);
    const auto& records = PopupTracker::instance().records();
    // The outer record comes first although the inner tracking finished earlier, so records stand
    // in the order in which trackings start. The call without TPM_RECURSE left none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].depth, 1);
    EXPECT_EQ(records[1].depth, 2);
    EXPECT_EQ(records[1].chosen, 7u);
    // This menu is not attached to the fixture's menu, so TearDown would not destroy it.
    DestroyMenu(inner);
}

} // namespace
