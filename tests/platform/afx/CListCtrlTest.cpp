// The list control object: columns and rows over the control's messages, its header seen as a CHeaderCtrl, and
// owner-drawn rows reaching DrawItem through the parent's reflection.

#include "platform/afx/CListCtrl.h"

#include "CommonControlWrapperSupport.h"
#include "platform/win/Painting.h"

#include <vector>

namespace {

// Drives a report-style list control through its wrapper object and reads everything back the same
// way. The first test builds columns and rows, then checks selection, geometry, hit testing and
// the header object, and ends by deleting what it made, so each step relies on the rows and widths
// set before it. The second uses this class, which copies each DRAWITEMSTRUCT it receives, to
// check what a repaint hands to DrawItem for each row.
class COwnerDrawnList : public CListCtrl {
public:
    ~COwnerDrawnList() override;
    std::vector<DRAWITEMSTRUCT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT d) override { drawn.push_back(*d); }
};
COwnerDrawnList::~COwnerDrawnList() = default;

using CListCtrlTest = afxtest::OwnerTest;

} // namespace

// Columns, rows, sub-item texts, states and rectangles read back through the object.
TEST_F(CListCtrlTest, OperationsOverTheMessages)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT { 5, 5, 305, 205 }, &owner, 50));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListCtrl)));
    EXPECT_EQ(list.InsertColumn(0, u"Bezeichnung", LVCFMT_LEFT, 100), 0);
    EXPECT_EQ(list.InsertColumn(1, u"W/m\u00b2", LVCFMT_RIGHT, 20), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 20);
    // The new width matters further down: the columns then span 0 to 100 and 100 to 160, which the
    // rectangle and hit-test checks count on.
    ASSERT_TRUE(list.SetColumnWidth(1, 60));
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    LVCOLUMN col {};
    col.mask = LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(1, &col));
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);

    EXPECT_EQ(list.InsertItem(0, u"Wohnen"), 0);
    EXPECT_EQ(list.InsertItem(1, u"B\u00fcro", 2), 1);
    // The mask names the fields that count: text and the parameter 77, which GetItemData reads
    // back. The zeros for state and image are not covered by it.
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM, 2, u"Lager", 0, 0, 0, 77), 2);
    ASSERT_TRUE(list.SetItemText(1, 1, u"12,5"));
    EXPECT_EQ(list.GetItemText(1, 1), u"12,5");
    EXPECT_EQ(list.GetItemText(1, 0), u"B\u00fcro");
    // There is no row 7; the answer is an empty string.
    EXPECT_EQ(list.GetItemText(7, 0), u"");
    EXPECT_EQ(list.GetItemData(2), 77u);
    ASSERT_TRUE(list.SetItemData(0, 5));
    EXPECT_EQ(list.GetItemData(0), 5u);
    EXPECT_EQ(list.GetItemCount(), 3);

    ASSERT_TRUE(list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // The list is LVS_SINGLESEL, so selecting row 0 takes the selection away from row 2.
    ASSERT_TRUE(list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    // The search begins after the given row, so starting at 0 does not find row 0 again, whereas
    // -1 starts before the first row.
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), -1);

    RECT bounds, label, cell;
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, cell));
    // The bounds cover both columns, 100 + 60 = 160, while the label stops at the end of column 0.
    EXPECT_EQ(bounds.right, 160);
    EXPECT_EQ(label.right, 100);
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.right, 160);
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(POINT { 10, (bounds.top + bounds.bottom) / 2 }, &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    LVHITTESTINFO info {};
    // x = 120 lies between 100 and 160, inside column 1; the y is the middle of row 1.
    info.pt = POINT { 120, (bounds.top + bounds.bottom) / 2 };
    EXPECT_EQ(list.SubItemHitTest(&info), 1);
    EXPECT_EQ(info.iSubItem, 1);
    // The return value is the former extended style, which is 0 on a new list.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_TRUE(list.EnsureVisible(2, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 0);

    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    RECT heading;
    ASSERT_TRUE(header->GetItemRect(1, &heading));
    EXPECT_EQ(heading.left, 100);
    // A header object of the library's own that subclassed the header is the one answered.
    CHeaderCtrl own;
    ASSERT_TRUE(own.SubclassWindow(header->m_hWnd));
    EXPECT_EQ(list.GetHeaderCtrl(), &own);
    // Hands the header back its former window procedure before own goes out of scope; the list
    // goes on using that window below.
    own.UnsubclassWindow();

    ASSERT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    ASSERT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

// An owner-drawn list's rows come to the object's DrawItem, with their states, through the parent.
TEST_F(CListCtrlTest, OwnerDrawnRowsReachDrawItem)
{
    COwnerDrawnList list;
    // LVS_SHOWSELALWAYS keeps the selection visible without the focus, which this test never gives
    // to the list. Row 1 can therefore still be reported as selected.
    ASSERT_TRUE(list.Create(
        WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, RECT { 5, 5, 305, 205 }, &owner, 51));
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, u"row", 0, 0, 0, 10 + i);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Drops whatever was drawn during the set-up, so that the count below belongs to the one
    // forced repaint.
    list.drawn.clear();
    // RDW_UPDATENOW paints before the call returns; without it the rows would wait for the message
    // loop.
    RedrawWindow(list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(list.drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.drawn[i].CtlType, ODT_LISTVIEW);
        EXPECT_EQ(list.drawn[i].CtlID, 51u);
        EXPECT_EQ(list.drawn[i].itemID, i);
        EXPECT_EQ(list.drawn[i].itemData, 10u + i);
        // Row 1 was given the selected state without the focused one, so ODS_SELECTED stands alone
        // there and the other rows have no state.
        EXPECT_EQ(list.drawn[i].itemState, i == 1 ? static_cast<UINT>(ODS_SELECTED) : 0u);
        EXPECT_EQ(list.drawn[i].hwndItem, list.m_hWnd);
    }
}
