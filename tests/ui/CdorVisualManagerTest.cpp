// The visual manager's own style values: the defaults of a fresh manager, the
// fonts copied from the global data at a 14-pixel height, and the window texts
// freed once and emptied when a manager goes.

#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds managers on a freshly reset process state and reads their members directly. The fonts are
// compared with those of the global data, and the last test fills the static map of window texts,
// which outlives any single manager and whose strings must be freed with it.
class CdorVisualManagerTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
};

// Answers CLR_INVALID for a brush without a handle or one that cannot be read, so a brush that was
// never created fails the comparison. The handle is tested first, before GetLogBrush is called.
COLORREF brushColor(const CBrush& b)
{
    LOGBRUSH lb {};
    return b.GetSafeHandle() != nullptr && b.GetLogBrush(&lb) ? lb.lbColor : CLR_INVALID;
}

TEST_F(CdorVisualManagerTest, AFreshManagerHoldsTheConstructorDefaults)
{
    CdorVisualManager m;
    EXPECT_EQ(m.m_clrToolBarButtonTextRegular, RGB(255, 255, 255));
    EXPECT_EQ(m.m_clrToolBarButtonTextPressed, RGB(255, 223, 127));
    EXPECT_EQ(m.m_clrToolBarButtonTextHighlighted, RGB(255, 223, 127));
    EXPECT_EQ(m.m_clrMenuGroupBackground, CLR_INVALID);
    EXPECT_EQ(m.m_clrMenuBarButtonBorderHighlighted, RGB(57, 134, 206));
    EXPECT_EQ(brushColor(m.m_brMenuBarButtonBorderHighlighted), RGB(57, 134, 206));
    EXPECT_EQ(brushColor(m.m_brDarkBlue), RGB(49, 85, 153));
    EXPECT_EQ(brushColor(m.m_brDeepBlue), RGB(38, 69, 135));
    EXPECT_EQ(m.m_clrDropBtnDroppedBorder, RGB(181, 198, 242));
    // Left open: the colour editor's defaults, BorderM for the line, the bar shadow for the float border.
    EXPECT_EQ(m.m_clrModuleBarButtonLine, RGB(191, 209, 231));
    // Together with the line above this fixes both the value and its equality with BorderM, so
    // changing just one of the two defaults fails.
    EXPECT_EQ(m.m_clrModuleBarButtonLine, m.m_clrModuleBarButtonBorderM);
    EXPECT_EQ(m.m_clrFloatToolBarBorder, RGB(185, 208, 237));
    EXPECT_EQ(m.m_clrGridFace, RGB(211, 220, 232));
    EXPECT_EQ(m.m_clrGroupBoxFinisch, RGB(24, 83, 151));
    EXPECT_EQ(m.m_pFrameOverlay, nullptr);
    EXPECT_EQ(m.m_sizeFrameBackground, CSize(0, 0));
    EXPECT_EQ(m.m_dcFrameBackground.GetSafeHdc(), nullptr);
    EXPECT_EQ(m.m_bmpFrameBackground.GetSafeHandle(), nullptr);
    EXPECT_FALSE(m.m_bFrameBackgroundReady);
    EXPECT_EQ(m.m_imlCaptionButtons.GetSafeHandle(), nullptr);
    EXPECT_EQ(m.m_imlControlSkin1.GetSafeHandle(), nullptr);
    EXPECT_TRUE(m.m_imgFrameBackground.IsNull());
    EXPECT_TRUE(m.m_strFrameBackgroundFile.IsEmpty());
}

TEST_F(CdorVisualManagerTest, TheFontsAreTheGlobalOnesAtA14PixelHeight)
{
    CdorVisualManager m;
    for (auto [own, global] : { std::pair { &m.m_fontRegular, &afxGlobalData.fontRegular },
             std::pair { &m.m_fontBold, &afxGlobalData.fontBold } }) {
        LOGFONT mine, theirs;
        ASSERT_NE(own->GetSafeHandle(), nullptr);
        own->GetLogFont(&mine);
        global->GetLogFont(&theirs);
        // A negative lfHeight asks for a character height of 14 pixels; a positive one would mean
        // the cell height. Weight and face are compared with the global font, so they hold for
        // whatever font that is.
        EXPECT_EQ(mine.lfHeight, -14);
        EXPECT_EQ(mine.lfWeight, theirs.lfWeight);
        EXPECT_EQ(std::u16string(mine.lfFaceName), std::u16string(theirs.lfFaceName));
    }
}

TEST_F(CdorVisualManagerTest, DestructionFreesEveryWindowTextAndEmptiesTheMap)
{
    {
        CdorVisualManager m;
        // The map takes over the new strings, and the manager's destructor has to delete them. The
        // handles 1 and 2 serve only as keys and name no windows.
        CdorVisualManager::s_mapWindowTexts.SetAt(reinterpret_cast<HWND>(1), new CString(u"one"));
        CdorVisualManager::s_mapWindowTexts.SetAt(reinterpret_cast<HWND>(2), new CString(u"two"));
        EXPECT_EQ(CdorVisualManager::s_mapWindowTexts.GetCount(), 2);
    }
    // The sanitizer build finds a text freed twice or left behind.
    EXPECT_EQ(CdorVisualManager::s_mapWindowTexts.GetCount(), 0);
    // No manager exists any more; the static map still takes entries, and here resetForTests has
    // to free the string.
    CdorVisualManager::s_mapWindowTexts.SetAt(reinterpret_cast<HWND>(3), new CString(u"three"));
    CdorVisualManager::s_strStyleFile = u"/a/style.txt";
    CdorVisualManager::resetForTests();
    EXPECT_EQ(CdorVisualManager::s_mapWindowTexts.GetCount(), 0);
    EXPECT_TRUE(CdorVisualManager::s_strStyleFile.IsEmpty());
}

} // namespace
