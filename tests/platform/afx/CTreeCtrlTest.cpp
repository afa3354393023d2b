// The tree control object: its operations over the control's messages, stale items answering empty, and the
// control's notifications reflected to its own object.

#include "platform/afx/CTreeCtrl.h"

#include "CommonControlWrapperSupport.h"
#include "platform/gdi/WinImages.h"
#include "platform/testing/UserInput.h"

#include <string>
#include <vector>

namespace {

// The handlers of CRecordingTree append to this list and the test reads it afterwards. It outlives
// the test, so it is cleared before use. The first test in this file drives a plain CTreeCtrl by
// direct calls and compares what the control answers. The second sends keys and selections, and
// checks that the notifications come back to the tree object in the right order.
std::vector<std::string> g_reflected;

class CRecordingTree : public CTreeCtrl {
public:
    ~CRecordingTree() override;

protected:
    void OnSelChanged(NMHDR* header, LRESULT* result)
    {
        // NMHDR is the first member of NMTREEVIEW, so the header pointer also points to the full
        // structure that these notifications carry.
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(header);
        // Reading the text through the object itself shows that the handler runs on the right tree
        // while the item is valid.
        g_reflected.push_back("selchanged " + GetItemText(nm->itemNew.hItem).toUtf8());
        *result = 0;
    }
    void OnExpanding(NMHDR* header, LRESULT* result)
    {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(header);
        g_reflected.push_back("expanding " + GetItemText(nm->itemNew.hItem).toUtf8());
        // The library refuses the expansion of an item named "Locked".
        *result = GetItemText(nm->itemNew.hItem) == u"Locked";
    }
    DECLARE_MESSAGE_MAP()
};
CRecordingTree::~CRecordingTree() = default;

BEGIN_MESSAGE_MAP(CRecordingTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnExpanding)
END_MESSAGE_MAP()

using CTreeCtrlTest = afxtest::OwnerTest;

} // namespace

// Items made through every InsertItem form read back through the object; a deleted item answers empty.
TEST_F(CTreeCtrlTest, OperationsOverTheMessages)
{
    CTreeCtrl tree;
    // The control needs a parent here because it sends its notifications to the parent window.
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT { 5, 5, 205, 205 }, &owner, 40));
    EXPECT_TRUE(tree.IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
    HTREEITEM root = tree.InsertItem(u"1 - Bad");
    HTREEITEM child = tree.InsertItem(u"Wand", 3, 4, root);
    // Wand is already there, and TVI_FIRST puts Boden in front of it.
    HTREEITEM first = tree.InsertItem(u"Boden", root, TVI_FIRST);
    // TVI_SORT places Decke by its text, which gives Boden, Decke, Wand. The mask names text and
    // parameter, so the zeros given for the images and the state are not used.
    HTREEITEM data = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Decke", 0, 0, 0, 0, 0x12345, root, TVI_SORT);
    ASSERT_TRUE(root && child && first && data);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), data);
    EXPECT_EQ(tree.GetNextSiblingItem(data), child);
    EXPECT_EQ(tree.GetPrevSiblingItem(child), data);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_EQ(tree.GetItemText(root), u"1 - Bad");
    EXPECT_EQ(tree.GetItemData(data), 0x12345u);
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(child, image, selected));
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(child));
    ASSERT_TRUE(tree.SetItemText(child, u"Wand 2"));
    ASSERT_TRUE(tree.SetItemData(child, 9));
    EXPECT_EQ(tree.GetItemText(child), u"Wand 2");
    EXPECT_EQ(tree.GetItemData(child), 9u);
    // The children have to be shown before the next visible item, the item rectangle and the hit
    // test can refer to them.
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(tree.GetNextVisibleItem(root), first);
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    RECT r;
    // TRUE asks for the rectangle of the text alone, so a point two pixels inside it hits the
    // label and not the button or the indent.
    ASSERT_TRUE(tree.GetItemRect(child, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(POINT { r.left + 2, r.top + 2 }, &flags), child);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    // The call returns the list set before: null the first time, and the test's own list when it
    // is taken away again. The control does not destroy the list, so the test detaches it first
    // and then destroys it.
    EXPECT_EQ(tree.SetImageList(images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), images);
    EXPECT_EQ(tree.SetImageList(nullptr, TVSIL_NORMAL), images);
    ImageList_Destroy(images);

    ASSERT_TRUE(tree.DeleteItem(child));
    // The handle is stale from here on. Reads answer with an empty text, zero or null, and writes
    // report failure.
    EXPECT_EQ(tree.GetItemText(child), u"");
    EXPECT_EQ(tree.GetItemData(child), 0u);
    EXPECT_FALSE(tree.GetItemImage(child, image, selected));
    EXPECT_FALSE(tree.SetItemText(child, u"x"));
    EXPECT_FALSE(tree.GetItemRect(child, &r, FALSE));
    EXPECT_EQ(tree.GetParentItem(child), nullptr);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

// TVN_SELCHANGEDW and TVN_ITEMEXPANDINGW reach the control's own object through the parent's reflection, and the
// object's answer refuses an expansion.
TEST_F(CTreeCtrlTest, NotificationsAreReflectedToTheObject)
{
    g_reflected.clear();
    CRecordingTree tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT { 5, 5, 205, 205 }, &owner, 41));
    HTREEITEM open = tree.InsertItem(u"Open");
    // Without a child an item has nothing to expand, so both top items get one.
    tree.InsertItem(u"Inner", open);
    HTREEITEM locked = tree.InsertItem(u"Locked");
    tree.InsertItem(u"Hidden", locked);
    tree.SelectItem(open);
    // The right arrow key goes to the window with the focus, and there it expands the selected
    // item.
    tree.SetFocus();
    dzt::drive::pressKey(VK_RIGHT, {}, dzt::drive::Extended::Yes);
    tree.SelectItem(locked);
    dzt::drive::pressKey(VK_RIGHT, {}, dzt::drive::Extended::Yes);
    // The refused expansion is logged too, since the notification comes before the item opens. The
    // states below show that Open did expand and Locked did not.
    EXPECT_EQ(g_reflected,
        (std::vector<std::string> { "selchanged Open", "expanding Open", "selchanged Locked", "expanding Locked" }));
    EXPECT_EQ(tree.GetItemState(open, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(tree.GetItemState(locked, TVIS_EXPANDED), 0u);
}
