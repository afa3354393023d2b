// The menu object: creation, items and states through the object, FromHandle's
// one object per handle, and a window that updates a popup's items through
// its command route before the popup shows.

#include "platform/afx/CMenu.h"

#include "platform/win/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dzt::win::MenuChoice;
using dzt::win::PopupTracker;

TEST(CMenuTest, ItemsStatesAndSubMenusThroughTheObject)
{
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    // An object that already holds a menu refuses to make another, so the first handle is not
    // lost.
    EXPECT_FALSE(sub.CreatePopupMenu());
    ASSERT_TRUE(sub.AppendMenu(MF_STRING, 21, u"Innen"));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 11, u"Eins"));
    // Inserted in front of position 0, so item 10 comes before item 11 although it was added
    // later.
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 10, u"Null"));
    // Detach gives up the handle, so the destructor of sub leaves the menu alone; from here it
    // belongs to the parent menu and is destroyed with it.
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"Mehr"));
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 10u);
    // The return value is the state before the call, hence unchecked here and enabled on the next
    // line; the new state is read back separately.
    EXPECT_EQ(menu.CheckMenuItem(11, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.EnableMenuItem(10, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    CString text;
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 4);
    EXPECT_EQ(text, CString(u"Mehr"));
    // Replaces the item where it stands, including its identifier, so position 1 now answers 12.
    ASSERT_TRUE(menu.ModifyMenu(11, MF_BYCOMMAND | MF_STRING, 12, u"Zwei"));
    EXPECT_EQ(menu.GetMenuItemID(1), 12u);

    // One object per handle, the same on every ask; none for a stale handle.
    CMenu* inner = menu.GetSubMenu(2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner, CMenu::FromHandle(inner->m_hMenu));
    EXPECT_EQ(inner->GetMenuItemID(0), 21u);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    // Copied before DestroyMenu, because the object no longer holds the handle afterwards and the
    // checks below need it.
    const HMENU h = menu.m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(h));
    EXPECT_EQ(CMenu::FromHandle(h), nullptr);
    // The object holds no menu any more, so a second call has nothing to destroy and fails.
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST(CMenuTest, TheObjectDestroysTheMenuItHolds)
{
    // Declared outside the block so that the handle value outlives the object and can be tested
    // after the destructor has run.
    HMENU h = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        h = menu;
        // A mapped object for the same handle does not destroy it.
        EXPECT_NE(CMenu::FromHandle(h), &menu);
    }
    EXPECT_FALSE(IsMenu(h));
    CMenu empty;
    EXPECT_FALSE(empty.LoadMenuIndirect(nullptr));
    // The value in h is not null but its menu is gone, and Attach refuses it.
    EXPECT_FALSE(empty.Attach(h));
}

// Answers the update request for items 1 and 2 only. Item 3 has no entry in the message map, which
// makes it the control case.
class CUpdatingWnd : public CWnd {
public:
    ~CUpdatingWnd() override;

protected:
    void OnUpdateOne(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateTwo(CCmdUI* ui)
    {
        ui->SetCheck(1);
        ui->SetText(u"Zwei (an)");
    }
    DECLARE_MESSAGE_MAP()
};
CUpdatingWnd::~CUpdatingWnd() = default;

BEGIN_MESSAGE_MAP(CUpdatingWnd, CWnd)
ON_UPDATE_COMMAND_UI(1, OnUpdateOne)
ON_UPDATE_COMMAND_UI(2, OnUpdateTwo)
END_MESSAGE_MAP()

TEST(CMenuTest, AWindowUpdatesThePopupThroughItsCommandRoute)
{
    CUpdatingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, u"Eins");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 2, u"Zwei");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 3, u"Drei");
    // The choice has to be queued before TrackPopupMenu, which takes it in place of a user's
    // click. Kind None stands for no selection, so the call returns 0.
    PopupTracker::instance().pushChoice({ MenuChoice::Kind::None, 0, {} });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &wnd), 0);
    const auto& tree = PopupTracker::instance().records().back().tree;
    // The separator counts as an entry, so "Zwei" is at index 2 and "Drei" at index 3. The size is
    // asserted first because the lines below index into the tree.
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].flags, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(tree[2].flags, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(tree[2].text, u"Zwei (an)");
    // An item without an update handler stays as it was.
    EXPECT_EQ(tree[3].flags, static_cast<UINT>(MF_GRAYED));
    wnd.DestroyWindow();
}

} // namespace
