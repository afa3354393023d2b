// The colour editor: nine groups of colour properties in order, each bound to
// the live colour it shows, with its description and its "Default" colour.

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCPropertyGridCtrl.h"
#include "tests/testkit/TestSupport.h"
#include "ui/CdorVisualManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills a property grid from a visual manager and follows the link from each property back to the
// colour it edits. FillColorPropertyGrid() appends groups to the caller's grid, and the data value
// of a property holds the address of a COLORREF in the manager or in afxGlobalData. Shown and
// default colours are copied when the grid is filled, whereas the address leads to the present
// value. The addresses are usable only while the manager lives; each test's local grid is gone
// before the fixture's manager is destroyed.
class ColorEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        // The manager was constructed before the reset above, so its colours are worked out again
        // from the state the tests expect.
        m.OnUpdateSystemColors();
    }
    // Built directly and not fetched as the default manager, so the tests can compare addresses
    // with its members.
    CdorVisualManager m;
};

// Returns null if the item is of another property class. The test of the order checks for that;
// the others rely on it and use the result directly.
CMFCPropertyGridColorProperty* colour(CMFCPropertyGridProperty* group, int i)
{
    return dynamic_cast<CMFCPropertyGridColorProperty*>(group->GetSubItem(i));
}

TEST_F(ColorEditorTest, NineGroupsWithTheirPropertiesInOrder)
{
    // The grid's window is never created; adding and reading properties works without it.
    CMFCPropertyGridCtrl grid;
    m.FillColorPropertyGrid(grid);
    // Group names, property names and their order must match letter for letter, odd spellings
    // included. Names are not unique: "GradientLight" stands in both "Bar" and "Toolbar". The
    // other tests therefore address a property by its group and index.
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> expected = {
        { u"Fenster",
            { u"clrBarFace", u"clrBarShadow", u"clrBarHilite", u"clrBarDkShadow", u"clrBarLight", u"clrBarText" } },
        { u"HEADER",
            { u"NormalStart", u"NormalFinish", u"NormalBorder", u"HighlightedStart", u"HighlightedFinish",
                u"HighlightedBorder", u"PressedStart", u"PressedFinish", u"PressedBorder" } },
        { u"GridList", { u"clrGridFace", u"clrGridShadow" } },
        { u"Modulebar",
            { u"clrModuleBarButtonTextRegular", u"clrModuleBarButtonTextPressed", u"clrModuleBarButtonTextHighlighted",
                u"clrModuleBarButtonBorder", u"clrModuleBarButtonBorderM", u"clrModuleBarButtonLine",
                u"clrModuleBarButtonF", u"clrModuleBarButtonL", u"clrModuleBarSubBtn1H", u"clrModuleBarSubBtn1L",
                u"clrModuleBarSubBtn2H", u"clrModuleBarSubBtn2L", u"clrModuleBarSubBtn3", u"clrModuleBarSubBtn4" } },
        { u"GroupBox", { u"clrGroupBoxStart", u"clrGroupBoxFinisch" } },
        { u"Menu",
            { u"clrBarBkgnd", u"clrMenuLight", u"clrMenuBorder", u"clrMenuItemBorder", u"clrMenuRarelyUsed",
                u"clrInactiveTabText", u"clrHighlight", u"clrHighlightDn", u"clrHighlightChecked",
                u"clrPressedButtonBorder", u"clrGripper", u"clrSeparator1", u"clrSeparator2", u"clrPaneBorder" } },
        { u"Bar", { u"GradientLight", u"GradientDark" } },
        { u"Toolbar",
            { u"GradientLight", u"GradientDark", u"GradientVertLight", u"GradientVertDark",
                u"CustomizeButtonGradientLight", u"CustomizeButtonGradientDark", u"TextNormal", u"TextHighlighted",
                u"TextDisabled", u"BottomLineColor" } },
        { u"Misc",
            { u"clrCaptionText", u"clrMenuText", u"clrActiveCaption", u"clrInactiveCaption", u"clrInactiveCaptionText",
                u"clrToolBarButtonTextRegular", u"clrToolBarButtonTextPressed", u"clrToolBarButtonTextHighlighted",
                u"clrMenuBarButtonBorderHighlighted" } },
    };
    // Has to hold before the loop, which uses the same index for the grid and for the expected
    // list.
    ASSERT_EQ(grid.GetPropertyCount(), 9);
    for (int g = 0; g < 9; ++g) {
        CMFCPropertyGridProperty* group = grid.GetProperty(g);
        SCOPED_TRACE(CString(group->GetName()).toUtf8());
        EXPECT_TRUE(group->IsGroup());
        // A group is not bound to a colour, so nothing may treat its data as an address.
        EXPECT_EQ(group->GetData(), 0u);
        EXPECT_EQ(std::u16string(group->GetName()), expected[g].first);
        // Stops the test on a different count, as the loop below would otherwise read past the end
        // of the expected names.
        ASSERT_EQ(group->GetSubItemsCount(), int(expected[g].second.size()));
        for (int i = 0; i < group->GetSubItemsCount(); ++i) {
            CMFCPropertyGridColorProperty* p = colour(group, i);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(std::u16string(p->GetName()), expected[g].second[i]);
            // Bound to the live colour, showing its value at the call.
            ASSERT_NE(p->GetData(), 0u);
            // Reads the colour through the stored address and compares it with the copy that the
            // property shows. They agree because nothing has changed since the grid was filled.
            EXPECT_EQ(*reinterpret_cast<COLORREF*>(p->GetData()), p->GetColor());
            EXPECT_EQ(p->GetOtherLabel(), CString(u"Other..."));
            EXPECT_TRUE(p->IsAltColorDlg());
            EXPECT_EQ(p->GetAutomaticLabel(), CString(u"Default"));
        }
    }
}

TEST_F(ColorEditorTest, DataAddressesPointAtTheLiveColours)
{
    CMFCPropertyGridCtrl grid;
    m.FillColorPropertyGrid(grid);
    struct Case {
        int group, index;
        const COLORREF* live;
    };
    // Covers both homes of the colours. Group 0 points into the shared afxGlobalData; group 8
    // mixes the two, with index 4 there and index 8 in the manager. A property bound to a
    // neighbouring member of the same value would pass a comparison of colours, so the addresses
    // themselves are compared.
    const Case cases[] = {
        { 0, 0, &afxGlobalData.clrBarFace },
        { 0, 5, &afxGlobalData.clrBarText },
        { 1, 8, &m.m_clrHeaderPressedBorder },
        { 2, 1, &m.m_clrGridShadow },
        { 3, 5, &m.m_clrModuleBarButtonLine },
        { 4, 1, &m.m_clrGroupBoxFinisch },
        { 5, 0, &m.m_clrBarBkgnd },
        { 5, 5, &m.m_clrInactiveTabText },
        { 5, 13, &m.m_clrPaneBorder },
        { 6, 1, &m.m_clrBarGradientDark },
        { 7, 0, &m.m_clrToolBarGradientLight },
        { 7, 9, &m.m_clrToolBarBottomLine },
        { 8, 4, &afxGlobalData.clrInactiveCaptionText },
        { 8, 8, &m.m_clrMenuBarButtonBorderHighlighted },
    };
    for (const Case& c : cases)
        EXPECT_EQ(reinterpret_cast<const COLORREF*>(colour(grid.GetProperty(c.group), c.index)->GetData()), c.live)
            << c.group << "/" << c.index;
    // Writing through the address changes the manager.
    *reinterpret_cast<COLORREF*>(colour(grid.GetProperty(2), 0)->GetData()) = RGB(9, 8, 7);
    // The manager sees the new colour at once, with no call to apply it. Whoever edits through the
    // address changes the live state.
    EXPECT_EQ(m.m_clrGridFace, RGB(9, 8, 7));
}

TEST_F(ColorEditorTest, DescriptionsAndDefaults)
{
    CMFCPropertyGridCtrl grid;
    m.FillColorPropertyGrid(grid);
    struct Case {
        int group, index;
        const char16_t* description;
        COLORREF automatic;
    };
    // The default is what the property's "Default" button offers and is separate from the live
    // colour. An empty description is intended for some properties, such as 5/8 and 7/3. Property
    // 3/5 is left out because its default is not a fixed number.
    const Case cases[] = {
        { 0, 0, u"Specifies the default window color", RGB(213, 228, 242) },
        { 0, 5, u"Specifies the default window color", RGB(20, 66, 139) },
        { 1, 0, u"Specifies the default dialog color", RGB(84, 158, 224) },
        { 1, 1, u"Specifies the default dialog color", RGB(24, 83, 151) },
        { 2, 0, u"Specifies the default dialog color", RGB(211, 220, 232) },
        { 3, 6, u"Specifies the default window color", RGB(77, 127, 193) },
        { 3, 13, u"Specifies the default window color", RGB(40, 74, 144) },
        { 4, 1, u"Specifies the default window color", RGB(24, 83, 151) },
        { 5, 0, u"Control bar background color (expect menu bar). Hintergrund f\u00fcr Menuicons.", RGB(84, 158, 224) },
        { 5, 8, u"", RGB(84, 158, 224) },
        { 5, 9, u"Used in derived classes", RGB(84, 158, 224) },
        { 6, 1, u"Strich unter Modulpanetitel und ganz unten", RGB(84, 158, 224) },
        { 7, 3, u"", RGB(84, 158, 224) },
        { 8, 4, u"Specifies the default window color", RGB(84, 158, 224) },
        { 8, 6, u"Textfarbe f\u00fcr Menubar! Gedruckt, nicht unterst\u00fctzt", RGB(84, 158, 224) },
    };
    for (const Case& c : cases) {
        CMFCPropertyGridColorProperty* p = colour(grid.GetProperty(c.group), c.index);
        // Group and index are printed on failure, since names and descriptions repeat and would
        // not identify the row.
        EXPECT_EQ(p->GetDescription(), CString(c.description)) << c.group << "/" << c.index;
        EXPECT_EQ(p->GetAutomaticColor(), c.automatic) << c.group << "/" << c.index;
    }
}

TEST_F(ColorEditorTest, TheModuleTabLineDefaultIsItsValueAtTheCallAndTwoCallsAddTwice)
{
    CMFCPropertyGridCtrl grid;
    // Set before the first call and changed again before the second, so that each call has a
    // different value to copy.
    m.m_clrModuleBarButtonLine = RGB(1, 2, 3);
    m.FillColorPropertyGrid(grid);
    m.m_clrModuleBarButtonLine = RGB(4, 5, 6);
    m.FillColorPropertyGrid(grid);
    // The second call appends its nine groups to the first nine without clearing the grid, 9 + 9 =
    // 18. A caller that wants a fresh list has to empty the grid itself.
    ASSERT_EQ(grid.GetPropertyCount(), 18);
    EXPECT_EQ(std::u16string(grid.GetProperty(9)->GetName()), u"Fenster");
    CMFCPropertyGridColorProperty* first = colour(grid.GetProperty(3), 5);
    // The same property of the second set: group 3 moved on by nine is 12.
    CMFCPropertyGridColorProperty* second = colour(grid.GetProperty(12), 5);
    EXPECT_EQ(std::u16string(first->GetName()), u"clrModuleBarButtonLine");
    EXPECT_EQ(first->GetDescription(), CString(u"Zweite obere Linie von ModuleTab"));
    EXPECT_EQ(first->GetAutomaticColor(), RGB(1, 2, 3));
    // The live colour is (4, 5, 6) by now, yet the first property still shows the copy made when
    // it was added.
    EXPECT_EQ(first->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(second->GetAutomaticColor(), RGB(4, 5, 6));
    // Both sets are bound to the one live colour, so an edit through either address reaches the
    // same member.
    EXPECT_EQ(first->GetData(), second->GetData());
}

} // namespace
