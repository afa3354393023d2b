/*
 * Checks the property tree and the grid that shows it, from bare properties up to painted pixels.
 * The first two tests use properties without a grid: a group takes sub-items and becomes their
 * parent, and a colour property turns its value into text. The others hand groups to a grid, which
 * indexes the top-level ones, gives rows their rectangles and paints them into a memory canvas.
 * Rectangles stay null until a layout is asked for, and a property has one holder at a time.
 */
#include "platform/afx/CMFCPropertyGridCtrl.h"

#include "platform/afx/AfxGlobalData.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The result is a raw new object. Callers pass it to AddSubItem or wrap it in a unique_ptr, so
// none of them deletes it by hand.
CMFCPropertyGridColorProperty* colourProperty(const char16_t* name, COLORREF colour, DWORD_PTR data = 0)
{
    auto* p = new CMFCPropertyGridColorProperty(CString(name), colour, nullptr, u"what it colours", data);
    return p;
}

TEST(CMFCPropertyGridCtrlTest, GroupsHoldTheirSubItemsInOrderWithTheirData)
{
    CMFCPropertyGridProperty group(CString(u"Fenster"));
    EXPECT_TRUE(group.IsGroup());
    EXPECT_FALSE(group.IsValueList());
    EXPECT_EQ(group.GetData(), 0u);
    EXPECT_EQ(CString(group.GetName()), CString(u"Fenster"));
    EXPECT_TRUE(group.FormatProperty().IsEmpty());

    COLORREF live = RGB(1, 2, 3);
    auto* first = colourProperty(u"clrBarFace", live);
    // The data word is wide enough for a pointer, so it can carry the address of a colour; this
    // replaces the 0 given at construction.
    first->SetData(reinterpret_cast<DWORD_PTR>(&live));
    auto* second = colourProperty(u"clrBarText", RGB(4, 5, 6), 7);
    EXPECT_TRUE(group.AddSubItem(first));
    EXPECT_TRUE(group.AddSubItem(second));
    ASSERT_EQ(group.GetSubItemsCount(), 2);
    EXPECT_EQ(group.GetSubItem(0), first);
    EXPECT_EQ(group.GetSubItem(1), second);
    EXPECT_EQ(group.GetSubItem(2), nullptr);
    EXPECT_EQ(group.GetSubItem(-1), nullptr);
    EXPECT_EQ(first->GetParent(), &group);
    EXPECT_FALSE(first->IsGroup());
    EXPECT_EQ(reinterpret_cast<COLORREF*>(first->GetData()), &live);
    EXPECT_EQ(second->GetData(), 7u);
    EXPECT_EQ(first->GetDescription(), CString(u"what it colours"));

    // Null, itself, one held elsewhere and a holder of the group are refused and left alone.
    EXPECT_FALSE(group.AddSubItem(nullptr));
    EXPECT_FALSE(group.AddSubItem(&group));
    CMFCPropertyGridProperty other(CString(u"Other"));
    EXPECT_FALSE(other.AddSubItem(first));
    EXPECT_EQ(first->GetParent(), &group);
    auto* inner = new CMFCPropertyGridProperty(CString(u"Inner"));
    ASSERT_TRUE(group.AddSubItem(inner));
    // The group already holds inner, so accepting this would close a cycle in the parent chain.
    // The count of 3 is first, second and inner: the refused calls added nothing.
    EXPECT_FALSE(inner->AddSubItem(&group));
    EXPECT_EQ(group.GetSubItemsCount(), 3);
}

TEST(CMFCPropertyGridCtrlTest, ColourPropertyKeepsItsButtonsAndShowsItsColour)
{
    std::unique_ptr<CMFCPropertyGridColorProperty> p(colourProperty(u"clrGridFace", RGB(211, 220, 232)));
    EXPECT_EQ(p->GetColor(), RGB(211, 220, 232));
    EXPECT_EQ(p->FormatProperty(), CString(u"211, 220, 232"));
    EXPECT_FALSE(p->HasOtherButton());
    EXPECT_FALSE(p->HasAutomaticButton());

    p->EnableOtherButton(u"Other...");
    EXPECT_TRUE(p->HasOtherButton());
    EXPECT_EQ(p->GetOtherLabel(), CString(u"Other..."));
    EXPECT_TRUE(p->IsAltColorDlg());
    p->EnableOtherButton(u"Other...", FALSE);
    EXPECT_FALSE(p->IsAltColorDlg());

    p->EnableAutomaticButton(u"Default", RGB(24, 83, 151));
    EXPECT_TRUE(p->HasAutomaticButton());
    EXPECT_EQ(p->GetAutomaticLabel(), CString(u"Default"));
    EXPECT_EQ(p->GetAutomaticColor(), RGB(24, 83, 151));
    // CLR_INVALID selects the automatic colour, so the text becomes that button's label instead of
    // three numbers.
    p->SetColor(CLR_INVALID);
    EXPECT_EQ(p->FormatProperty(), CString(u"Default"));

    // The last argument is the enable flag: FALSE takes the button away again, whatever label and
    // colour come with it.
    p->EnableAutomaticButton(u"Default", RGB(1, 1, 1), FALSE);
    EXPECT_FALSE(p->HasAutomaticButton());
    p->EnableOtherButton(u"Other...", TRUE, FALSE);
    EXPECT_FALSE(p->HasOtherButton());
}

TEST(CMFCPropertyGridCtrlTest, AddPropertyTakesEachPropertyOnce)
{
    CMFCPropertyGridCtrl grid;
    auto* group = new CMFCPropertyGridProperty(CString(u"HEADER"));
    auto* sub = colourProperty(u"NormalStart", RGB(84, 158, 224));
    group->AddSubItem(sub);
    EXPECT_EQ(grid.AddProperty(group, FALSE, FALSE), 0);
    EXPECT_EQ(grid.AddProperty(new CMFCPropertyGridProperty(CString(u"GridList"))), 1);
    EXPECT_EQ(grid.GetPropertyCount(), 2);
    EXPECT_EQ(grid.GetProperty(0), group);
    EXPECT_EQ(grid.GetProperty(2), nullptr);
    EXPECT_EQ(grid.AddProperty(nullptr), -1);
    EXPECT_EQ(grid.AddProperty(group), -1);
    // sub lies below a group the grid already holds, so it is refused too, although the count of 2
    // covers top-level properties only.
    EXPECT_EQ(grid.AddProperty(sub), -1);
    EXPECT_EQ(grid.GetPropertyCount(), 2);
    grid.RemoveAll();
    EXPECT_EQ(grid.GetPropertyCount(), 0);
}

TEST(CMFCPropertyGridCtrlTest, LayoutOnlyWhenAsked)
{
    CMFCPropertyGridCtrl grid;
    auto* a = new CMFCPropertyGridProperty(CString(u"A"));
    a->AddSubItem(colourProperty(u"a1", 0));
    auto* b = new CMFCPropertyGridProperty(CString(u"B"));
    grid.AddProperty(a, FALSE, FALSE);
    EXPECT_TRUE(a->m_Rect.IsRectNull());
    // The third argument asks for layout, and that covers the whole grid, not just b: A gets the
    // first row, its sub-item the second and B the third, hence 2 * h.
    grid.AddProperty(b, FALSE, TRUE);
    const int h = grid.GetRowHeight();
    EXPECT_EQ(a->m_Rect.top, 0);
    EXPECT_EQ(a->GetSubItem(0)->m_Rect.top, h);
    EXPECT_EQ(b->m_Rect.top, 2 * h);
    EXPECT_EQ(b->m_Rect.Height(), h);
}

TEST(CMFCPropertyGridCtrlTest, PaintsGroupRowsAndTwoColumns)
{
    CMFCPropertyGridCtrl grid;
    auto* group = new CMFCPropertyGridProperty(CString(u"Fenster"));
    group->AddSubItem(colourProperty(u"clrBarFace", RGB(200, 10, 20)));
    grid.AddProperty(group);
    dzt::test::Canvas canvas(200, 60);
    grid.paint(canvas.dc, CRect(0, 0, 200, 60));
    const int h = grid.GetRowHeight();
    // The group row on the bar face, the property row on the window colour, the swatch right of the split.
    EXPECT_EQ(canvas.at(199, 1), afxGlobalData.clrBarFace);
    EXPECT_EQ(canvas.at(60, h + 2), afxGlobalData.clrWindow);
    // The value column starts at x = 100, half the width of 200; the swatch's own colour is read 8
    // pixels further in.
    EXPECT_EQ(canvas.at(100, h + h / 2), afxGlobalData.clrBarShadow);
    EXPECT_EQ(canvas.at(100 + 4 + 4, h + h / 2), RGB(200, 10, 20));
    // Two rows end at 2 * h; the space below them is still filled with the window colour.
    EXPECT_EQ(canvas.at(10, 2 * h + 5), afxGlobalData.clrWindow);
}

} // namespace
