/*
 * Gives callers and the list view window a shared contract, laid out in the manner of the Win32
 * common controls. Requests go in as LVM_ messages to the window procedure, many carrying the
 * address of an item, column or hit-test struct in lParam, and events come back as structs that
 * begin with an NMHDR. The mask bits in a struct tell the receiver which of its fields count.
 * Selection and focus can also be read by direct calls that take just the window handle.
 */
#pragma once
// "SysListView32" in report mode: rows of texts under the columns of its
// "SysHeader32" child, selection and focus states with LVN_ITEMCHANGING (whose
// nonzero answer refuses the change) and LVN_ITEMCHANGED, rows drawn by the
// owner with LVS_OWNERDRAWFIXED, and the window's vertical scroll bar when the
// rows do not fit. The other views (icons, lists) are not drawn.

#include "platform/controls/CommCtrl.h"
#include "platform/controls/Header.h"

#include <string>
#include <vector>

inline constexpr const char16_t* WC_LISTVIEW = u"SysListView32";

// The low two bits hold one view number, not separate flags, so a view is tested with (style &
// LVS_TYPEMASK) == LVS_REPORT. A bare style & LVS_REPORT would also be nonzero for LVS_LIST, since
// 3 & 1 is 1, and LVS_ICON is 0 and has no bit to test.
constexpr DWORD LVS_ICON = 0x0000, LVS_REPORT = 0x0001, LVS_SMALLICON = 0x0002, LVS_LIST = 0x0003,
                LVS_TYPEMASK = 0x0003, LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008, LVS_SORTASCENDING = 0x0010,
                LVS_SORTDESCENDING = 0x0020, LVS_SHAREIMAGELISTS = 0x0040, LVS_NOLABELWRAP = 0x0080,
                LVS_AUTOARRANGE = 0x0100, LVS_EDITLABELS = 0x0200, LVS_OWNERDRAWFIXED = 0x0400, LVS_OWNERDATA = 0x1000,
                LVS_NOSCROLL = 0x2000, LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
// These values overlap the LVS_ ones (LVS_EX_GRIDLINES and LVS_REPORT are both 1), so they need
// their own storage and travel by LVM_SETEXTENDEDLISTVIEWSTYLE, not in the window style.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001, LVS_EX_SUBITEMIMAGES = 0x0002, LVS_EX_CHECKBOXES = 0x0004,
                LVS_EX_TRACKSELECT = 0x0008, LVS_EX_HEADERDRAGDROP = 0x0010, LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2, LVM_SETIMAGELIST = LVM_FIRST + 3, LVM_GETITEMCOUNT = LVM_FIRST + 4,
               LVM_DELETEITEM = LVM_FIRST + 8, LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETNEXTITEM = LVM_FIRST + 12,
               LVM_GETITEMRECT = LVM_FIRST + 14, LVM_HITTEST = LVM_FIRST + 18, LVM_ENSUREVISIBLE = LVM_FIRST + 19,
               LVM_DELETECOLUMN = LVM_FIRST + 28, LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
               LVM_SETCOLUMNWIDTH = LVM_FIRST + 30, LVM_GETHEADER = LVM_FIRST + 31, LVM_GETTOPINDEX = LVM_FIRST + 39,
               LVM_GETCOUNTPERPAGE = LVM_FIRST + 40, LVM_SETITEMSTATE = LVM_FIRST + 43,
               LVM_GETITEMSTATE = LVM_FIRST + 44, LVM_GETSELECTEDCOUNT = LVM_FIRST + 50,
               LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54, LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55,
               LVM_GETSUBITEMRECT = LVM_FIRST + 56, LVM_SUBITEMHITTEST = LVM_FIRST + 57, LVM_GETITEMW = LVM_FIRST + 75,
               LVM_SETITEMW = LVM_FIRST + 76, LVM_INSERTITEMW = LVM_FIRST + 77, LVM_GETCOLUMNW = LVM_FIRST + 95,
               LVM_SETCOLUMNW = LVM_FIRST + 96, LVM_INSERTCOLUMNW = LVM_FIRST + 97, LVM_GETITEMTEXTW = LVM_FIRST + 115,
               LVM_SETITEMTEXTW = LVM_FIRST + 116;
// The plain names equal the wide ones, so a switch that lists both LVM_GETITEM and LVM_GETITEMW
// fails to compile with a duplicate case.
constexpr UINT LVM_GETITEM = LVM_GETITEMW, LVM_SETITEM = LVM_SETITEMW, LVM_INSERTITEM = LVM_INSERTITEMW,
               LVM_GETCOLUMN = LVM_GETCOLUMNW, LVM_SETCOLUMN = LVM_SETCOLUMNW, LVM_INSERTCOLUMN = LVM_INSERTCOLUMNW,
               LVM_GETITEMTEXT = LVM_GETITEMTEXTW, LVM_SETITEMTEXT = LVM_SETITEMTEXTW;

constexpr UINT LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008, LVIF_INDENT = 0x0010;
// The two masks cover four-bit numbers inside the state word: state image 2 is stored as 2 << 12,
// or 0x2000, and is read back by masking and shifting right by 12.
constexpr UINT LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004, LVIS_DROPHILITED = 0x0008,
               LVIS_OVERLAYMASK = 0x0F00, LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002, LVNI_CUT = 0x0004,
               LVNI_DROPHILITED = 0x0008, LVNI_ABOVE = 0x0100, LVNI_BELOW = 0x0200;
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// LVHT_ONITEM is the union 2 | 4 | 8. Bit 0x0008 serves both LVHT_ONITEMSTATEICON and LVHT_ABOVE,
// so that flag alone cannot tell a hit on a row from a point above the rows.
constexpr UINT LVHT_NOWHERE = 0x0001, LVHT_ONITEMICON = 0x0002, LVHT_ONITEMLABEL = 0x0004,
               LVHT_ONITEMSTATEICON = 0x0008, LVHT_ONITEM = 0x000E, LVHT_ABOVE = 0x0008, LVHT_BELOW = 0x0010,
               LVHT_TORIGHT = 0x0020, LVHT_TOLEFT = 0x0040;
constexpr UINT LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002, LVCFMT_JUSTIFYMASK = 0x0003;
constexpr WPARAM LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
// Negative, so they cannot be mistaken for a width in pixels; code that takes a width must check
// for them before using it as a size.
constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;

// Unsigned wraparound gives the bit pattern of -100, and codes count down from there:
// LVN_ITEMCHANGED is -101 and LVN_COLUMNCLICK is -108. Compare them as UINT, since as plain
// numbers they are near the top of the range.
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0, LVN_ITEMCHANGED = LVN_FIRST - 1, LVN_COLUMNCLICK = LVN_FIRST - 8,
               LVN_KEYDOWN = LVN_FIRST - 55;

// The owner-draw control type of a list view's rows.
constexpr UINT ODT_LISTVIEW = 102;

// A field counts only when its LVIF_ bit is in mask, and stateMask further limits which bits of
// state are meant: stateMask LVIS_SELECTED with state 0 deselects and leaves the focus bit alone.
// When text is fetched, pszText is the caller's buffer and cchTextMax its size in characters, not
// bytes.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
    int* piColFmt;
    int iGroup;
};
using LPLVITEM = LVITEM*;
using LVITEMW = LVITEM;
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPTSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
    int cxMin;
    int cxDefault;
    int cxIdeal;
};
using LPLVCOLUMN = LVCOLUMN*;
using LVCOLUMNW = LVCOLUMN;
// The caller fills pt in client coordinates, and the hit test writes its answer to the other
// fields.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
    int iGroup;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// Matches NMLISTVIEW field by field up to lParam, then adds uKeyFlags, so the order of the shared
// fields must stay the same in both.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
#pragma pack(push, 1)
// Packing to one byte puts flags directly after the two-byte wVKey; default alignment would insert
// two bytes of padding and move it. Sender and receiver must both use this layout.
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#pragma pack(pop)
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

namespace dzt::controls {

LRESULT listViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The plain look: a row is as high as the font or the small image and this much; texts stand this far inside
// their cells.
constexpr int kListRowPadding = 2, kListCellMargin = 6, kListLabelMargin = 2;

// Read without a message: the selected rows and the focused one (-1 for none); empty and -1 for another window.
std::vector<int> listViewSelection(HWND h);
// Focus is a separate state from selection, so the focused row need not be among the selected
// ones. Check for -1 before using the result as an index.
int listViewFocused(HWND h);

} // namespace dzt::controls
