/*
 * Holds one lazily made object that caches system colours, fonts and display state, with GDI
 * brushes and fonts built from them. The constructor runs both update methods, and later refreshes
 * run them again on the same object. References to the object therefore survive a refresh, while
 * the GDI objects inside are replaced. Only a reset drops the object itself.
 */
#include "platform/afx/AfxGlobalData.h"

#include "platform/afx/CMFCVisualManager.h"

namespace {

// Null until the first use and again after a reset.
AFX_GLOBAL_DATA* g_data = nullptr;

// The old brush is deleted first, so a handle taken from it earlier must not be used after a
// refresh.
void remakeBrush(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void remakeFont(CFont& font, LOGFONT lf)
{
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

// A colour counts as dark when its mean channel lies below the middle.
bool isDark(COLORREF c)
{
    // The sum is compared to avoid a division: 127+128+128 = 383 is dark, 128+128+128 = 384 is
    // not.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

} // namespace

AFX_GLOBAL_DATA::AFX_GLOBAL_DATA()
{
    UpdateSysColors();
    UpdateFonts();
}

AFX_GLOBAL_DATA::~AFX_GLOBAL_DATA() = default;

void AFX_GLOBAL_DATA::UpdateSysColors()
{
    clrBarFace = GetSysColor(COLOR_3DFACE);
    clrBarShadow = GetSysColor(COLOR_3DSHADOW);
    clrBarHilite = GetSysColor(COLOR_3DHILIGHT);
    clrBarDkShadow = GetSysColor(COLOR_3DDKSHADOW);
    clrBarLight = GetSysColor(COLOR_3DLIGHT);
    clrBarText = GetSysColor(COLOR_BTNTEXT);
    clrBtnText = GetSysColor(COLOR_BTNTEXT);
    clrBtnFace = GetSysColor(COLOR_BTNFACE);
    clrGrayedText = GetSysColor(COLOR_GRAYTEXT);
    clrWindow = GetSysColor(COLOR_WINDOW);
    clrBtnShadow = GetSysColor(COLOR_BTNSHADOW);
    clrActiveCaption = GetSysColor(COLOR_ACTIVECAPTION);
    clrInactiveCaption = GetSysColor(COLOR_INACTIVECAPTION);
    clrCaptionText = GetSysColor(COLOR_CAPTIONTEXT);
    clrInactiveCaptionText = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    clrMenuText = GetSysColor(COLOR_MENUTEXT);
    clrHilite = GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = GetSysColor(COLOR_HIGHLIGHTTEXT);

    // The brushes copy the colours, so they must be remade after the fields above are read.
    remakeBrush(brBarFace, clrBarFace);
    remakeBrush(brActiveCaption, clrActiveCaption);
    remakeBrush(brInactiveCaption, clrInactiveCaption);
    remakeBrush(brHilite, clrHilite);

    m_nBitsPerPixel = dzt::win::SystemSettings::instance().bitsPerPixel();
    HIGHCONTRAST hc;
    // The flags are looked at only when the call succeeds; a failed query counts as contrast off.
    const bool on = SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
    // At most one of the two flags is set, and clrWindow must already be current here.
    m_bIsBlackHighContrast = on && isDark(clrWindow);
    m_bIsWhiteHighContrast = on && !isDark(clrWindow);
}

BOOL AFX_GLOBAL_DATA::GetNonClientMetrics(NONCLIENTMETRICS& info) const
{
    // The system call expects the structure's size to be set beforehand.
    info.cbSize = sizeof info;
    return SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof info, &info, 0);
}

void AFX_GLOBAL_DATA::UpdateFonts()
{
    NONCLIENTMETRICS ncm;
    // On failure the fonts stay as they were: the previous ones on a refresh, none yet during
    // construction.
    if (!GetNonClientMetrics(ncm))
        return;
    LOGFONT menu = ncm.lfMenuFont;
    remakeFont(fontRegular, menu);
    LOGFONT bold = menu;
    bold.lfWeight = FW_BOLD;
    remakeFont(fontBold, bold);
    // Starts from the menu font again, not from the bold copy, so the underlined font keeps the
    // regular weight.
    LOGFONT underline = menu;
    underline.lfUnderline = TRUE;
    remakeFont(fontUnderline, underline);
    remakeFont(fontTooltip, ncm.lfStatusFont);
    remakeFont(fontText, ncm.lfMessageFont);
}

void AFX_GLOBAL_DATA::resetForTests()
{
    // References obtained earlier dangle after this; fetch the object anew.
    delete g_data;
    g_data = nullptr;
}

AFX_GLOBAL_DATA& afxGlobalDataInstance()
{
    if (!g_data)
        g_data = new AFX_GLOBAL_DATA;
    return *g_data;
}

namespace dzt::afx {

void updateSystemColors()
{
    // If nothing has used the data yet, this access creates it, and the settings are then read
    // twice.
    afxGlobalData.UpdateSysColors();
    afxGlobalData.UpdateFonts();
    // Comes last so that the manager finds the refreshed colours and fonts.
    CMFCVisualManager::GetInstance()->OnUpdateSystemColors();
}

} // namespace dzt::afx

// Made on first use; a reset drops it, so the next use reads the settings as they are then.
constinit const dzt::StateRegistration kAfxGlobalDataState { "afx global data", nullptr, nullptr,
    &AFX_GLOBAL_DATA::resetForTests };
