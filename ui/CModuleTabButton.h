#pragma once
// The module bar's tabs: toolbar buttons that show only their text, sized and
// painted in the module-bar colours of the library's visual manager. A tab
// (first row) or a sub-tab (second row); the checked one is the current module.
// With another visual manager current they are plain toolbar buttons.

#include "platform/afx/CMFCToolBarButton.h"

class CModuleTabButton : public CMFCToolBarButton {
    DECLARE_SERIAL(CModuleTabButton)
public:
    // For creation by class; the text display is on.
    CModuleTabButton();
    CModuleTabButton(LPCTSTR lpszText, UINT nID);
    ~CModuleTabButton() override;

    void OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz = TRUE,
        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
        BOOL bGrayDisabledButtons = TRUE) override;
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
};

class CModuleSubTabButton : public CMFCToolBarButton {
    DECLARE_SERIAL(CModuleSubTabButton)
public:
    CModuleSubTabButton();
    CModuleSubTabButton(LPCTSTR lpszText, UINT nID);
    ~CModuleSubTabButton() override;

    void OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz = TRUE,
        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
        BOOL bGrayDisabledButtons = TRUE) override;
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
};
