#pragma once
// The Office 2007 manager: the Office 2003 colours plus the values a style
// file sets (fonts, caption, edit and combo, text colours, headers, renderers
// and image sets). Without a loaded style (m_bStyleLoaded) it draws as Office
// 2003; with one, and more than 8 bits per pixel without high contrast, its
// own operations fill with its highlight gradients. OnUpdateSystemColors runs
// CleanUp, then the Office 2003 update, then derives its own values:
//   caption: starts and finishes the caption colours, texts the caption texts;
//   m_fontCaption from the caption font; m_szCaptionButtons (SM_CXSIZE, SM_CYSIZE)
//   and (SM_CXSMSIZE, SM_CYSMSIZE); m_clrMainClientArea COLOR_APPWORKSPACE;
//   edit and combo borders: normal bar shadow, highlighted and pressed
//   m_clrMenuItemBorder, disabled button shadow, selection highlight; combo
//   button gradients: normal the toolbar pair, highlighted and pressed the
//   highlight pairs, disabled button face;
//   texts: menu, toolbar, menu bar, status bar, tabs, ribbon categories and
//   outlook in menu or bar text, disabled ones grayed text, the key tip
//   COLOR_INFOTEXT; headers: normal the bar pair with bar shadow, highlighted
//   and pressed the highlight pairs with the item and pressed borders;
//   popup gradients the bar pair; m_brFloatToolBarBorder bar shadow.
// The renderers and image sets are made from their default bitmaps (the style
// prefix before the name); only those the resource chain holds have an image.

#include "platform/afx/CMFCControlRenderer.h"
#include "platform/afx/CMFCToolBarImages.h"
#include "platform/afx/CMFCToolTipInfo.h"
#include "platform/afx/CMFCVisualManagerOffice2003.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    CMFCVisualManagerOffice2007();
    ~CMFCVisualManagerOffice2007() override;

    void OnUpdateSystemColors() override;
    // Drops the renderers' and image sets' bitmaps and the loaded style.
    void CleanUp() override;
    void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton) override;
    COLORREF GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state) override;
    // The page-button renderer's image when it has one (0 normal, 1 highlighted,
    // 2 pressed, 3 both), else the plain fill of the base.
    void OnFillOutlookPageButton(
        CDC* pDC, const CRect& rect, BOOL bIsHighlighted, BOOL bIsPressed, COLORREF& clrText) override;

    // The style prefix followed by the name.
    CString MakeResourceID(LPCTSTR lpszID) const;
    // The prefix a style file's VERSION/ID_PREFIX sets; empty at start.
    CString m_strStylePrefix;

    // The renderer or image set of a style tag path ("OUTLOOK/PAGEBUTTON/BACK"); null for another.
    CMFCControlRenderer* GetRenderer(std::string_view tagPath);
    CMFCToolBarImages* GetImages(std::string_view tagPath);
    // Whether the drawing of a style applies: a style loaded, more than 8 bits, no high contrast.
    bool CanDrawStyle() const;

    // The colours below are 0 (black) until the first colour update; the style type starts at 20.
    BOOL m_bStyleLoaded = FALSE;
    int m_nStyleType = 20;
    BOOL m_bCaptionTextCenter = FALSE;
    BOOL m_bToolTipParamsLoaded = FALSE;
    CMFCToolTipInfo m_ToolTipParams;

    CFont m_fontCaption;
    COLORREF m_clrCaptionActiveStart = 0, m_clrCaptionActiveFinish = 0, m_clrCaptionInactiveStart = 0,
             m_clrCaptionInactiveFinish = 0, m_clrCaptionActiveText = 0, m_clrCaptionInactiveText = 0,
             m_clrCaptionActiveTitleText = 0, m_clrCaptionInactiveTitleText = 0;
    // [0] normal, [1] small.
    CSize m_szCaptionButtons[2];
    COLORREF m_clrMainClientArea = 0;
    CBrush m_brMainClientArea;

    COLORREF m_clrEditBorderNormal = 0, m_clrEditBorderDisabled = 0, m_clrEditBorderHighlighted = 0,
             m_clrEditSelection = 0;
    COLORREF m_clrComboBorderNormal = 0, m_clrComboBorderDisabled = 0, m_clrComboBorderPressed = 0,
             m_clrComboBorderHighlighted = 0, m_clrComboSelection = 0;
    COLORREF m_clrComboBtnGradientStartNormal = 0, m_clrComboBtnGradientFinishNormal = 0, m_clrComboBtnBorderNormal = 0,
             m_clrComboBtnGradientStartDisabled = 0, m_clrComboBtnGradientFinishDisabled = 0,
             m_clrComboBtnBorderDisabled = 0, m_clrComboBtnGradientStartPressed = 0,
             m_clrComboBtnGradientFinishPressed = 0, m_clrComboBtnBorderPressed = 0,
             m_clrComboBtnGradientStartHighlighted = 0, m_clrComboBtnGradientFinishHighlighted = 0,
             m_clrComboBtnBorderHighlighted = 0;

    CBrush m_brMenuGroupBackground;
    COLORREF m_clrMenuGroupText = 0, m_clrMenuTextNormal = 0, m_clrMenuTextHighlighted = 0, m_clrMenuTextDisabled = 0;
    CBrush m_brFloatToolBarBorder;
    COLORREF m_clrToolBarTextNormal = 0, m_clrToolBarTextHighlighted = 0, m_clrToolBarTextDisabled = 0;
    COLORREF m_clrMenuBarTextNormal = 0, m_clrMenuBarTextHighlighted = 0, m_clrMenuBarTextDisabled = 0;
    COLORREF m_clrStatusBarTextNormal = 0, m_clrStatusBarTextDisabled = 0, m_clrStatusBarTextExtendedDisabled = 0;
    COLORREF m_clrCaptionBarText = 0;
    COLORREF m_clrTabTextActive = 0, m_clrTabTextInactive = 0;
    COLORREF m_clrHeaderNormalStart = 0, m_clrHeaderNormalFinish = 0, m_clrHeaderNormalBorder = 0,
             m_clrHeaderHighlightedStart = 0, m_clrHeaderHighlightedFinish = 0, m_clrHeaderHighlightedBorder = 0,
             m_clrHeaderPressedStart = 0, m_clrHeaderPressedFinish = 0, m_clrHeaderPressedBorder = 0;
    COLORREF m_clrRibbonCategoryTextNormal = 0, m_clrRibbonCategoryTextHighlighted = 0,
             m_clrRibbonCategoryTextDisabled = 0, m_clrRibbonKeyTipTextNormal = 0, m_clrRibbonKeyTipTextDisabled = 0;
    COLORREF m_clrOutlookCaptionTextNormal = 0, m_clrOutlookPageTextNormal = 0, m_clrOutlookPageTextHighlighted = 0,
             m_clrOutlookPageTextPressed = 0;
    COLORREF m_clrPopupGradientLight = 0, m_clrPopupGradientDark = 0;

    // Style values that no drawing reads yet; only a style file sets them.
    // Task groups: [0] normal, [1] special.
    COLORREF m_clrTaskGroupCaptionDark[2] {}, m_clrTaskGroupCaptionLight[2] {},
        m_clrTaskGroupCaptionDarkHighlighted[2] {}, m_clrTaskGroupCaptionLightHighlighted[2] {},
        m_clrTaskGroupCaptionText[2] {}, m_clrTaskGroupCaptionTextHighlighted[2] {}, m_clrTaskGroupAreaDark[2] {},
        m_clrTaskGroupAreaLight[2] {};
    COLORREF m_clrRibbonPanelCaptionTextNormal = 0, m_clrRibbonPanelCaptionTextHighlighted = 0,
             m_clrRibbonPanelTextNormal = 0, m_clrRibbonPanelTextHighlighted = 0;
    COLORREF m_clrRibbonEditNormal = 0, m_clrRibbonEditHighlighted = 0, m_clrRibbonEditDisabled = 0,
             m_clrRibbonEditPressed = 0, m_clrRibbonEditBorderNormal = 0, m_clrRibbonEditBorderHighlighted = 0,
             m_clrRibbonEditBorderDisabled = 0, m_clrRibbonEditBorderPressed = 0, m_clrRibbonEditSelection = 0;
    COLORREF m_clrRibbonEditBtnGradientStartNormal = 0, m_clrRibbonEditBtnGradientFinishNormal = 0,
             m_clrRibbonEditBtnBorderNormal = 0, m_clrRibbonEditBtnGradientStartHighlighted = 0,
             m_clrRibbonEditBtnGradientFinishHighlighted = 0, m_clrRibbonEditBtnGradientStartDisabled = 0,
             m_clrRibbonEditBtnGradientFinishDisabled = 0, m_clrRibbonEditBtnGradientStartPressed = 0,
             m_clrRibbonEditBtnGradientFinishPressed = 0, m_clrRibbonEditBtnBorderHighlighted = 0,
             m_clrRibbonEditBtnBorderDisabled = 0, m_clrRibbonEditBtnBorderPressed = 0;
    // The context categories, one per colour R, O, Y, G, B, I, V.
    COLORREF m_clrRibbonContextTabText[7] {}, m_clrRibbonContextTabTextHighlighted[7] {},
        m_clrRibbonContextCaptionText[7] {};
    COLORREF m_clrRibbonContextPanelCaptionTextNormal = 0, m_clrRibbonContextPanelCaptionTextHighlighted = 0,
             m_clrRibbonContextPanelTextNormal = 0, m_clrRibbonContextPanelTextHighlighted = 0;
    COLORREF m_clrRibbonHyperlinkInactive = 0, m_clrRibbonHyperlinkActive = 0,
             m_clrRibbonHyperlinkStatusbarInactive = 0, m_clrRibbonHyperlinkStatusbarActive = 0;

    // One row per renderer of a style: its tag path, its default bitmap (without
    // the prefix) and, for the shipped strip, its geometry. The second of a
    // pair of tab renderers is the first one flipped ("... (flipped)").
    struct StyleRendererDefault {
        std::string tagPath;
        std::u16string bitmap;
        CRect image; // empty: the whole bitmap, one image
        CRect corners;
        bool flipped = false;
    };
    // One row per image set; the caption buttons' sets hang below their BUTTONS element.
    struct StyleImagesDefault {
        std::string tagPath;
        std::u16string bitmap;
        CSize size;
    };
    static const std::vector<StyleRendererDefault>& rendererDefaults();
    static const std::vector<StyleImagesDefault>& imagesDefaults();

private:
    void makeRenderers();
    std::vector<std::unique_ptr<CMFCControlRenderer>> m_renderers; // in the order of rendererDefaults
    std::vector<std::unique_ptr<CMFCToolBarImages>> m_images; // in the order of imagesDefaults
};
