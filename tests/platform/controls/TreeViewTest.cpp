// "SysTreeView32": insertion, navigation, expansion, hit tests, selection and stale handles.
#include "platform/controls/TreeView.h"

#include "ControlTestSupport.h"
#include "platform/gdi/WinImages.h"

#include <cstddef>
#include <cstring>

// The records keep their Win32 layouts (64-bit).
static_assert(sizeof(NMHDR) == 24);
// The 64-bit offsets include padding: mask takes 4 bytes and 4 more align hItem at 8. state and
// stateMask follow at 16, pszText at 24, four 4-byte fields at 32 to 47, and lParam at 48, which
// ends the record at 56.
static_assert(sizeof(TVITEM) == 56 && offsetof(TVITEM, lParam) == 48);
static_assert(sizeof(TVITEMEX) == 80);
static_assert(sizeof(TVINSERTSTRUCT) == 96 && offsetof(TVINSERTSTRUCT, item) == 16);
// action sits right after the 24-byte header, 4 bytes of padding bring itemOld to 32, and two
// 56-byte items put itemNew at 88 and ptDrag at 144.
static_assert(offsetof(NMTREEVIEW, action) == 24 && offsetof(NMTREEVIEW, itemOld) == 32
    && offsetof(NMTREEVIEW, itemNew) == 88 && offsetof(NMTREEVIEW, ptDrag) == 144 && sizeof(NMTREEVIEW) == 152);
// This record is byte-packed: 24 for the header plus 2 for wVKey puts flags at 26. With natural
// alignment flags would move to 28 and the size would grow to 32.
static_assert(sizeof(NMTVKEYDOWN) == 30 && offsetof(NMTVKEYDOWN, flags) == 26);
static_assert(sizeof(TVHITTESTINFO) == 24);
// The codes are negative numbers held in an unsigned type, so 0u - 450u wraps to 0xFFFFFE3E. They
// must stay unsigned to compare equal with NMHDR::code.
static_assert(TVN_SELCHANGINGW == 0u - 450u && TVN_SELCHANGEDW == 0u - 451u && TVN_ITEMEXPANDINGW == 0u - 454u
    && TVN_ITEMEXPANDEDW == 0u - 455u && TVN_KEYDOWN == 0u - 412u && TVN_BEGINDRAGW == 0u - 456u);
static_assert(NM_CLICK == 0u - 2u && NM_DBLCLK == 0u - 3u && NM_RCLICK == 0u - 5u);
static_assert(TVM_INSERTITEMW == 0x1132 && TVM_GETITEMW == 0x113E && TVM_SETITEMW == 0x113F);

namespace {

// What the parent heard: each notification's code, and the tree records copied while they lived.
struct Heard {
    UINT code;
    // Stays zero for codes that carry no tree record. For TVN_KEYDOWN its action holds the virtual
    // key instead. Text pointers inside the copy may no longer be valid after the notification
    // returns, so the tests read just handles, masks, states and header fields from it.
    NMTREEVIEW tree;
};
// Kept at file level because a window procedure is a plain function that has no access to the
// fixture. SetUp empties it, and tests clear it again before the step they want to observe.
std::vector<Heard> g_heard;
// The notification code that treeParent answers with TRUE, which refuses the change for the "-ING"
// codes. Zero matches none of the codes used here, so it means that nothing is refused.
UINT g_refuse = 0;

// Stands in for the parent's own procedure: WM_NOTIFY is recorded and answered here without
// reaching parentProc, and other messages pass through to it.
LRESULT treeParent(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        Heard heard { header->code, {} };
        // These four codes carry a full NMTREEVIEW. The cast must stay behind this check, since
        // other notifications may point at a shorter record and copying 152 bytes would read past
        // its end.
        if (header->code == TVN_SELCHANGINGW || header->code == TVN_SELCHANGEDW || header->code == TVN_ITEMEXPANDINGW
            || header->code == TVN_ITEMEXPANDEDW)
            heard.tree = *reinterpret_cast<const NMTREEVIEW*>(l);
        // The key-down record has a different layout, so its key is stored in action, where a test
        // can compare it with the key it pressed.
        if (header->code == TVN_KEYDOWN)
            heard.tree.action = reinterpret_cast<const NMTVKEYDOWN*>(l)->wVKey;
        // Recorded before the answer is chosen, so a refused notification still shows up in
        // codes().
        g_heard.push_back(heard);
        return header->code == g_refuse ? TRUE : 0;
    }
    return ctltest::parentProc(h, msg, w, l);
}

std::vector<UINT> codes()
{
    std::vector<UINT> out;
    for (const Heard& h : g_heard)
        out.push_back(h.code);
    return out;
}

class TreeViewTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_heard.clear();
        g_refuse = 0;
        // The procedure is replaced before the tree is made, so treeParent hears the tree from its
        // creation on.
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&treeParent));
        tree = make(WC_TREEVIEW, u"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 600, { 10, 10, 210, 170 });
    }

    // Sends TVM_INSERTITEM and returns the new handle, or null when the control rejects the parent
    // or the position. The defaults append at the root, so successive calls give siblings in call
    // order.
    HTREEITEM insert(
        const char16_t* text, HTREEITEM parentItem = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM param = 0)
    {
        TVINSERTSTRUCT in {};
        in.hParent = parentItem;
        in.hInsertAfter = after;
        in.item.mask = TVIF_TEXT | TVIF_PARAM;
        // The record's text pointer is not const because the same structure also serves for
        // reading text back. Insertion just reads from it.
        in.item.pszText = const_cast<char16_t*>(text);
        in.item.lParam = param;
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
    }
    HTREEITEM next(WPARAM code, HTREEITEM item = nullptr)
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    std::u16string text(HTREEITEM item)
    {
        char16_t buffer[64] = {};
        TVITEM t {};
        t.mask = TVIF_TEXT;
        t.hItem = item;
        t.pszText = buffer;
        t.cchTextMax = 64;
        if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&t)))
            return u"<none>";
        return buffer;
    }
    // The texts of the children of an item, in order.
    std::u16string children(HTREEITEM of = nullptr)
    {
        std::u16string out;
        // A null item means the root level, so the walk starts from TVGN_ROOT instead of
        // TVGN_CHILD and then follows TVGN_NEXT until it answers null. An item without children
        // gives an empty string.
        for (HTREEITEM c = of ? next(TVGN_CHILD, of) : next(TVGN_ROOT); c; c = next(TVGN_NEXT, c))
            out += (out.empty() ? u"" : u",") + text(c);
        return out;
    }
    RECT rectOf(HTREEITEM item, bool textOnly)
    {
        RECT r {};
        // TVM_GETITEMRECT takes the item handle in the first bytes of the RECT that it then
        // overwrites with the result. The 8-byte handle covers left and top, and memcpy places it
        // there without reading or writing the RECT through a wrong pointer type.
        std::memcpy(static_cast<void*>(&r), &item, sizeof item);
        // Expects success, so this helper suits visible items; tests of hidden or deleted items
        // send the message themselves.
        EXPECT_TRUE(SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    POINT screenPoint(POINT client)
    {
        ClientToScreen(tree, &client);
        return client;
    }
    UINT stateOf(HTREEITEM item)
    {
        // The last argument is the mask of state bits wanted, here the low 16.
        return static_cast<UINT>(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
    }

    // Root1 (expanded) > Child1 (expanded) > Grand1; Root1 > Child2; Root2 > Child3 (collapsed).
    void buildThreeLevels()
    {
        root1 = insert(u"Root1");
        child1 = insert(u"Child1", root1);
        grand1 = insert(u"Grand1", child1);
        child2 = insert(u"Child2", root1);
        root2 = insert(u"Root2");
        child3 = insert(u"Child3", root2);
        // Expansion comes after the children exist, as an item without children has nothing to
        // expand. Root2 and Child3 are left unexpanded on purpose for the tests of hidden items
        // and first expansions.
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root1));
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(child1));
        // A first TVM_EXPAND notifies the parent, so the record is emptied to let tests compare
        // codes() from a clean start.
        g_heard.clear();
    }

    HWND tree = nullptr;
    HTREEITEM root1 = nullptr, child1 = nullptr, grand1 = nullptr, child2 = nullptr, root2 = nullptr, child3 = nullptr;
};

struct InsertStep {
    const char16_t* text;
    int after; // -1 first, -2 last, -3 sorted, else the index of an earlier step's item
};
struct InsertRow {
    const char* name;
    std::vector<InsertStep> steps;
    const char16_t* expected;
};

// In the sorted rows the siblings are already in order when TVI_SORT is used. For example b, D
// gains C between them regardless of case, then a in front, giving a,b,C,D. With x, y an X
// compares equal to x and goes after it, giving x,X,y.
const InsertRow kInsertRows[] = {
    { "last keeps the order", { { u"b", -2 }, { u"a", -2 }, { u"c", -2 } }, u"b,a,c" },
    { "first goes before all", { { u"b", -2 }, { u"a", -1 }, { u"c", -1 } }, u"c,a,b" },
    { "sorted finds its place, ignoring case", { { u"b", -2 }, { u"D", -2 }, { u"C", -3 }, { u"a", -3 } }, u"a,b,C,D" },
    { "sorted goes after equal texts", { { u"x", -2 }, { u"y", -2 }, { u"X", -3 } }, u"x,X,y" },
    { "after an item", { { u"a", -2 }, { u"c", -2 }, { u"b", 0 } }, u"a,b,c" },
};

} // namespace

// Every insertion position puts the item where Win32 puts it, at the root and under an item alike.
TEST_F(TreeViewTest, InsertionPositions)
{
    for (const InsertRow& row : kInsertRows) {
        SCOPED_TRACE(row.name);
        // TVI_ROOT runs the row at the root level; null is a marker for running it under a freshly
        // inserted holder item.
        for (HTREEITEM under : { TVI_ROOT, static_cast<HTREEITEM>(nullptr) }) {
            // Deleting TVI_ROOT empties the tree, so no pass sees the items of the one before.
            SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
            HTREEITEM holder = under ? TVI_ROOT : insert(u"holder");
            std::vector<HTREEITEM> made;
            for (const InsertStep& step : row.steps) {
                // Negative values pick a Win32 position constant; zero or more indexes the items
                // made so far, so a step can refer only to an earlier one. In the last row b has 0
                // and lands right after a.
                HTREEITEM after = step.after == -1 ? TVI_FIRST
                    : step.after == -2             ? TVI_LAST
                    : step.after == -3             ? TVI_SORT
                                                   : made[static_cast<std::size_t>(step.after)];
                made.push_back(insert(step.text, holder, after));
                // Stops here on a failure, because a later step might use this handle as its
                // position.
                ASSERT_NE(made.back(), nullptr);
            }
            EXPECT_EQ(dzt::toUtf8(children(under ? nullptr : holder)), dzt::toUtf8(row.expected));
        }
    }
    // The last pass leaves its holder and the three items of the last row.
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 4);
    // An item to insert after that is no child of the parent, and a parent that is gone, insert nothing.
    HTREEITEM other = insert(u"other");
    // TVGN_ROOT answers the holder from the last pass, and "other" is its sibling, not its child.
    EXPECT_EQ(insert(u"x", next(TVGN_ROOT), other), nullptr);
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(insert(u"x", other), nullptr);
}

// Each navigation code answers its item, or none at the end.
TEST_F(TreeViewTest, NavigationCodes)
{
    buildThreeLevels();
    struct Row {
        const char* name;
        WPARAM code;
        HTREEITEM from;
        HTREEITEM expected;
    };
    // The table copies the handles when it is built, so it has to come after buildThreeLevels. The
    // visible order is Root1, Child1, Grand1, Child2, Root2; Child3 is hidden under the collapsed
    // Root2, which is why it has no next visible item and Root2 ends the list.
    const Row rows[] = {
        { "root", TVGN_ROOT, nullptr, root1 },
        { "next", TVGN_NEXT, root1, root2 },
        { "next at the end", TVGN_NEXT, root2, nullptr },
        { "previous", TVGN_PREVIOUS, child2, child1 },
        { "previous at the start", TVGN_PREVIOUS, root1, nullptr },
        { "parent", TVGN_PARENT, grand1, child1 },
        { "parent of a root item", TVGN_PARENT, root2, nullptr },
        { "child", TVGN_CHILD, root2, child3 },
        { "child of a leaf", TVGN_CHILD, grand1, nullptr },
        { "first visible", TVGN_FIRSTVISIBLE, nullptr, root1 },
        { "next visible into a child", TVGN_NEXTVISIBLE, child1, grand1 },
        { "next visible out of a level", TVGN_NEXTVISIBLE, grand1, child2 },
        { "next visible skips a collapsed item's children", TVGN_NEXTVISIBLE, root2, nullptr },
        { "next visible of a hidden item", TVGN_NEXTVISIBLE, child3, nullptr },
        { "caret before any selection", TVGN_CARET, nullptr, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(next(row.code, row.from), row.expected);
    }
    ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child2)));
    EXPECT_EQ(next(TVGN_CARET), child2);
    EXPECT_EQ(stateOf(child2) & TVIS_SELECTED, TVIS_SELECTED);
    // A path joins the item texts from the root level down with slashes, and a path with an
    // unmatched part finds null.
    EXPECT_EQ(dzt::controls::treeCaretPath(tree), std::u16string(u"Root1/Child2"));
    EXPECT_EQ(dzt::controls::treeItemAtPath(tree, u"Root2/Child3"), child3);
    EXPECT_EQ(dzt::controls::treeItemAtPath(tree, u"Root2/Nothing"), nullptr);
    // The count includes the hidden Child3.
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 6);
}

// A user's expansion tells TVN_ITEMEXPANDING and TVN_ITEMEXPANDED, and a refusal keeps the item as it was; a
// program's TVM_EXPAND tells only an item's first expansion; a collapse over the caret moves it to the item.
TEST_F(TreeViewTest, ExpandAndCollapseWithTheirNotifications)
{
    buildThreeLevels();
    // Root2's button: the first indent of its row.
    const RECT row2 = rectOf(root2, false);
    // Root2 is at the top level and the tree has TVS_LINESATROOT, so its button fills the first
    // indent and half of kTreeIndent hits its middle. The click is given in screen coordinates.
    const POINT button = screenPoint(POINT { dzt::controls::kTreeIndent / 2, (row2.top + row2.bottom) / 2 });
    dzt::drive::click(button);
    // No selection codes appear: clicking the button leaves the caret alone. The length must be
    // right before the entries are indexed below.
    ASSERT_EQ(codes(), (std::vector<UINT> { TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, NM_CLICK }));
    EXPECT_EQ(g_heard[0].tree.action, TVE_EXPAND);
    EXPECT_EQ(g_heard[0].tree.itemNew.hItem, root2);
    EXPECT_EQ(
        g_heard[0].tree.itemNew.mask & (TVIF_HANDLE | TVIF_STATE | TVIF_PARAM), TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    // The expanding record shows the state before the change and the expanded record the state
    // after it.
    EXPECT_EQ(g_heard[0].tree.itemNew.state & TVIS_EXPANDED, 0u);
    EXPECT_EQ(g_heard[1].tree.itemNew.state & TVIS_EXPANDED, TVIS_EXPANDED);
    EXPECT_EQ(g_heard[0].tree.hdr.hwndFrom, tree);
    EXPECT_EQ(g_heard[0].tree.hdr.idFrom, 600u);
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, root2), child3);

    struct Row {
        const char* name;
        WPARAM code;
        UINT refuse;
        bool expandedAfter;
        std::vector<UINT> told;
    };
    // The rows run in sequence on the state left by the one before: the click expanded Root2, the
    // refused collapse leaves it expanded, the next row collapses it and the last expands it
    // again.
    const Row rows[] = {
        { "a user's collapse refused", TVE_COLLAPSE, TVN_ITEMEXPANDINGW, true, { TVN_ITEMEXPANDINGW } },
        { "a user's collapse", TVE_COLLAPSE, 0, false, { TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW } },
        { "a user's expansion", TVE_EXPAND, 0, true, { TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_heard.clear();
        g_refuse = row.refuse;
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root2));
        // The keys act on the caret's item, so Root2 is selected first; this second clear drops
        // what that selection told the parent.
        g_heard.clear();
        dzt::drive::pressKey(row.code == TVE_COLLAPSE ? VK_SUBTRACT : VK_ADD);
        std::vector<UINT> told;
        // Key presses are announced too, so the expansion codes are picked out before comparing. A
        // refused collapse tells the first code and stops there.
        for (UINT c : codes())
            if (c == TVN_ITEMEXPANDINGW || c == TVN_ITEMEXPANDEDW)
                told.push_back(c);
        EXPECT_EQ(told, row.told);
        EXPECT_EQ((stateOf(root2) & TVIS_EXPANDED) != 0, row.expandedAfter);
    }
    g_refuse = 0;

    // Child3 was never expanded: its first TVM_EXPAND tells, the next ones do not.
    HTREEITEM leaf = insert(u"Leaf", child3);
    // The leaf gives Child3 something to expand.
    ASSERT_NE(leaf, nullptr);
    g_heard.clear();
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(child3)));
    EXPECT_EQ(codes(), (std::vector<UINT> { TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW }));
    EXPECT_EQ(stateOf(child3) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    g_heard.clear();
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(child3));
    SendMessage(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(child3));
    // The toggle finds Child3 collapsed and expands it again, so both directions are covered by
    // this silence.
    EXPECT_TRUE(codes().empty());

    // Collapsing Root1 hides the caret on Grand1: the caret moves to Root1, telling the parent.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(grand1));
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root1));
    EXPECT_EQ(next(TVGN_CARET), root1);
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, root1), root2);
    // Ensuring Grand1 visible expands its ancestors again.
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(grand1));
    // Grand1 can follow Child1 in the visible order only while both Child1 and Root1 are expanded.
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, child1), grand1);
}

// A hit test names the part of the row under the point, or where the point lies outside.
TEST_F(TreeViewTest, HitTests)
{
    buildThreeLevels();
    const RECT label = rectOf(child1, true);
    const RECT line = rectOf(child1, false);
    // Child1 is on the second level under lines at the root: its label starts two indents in.
    EXPECT_EQ(label.left, 2 * dzt::controls::kTreeIndent);
    // "Child1" is 6 characters of 8 pixels, 48 in all, with a label margin on either side.
    EXPECT_EQ(label.right, label.left + 6 * 8 + 2 * dzt::controls::kTreeLabelMargin);
    // A row is 16 pixels plus the padding high, so the second row starts exactly one row height
    // down.
    EXPECT_EQ(line.top, 16 + dzt::controls::kTreeRowPadding);
    EXPECT_EQ(line.bottom - line.top, 16 + dzt::controls::kTreeRowPadding);
    EXPECT_EQ(line.left, 0);
    RECT client;
    GetClientRect(tree, &client);
    EXPECT_EQ(line.right, client.right);
    const int y = (line.top + line.bottom) / 2;
    struct Row {
        const char* name;
        POINT pt;
        UINT flags;
        HTREEITEM item;
    };
    // Child1's button lies in the second indent, just before its label, while x = 3 falls in the
    // first. Grand1 is one level deeper, so the same offset in its third indent would be its
    // button, but a leaf reports plain indent. Five rows are visible, so 5 row heights plus 5 is
    // just below the last one yet inside the client area. Points outside it combine flags when
    // they miss on two sides.
    const Row rows[] = {
        { "indent", { 3, y }, TVHT_ONITEMINDENT, child1 },
        { "button", { dzt::controls::kTreeIndent + 9, y }, TVHT_ONITEMBUTTON, child1 },
        { "label", { label.left + 5, y }, TVHT_ONITEMLABEL, child1 },
        { "right of the label", { label.right + 5, y }, TVHT_ONITEMRIGHT, child1 },
        { "no button on a leaf", { 2 * dzt::controls::kTreeIndent + 9, (rectOf(grand1, false).top + 2) },
            TVHT_ONITEMINDENT, grand1 },
        { "below the last row", { 20, 5 * (line.bottom - line.top) + 5 }, TVHT_NOWHERE, nullptr },
        { "above", { 20, -3 }, TVHT_ABOVE, nullptr },
        { "below", { 20, client.bottom + 3 }, TVHT_BELOW, nullptr },
        { "to the left", { -3, y }, TVHT_TOLEFT, nullptr },
        { "to the right and below", { client.right + 1, client.bottom + 1 }, TVHT_TORIGHT | TVHT_BELOW, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TVHITTESTINFO info {};
        info.pt = row.pt;
        // The item comes back both as the result and in info.hItem, and the two must agree.
        EXPECT_EQ(
            reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))), row.item);
        EXPECT_EQ(info.flags, row.flags);
        EXPECT_EQ(info.hItem, row.item);
    }
    // A hidden item has no rectangle.
    RECT hidden {};
    // Child3 is under the collapsed Root2. The message is sent directly since rectOf expects it to
    // succeed.
    std::memcpy(static_cast<void*>(&hidden), &child3, sizeof child3);
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&hidden)));
}

// A click tells NM_CLICK before the caret moves; the arrow keys move it with TVN_KEYDOWN first; a refused
// TVN_SELCHANGING keeps the caret; a double click toggles the item after NM_DBLCLK.
TEST_F(TreeViewTest, SelectionByMouseAndKeys)
{
    buildThreeLevels();
    const RECT label = rectOf(child2, true);
    dzt::drive::click(screenPoint(POINT { label.left + 4, label.top + 4 }));
    EXPECT_EQ(GetFocus(), tree);
    ASSERT_EQ(codes(), (std::vector<UINT> { NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW }));
    EXPECT_EQ(g_heard[1].tree.action, TVC_BYMOUSE);
    // There was no caret before this click, so the old item is null.
    EXPECT_EQ(g_heard[1].tree.itemOld.hItem, nullptr);
    EXPECT_EQ(g_heard[1].tree.itemNew.hItem, child2);
    EXPECT_EQ(g_heard[2].tree.itemNew.state & TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(next(TVGN_CARET), child2);

    struct Row {
        const char* name;
        WPARAM vk;
        HTREEITEM caret;
    };
    // The rows chain, starting from the caret on Child2. The first Left on Grand1 goes to its
    // parent, the second collapses Child1 and stays there, so Down skips Grand1 and reaches
    // Child2. End stops at Root2 because it is still collapsed; the first Right expands it in
    // place and the second enters Child3.
    const Row rows[] = {
        { "up", VK_UP, grand1 },
        { "left to the parent", VK_LEFT, child1 },
        { "left collapses", VK_LEFT, child1 },
        { "down past the collapsed item", VK_DOWN, child2 },
        { "home", VK_HOME, root1 },
        { "end", VK_END, root2 },
        { "right expands", VK_RIGHT, root2 },
        { "right into the child", VK_RIGHT, child3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_heard.clear();
        // The arrow, Home and End keys apart from the number pad carry the extended flag.
        dzt::drive::pressKey(row.vk, {}, dzt::drive::Extended::Yes);
        EXPECT_EQ(next(TVGN_CARET), row.caret);
        ASSERT_FALSE(g_heard.empty());
        EXPECT_EQ(g_heard.front().code, TVN_KEYDOWN);
        EXPECT_EQ(g_heard.front().tree.action, row.vk);
        for (const Heard& h : g_heard) {
            // Rows that just expand or collapse do not move the caret, so this code may be absent.
            if (h.code == TVN_SELCHANGINGW) {
                EXPECT_EQ(h.tree.action, TVC_BYKEYBOARD);
            }
        }
    }
    EXPECT_EQ(stateOf(child1) & TVIS_EXPANDED, 0u);

    g_refuse = TVN_SELCHANGINGW;
    g_heard.clear();
    dzt::drive::pressKey(VK_HOME, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(next(TVGN_CARET), child3);
    // After the refusal no TVN_SELCHANGED follows, and the caret stays on Child3 from the last
    // row.
    EXPECT_EQ(codes(), (std::vector<UINT> { TVN_KEYDOWN, TVN_SELCHANGINGW }));
    // The parent's refusal holds for a program's own selection as well, which then reports
    // failure.
    EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root1)));
    // Must be lifted before the double click, whose first click has to move the caret.
    g_refuse = 0;

    // A double click on Root2's label: the caret moves with the first click, the second toggles the item.
    const RECT root2Label = rectOf(root2, true);
    g_heard.clear();
    dzt::drive::doubleClick(screenPoint(POINT { root2Label.left + 4, root2Label.top + 4 }));
    EXPECT_EQ(next(TVGN_CARET), root2);
    std::vector<UINT> seen;
    for (UINT c : codes())
        if (c == NM_DBLCLK || c == TVN_ITEMEXPANDINGW)
            seen.push_back(c);
    EXPECT_EQ(seen, (std::vector<UINT> { NM_DBLCLK, TVN_ITEMEXPANDINGW }));
    // The Right key had expanded Root2 above, so the toggle collapses it.
    EXPECT_EQ(stateOf(root2) & TVIS_EXPANDED, 0u);
    // A right click tells NM_RCLICK.
    g_heard.clear();
    dzt::drive::rightClick(screenPoint(POINT { root2Label.left + 4, root2Label.top + 4 }));
    EXPECT_EQ(codes(), std::vector<UINT> { NM_RCLICK });
}

// A deleted item's handle answers none everywhere, and no later item gets it again; deleting the caret's item
// moves the caret to a neighbour.
TEST_F(TreeViewTest, StaleItemHandle)
{
    buildThreeLevels();
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(grand1));
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child1)));
    // The caret was on Grand1, which went with its parent Child1; it moves to Child2, the next
    // sibling of the deleted item.
    EXPECT_EQ(next(TVGN_CARET), child2);
    // Six items less Child1 and its child Grand1.
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 4);
    // Covers both an item deleted by its own handle and one that went along as a descendant.
    for (HTREEITEM gone : { child1, grand1 }) {
        EXPECT_EQ(text(gone), u"<none>");
        EXPECT_EQ(next(TVGN_NEXT, gone), nullptr);
        EXPECT_EQ(next(TVGN_PARENT, gone), nullptr);
        EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(gone)));
        EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(gone)));
        EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone)));
        EXPECT_FALSE(SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(gone)));
        RECT r {};
        std::memcpy(static_cast<void*>(&r), &gone, sizeof gone);
        EXPECT_FALSE(SendMessage(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)));
        TVITEM t {};
        t.mask = TVIF_PARAM;
        t.hItem = gone;
        EXPECT_FALSE(SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&t)));
    }
    EXPECT_EQ(children(root1), u"Child2");
    // Items made afterwards, here and in another tree, never reuse a handle.
    HWND other = make(WC_TREEVIEW, u"", 0, 601, { 220, 10, 300, 100 });
    for (int i = 0; i < 3; ++i) {
        HTREEITEM made = insert(u"new");
        EXPECT_NE(made, child1);
        EXPECT_NE(made, grand1);
        // The mask stays zero, so this item is inserted without text or other fields.
        TVINSERTSTRUCT in {};
        in.hParent = TVI_ROOT;
        in.hInsertAfter = TVI_LAST;
        auto elsewhere
            = reinterpret_cast<HTREEITEM>(SendMessage(other, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
        EXPECT_NE(elsewhere, child1);
        // Handles differ across trees too, so one from another control cannot be mistaken for a
        // local item.
        EXPECT_NE(elsewhere, made);
        // One tree's handle is none in the other.
        EXPECT_EQ(text(elsewhere), u"<none>");
    }
    // TVI_ROOT is accepted here as a request to delete the whole content, and the caret goes with
    // it.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(next(TVGN_CARET), nullptr);
    EXPECT_EQ(text(root1), u"<none>");
}

// Items keep what TVM_SETITEM gives with its masks; the image list is drawn at the item's image, the selected
// image for the caret.
TEST_F(TreeViewTest, ItemFieldsAndImages)
{
    HTREEITEM a = insert(u"A", TVI_ROOT, TVI_LAST, 77);
    HTREEITEM b = insert(u"B", a);
    TVITEM t {};
    t.hItem = a;
    t.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_TEXT;
    t.iImage = 1;
    t.iSelectedImage = 2;
    t.state = TVIS_BOLD;
    // stateMask selects the bits that state may change; the others keep their value.
    t.stateMask = TVIS_BOLD;
    t.pszText = const_cast<char16_t*>(u"Alpha");
    ASSERT_TRUE(SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&t)));
    TVITEM got {};
    got.hItem = a;
    got.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
    // The wide mask returns the low 8 state bits, so the equality below also shows that no bit
    // besides TVIS_BOLD is set.
    got.stateMask = 0xFF;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.iImage, 1);
    EXPECT_EQ(got.iSelectedImage, 2);
    EXPECT_EQ(got.state, TVIS_BOLD);
    // The value given at insertion survives because TVM_SETITEM was sent without TVIF_PARAM.
    EXPECT_EQ(got.lParam, 77);
    // One child, B, makes this 1; the same request for B itself gives 0.
    EXPECT_EQ(got.cChildren, 1);
    EXPECT_EQ(text(a), u"Alpha");
    got.hItem = b;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.cChildren, 0);

    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 3, 0);
    // The result is the list that was set before, and there was none.
    EXPECT_EQ(SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
    // With 16-pixel images the label moves right of the image.
    EXPECT_EQ(rectOf(a, true).left, dzt::controls::kTreeIndent + 16 + dzt::controls::kTreeLabelMargin);
    // Selected and focused before painting, so the highlight behind the label is drawn; the
    // recorded FillRect must start at the label's left edge, right of the image.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    SetFocus(tree);
    const auto calls = paintCalls(tree);
    EXPECT_TRUE(anyStartsWith(calls, "FillRect " + std::to_string(rectOf(a, true).left))) << joined(calls);
    // Clearing the list hands back the old one, so the tree no longer refers to it when it is
    // destroyed.
    EXPECT_EQ(SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
    ImageList_Destroy(images);
}

// More rows than fit show the window's vertical scroll bar; ensuring the last visible scrolls it into view.
TEST_F(TreeViewTest, ScrollsWhenTheRowsDoNotFit)
{
    EXPECT_FALSE(GetWindowLong(tree, GWL_STYLE) & WS_VSCROLL);
    HTREEITEM last = nullptr;
    for (int i = 0; i < 20; ++i)
        last = insert(u"row");
    // The 20 rows need 20 * (16 + kTreeRowPadding) pixels, more than the tree's height. The style
    // bit is set by the insertions themselves, without a paint in between.
    EXPECT_TRUE(GetWindowLong(tree, GWL_STYLE) & WS_VSCROLL);
    ASSERT_TRUE(SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last)));
    RECT client;
    GetClientRect(tree, &client);
    const RECT r = rectOf(last, false);
    // Together with the check of top, this requires the last row to be wholly in view, not just
    // touched.
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_GE(r.top, 0);
    // The first visible item differs from the first root item, which shows that the rows really
    // scrolled.
    EXPECT_NE(next(TVGN_FIRSTVISIBLE), next(TVGN_ROOT));
}
