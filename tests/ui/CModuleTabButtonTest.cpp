// The module bar's tabs: their sizes at two ribbon scales, the text five pixels
// lower on an unchecked tab, the fills and borders they ask the manager for,
// the plain buttons they are under another manager, and their runtime classes,
// found by name and made by class.

#include "ui/CModuleTabButton.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCToolBar.h"
#include "platform/gdi/TextLayout.h"
#include "ui/CdorVisualManager.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dzt::test::Canvas;

struct ModuleTabs : ::testing::Test {
    CdorVisualManager* m = nullptr;
    void SetUp() override
    {
        dzt::gdi::setFixedMetrics(8);
        // A bold font 13 pixels high: five characters measure 40 x 13.
        LOGFONT lf;
        afxGlobalData.fontBold.GetLogFont(&lf);
        lf.lfHeight = -13;
        afxGlobalData.fontBold.DeleteObject();
        afxGlobalData.fontBold.CreateFontIndirect(&lf);
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
        m = DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance());
        ASSERT_NE(m, nullptr);
    }
};

// The first row of the canvas holding the colour, -1 for none.
int firstRowWith(Canvas& c, int width, int height, COLORREF colour)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (c.at(x, y) == colour)
                return y;
    return -1;
}

TEST_F(ModuleTabs, SizesFollowTheTextAndTheRibbonScale)
{
    CClientDC dc(nullptr);
    const CSize sizeDefault(23, 22);
    CModuleTabButton tab(u"ABCDE", 41001);
    // The larger of 0 and 40 + 6, plus 18; 13 + 11.
    EXPECT_EQ(CSize(tab.OnCalculateSize(&dc, sizeDefault, TRUE)), CSize(64, 24));
    EXPECT_EQ(tab.m_sizeText, CSize(46, 13));
    CModuleSubTabButton sub(u"ABCDE", 42001);
    struct Row {
        BOOL scaleOn;
        double scale;
        int height;
    };
    for (const Row& row : { Row { FALSE, 1.5, 24 }, Row { TRUE, 1.0, 24 }, Row { TRUE, 1.5, 36 } }) {
        SCOPED_TRACE(row.scale);
        afxGlobalData.m_bIsRibbonImageScale = row.scaleOn;
        afxGlobalData.m_dblRibbonImageScale = row.scale;
        EXPECT_EQ(CSize(sub.OnCalculateSize(&dc, sizeDefault, TRUE)).cy, row.height);
        CModuleTabButton scaled(u"ABCDE", 41001);
        EXPECT_EQ(CSize(scaled.OnCalculateSize(&dc, sizeDefault, TRUE)), CSize(64, 24)) << "tabs do not scale";
    }
    // The sub-tab measures with the manager's bold font, 14 pixels high.
    EXPECT_EQ(sub.m_sizeText, CSize(46, 14));
    EXPECT_EQ(CSize(sub.OnCalculateSize(&dc, sizeDefault, TRUE)).cx, 46);
    // Invisible: nothing; without a text the default size without its image extent.
    sub.SetVisible(FALSE);
    EXPECT_EQ(CSize(sub.OnCalculateSize(&dc, sizeDefault, TRUE)), CSize(0, 0));
    CModuleTabButton empty(u"", 41002);
    EXPECT_EQ(CSize(empty.OnCalculateSize(&dc, sizeDefault, TRUE)), CSize(0, 22));
    EXPECT_EQ(CSize(empty.OnCalculateSize(&dc, sizeDefault, FALSE)), CSize(23, 0));
}

TEST_F(ModuleTabs, AnUncheckedTabsTextLiesFivePixelsLower)
{
    const CRect r(0, 0, 64, 24);
    CModuleTabButton tab(u"ABCDE", 41001);
    tab.m_nStyle = TBBS_CHECKED;
    Canvas checked(64, 24, RGB(0, 0, 0));
    tab.OnDraw(&checked.dc, r, nullptr, TRUE, FALSE, FALSE, FALSE);
    tab.m_nStyle = 0;
    Canvas unchecked(64, 24, RGB(0, 0, 0));
    tab.OnDraw(&unchecked.dc, r, nullptr, TRUE, FALSE, FALSE, FALSE);
    const int a = firstRowWith(checked, 64, 24, m->m_clrModuleBarButtonTextPressed);
    const int b = firstRowWith(unchecked, 64, 24, m->m_clrModuleBarButtonTextRegular);
    ASSERT_GE(a, 0);
    EXPECT_EQ(b, a + 5);
    // In a vertical toolbar no text is drawn.
    Canvas vertical(64, 24, RGB(0, 0, 0));
    tab.OnDraw(&vertical.dc, r, nullptr, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(firstRowWith(vertical, 64, 24, m->m_clrModuleBarButtonTextRegular), -1);
}

TEST_F(ModuleTabs, ACheckedTabGetsTheModuleFillAndBorder)
{
    CMFCToolBar bar;
    const CRect r(0, 0, 64, 24);
    CModuleTabButton tab(u"ABCDE", 41001);
    tab.SetParentWnd(&bar);
    tab.m_nStyle = TBBS_CHECKED;
    Canvas c(64, 24, RGB(0, 0, 0));
    tab.OnDraw(&c.dc, r, nullptr, TRUE, FALSE, FALSE, TRUE);
    EXPECT_NE(c.at(5, 12), RGB(0, 0, 0)) << "the module gradient";
    EXPECT_EQ(c.at(5, 23), m->m_clrModuleBarButtonL);
    EXPECT_EQ(c.at(32, 0), m->m_clrModuleBarButtonBorderM) << "the top border";
    EXPECT_EQ(c.at(5, 1), m->m_clrModuleBarButtonLine);
    // Unchecked and only highlighted: neither fill nor border.
    tab.m_nStyle = 0;
    Canvas d(64, 24, RGB(0, 0, 0));
    tab.OnDraw(&d.dc, r, nullptr, TRUE, FALSE, TRUE, TRUE);
    EXPECT_EQ(d.at(5, 12), RGB(0, 0, 0));
    EXPECT_EQ(d.at(32, 0), RGB(0, 0, 0));
    EXPECT_GE(firstRowWith(d, 64, 24, m->m_clrModuleBarButtonTextHighlighted), 0);
}

TEST_F(ModuleTabs, SubTabsAreFilledOnlyWhileHighlightedOrPressed)
{
    const CRect r(0, 0, 64, 24);
    CModuleSubTabButton sub(u"ABCDE", 42001);
    // Checked, not highlighted: bold text in the pressed colour, no fill, no border.
    sub.m_nStyle = TBBS_CHECKED;
    Canvas c(64, 24, RGB(0, 0, 0));
    c.restartRecording();
    sub.OnDraw(&c.dc, r, nullptr, TRUE, FALSE, FALSE, TRUE);
    EXPECT_EQ(c.at(2, 12), RGB(0, 0, 0));
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
    EXPECT_GE(firstRowWith(c, 64, 24, m->m_clrModuleBarButtonTextPressed), 0);
    EXPECT_EQ(sub.m_nStyle, TBBS_CHECKED) << "the checked bit is back";
    bool bold = false;
    for (const std::string& line : c.calls())
        bold = bold || (line.rfind("SelectObject", 0) == 0 && line.find("700") != std::string::npos);
    EXPECT_TRUE(bold);
    // Checked and highlighted: the fill and a frame in the module border colour.
    Canvas d(64, 24, RGB(0, 0, 0));
    sub.OnDraw(&d.dc, r, nullptr, TRUE, FALSE, TRUE, TRUE);
    EXPECT_EQ(d.at(0, 0), m->m_clrModuleBarButtonBorder);
    EXPECT_EQ(d.at(63, 23), m->m_clrModuleBarButtonBorder);
    EXPECT_NE(d.at(2, 12), RGB(0, 0, 0));
    // Unchecked and highlighted: the fill and the frame; disabled: no frame.
    sub.m_nStyle = TBBS_DISABLED;
    Canvas e(64, 24, RGB(0, 0, 0));
    sub.OnDraw(&e.dc, r, nullptr, TRUE, FALSE, TRUE, TRUE);
    EXPECT_NE(e.at(2, 12), RGB(0, 0, 0));
    EXPECT_NE(e.at(0, 0), m->m_clrModuleBarButtonBorder);
}

TEST_F(ModuleTabs, UnderAnotherManagerTheyArePlainButtons)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager));
    CClientDC dc(nullptr);
    CModuleTabButton tab(u"ABCDE", 41001);
    CMFCToolBarButton plain(41001, -1, u"ABCDE");
    plain.m_bText = TRUE;
    EXPECT_EQ(CSize(tab.OnCalculateSize(&dc, CSize(23, 22), TRUE)),
        CSize(plain.OnCalculateSize(&dc, CSize(23, 22), TRUE)));
    Canvas c(64, 24);
    c.restartRecording();
    tab.m_nStyle = TBBS_CHECKED;
    tab.OnDraw(&c.dc, CRect(0, 0, 64, 24), nullptr);
    ASSERT_FALSE(c.calls().empty());
    EXPECT_EQ(c.calls().front().rfind("CMFCVisualManager::OnFillButtonInterior", 0), 0u) << c.calls().front();
}

TEST(CModuleTabButtonTest, BothClassesAreFoundByNameAndMadeByClass)
{
    for (const char* name : { "CModuleTabButton", "CModuleSubTabButton" }) {
        SCOPED_TRACE(name);
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->m_wSchema, 1u);
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CMFCToolBarButton));
        CObject* made = cls->CreateObject();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRuntimeClass(), cls);
        EXPECT_TRUE(static_cast<CMFCToolBarButton*>(made)->m_bText);
        delete made;
    }
    // The toolbar recreates an inserted tab by its class.
    CMFCToolBar bar;
    ASSERT_EQ(bar.InsertButton(CModuleSubTabButton(u"Räume", 42001)), 0);
    EXPECT_EQ(bar.GetButton(0)->GetRuntimeClass(), RUNTIME_CLASS(CModuleSubTabButton));
    EXPECT_EQ(bar.GetButton(0)->m_strText, CString(u"Räume"));
    EXPECT_EQ(bar.GetButton(0)->m_nID, 42001u);
}

} // namespace
