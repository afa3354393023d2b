/*
 * Implements a tree view: items form an owned tree under an invisible root, and a flat list of
 * rows, rebuilt from the expanded branches, serves scrolling, hit testing, keys and painting.
 * Programs name items by handle, and a map turns a handle into an item or into nothing. Selection,
 * expansion and scrolling call one another and notify the parent, whose handler may delete items
 * or the tree itself. Code here therefore keeps handles across a notification, checks that the
 * window still exists and looks the items up again.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dzt::controls {

namespace {

// Owned by the parent's children list; other pointers to an item only borrow it. Each item is a
// separate allocation, so its address holds while siblings are inserted or removed around it.
struct TreeItem {
    HTREEITEM handle = nullptr;
    TreeItem* parent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    int childrenFlag = -2; // -2: as the item's children are; else as set with TVIF_CHILDREN
    LPARAM param = 0;
};

// The root is a real item with no parent, no handle and no entry in the map. Hence an item whose
// parent has no parent is a root item, a test used throughout. Caret, dropHilite and pressed point
// into the tree and must be cleared when their item goes.
struct TreeState : ControlState {
    TreeItem root; // the invisible parent of the root items
    std::unordered_map<HTREEITEM, TreeItem*> items;
    TreeItem* caret = nullptr;
    TreeItem* dropHilite = nullptr;
    TreeItem* pressed = nullptr; // the item a left button went down on
    int top = 0; // the first row shown
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateImages = nullptr;
    bool focus = false;
};

// Handles of every tree come from one count, so none is ever given out twice.
std::uintptr_t g_nextItemKey = 1;

TreeState& state(HWND h)
{
    return stateOf<TreeState>(h);
}

// A handle from outside may be stale or invented; it is only looked up, not dereferenced, and an
// unknown one gives null.
TreeItem* find(HWND h, HTREEITEM handle)
{
    auto& items = state(h).items;
    auto it = items.find(handle);
    return it == items.end() ? nullptr : it->second;
}

bool isExpanded(const TreeItem* item)
{
    return item->state & TVIS_EXPANDED;
}

// A flag set by the program wins over the real children: nonzero shows a button on an empty item,
// so that the parent can fill it when it expands, and 0 hides the button even if children exist.
bool hasChildren(const TreeItem* item)
{
    return item->childrenFlag == -2 ? !item->children.empty() : item->childrenFlag != 0;
}

// Counts ancestors below the invisible root: a root item has depth 0, its child 1.
int depthOf(const TreeItem* item)
{
    int d = 0;
    for (const TreeItem* p = item->parent; p && p->parent; p = p->parent)
        ++d;
    return d;
}

// Walks depth first, each parent before its children, and goes down only into expanded items.
void collectRows(const TreeItem& parent, std::vector<TreeItem*>& rows)
{
    for (const auto& child : parent.children) {
        rows.push_back(child.get());
        if (isExpanded(child.get()))
            collectRows(*child, rows);
    }
}

// The items a user can see when scrolled: those whose ancestors are all expanded, in order.
std::vector<TreeItem*> rowsOf(HWND h)
{
    // Built anew for each call, so the cost grows with the number of rows. The pointers hold only
    // until an item is deleted, so the list must not be used across a notification.
    std::vector<TreeItem*> rows;
    collectRows(state(h).root, rows);
    return rows;
}

// -1 means that the item lies under a collapsed ancestor and has no row.
int rowIndex(const std::vector<TreeItem*>& rows, const TreeItem* item)
{
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

SIZE imageSize(HWND h)
{
    int cx = 0, cy = 0;
    if (HIMAGELIST list = state(h).normal)
        ImageList_GetIconSize(list, &cx, &cy);
    return SIZE { cx, cy };
}

// One height for all rows, the taller of font and image plus padding; hitTest, itemRect and paint
// rely on this to turn a row into a pixel by one multiplication or division.
int rowHeight(HWND h)
{
    return std::max<int>(fontHeightOf(h), imageSize(h).cy) + kTreeRowPadding;
}

// Where an item's parts lie across its row.
struct RowLayout {
    int button = 0; // the left edge of the button's square (one indent wide)
    int image = 0; // the left edge of the image
    int label = 0; // the label: left and right
    int labelEnd = 0;
};

// Depth shifts the row by whole indents, and TVS_LINESATROOT adds one more to make room for the
// root items' buttons. Without that style a root item's image starts at 0 and its button column
// lies left of the window, where no click can reach it.
RowLayout layoutOf(HWND h, const TreeItem* item)
{
    RowLayout l;
    const int levels = depthOf(item) + ((styleOf(h) & TVS_LINESATROOT) ? 1 : 0);
    l.image = levels * kTreeIndent;
    l.button = l.image - kTreeIndent;
    const int imageWidth = imageSize(h).cx;
    l.label = l.image + (imageWidth ? imageWidth + kTreeLabelMargin : 0);
    // The label has a margin on both sides of the text; paint moves the text in by one of them.
    l.labelEnd = l.label + textWidthOf(h, item->text) + 2 * kTreeLabelMargin;
    return l;
}

// Counts whole rows only: a client area 100 high with rows of 18 gives 5. The minimum of 1 keeps
// the page arithmetic working in a window lower than one row.
int visibleRows(HWND h)
{
    RECT client;
    GetClientRect(h, &client);
    return std::max(1, static_cast<int>(client.bottom) / rowHeight(h));
}

void updateScroll(HWND h)
{
    TreeState& s = state(h);
    const int n = static_cast<int>(rowsOf(h).size());
    const int page = visibleRows(h);
    // Keeps the last page full: with 20 rows and a page of 5, top is at most 15. Deleting or
    // collapsing can leave top beyond that.
    s.top = std::clamp(s.top, 0, std::max(0, n - page));
    const bool need = n > page;
    ShowScrollBar(h, SB_VERT, need);
    if (!need)
        return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range ends at the last row; together with the page size the bar's last position is then
    // 19 - 5 + 1 = 15, the same limit as for top.
    si.nMax = n - 1;
    si.nPage = static_cast<UINT>(page);
    si.nPos = s.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// For changes that can alter the rows or the scroll position. Those that only change looks, such
// as the focus, invalidate directly.
void redraw(HWND h)
{
    updateScroll(h);
    InvalidateRect(h, nullptr, TRUE);
}

// Text is left out, and the mask says so. For no item the structure stays zeroed, so the parent
// sees a null handle.
TVITEM notifyItem(const TreeItem* item)
{
    TVITEM t {};
    t.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (!item)
        return t;
    t.hItem = item->handle;
    t.state = item->state;
    t.stateMask = 0xFFFF;
    t.lParam = item->param;
    return t;
}

// Returns the parent's answer, which callers read as a refusal for the messages sent before a
// change. The items passed in may be gone when this returns.
LRESULT notifyTree(HWND h, UINT code, UINT action, const TreeItem* oldItem, const TreeItem* newItem)
{
    NMTREEVIEW nm {};
    nm.hdr.code = code;
    nm.action = action;
    nm.itemOld = notifyItem(oldItem);
    nm.itemNew = notifyItem(newItem);
    GetCursorPos(&nm.ptDrag);
    // The cursor arrives in screen coordinates; the notification carries it in the tree's own.
    ScreenToClient(h, &nm.ptDrag);
    return notifyParent(h, nm.hdr);
}

// Declared early because the functions call one another: selecting scrolls an item into view, that
// expands its ancestors, and a collapse may move the caret.
void ensureVisible(HWND h, TreeItem* item);

// TVN_SELCHANGING (a nonzero answer keeps the caret), the caret, TVN_SELCHANGED; false when refused or the
// tree went away.
bool selectCaret(HWND h, TreeItem* item, UINT action)
{
    TreeState& s = state(h);
    // Selecting the caret again succeeds without any notification.
    if (s.caret == item)
        return true;
    // Handles are kept instead of pointers, since a pointer to an item deleted by the parent's
    // handler could not be recognised as such.
    const HTREEITEM oldHandle = s.caret ? s.caret->handle : nullptr;
    const HTREEITEM newHandle = item ? item->handle : nullptr;
    if (notifyTree(h, TVN_SELCHANGINGW, action, s.caret, item) || !IsWindow(h))
        return false;
    // The parent may have deleted either item meanwhile.
    TreeItem* old = oldHandle ? find(h, oldHandle) : nullptr;
    item = newHandle ? find(h, newHandle) : nullptr;
    if (newHandle && !item)
        return false;
    // The selected bit moves together with the caret, which keeps one caret item selected at a
    // time.
    if (old)
        old->state &= ~TVIS_SELECTED;
    state(h).caret = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        ensureVisible(h, item);
    }
    redraw(h);
    notifyTree(h, TVN_SELCHANGEDW, action, old, item);
    return IsWindow(h) != FALSE;
}

// An item is not its own ancestor, so callers that mean the whole subtree test for equality too. A
// null item has none.
bool isAncestor(const TreeItem* ancestor, const TreeItem* item)
{
    for (const TreeItem* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

// An expansion or collapse; a user's always tells the parent (whose nonzero answer to TVN_ITEMEXPANDING refuses it),
// a program's only the first time an item expands. True when the item changed.
bool expand(HWND h, TreeItem* item, WPARAM code, bool byUser)
{
    // The low two bits hold collapse, expand or toggle; flags above them, such as
    // TVE_COLLAPSERESET, are dropped. A code with neither bit does nothing.
    code &= 3;
    if (!item || !code)
        return false;
    const bool expanded = isExpanded(item);
    const bool opening = code == TVE_TOGGLE ? !expanded : code == TVE_EXPAND;
    // An item already in the requested state causes no notification and no redraw.
    if (opening == expanded)
        return false;
    // A program's first expansion tells the parent and sets TVIS_EXPANDEDONCE. That bit outlives a
    // collapse, so a second expansion by the program is silent.
    const bool tell = byUser || (opening && !(item->state & TVIS_EXPANDEDONCE));
    const UINT action = opening ? TVE_EXPAND : TVE_COLLAPSE;
    const HTREEITEM handle = item->handle;
    if (tell && (notifyTree(h, TVN_ITEMEXPANDINGW, action, nullptr, item) || !IsWindow(h)))
        return false;
    // While answering, the parent may have deleted the item, or filled it with children.
    item = find(h, handle);
    if (!item)
        return false;
    if (opening)
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        item->state &= ~TVIS_EXPANDED;
    redraw(h);
    if (tell) {
        notifyTree(h, TVN_ITEMEXPANDEDW, action, nullptr, item);
        // Still true, as the item did change; callers that go on must check the window themselves.
        if (!IsWindow(h))
            return true;
        item = find(h, handle);
    }
    // A caret hidden by the collapse moves up to the collapsed item.
    if (item && !opening && isAncestor(item, state(h).caret))
        selectCaret(h, item, TVC_UNKNOWN);
    return true;
}

// Opens the collapsed ancestors, then scrolls by as little as needed to bring the row into the
// window.
void ensureVisible(HWND h, TreeItem* item)
{
    const HTREEITEM handle = item->handle;
    // Gathered from the inside out and opened in reverse, so each ancestor already has a row when
    // its turn comes. The walk stops short of the invisible root, which has no handle.
    std::vector<HTREEITEM> closed;
    for (TreeItem* p = item->parent; p && p->parent; p = p->parent)
        if (!isExpanded(p))
            closed.push_back(p->handle);
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        // Counts as a user's expansion, so the parent is told each time and may refuse. A refused
        // or deleted ancestor leaves the item without a row, and the function then returns without
        // scrolling.
        expand(h, find(h, *it), TVE_EXPAND, true);
        if (!IsWindow(h))
            return;
    }
    item = find(h, handle);
    if (!item)
        return;
    const auto rows = rowsOf(h);
    const int row = rowIndex(rows, item);
    if (row < 0)
        return;
    TreeState& s = state(h);
    const int page = visibleRows(h);
    // A row above the window becomes the top one, a row below it the last: with top 0, a page of 5
    // and row 7, top becomes 3 and rows 3 to 7 show.
    if (row < s.top)
        s.top = row;
    else if (row >= s.top + page)
        s.top = row - page + 1;
    redraw(h);
}

// Ignores case by comparing upper-cased copies, in code unit order and not by the rules of a
// language.
int compareTexts(const std::u16string& a, const std::u16string& b)
{
    return dzt::upperCase(a).compare(dzt::upperCase(b));
}

// Returns null for an unknown parent, or an insertion point that is not a child of that parent.
// Those checks come before the tree is touched, so a failed call changes nothing.
HTREEITEM insertItem(HWND h, const TVINSERTSTRUCT& in)
{
    TreeState& s = state(h);
    TreeItem* parent = (!in.hParent || in.hParent == TVI_ROOT) ? &s.root : find(h, in.hParent);
    if (!parent)
        return nullptr;
    auto made = std::make_unique<TreeItem>();
    const TVITEM& t = in.item;
    if ((t.mask & TVIF_TEXT) && t.pszText && t.pszText != LPSTR_TEXTCALLBACK)
        made->text = t.pszText;
    if (t.mask & TVIF_IMAGE)
        made->image = t.iImage;
    if (t.mask & TVIF_SELECTEDIMAGE)
        made->selectedImage = t.iSelectedImage;
    // The selected bit is removed because it belongs to the caret, and inserting an item does not
    // move that.
    if (t.mask & TVIF_STATE)
        made->state = (t.state & t.stateMask) & ~TVIS_SELECTED;
    if (t.mask & TVIF_CHILDREN)
        made->childrenFlag = t.cChildren;
    if (t.mask & TVIF_PARAM)
        made->param = t.lParam;
    auto& siblings = parent->children;
    std::size_t at = siblings.size();
    if (in.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (in.hInsertAfter == TVI_SORT) {
        // Stops at the first sibling with a greater text, which presumes sorted siblings. Equal
        // texts keep their order of insertion: "pear" goes after an existing "Pear".
        at = 0;
        while (at < siblings.size() && compareTexts(siblings[at]->text, made->text) <= 0)
            ++at;
    } else if (in.hInsertAfter && in.hInsertAfter != TVI_LAST) {
        TreeItem* after = find(h, in.hInsertAfter);
        if (!after || after->parent != parent)
            return nullptr;
        // The sibling is sure to be found, since its parent was checked; the new item goes one
        // place after it.
        for (at = 0; at < siblings.size() && siblings[at].get() != after; ++at) { }
        ++at;
    }
    made->parent = parent;
    // Because keys are not reused, a handle kept after its item was deleted finds nothing instead
    // of a newer item.
    made->handle = handleFromKey<HTREEITEM>(g_nextItemKey++);
    // The plain pointer stays good after the move below, which hands over ownership without moving
    // the item.
    TreeItem* item = made.get();
    s.items[item->handle] = item;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
    redraw(h);
    return item->handle;
}

// Removes the whole subtree from the map and from the borrowed pointers, but frees nothing and
// leaves the caret to deleteItem. It must run while the children still exist.
void forget(TreeState& s, TreeItem* item)
{
    for (auto& child : item->children)
        forget(s, child.get());
    s.items.erase(item->handle);
    if (s.dropHilite == item)
        s.dropHilite = nullptr;
    if (s.pressed == item)
        s.pressed = nullptr;
}

// A null handle or TVI_ROOT empties the tree. TRUE also covers the case where the parent's handler
// deleted the item, or the tree, in the meantime.
BOOL deleteItem(HWND h, HTREEITEM handle)
{
    TreeState& s = state(h);
    TreeItem* item = (handle == TVI_ROOT || !handle) ? &s.root : find(h, handle);
    if (!item)
        return FALSE;
    // A caret inside what goes moves to a neighbour first: the next sibling, else the previous, else the parent.
    if (s.caret && (s.caret == item || isAncestor(item, s.caret)) && item != &s.root) {
        auto& siblings = item->parent->children;
        std::size_t at = 0;
        while (siblings[at].get() != item)
            ++at;
        // Of siblings A, B and C, deleting B moves the caret to C and deleting C moves it to B. An
        // only child gives it to its parent, and an only root item leaves no caret.
        TreeItem* next = at + 1 < siblings.size() ? siblings[at + 1].get()
            : at > 0                              ? siblings[at - 1].get()
            : item->parent->parent                ? item->parent
                                                  : nullptr;
        // The parent can refuse the new caret but cannot keep the old one on an item that is about
        // to go, so the caret is dropped without a further notification.
        if (!selectCaret(h, next, TVC_UNKNOWN) && IsWindow(h) && state(h).caret) {
            state(h).caret->state &= ~TVIS_SELECTED;
            state(h).caret = nullptr;
        }
        if (!IsWindow(h))
            return TRUE;
        // Moving the caret ran the parent's handler, so the pointer from before may be stale.
        item = find(h, handle);
        if (!item)
            return TRUE;
    }
    TreeState& t = state(h);
    if (item == &t.root) {
        // The map entries go first, as they are found by walking the items that the clear then
        // destroys.
        for (auto& child : t.root.children)
            forget(t, child.get());
        t.root.children.clear();
        t.caret = nullptr;
    } else {
        // Checked once more because the parent may have put the caret back into the subtree during
        // the notifications.
        if (t.caret && (t.caret == item || isAncestor(item, t.caret)))
            t.caret = nullptr;
        forget(t, item);
        auto& siblings = item->parent->children;
        // Erasing the owning pointer destroys the item with its subtree, so this is the last use
        // of item.
        siblings.erase(std::find_if(
            siblings.begin(), siblings.end(), [&](const std::unique_ptr<TreeItem>& c) { return c.get() == item; }));
    }
    redraw(h);
    return TRUE;
}

// Fills only what the mask asks for. Text is cut to the buffer with its terminator: a cchTextMax
// of 10 yields at most 9 characters.
void copyItem(const TreeItem& item, TVITEM& t)
{
    if ((t.mask & TVIF_TEXT) && t.pszText && t.cchTextMax > 0) {
        const int n = std::min<int>(static_cast<int>(item.text.size()), t.cchTextMax - 1);
        std::copy_n(item.text.data(), n, t.pszText);
        t.pszText[n] = 0;
    }
    if (t.mask & TVIF_IMAGE)
        t.iImage = item.image;
    if (t.mask & TVIF_SELECTEDIMAGE)
        t.iSelectedImage = item.selectedImage;
    if (t.mask & TVIF_STATE)
        t.state = item.state & t.stateMask;
    if (t.mask & TVIF_CHILDREN)
        t.cChildren = hasChildren(&item) ? 1 : 0;
    if (t.mask & TVIF_PARAM)
        t.lParam = item.param;
}

void takeItem(HWND h, TreeItem& item, const TVITEM& t)
{
    if ((t.mask & TVIF_TEXT) && t.pszText && t.pszText != LPSTR_TEXTCALLBACK)
        item.text = t.pszText;
    if (t.mask & TVIF_IMAGE)
        item.image = t.iImage;
    if (t.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = t.iSelectedImage;
    // Bits outside stateMask keep their value: state 0x22 with mask 0x20 and new state 0 becomes
    // 0x02.
    if (t.mask & TVIF_STATE)
        item.state = (item.state & ~t.stateMask) | (t.state & t.stateMask);
    if (t.mask & TVIF_CHILDREN)
        item.childrenFlag = t.cChildren;
    if (t.mask & TVIF_PARAM)
        item.param = t.lParam;
    redraw(h);
}

TreeItem* sibling(const TreeItem* item, int step)
{
    if (!item || !item->parent)
        return nullptr;
    const auto& siblings = item->parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() != item)
            continue;
        // Signed arithmetic, so a step of -1 from the first sibling gives -1 and null instead of
        // wrapping to a huge index.
        const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + step;
        return j >= 0 && j < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<std::size_t>(j)].get()
                                                                          : nullptr;
    }
    return nullptr;
}

// The first switch answers the codes that need no item; the second starts from the given handle
// and yields null when it is unknown.
TreeItem* nextItem(HWND h, WPARAM code, HTREEITEM handle)
{
    TreeState& s = state(h);
    switch (code) {
    case TVGN_ROOT:
        return s.root.children.empty() ? nullptr : s.root.children.front().get();
    case TVGN_CARET:
        return s.caret;
    case TVGN_DROPHILITE:
        return s.dropHilite;
    case TVGN_FIRSTVISIBLE: {
        const auto rows = rowsOf(h);
        return s.top < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(s.top)] : nullptr;
    }
    // The last row of the expanded tree, whether or not it is scrolled into the window.
    case TVGN_LASTVISIBLE: {
        const auto rows = rowsOf(h);
        return rows.empty() ? nullptr : rows.back();
    }
    default:
        break;
    }
    TreeItem* item = find(h, handle);
    if (!item)
        return nullptr;
    switch (code) {
    case TVGN_NEXT:
        return sibling(item, 1);
    case TVGN_PREVIOUS:
        return sibling(item, -1);
    case TVGN_PARENT:
        // A root item reports no parent; the invisible root is not handed out.
        return item->parent && item->parent->parent ? item->parent : nullptr;
    case TVGN_CHILD:
        return item->children.empty() ? nullptr : item->children.front().get();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const auto rows = rowsOf(h);
        const int row = rowIndex(rows, item);
        // An item without a row has no visible neighbours, so -1 is passed on and fails the range
        // test.
        const int next = row < 0 ? -1 : row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(next)] : nullptr;
    }
    default:
        return nullptr;
    }
}

struct Hit {
    TreeItem* item = nullptr;
    UINT flags = TVHT_NOWHERE;
};

Hit hitTest(HWND h, POINT p)
{
    Hit hit;
    RECT client;
    GetClientRect(h, &client);
    // A point outside the client area names no item, and its flags can combine: one above and to
    // the left of the window gets both TVHT_ABOVE and TVHT_TOLEFT.
    UINT outside = 0;
    if (p.y < 0)
        outside |= TVHT_ABOVE;
    else if (p.y >= client.bottom)
        outside |= TVHT_BELOW;
    if (p.x < 0)
        outside |= TVHT_TOLEFT;
    else if (p.x >= client.right)
        outside |= TVHT_TORIGHT;
    if (outside) {
        hit.flags = outside;
        return hit;
    }
    const auto rows = rowsOf(h);
    // With top 3, rows of 18 and y 40 the row is 3 + 40 / 18 = 5. The point is known to be inside
    // the window here, so the division never sees a negative y.
    const int row = state(h).top + static_cast<int>(p.y) / rowHeight(h);
    if (row >= static_cast<int>(rows.size()))
        return hit;
    hit.item = rows[static_cast<std::size_t>(row)];
    const RowLayout l = layoutOf(h, hit.item);
    // Tests the parts from left to right, each ending where the next begins. The button column
    // counts as indent when the item has no button.
    if (p.x < l.button)
        hit.flags = TVHT_ONITEMINDENT;
    else if (p.x < l.image)
        hit.flags = (hasChildren(hit.item) && (styleOf(h) & TVS_HASBUTTONS)) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (p.x < l.label)
        hit.flags = TVHT_ONITEMICON;
    else if (p.x < l.labelEnd)
        hit.flags = TVHT_ONITEMLABEL;
    else
        hit.flags = TVHT_ONITEMRIGHT;
    return hit;
}

// Needs an item that has a row; TVM_GETITEMRECT checks that first. Rows scrolled off the top get
// negative coordinates.
RECT itemRect(HWND h, const TreeItem* item, bool textOnly)
{
    const auto rows = rowsOf(h);
    const int row = rowIndex(rows, item);
    RECT client;
    GetClientRect(h, &client);
    const int height = rowHeight(h);
    const int y = (row - state(h).top) * height;
    if (!textOnly)
        return RECT { 0, y, client.right, y + height };
    const RowLayout l = layoutOf(h, item);
    return RECT { l.label, y, l.labelEnd, y + height };
}

void paint(HWND h, HDC dc)
{
    TreeState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const auto rows = rowsOf(h);
    const int height = rowHeight(h);
    const DWORD style = styleOf(h);
    const SIZE image = imageSize(h);
    HBRUSH lines = GetSysColorBrush(COLOR_GRAYTEXT);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    const bool enabled = isEnabled(h);
    // Starts at the first row shown and stops at the first one wholly below the window, so the
    // drawing work depends on the window's height and not on the tree's size.
    for (int row = s.top; row < static_cast<int>(rows.size()); ++row) {
        const int y = (row - s.top) * height;
        if (y >= client.bottom)
            break;
        const TreeItem* item = rows[static_cast<std::size_t>(row)];
        const RowLayout l = layoutOf(h, item);
        const int mid = y + height / 2;
        const bool atRoot = !item->parent->parent;
        if ((style & TVS_HASLINES) && (!atRoot || (style & TVS_LINESATROOT))) {
            const int cx = l.button + kTreeIndent / 2;
            RECT across { cx, mid, l.image, mid + 1 };
            FillRect(dc, &across, lines);
            // The vertical line runs on to the next sibling, and ends at the middle of the row for
            // the last one, forming a corner.
            RECT down { cx, y, cx + 1, sibling(item, 1) ? y + height : mid };
            FillRect(dc, &down, lines);
        }
        if ((style & TVS_HASBUTTONS) && hasChildren(item) && (!atRoot || (style & TVS_LINESATROOT))) {
            const int cx = l.button + kTreeIndent / 2;
            // A box of 9 by 9 pixels, filled first to cover the lines under it. The bar 5 wide is
            // the minus; a collapsed item gets a second one 5 high, which makes a plus.
            RECT box { cx - 4, mid - 4, cx + 5, mid + 5 };
            FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &box, lines);
            RECT minus { cx - 2, mid, cx + 3, mid + 1 };
            FillRect(dc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
            if (!isExpanded(item)) {
                RECT bar { cx, mid - 2, cx + 1, mid + 3 };
                FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        const bool selected = item->state & TVIS_SELECTED;
        if (s.normal)
            ImageList_Draw(s.normal, selected ? item->selectedImage : item->image, dc, l.image,
                y + (height - image.cy) / 2, ILD_TRANSPARENT);
        RECT label { l.label, y, l.labelEnd, y + height };
        // Without the focus a selection shows only with TVS_SHOWSELALWAYS, and then in the weaker
        // face colour. A drop target is marked in either case.
        const bool highlighted = (selected && (s.focus || (style & TVS_SHOWSELALWAYS)))
            || (item->state & TVIS_DROPHILITED) || item == s.dropHilite;
        if (highlighted) {
            const bool strong = s.focus || item == s.dropHilite || (item->state & TVIS_DROPHILITED);
            FillRect(dc, &label, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        }
        SetTextColor(dc,
            GetSysColor(!enabled             ? COLOR_GRAYTEXT
                    : highlighted && s.focus ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_WINDOWTEXT));
        RECT text = label;
        text.left += kTreeLabelMargin;
        DrawText(dc, item->text.c_str(), static_cast<int>(item->text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (s.focus && item == s.caret)
            DrawFocusRect(dc, &label);
    }
    SelectObject(dc, oldFont);
}

void keyDown(HWND h, WPARAM vk)
{
    NMTVKEYDOWN nm {};
    nm.hdr.code = TVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(vk);
    // The parent hears of the key before the tree acts, and its answer is not used. State and rows
    // are read only afterwards, since the handler may change them.
    notifyParent(h, nm.hdr);
    if (!IsWindow(h))
        return;
    TreeState& s = state(h);
    const auto rows = rowsOf(h);
    if (rows.empty())
        return;
    TreeItem* caret = s.caret;
    const int row = caret ? rowIndex(rows, caret) : -1;
    // Clamps to the existing rows, so a step too far lands on the first or last one: row 12 of 10
    // becomes index 9. The rows must not be empty, which is checked above.
    auto at
        = [&](int r) { return rows[static_cast<std::size_t>(std::clamp(r, 0, static_cast<int>(rows.size()) - 1))]; };
    switch (vk) {
    case VK_UP:
        // With no caret row both Up and Down choose the first row: Down arrives there by -1 + 1.
        selectCaret(h, at(row < 0 ? 0 : row - 1), TVC_BYKEYBOARD);
        break;
    case VK_DOWN:
        selectCaret(h, at(row + 1), TVC_BYKEYBOARD);
        break;
    case VK_HOME:
        selectCaret(h, at(0), TVC_BYKEYBOARD);
        break;
    case VK_END:
        selectCaret(h, at(static_cast<int>(rows.size()) - 1), TVC_BYKEYBOARD);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // One row less than fits, so a row of the old page stays in view as a point of reference.
        const int page = std::max(1, visibleRows(h) - 1);
        selectCaret(h, at(std::max(row, 0) + (vk == VK_NEXT ? page : -page)), TVC_BYKEYBOARD);
        break;
    }
    case VK_LEFT:
        if (!caret)
            break;
        // Left first closes an open item and only then moves up to its parent; a closed root item
        // stays put.
        if (isExpanded(caret) && hasChildren(caret))
            expand(h, caret, TVE_COLLAPSE, true);
        else if (caret->parent && caret->parent->parent)
            selectCaret(h, caret->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!caret || !hasChildren(caret))
            break;
        // Right mirrors that: it opens a closed item, and on an open one moves to the first child.
        // An item flagged as having children may have none, hence the second test.
        if (!isExpanded(caret))
            expand(h, caret, TVE_EXPAND, true);
        else if (!caret->children.empty())
            selectCaret(h, caret->children.front().get(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
    case VK_SUBTRACT:
        if (caret)
            expand(h, caret, vk == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
        break;
    default:
        break;
    }
}

LRESULT notifyCode(HWND h, UINT code)
{
    NMHDR nm;
    nm.code = code;
    return notifyParent(h, nm);
}

} // namespace

LRESULT treeViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    const POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // The height decides how many rows fit, so the top row and the scroll bar have to be worked
    // out again.
    case WM_SIZE:
        redraw(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state(h).focus = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        if (!IsWindow(h))
            return 0;
        const Hit hit = hitTest(h, at);
        // A press on an item is only remembered; the selection moves on release, and only over the
        // same item. A button, in contrast, toggles at once.
        state(h).pressed = nullptr;
        if (hit.flags & TVHT_ONITEMBUTTON)
            expand(h, hit.item, TVE_TOGGLE, true);
        else if (hit.flags & TVHT_ONITEM)
            state(h).pressed = hit.item;
        return 0;
    }
    case WM_LBUTTONUP: {
        // NM_CLICK comes before the selection moves; a nonzero answer keeps it.
        TreeItem* pressed = state(h).pressed;
        // The handle outlives the notification below, while the item may not.
        const HTREEITEM handle = pressed ? pressed->handle : nullptr;
        state(h).pressed = nullptr;
        if (notifyCode(h, NM_CLICK) || !IsWindow(h))
            return 0;
        if (handle) {
            // Tested after the notification, because the parent may have changed the rows under
            // the mouse.
            const Hit hit = hitTest(h, at);
            if (hit.item && hit.item->handle == handle && (hit.flags & TVHT_ONITEM))
                selectCaret(h, hit.item, TVC_BYMOUSE);
        }
        return IsWindow(h) ? DefWindowProc(h, msg, wParam, lParam) : 0;
    }
    case WM_LBUTTONDBLCLK: {
        const Hit hit = hitTest(h, at);
        // Only the handle and the flags are used once the parent has answered; the item is looked
        // up again before it toggles.
        const HTREEITEM handle = hit.item ? hit.item->handle : nullptr;
        if (notifyCode(h, NM_DBLCLK) || !IsWindow(h))
            return 0;
        if (handle && (hit.flags & TVHT_ONITEM))
            expand(h, find(h, handle), TVE_TOGGLE, true);
        return 0;
    }
    case WM_RBUTTONDOWN:
        SetFocus(h);
        return 0;
    case WM_RBUTTONUP: {
        // Unanswered, the right click becomes a context menu of the tree.
        if (notifyCode(h, NM_RCLICK) || !IsWindow(h))
            return 0;
        POINT screen = at;
        // The button message gives client coordinates, while WM_CONTEXTMENU carries screen
        // coordinates.
        ClientToScreen(h, &screen);
        SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(screen.x, screen.y));
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(h, wParam);
        return 0;
    case WM_VSCROLL: {
        TreeState& s = state(h);
        s.top = dzt::controls::scrolledTopRow(wParam, s.top, visibleRows(h), static_cast<int>(rowsOf(h).size()));
        redraw(h);
        return 0;
    }
    case TVM_INSERTITEMW: {
        auto* in = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
        return in ? reinterpret_cast<LRESULT>(insertItem(h, *in)) : 0;
    }
    case TVM_DELETEITEM:
        return deleteItem(h, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
        auto* t = reinterpret_cast<TVITEM*>(lParam);
        TreeItem* item = t ? find(h, t->hItem) : nullptr;
        if (!item)
            return FALSE;
        if (msg == TVM_GETITEMW)
            copyItem(*item, *t);
        else
            takeItem(h, *item, *t);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        TreeItem* item = find(h, reinterpret_cast<HTREEITEM>(wParam));
        return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETNEXTITEM: {
        TreeItem* item = nextItem(h, wParam, reinterpret_cast<HTREEITEM>(lParam));
        return item ? reinterpret_cast<LRESULT>(item->handle) : 0;
    }
    case TVM_SELECTITEM: {
        const auto handle = reinterpret_cast<HTREEITEM>(lParam);
        TreeItem* item = handle ? find(h, handle) : nullptr;
        // A null handle is valid and clears the caret or the drop target; an unknown one is
        // refused.
        if (handle && !item)
            return FALSE;
        TreeState& s = state(h);
        if (wParam == TVGN_CARET)
            return selectCaret(h, item, TVC_UNKNOWN);
        if (wParam == TVGN_DROPHILITE) {
            s.dropHilite = item;
            InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        if (wParam == TVGN_FIRSTVISIBLE && item) {
            ensureVisible(h, item);
            // Scrolling into view may have expanded ancestors and so run the parent's handler.
            if (!IsWindow(h) || !(item = find(h, handle)))
                return FALSE;
            // Asks for the item's own row as the top one, and redraw then limits it: with 20 rows
            // and a page of 5, row 18 yields 15.
            state(h).top = rowIndex(rowsOf(h), item);
            redraw(h);
            return TRUE;
        }
        return FALSE;
    }
    case TVM_EXPAND: {
        TreeItem* item = find(h, reinterpret_cast<HTREEITEM>(lParam));
        if (!item)
            return FALSE;
        // The answer says that the item exists, not that it changed.
        expand(h, item, wParam, false);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        TreeItem* item = find(h, reinterpret_cast<HTREEITEM>(lParam));
        if (!item)
            return FALSE;
        ensureVisible(h, item);
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        // The item's handle comes in the rectangle's place.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        HTREEITEM handle;
        // Read out before the rectangle is written over the same memory. Copying bytes avoids
        // reading a RECT through a pointer of another type.
        std::memcpy(&handle, r, sizeof handle);
        TreeItem* item = find(h, handle);
        // An item under a collapsed ancestor has no rectangle.
        if (!item || rowIndex(rowsOf(h), item) < 0)
            return FALSE;
        *r = itemRect(h, item, wParam != 0);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        const Hit hit = hitTest(h, info->pt);
        info->flags = hit.flags;
        info->hItem = hit.item ? hit.item->handle : nullptr;
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SETIMAGELIST:
    case TVM_GETIMAGELIST: {
        TreeState& s = state(h);
        HIMAGELIST* slot = wParam == TVSIL_NORMAL ? &s.normal : wParam == TVSIL_STATE ? &s.stateImages : nullptr;
        if (!slot)
            return 0;
        // The previous list goes back to the caller and is not destroyed here.
        HIMAGELIST old = *slot;
        if (msg == TVM_SETIMAGELIST) {
            *slot = reinterpret_cast<HIMAGELIST>(lParam);
            redraw(h);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    // Counts every item, those in collapsed branches too, but not the invisible root.
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(state(h).items.size());
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

std::optional<std::u16string> treeCaretPath(HWND h)
{
    auto* s = dynamic_cast<TreeState*>(findState(h));
    if (!s || !s->caret)
        return std::nullopt;
    std::u16string path;
    // Goes from the caret up and puts each ancestor's text in front: a caret on B under A gives
    // "A/B". The invisible root has no parent and so ends the walk.
    for (const TreeItem* item = s->caret; item && item->parent; item = item->parent)
        path = item == s->caret ? item->text : item->text + u"/" + path;
    return path;
}

// Follows the path one level per part, taking the first child whose text matches exactly, case
// included. Collapsed branches are searched as well, and nothing is expanded or selected.
HTREEITEM treeItemAtPath(HWND h, std::u16string_view path)
{
    auto* s = dynamic_cast<TreeState*>(findState(h));
    if (!s)
        return nullptr;
    const TreeItem* at = &s->root;
    while (true) {
        const std::size_t slash = path.find(u'/');
        // Without a slash the count is npos, so the part is all that remains and a match on it
        // ends the search.
        const std::u16string_view part = path.substr(0, slash);
        const TreeItem* next = nullptr;
        for (const auto& child : at->children)
            if (child->text == part) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        if (slash == std::u16string_view::npos)
            return at->handle;
        path.remove_prefix(slash + 1);
    }
}

} // namespace dzt::controls
