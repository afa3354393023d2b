/*
 * Turns each call into a tree view message; the items, their texts and their data live in the
 * control, and nothing is cached here. The longer forms fill a zeroed structure and end in the
 * InsertItem, GetItem or SetItem that takes a pointer. The mask in that structure decides which
 * fields the control reads or writes, so the other fields may hold anything.
 */
#include "platform/afx/CTreeCtrl.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

// Every field is filled whatever nMask says; one whose bit is missing from the mask is ignored by
// the control.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
    UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT in {};
    in.hParent = hParent;
    in.hInsertAfter = hInsertAfter;
    in.item.mask = nMask;
    in.item.pszText = const_cast<LPTSTR>(lpszItem);
    in.item.iImage = nImage;
    in.item.iSelectedImage = nSelectedImage;
    in.item.state = nState;
    in.item.stateMask = nStateMask;
    in.item.lParam = lParam;
    return InsertItem(&in);
}

// Only the text is in the mask, so the zeros for images, state and data are placeholders and not
// values.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(
    LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(
        TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
}

// TVI_ROOT in place of an item tells the control to remove the whole tree.
BOOL CTreeCtrl::DeleteAllItems()
{
    return DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Changes just the fields named by nMask, which is why SetItemText, SetItemData, SetItemImage and
// SetItemState can pass zeros for the rest without wiping them. The text is read up to its NUL, so
// no length is given.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
    UINT nStateMask, LPARAM lParam)
{
    TVITEM t {};
    t.hItem = hItem;
    t.mask = nMask;
    t.pszText = const_cast<LPTSTR>(lpszItem);
    t.iImage = nImage;
    t.iSelectedImage = nSelectedImage;
    t.state = nState;
    t.stateMask = nStateMask;
    t.lParam = lParam;
    return SetItem(&t);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // Grown until the text fits.
    for (int size = 256;; size *= 4) {
        std::u16string buffer(static_cast<std::size_t>(size), u'\0');
        TVITEM t {};
        t.hItem = hItem;
        t.mask = TVIF_TEXT;
        t.pszText = buffer.data();
        // The size counts characters with the closing NUL, so 256 leaves room for 255.
        t.cchTextMax = size;
        if (!GetItem(&t))
            return CString();
        const std::size_t n = std::char_traits<char16_t>::length(buffer.c_str());
        // With 256, up to 254 characters are surely whole; 255 may be a cut text, so the next try
        // has 1024. The sizes end at 1048576, whose text is taken even if cut, which keeps the
        // loop finite.
        if (static_cast<int>(n) < size - 1 || size >= (1 << 20))
            return CString(buffer.c_str());
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

// An item whose data is 0 answers the same as a failed read; a caller that must tell them apart
// uses GetItem.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEM t {};
    t.hItem = hItem;
    t.mask = TVIF_PARAM;
    return GetItem(&t) ? static_cast<DWORD_PTR>(t.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

// Both outputs are written only after the read succeeded, so on FALSE the caller's values stand.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEM t {};
    t.hItem = hItem;
    t.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    if (!GetItem(&t))
        return FALSE;
    nImage = t.iImage;
    nSelectedImage = t.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

// Here the item travels in wParam and the mask in lParam, unlike the other item messages, which
// carry the item in lParam.
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
}

// Only the bits in nStateMask change: nState 0 with the mask TVIS_BOLD takes the bold away and
// leaves the item's other states.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

// Any non-zero cChildren counts as yes, and a failed read as no.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEM t {};
    t.hItem = hItem;
    t.mask = TVIF_CHILDREN;
    return GetItem(&t) && t.cChildren != 0;
}

// nCode names the relation (TVGN_CHILD, TVGN_NEXT and so on) and hItem the item it starts from.
// Null means there is no such item, which is how a walk over siblings ends.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
}

// The message expects the item's handle in the first bytes of the rectangle it will fill, so the
// caller's rectangle is overwritten even when the answer is FALSE. In a 64-bit build the handle
// covers left and top. It is copied by memcpy because a RECT need not be aligned for a pointer.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    if (!lpRect)
        return FALSE;
    // The item goes in the rectangle's place.
    std::memcpy(static_cast<void*>(lpRect), &hItem, sizeof hItem);
    return static_cast<BOOL>(
        SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), reinterpret_cast<LPARAM>(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* pFlags) const
{
    TVHITTESTINFO info {};
    info.pt = pt;
    HTREEITEM hit = HitTest(&info);
    // The flags are handed on without a hit too, since they also tell where beside the items the
    // point lies.
    if (pFlags)
        *pFlags = info.flags;
    return hit;
}

// The caller sets pt, in client coordinates; the control fills in flags and the item of the same
// structure.
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST hImageList, int nImageListType)
{
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(hImageList)));
}

HIMAGELIST CTreeCtrl::GetImageList(int nImageListType) const
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType), 0));
}

UINT CTreeCtrl::GetCount() const
{
    return static_cast<UINT>(SendMessage(TVM_GETCOUNT));
}
