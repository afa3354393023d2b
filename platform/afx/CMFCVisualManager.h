#pragma once
// The visual-manager base: the class library keeps one default manager class
// and creates the active manager from it on first use. Its virtual slots are
// what bars, menus, buttons, tabs and panes ask to be drawn; the pane, bar and
// button classes are named here only, and the base operations use just the
// rectangles and states they are given. Each base operation draws a plain
// picture with the global colours (docs/architecture.md lists them) and names
// itself in a recording DC.

#include "platform/afx/CMFCBaseVisualManager.h"
#include "platform/core/StateRegistration.h"

class CBasePane;
class CDockablePane;
class CMFCPopupMenu;
class CMFCToolBarButton;
class CMFCToolBarMenuButton;
class CMFCToolBarComboBoxButton;
class CMFCBaseTabCtrl;
class CMFCTasksPaneTask;
class CMFCCaptionButton;
class CImageList;

class CMFCVisualManager : public CMFCBaseVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    enum AFX_BUTTON_STATE { ButtonsIsRegular, ButtonsIsPressed, ButtonsIsHighlighted };

    CMFCVisualManager();
    ~CMFCVisualManager() override;

    // Makes pRTI the class the next instance is created from (null: the base
    // class) and drops the current instance; a class not derived from
    // CMFCVisualManager is refused.
    static void SetDefaultManager(CRuntimeClass* pRTI);
    // The default manager class, or null when none was set.
    static CRuntimeClass* GetDefaultManagerClass();
    // The active manager, created from the default class on first use (its
    // colours updated once it stands).
    static CMFCVisualManager* GetInstance();
    static void DestroyInstance();

    // The virtual slots, in their fixed order.
    // Colours from the global data (the base keeps none of its own).
    virtual void OnUpdateSystemColors();
    // Drops what a loaded style made; the base has nothing to drop.
    virtual void CleanUp();
    virtual void OnFillBarBackground(CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE);
    virtual void OnDrawBarBorder(CDC* pDC, CBasePane* pBar, CRect& rect);
    virtual void OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu* pMenu, CRect rect);
    // The shadow right of and below rectClient (the menu without it) over what the
    // popup copied from behind itself; the saved bitmaps and bRTL are not used here.
    virtual void OnDrawMenuShadow(CDC* pPaintDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
        int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveRight, BOOL bRTL);
    // bHorz: the bar is horizontal, so the separator is a vertical line.
    virtual void OnDrawSeparator(CDC* pDC, CBasePane* pBar, CRect rect, BOOL bIsHoriz);
    virtual void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state);
    virtual void OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state);
    virtual void OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText);
    // A null brush takes the global highlight brush.
    virtual void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton);
    virtual COLORREF GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state);
    virtual COLORREF GetMenuItemTextColor(CMFCToolBarMenuButton* pButton, BOOL bHighlighted, BOOL bDisabled);
    // Answers the caption's text colour.
    virtual COLORREF OnDrawPaneCaption(
        CDC* pDC, CDockablePane* pBar, BOOL bActive, CRect rectCaption, CRect rectButtons);
    virtual void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton);
    virtual void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton);
    virtual void OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd);
    // TRUE when the frame was erased.
    virtual BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd);
    virtual void OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CMFCBaseTabCtrl* pTabWnd);
    virtual void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea);
    // The task's rectangle belongs to the task, which the base does not read.
    virtual void OnDrawTask(
        CDC* pDC, CMFCTasksPaneTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE, BOOL bIsSelected = FALSE);
    // nState 0 clear, 1 checked, 2 indeterminate.
    virtual void OnDrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bPressed);
    virtual void OnDrawRadioButton(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed, BOOL bEnabled);
    // nImageID is a CMenuImages id (-1: the close mark).
    virtual void OnDrawCaptionButton(CDC* pDC, CMFCCaptionButton* pButton, CRect rect, BOOL bActive, BOOL bHorz,
        BOOL bMaximized, BOOL bDisabled, int nImageID = -1);
    // The page button of an Outlook bar; clrText answers its text colour.
    virtual void OnFillOutlookPageButton(
        CDC* pDC, const CRect& rect, BOOL bIsHighlighted, BOOL bIsPressed, COLORREF& clrText);
    virtual int GetMenuImageMargin() const { return 3; }
    virtual CSize GetMenuImageSize() const { return CSize(16, 16); }
    // The grey of disabled toolbar images.
    virtual COLORREF GetToolbarDisabledColor() const;
    // Grows a dropped-down menu-bar button towards its menu: the base adds the
    // menu border size at the bottom.
    virtual void ExtendMenuButton(CMFCToolBarMenuButton* pButton, CRect& rect);

    // Shadows of menus: on, m_nMenuShadowDepth pixels, also under a dropped-down menu-bar button.
    BOOL m_bMenuShadows = TRUE;
    int m_nMenuShadowDepth = 6;
    BOOL m_bShadowDroppedDownMenuButton = TRUE;
    int m_nMenuBorderSize = 2;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kDefaultVisualManagerState;
