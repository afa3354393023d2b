#pragma once
// The class library's global data: the system colours the bars and menus
// paint with, brushes and fonts made from them, the display's depth and
// contrast and a few layout settings, one object for the process. It is made
// from the system settings on first use and read again by
// dzt::afx::updateSystemColors, which the frames call on WM_SYSCOLORCHANGE and
// WM_SETTINGCHANGE.

#include "platform/afx/CGdiObject.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/SystemSettings.h"

struct AFX_GLOBAL_DATA {
    AFX_GLOBAL_DATA();
    ~AFX_GLOBAL_DATA();
    AFX_GLOBAL_DATA(const AFX_GLOBAL_DATA&) = delete;
    AFX_GLOBAL_DATA& operator=(const AFX_GLOBAL_DATA&) = delete;

    // Bars: COLOR_3DFACE, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNTEXT.
    COLORREF clrBarFace = 0, clrBarShadow = 0, clrBarHilite = 0, clrBarDkShadow = 0, clrBarLight = 0, clrBarText = 0;
    // Buttons and windows: COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_GRAYTEXT, COLOR_WINDOW, COLOR_BTNSHADOW.
    COLORREF clrBtnText = 0, clrBtnFace = 0, clrGrayedText = 0, clrWindow = 0, clrBtnShadow = 0;
    // Captions: COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_CAPTIONTEXT, COLOR_INACTIVECAPTIONTEXT.
    COLORREF clrActiveCaption = 0, clrInactiveCaption = 0, clrCaptionText = 0, clrInactiveCaptionText = 0;
    // COLOR_MENUTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT.
    COLORREF clrMenuText = 0, clrHilite = 0, clrTextHilite = 0;

    // Solid brushes of clrBarFace, clrActiveCaption, clrInactiveCaption and clrHilite.
    CBrush brBarFace, brActiveCaption, brInactiveCaption, brHilite;

    // From the non-client metrics: the menu font (regular, bold, underlined),
    // the status font (tooltips) and the message font (ordinary text).
    CFont fontRegular, fontBold, fontUnderline, fontTooltip, fontText;

    int m_nBitsPerPixel = 32;
    // High contrast is on and the window colour is dark (black) or light (white).
    BOOL m_bIsBlackHighContrast = FALSE;
    BOOL m_bIsWhiteHighContrast = FALSE;
    // The ribbon image scale counts only while it is on (see GetRibbonImageScale).
    BOOL m_bIsRibbonImageScale = FALSE;
    double m_dblRibbonImageScale = 1.0;
    // Toolbar button texts break into words when measured.
    BOOL m_bToolBarTextWrap = FALSE;

    // Colours and brushes again from the system colours, depth and contrast from the display.
    void UpdateSysColors();
    // The fonts again from the non-client metrics.
    void UpdateFonts();
    // The system's non-client metrics; false when they cannot be read.
    BOOL GetNonClientMetrics(NONCLIENTMETRICS& info) const;
    // The scale while it is on, else 1.0.
    double GetRibbonImageScale() const { return m_bIsRibbonImageScale ? m_dblRibbonImageScale : 1.0; }
    BOOL IsHighContrastMode() const { return m_bIsBlackHighContrast || m_bIsWhiteHighContrast; }

    static void resetForTests();
};

// The process's global data, made on first use.
AFX_GLOBAL_DATA& afxGlobalDataInstance();
#define afxGlobalData (afxGlobalDataInstance())

namespace dzt::afx {

// Reads the global data again, then lets the current visual manager update its colours.
void updateSystemColors();

} // namespace dzt::afx

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kAfxGlobalDataState;
