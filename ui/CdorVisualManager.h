#pragma once
// The library's visual manager. It is the class library's default manager
// from library start; its drawing comes with the style files.

#include "platform/afx/CMFCVisualManagerOffice2007.h"
#include "platform/afx/CImageList.h"
#include "platform/core/CMap.h"
#include "platform/gdi/CImage.h"
#include "platform/gdi/Gdiplus.h"

#include <memory>

class CMFCPropertyGridCtrl;

class CdorVisualManager : public CMFCVisualManagerOffice2007 {
    DECLARE_DYNCREATE(CdorVisualManager)
public:
    CdorVisualManager();
    ~CdorVisualManager() override;

    // Class-wide: the style file's full path (empty: none), the style's NAME,
    // and the texts the skinned standard controls keep per window (owned).
    static CString s_strStyleFile;
    static CString s_strStyleName;
    static CTypedPtrMap<CMapPtrToPtr, HWND, CString*> s_mapWindowTexts;
    // Frees the window texts and empties the paths, as at library start.
    static void resetForTests();

    // Own members, in this order; the destructor takes them down backwards.
    CFont m_fontRegular;
    CFont m_fontBold;
    std::unique_ptr<Gdiplus::Image> m_pFrameOverlay;
    CSize m_sizeFrameBackground { 0, 0 };
    CDC m_dcFrameBackground;
    CBitmap m_bmpFrameBackground;
    BOOL m_bFrameBackgroundReady = FALSE;
    CImageList m_imlCaptionButtons;
    CSize m_sizeCaptionButton { 0, 0 };
    CString m_strFrameBackgroundFile;
    CString m_strCaptionButtonsFile;
    CImage m_imgFrameBackground;
    CBrush m_brMenuBarButtonBorderHighlighted;
    COLORREF m_clrMenuBarButtonBorderHighlighted = RGB(57, 134, 206);
    COLORREF m_clrMenuButtonTextRegular = RGB(255, 255, 255);
    COLORREF m_clrMenuButtonTextPressed = RGB(255, 255, 255);
    COLORREF m_clrMenuButtonTextHighlighted = RGB(255, 255, 255);
    // No default of its own: the colour editor's default for bar shadows.
    COLORREF m_clrFloatToolBarBorder = RGB(185, 208, 237);
    COLORREF m_clrToolBarButtonTextRegular = RGB(255, 255, 255);
    COLORREF m_clrToolBarButtonTextPressed = RGB(255, 223, 127);
    COLORREF m_clrToolBarButtonTextHighlighted = RGB(255, 223, 127);
    COLORREF m_clrSeparatorStart = RGB(119, 162, 211);
    COLORREF m_clrSeparatorMiddle = RGB(255, 255, 255);
    COLORREF m_clrSeparatorFinish = RGB(85, 136, 198);
    COLORREF m_clrComboFrame = RGB(78, 122, 171);
    COLORREF m_clrDropBtnNormalFinish = RGB(208, 220, 252);
    COLORREF m_clrDropBtnNormalStart = RGB(182, 205, 251);
    COLORREF m_clrDropBtnNormalBorder = RGB(177, 197, 245);
    COLORREF m_clrDropBtnHighlightedFinish = RGB(226, 244, 254);
    COLORREF m_clrDropBtnHighlightedStart = RGB(203, 219, 252);
    COLORREF m_clrDropBtnHighlightedBorder = RGB(140, 165, 225);
    COLORREF m_clrDropBtnDroppedFinish = RGB(122, 153, 242);
    COLORREF m_clrDropBtnDroppedStart = RGB(159, 178, 235);
    COLORREF m_clrDropBtnDroppedBorder = RGB(181, 198, 242);
    // The module-bar, group-box and grid colours start at the colour editor's defaults.
    COLORREF m_clrModuleBarButtonTextRegular = RGB(232, 243, 253);
    COLORREF m_clrModuleBarButtonTextPressed = RGB(255, 223, 127);
    COLORREF m_clrModuleBarButtonTextHighlighted = RGB(255, 223, 127);
    COLORREF m_clrModuleBarButtonBorder = RGB(53, 94, 159);
    COLORREF m_clrModuleBarButtonBorderM = RGB(191, 209, 231);
    // The editor's default for it is its own value; it starts as BorderM.
    COLORREF m_clrModuleBarButtonLine = RGB(191, 209, 231);
    COLORREF m_clrModuleBarButtonF = RGB(77, 127, 193);
    COLORREF m_clrModuleBarButtonL = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn1H = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn1L = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn2H = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn2L = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn3 = RGB(40, 74, 144);
    COLORREF m_clrModuleBarSubBtn4 = RGB(40, 74, 144);
    COLORREF m_clrGroupBoxStart = RGB(84, 158, 224);
    COLORREF m_clrGroupBoxFinisch = RGB(24, 83, 151);
    COLORREF m_clrGridFace = RGB(211, 220, 232);
    COLORREF m_clrGridShadow = RGB(158, 182, 206);
    COLORREF m_clrMenuGroupBackground = CLR_INVALID;
    COLORREF m_clrDarkBlue = RGB(49, 85, 153);
    CBrush m_brDarkBlue;
    CBrush m_brDeepBlue;
    COLORREF m_clrDeepBlue = RGB(38, 69, 135);
    CImageList m_imlControlSkin1;
    CImageList m_imlControlSkin2;

    // Style file reader, frame background and caption-button images.
    // A non-null path becomes the style file (empty: none); then the colours are updated.
    void SetStyleFile(LPCTSTR lpszPath);
    // The Office 2003 colours, then the style file over them.
    void OnUpdateSystemColors() override;
    // The overlay image drawn at the bottom right of the frame background.
    void LoadBackgroundImage(LPCTSTR lpszPath);
    // Fits the background bitmap to the frame and renders into it; pDC may be null only with a 0, 0 size.
    void PrepareFrameBackground(CDC* pDC, int nWidth, int nHeight);
    // Copies the background behind the pane into rectClient; rectClip and bNCArea are not used.
    void DrawFrameBackground(CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE);
    // The two separator pens again from their colours.
    void UpdatePens();
    // The caption-button strip: twelve pictures side by side, magenta transparent.
    BOOL LoadImageFile(LPCTSTR lpszPath);
    // nState 0 normal, 1 pressed, 2 highlighted; nCommand SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE or SC_CLOSE.
    virtual BOOL DrawCaptionButton(CDC* pDC, CRect rect, int nState, UINT nCommand);
    // The background rendered into its memory DC; FALSE without a background image.
    BOOL RenderFrameBackground();

    // Drawing (CdorVisualManagerDraw.cpp): the class library's operations it replaces, then its last own one.
    void OnFillBarBackground(
        CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE) override;
    void OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu* pMenu, CRect rect) override;
    void OnDrawSeparator(CDC* pDC, CBasePane* pBar, CRect rect, BOOL bIsHoriz) override;
    void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton) override;
    // The class library's colour for a state beyond 0..2 or a colour left unset.
    COLORREF GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state) override;
    COLORREF OnDrawPaneCaption(
        CDC* pDC, CDockablePane* pBar, BOOL bActive, CRect rectCaption, CRect rectButtons) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override;
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd) override;
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd) override;
    void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) override;
    void OnDrawTask(CDC* pDC, CMFCTasksPaneTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
        BOOL bIsSelected = FALSE) override;
    // The hover and pressed background of an image button: TRUE after the style's
    // page-button image, FALSE after the class library's page-button fill (and for no rectangle).
    virtual BOOL FillButtonBackground(CDC* pDC, LPRECT lpRect, BOOL bHighlighted, BOOL bPressed);
    COLORREF GetBarGradientLight() const;
    // Null pointers are left out.
    void GetBarGradientColors(COLORREF* pDark, COLORREF* pLight) const;
    void GetHeaderColors(COLORREF* pStart, COLORREF* pFinish) const;
    // Style file writer and colour editor (CdorVisualManagerStyleWriter.cpp, CdorVisualManagerColorEditor.cpp).
    void SaveStyleFile();
    void FillColorPropertyGrid(CMFCPropertyGridCtrl& grid);
};

// The class-wide values as the start-up list and the test fixture see them.
extern const dzt::StateRegistration kVisualStyleState;
