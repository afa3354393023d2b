// The global data follows the system settings only when it is read again:
// colours, brushes, fonts, depth and both high-contrast flags; the update
// function reads it again and then lets the current manager update.

#include "platform/afx/AfxGlobalData.h"

#include "platform/afx/CMFCVisualManager.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Changes simulated system settings and checks which values the global afxGlobalData holds before
// and after it is refreshed. Each change goes through the SystemSettings singleton, then a test
// calls UpdateSysColors for the data alone or updateSystemColors for data and manager. Brushes and
// fonts are read back through their GDI objects. The manager here counts its updates and copies
// the face colour it finds at that moment, which makes the order of the two steps visible.
class CCountingManager : public CMFCVisualManager {
    DECLARE_DYNCREATE(CCountingManager)
public:
    ~CCountingManager() override;
    void OnUpdateSystemColors() override
    {
        ++updates;
        barFaceSeen = afxGlobalData.clrBarFace;
    }
    int updates = 0;
    COLORREF barFaceSeen = 0;
};
IMPLEMENT_DYNCREATE(CCountingManager, CMFCVisualManager)
CCountingManager::~CCountingManager() = default;

void setColor(int index, COLORREF c)
{
    const std::pair<int, COLORREF> one[] = { { index, c } };
    dzt::win::SystemSettings::instance().setColors(one);
}

// Asks the GDI object for its colour, so a brush left over from before the update shows up even
// when the matching clr field is already new.
COLORREF brushColor(const CBrush& brush)
{
    LOGBRUSH lb;
    brush.GetLogBrush(&lb);
    return lb.lbColor;
}

TEST(AfxGlobalDataTest, ColoursAndBrushesAreReadAgainOnUpdate)
{
    EXPECT_EQ(afxGlobalData.clrBarFace, GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(afxGlobalData.clrWindow, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(afxGlobalData.clrTextHilite, GetSysColor(COLOR_HIGHLIGHTTEXT));
    setColor(COLOR_3DFACE, RGB(10, 20, 30));
    setColor(COLOR_HIGHLIGHT, RGB(1, 2, 3));
    EXPECT_NE(afxGlobalData.clrBarFace, RGB(10, 20, 30)) << "read only on update";
    dzt::afx::updateSystemColors();
    EXPECT_EQ(afxGlobalData.clrBarFace, RGB(10, 20, 30));
    // The button face and the bar face both come from COLOR_3DFACE, so one changed setting must
    // reach both fields.
    EXPECT_EQ(afxGlobalData.clrBtnFace, RGB(10, 20, 30));
    EXPECT_EQ(afxGlobalData.clrHilite, RGB(1, 2, 3));
    EXPECT_EQ(brushColor(afxGlobalData.brBarFace), RGB(10, 20, 30));
    EXPECT_EQ(brushColor(afxGlobalData.brHilite), RGB(1, 2, 3));
    // The caption colours were not changed; their brushes must still match the system after the
    // rebuild.
    EXPECT_EQ(brushColor(afxGlobalData.brActiveCaption), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(brushColor(afxGlobalData.brInactiveCaption), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST(AfxGlobalDataTest, DepthAndHighContrastFlags)
{
    auto& settings = dzt::win::SystemSettings::instance();
    EXPECT_EQ(afxGlobalData.m_nBitsPerPixel, 32);
    EXPECT_FALSE(afxGlobalData.IsHighContrastMode());
    settings.setBitsPerPixel(8);
    settings.setHighContrast(true, u"High Contrast Black");
    setColor(COLOR_WINDOW, RGB(0, 0, 0));
    afxGlobalData.UpdateSysColors();
    EXPECT_EQ(afxGlobalData.m_nBitsPerPixel, 8);
    EXPECT_TRUE(afxGlobalData.m_bIsBlackHighContrast);
    EXPECT_FALSE(afxGlobalData.m_bIsWhiteHighContrast);
    // Only the window colour changes here. The scheme is still named "High Contrast Black", yet
    // the white flag must take over, so the colour decides and not the name.
    setColor(COLOR_WINDOW, RGB(255, 255, 255));
    afxGlobalData.UpdateSysColors();
    EXPECT_FALSE(afxGlobalData.m_bIsBlackHighContrast);
    EXPECT_TRUE(afxGlobalData.m_bIsWhiteHighContrast);
    settings.setHighContrast(false);
    afxGlobalData.UpdateSysColors();
    EXPECT_FALSE(afxGlobalData.IsHighContrastMode());
}

TEST(AfxGlobalDataTest, FontsComeFromTheNonClientMetrics)
{
    NONCLIENTMETRICS ncm;
    ASSERT_TRUE(afxGlobalData.GetNonClientMetrics(ncm));
    LOGFONT lf;
    afxGlobalData.fontRegular.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, ncm.lfMenuFont.lfHeight);
    afxGlobalData.fontBold.GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    afxGlobalData.fontUnderline.GetLogFont(&lf);
    EXPECT_TRUE(lf.lfUnderline);
    ncm.lfStatusFont.lfHeight = -20;
    dzt::win::SystemSettings::instance().setNonClientMetrics(ncm);
    dzt::afx::updateSystemColors();
    // The tooltip font follows the status font, the text font the message font: only the first
    // gets the new height of -20.
    afxGlobalData.fontTooltip.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -20);
    afxGlobalData.fontText.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, ncm.lfMessageFont.lfHeight);
}

TEST(AfxGlobalDataTest, RibbonScaleCountsOnlyWhileOn)
{
    // The factor alone has no effect: 1.5 is stored but 1.0 is answered until the flag is set.
    afxGlobalData.m_dblRibbonImageScale = 1.5;
    EXPECT_DOUBLE_EQ(afxGlobalData.GetRibbonImageScale(), 1.0);
    afxGlobalData.m_bIsRibbonImageScale = TRUE;
    EXPECT_DOUBLE_EQ(afxGlobalData.GetRibbonImageScale(), 1.5);
    EXPECT_FALSE(afxGlobalData.m_bToolBarTextWrap);
}

TEST(AfxGlobalDataTest, UpdateReadsTheDataThenUpdatesTheCurrentManager)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CCountingManager));
    auto* manager = static_cast<CCountingManager*>(CMFCVisualManager::GetInstance());
    EXPECT_EQ(manager->updates, 1) << "once when made";
    setColor(COLOR_3DFACE, RGB(7, 8, 9));
    dzt::afx::updateSystemColors();
    EXPECT_EQ(manager->updates, 2);
    // Had the manager been updated first, it would have copied the old face colour instead of
    // RGB(7, 8, 9).
    EXPECT_EQ(manager->barFaceSeen, RGB(7, 8, 9));
}

} // namespace
