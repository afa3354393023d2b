/*
 * Adds bitmap styles to the gradient manager: two fixed tables name the bitmaps, and two vectors
 * hold one renderer or image set for each table row, in the same order. OnUpdateSystemColors
 * empties them, lets the base work out its gradients, derives the colours of this class from those
 * and the global data, and loads the bitmaps again. The button, menu and highlight operations ask
 * CanDrawStyle first and hand the whole call to the base when it says no. The Outlook page button
 * asks its own renderer instead.
 */
#include "platform/afx/CMFCVisualManagerOffice2007.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"

IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)

namespace {

constexpr const char* kClass = "CMFCVisualManagerOffice2007";

void gradient(CDC* pDC, const CRect& rect, COLORREF dark, COLORREF light)
{
    CDrawingManager(*pDC).FillGradient(rect, dark, light, TRUE);
}

} // namespace

// The position of a row is also the index of its renderer in m_renderers, which the constructor,
// GetRenderer and makeRenderers all rely on. The table is a function-local static, built on the
// first call and never changed, so the reference handed out stays good. Rows with empty braces
// leave the image rectangle and corners at their defaults.
const std::vector<CMFCVisualManagerOffice2007::StyleRendererDefault>& CMFCVisualManagerOffice2007::rendererDefaults()
{
    // The shipped page-button strip: four images of 40 x 24, one below the other.
    static const std::vector<StyleRendererDefault> rows = {
        { "MAINWND/CAPTION/BORDER", u"IDB_OFFICE2007_MAINBORDER_CAPTION", {}, {} },
        { "MAINWND/CAPTION/BUTTONS/NORMAL", u"IDB_OFFICE2007_SYS_BTN_BACK", {}, {} },
        { "MAINWND/BORDER", u"IDB_OFFICE2007_MAINBORDER", {}, {} },
        { "MAINWND/BORDER_MDICHILD", u"IDB_OFFICE2007_MDICHILDBORDER", {}, {} },
        { "COMBO/BUTTON/IMAGE", u"IDB_OFFICE2007_COMBOBOX_BTN", {}, {} },
        { "MENU/ItemBack", u"IDB_OFFICE2007_MENU_ITEM_BACK", {}, {} },
        { "MENU/ItemShowAll", u"IDB_OFFICE2007_MENU_ITEM_SHOWALL", {}, {} },
        { "MENU/Highlighted", u"IDB_OFFICE2007_MENU_BTN", {}, {} },
        { "MENU/HighlightedDisabled", u"IDB_OFFICE2007_MENU_BTN_DISABLED", {}, {} },
        { "MENU/ButtonBorder", u"IDB_OFFICE2007_MENU_BTN_VERT_SEPARATOR", {}, {} },
        { "MENU/ScrollBtn_T", u"IDB_OFFICE2007_MENU_BTN_SCROLL_T", {}, {} },
        { "MENU/ScrollBtn_B", u"IDB_OFFICE2007_MENU_BTN_SCROLL_B", {}, {} },
        { "BARS/TOOLBAR/BUTTON", u"IDB_OFFICE2007_TOOLBAR_BTN", {}, {} },
        { "BARS/TOOLBAR/BORDER", u"IDB_OFFICE2007_TOOLBAR_BORDER", {}, {} },
        { "BARS/MENUBAR/BUTTON", u"IDB_OFFICE2007_MENUBAR_BTN", {}, {} },
        { "BARS/POPUPBAR/BORDER", u"IDB_OFFICE2007_POPUPMENU_BORDER", {}, {} },
        { "BARS/POPUPBAR/RESIZEBAR/BACK", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR", {}, {} },
        { "BARS/STATUSBAR/BACK", u"IDB_OFFICE2007_STATUSBAR_BACK", {}, {} },
        { "BARS/STATUSBAR/BACK_EXT", u"IDB_OFFICE2007_STATUSBAR_BACK_EXT", {}, {} },
        { "TASK/SCROLL_BUTTON", u"IDB_OFFICE2007_TASKPANE_SCROLL_BTN", {}, {} },
        { "TABS/3D/BUTTON", u"IDB_OFFICE2007_TAB_3D", {}, {} },
        { "TABS/FLAT/BUTTON", u"IDB_OFFICE2007_TAB_FLAT", {}, {} },
        { "OUTLOOK/PAGEBUTTON/BACK", u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", CRect(0, 0, 40, 24), CRect(3, 3, 3, 3) },
        { "OUTLOOK/BAR/BACK", u"IDB_OFFICE2007_OUTLOOK_BAR_BACK", {}, {} },
    };
    return rows;
}

// Works like the renderer table, with the row position as the index into m_images. The size is
// that of one image within the bitmap, not of the whole bitmap.
const std::vector<CMFCVisualManagerOffice2007::StyleImagesDefault>& CMFCVisualManagerOffice2007::imagesDefaults()
{
    static const std::vector<StyleImagesDefault> rows = {
        { "MENU/ItemCheck", u"IDB_OFFICE2007_MENU_ITEM_MARKER_C", CSize(16, 16) },
        { "MENU/ItemRadio", u"IDB_OFFICE2007_MENU_ITEM_MARKER_R", CSize(16, 16) },
        { "BARS/TOOLBAR/GRIPPER", u"IDB_OFFICE2007_GRIPPER", CSize(4, 4) },
        { "BARS/TOOLBAR/TEAR", u"IDB_OFFICE2007_TEAR", CSize(8, 4) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_HV", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HV", CSize(8, 8) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_HVT", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HVT", CSize(8, 8) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_V", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_V", CSize(8, 8) },
        { "BARS/STATUSBAR/PANEBORDER", u"IDB_OFFICE2007_STATUSBAR_PANEBORDER", CSize(3, 16) },
        { "BARS/STATUSBAR/SIZEBOX", u"IDB_OFFICE2007_STATUSBAR_SIZEBOX", CSize(12, 12) },
    };
    return rows;
}

// Creates the objects empty, one for each row, so that GetRenderer and GetImages can index by row
// before any bitmap is loaded. Sizing the vectors from the tables keeps them in step when a row is
// added.
CMFCVisualManagerOffice2007::CMFCVisualManagerOffice2007()
{
    for (std::size_t i = 0; i < rendererDefaults().size(); ++i)
        m_renderers.push_back(std::make_unique<CMFCControlRenderer>());
    for (std::size_t i = 0; i < imagesDefaults().size(); ++i)
        m_images.push_back(std::make_unique<CMFCToolBarImages>());
}

CMFCVisualManagerOffice2007::~CMFCVisualManagerOffice2007() = default;

// The prefix selects the style's own set of bitmaps. A changed prefix has no effect on bitmaps
// already loaded until makeRenderers runs again.
CString CMFCVisualManagerOffice2007::MakeResourceID(LPCTSTR lpszID) const
{
    return m_strStylePrefix + CString(lpszID);
}

// Finds the row by an exact, case-sensitive match and returns the renderer at the same index, or
// null for an unknown path. The manager keeps ownership. A renderer that is found may still be
// empty, so callers check IsValid before drawing.
CMFCControlRenderer* CMFCVisualManagerOffice2007::GetRenderer(std::string_view tagPath)
{
    const auto& rows = rendererDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tagPath == rows[i].tagPath)
            return m_renderers[i].get();
    return nullptr;
}

// The same lookup over the image table; the result is again owned by the manager and null for an
// unknown path.
CMFCToolBarImages* CMFCVisualManagerOffice2007::GetImages(std::string_view tagPath)
{
    const auto& rows = imagesDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tagPath == rows[i].tagPath)
            return m_images[i].get();
    return nullptr;
}

// Both conditions are needed: a loaded style is still passed over while colours cannot be mixed,
// and the base then draws its flat pairs.
bool CMFCVisualManagerOffice2007::CanDrawStyle() const
{
    return m_bStyleLoaded && canMixColors();
}

// Empties the renderers and image sets but keeps the objects, so pointers from GetRenderer and
// GetImages stay valid over a reload. Clearing the flag makes CanDrawStyle answer false, which
// sends drawing to the base from here on.
void CMFCVisualManagerOffice2007::CleanUp()
{
    CMFCVisualManagerOffice2003::CleanUp();
    for (auto& r : m_renderers)
        r->CleanUp();
    for (auto& i : m_images)
        i->Clear();
    m_bStyleLoaded = FALSE;
}

// Fills the existing objects in place, row by row. It expects them to be emptied beforehand, which
// OnUpdateSystemColors does through CleanUp.
void CMFCVisualManagerOffice2007::makeRenderers()
{
    const auto& rows = rendererDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CString id = MakeResourceID(rows[i].bitmap);
        m_renderers[i]->Create(CMFCControlRendererInfo(id, rows[i].image, rows[i].corners));
    }
    const auto& sets = imagesDefaults();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // The image size is set before loading because it decides how the bitmap is divided into
        // images.
        m_images[i]->SetImageSize(sets[i].size);
        m_images[i]->LoadStr(MakeResourceID(sets[i].bitmap));
    }
}

// The order matters: old bitmaps go first, then the base computes the gradient pairs that many
// assignments below copy, and the bitmaps are loaded last. A colour moved above the base call
// would take its value from the previous update.
void CMFCVisualManagerOffice2007::OnUpdateSystemColors()
{
    CleanUp();
    CMFCVisualManagerOffice2003::OnUpdateSystemColors();
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    NONCLIENTMETRICS ncm;
    if (g.GetNonClientMetrics(ncm)) {
        // The old font is deleted first because a font object must be empty before a new one is
        // created in it. Both steps sit inside the test, so a failed query leaves the previous
        // font in use.
        m_fontCaption.DeleteObject();
        m_fontCaption.CreateFontIndirect(&ncm.lfCaptionFont);
    }
    // Start and finish are equal, so a caption gradient drawn from them is a solid system colour.
    m_clrCaptionActiveStart = m_clrCaptionActiveFinish = g.clrActiveCaption;
    m_clrCaptionInactiveStart = m_clrCaptionInactiveFinish = g.clrInactiveCaption;
    m_clrCaptionActiveText = m_clrCaptionActiveTitleText = g.clrCaptionText;
    m_clrCaptionInactiveText = m_clrCaptionInactiveTitleText = g.clrInactiveCaptionText;
    // Index 0 holds the normal caption button size, index 1 the size for small captions.
    m_szCaptionButtons[0] = CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
    m_szCaptionButtons[1] = CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE));
    m_clrMainClientArea = GetSysColor(COLOR_APPWORKSPACE);
    dzt::afx::remakeBrush(m_brMainClientArea, m_clrMainClientArea);

    m_clrEditBorderNormal = m_clrComboBorderNormal = g.clrBarShadow;
    m_clrEditBorderHighlighted = m_clrComboBorderHighlighted = m_clrComboBorderPressed = m_clrMenuItemBorder;
    m_clrEditBorderDisabled = m_clrComboBorderDisabled = g.clrBtnShadow;
    m_clrEditSelection = m_clrComboSelection = g.clrHilite;
    // Combo buttons start with the dark end and finish with the light one; the header colours
    // further down run the other way, from light to dark.
    m_clrComboBtnGradientStartNormal = m_clrToolBarGradientDark;
    m_clrComboBtnGradientFinishNormal = m_clrToolBarGradientLight;
    m_clrComboBtnBorderNormal = g.clrBarShadow;
    m_clrComboBtnGradientStartHighlighted = m_clrHighlightGradientDark;
    m_clrComboBtnGradientFinishHighlighted = m_clrHighlightGradientLight;
    m_clrComboBtnBorderHighlighted = m_clrMenuItemBorder;
    m_clrComboBtnGradientStartPressed = m_clrHighlightDnGradientDark;
    m_clrComboBtnGradientFinishPressed = m_clrHighlightDnGradientLight;
    m_clrComboBtnBorderPressed = m_clrPressedButtonBorder;
    // Equal ends give a disabled button a flat face.
    m_clrComboBtnGradientStartDisabled = m_clrComboBtnGradientFinishDisabled = g.clrBtnFace;
    m_clrComboBtnBorderDisabled = g.clrBtnShadow;

    dzt::afx::remakeBrush(m_brMenuGroupBackground, m_clrBarBkgnd);
    m_clrMenuGroupText = m_clrMenuTextNormal = m_clrMenuTextHighlighted = g.clrMenuText;
    m_clrMenuTextDisabled = g.clrGrayedText;
    dzt::afx::remakeBrush(m_brFloatToolBarBorder, g.clrBarShadow);
    m_clrToolBarTextNormal = m_clrToolBarTextHighlighted = g.clrBarText;
    m_clrMenuBarTextNormal = m_clrMenuBarTextHighlighted = g.clrBarText;
    m_clrStatusBarTextNormal = m_clrCaptionBarText = g.clrBarText;
    m_clrToolBarTextDisabled = m_clrMenuBarTextDisabled = m_clrStatusBarTextDisabled
        = m_clrStatusBarTextExtendedDisabled = g.clrGrayedText;
    m_clrTabTextActive = g.clrBarText;
    m_clrTabTextInactive = g.clrGrayedText;
    // The three header states reuse the bar, highlight and pressed pairs, so headers also turn
    // flat when colours cannot be mixed.
    m_clrHeaderNormalStart = m_clrBarGradientLight;
    m_clrHeaderNormalFinish = m_clrBarGradientDark;
    m_clrHeaderNormalBorder = g.clrBarShadow;
    m_clrHeaderHighlightedStart = m_clrHighlightGradientLight;
    m_clrHeaderHighlightedFinish = m_clrHighlightGradientDark;
    m_clrHeaderHighlightedBorder = m_clrMenuItemBorder;
    m_clrHeaderPressedStart = m_clrHighlightDnGradientLight;
    m_clrHeaderPressedFinish = m_clrHighlightDnGradientDark;
    m_clrHeaderPressedBorder = m_clrPressedButtonBorder;
    m_clrRibbonCategoryTextNormal = m_clrRibbonCategoryTextHighlighted = g.clrBarText;
    m_clrRibbonCategoryTextDisabled = g.clrGrayedText;
    m_clrRibbonKeyTipTextNormal = GetSysColor(COLOR_INFOTEXT);
    m_clrRibbonKeyTipTextDisabled = g.clrGrayedText;
    m_clrOutlookCaptionTextNormal = m_clrOutlookPageTextNormal = m_clrOutlookPageTextHighlighted
        = m_clrOutlookPageTextPressed = g.clrBarText;
    m_clrPopupGradientLight = m_clrBarGradientLight;
    m_clrPopupGradientDark = m_clrBarGradientDark;
    // Refills what CleanUp emptied at the top; without it the page button's renderer would stay
    // invalid and the base would draw that button.
    makeRenderers();
}

// Picks the gradient by state itself, without going through OnFillHighlightedArea, and adds a
// border that the base version does not draw. A regular button gets neither fill nor border.
void CMFCVisualManagerOffice2007::OnFillButtonInterior(
    CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state)
{
    // The test stands before recordBase, so a call handed on is recorded under the base's name
    // only. The base then calls the virtual OnFillHighlightedArea, which lands in this class,
    // fails the same test and goes on to the base fill.
    if (!CanDrawStyle()) {
        CMFCVisualManagerOffice2003::OnFillButtonInterior(pDC, pButton, rect, state);
        return;
    }
    recordBase(pDC, kClass, "OnFillButtonInterior", rect);
    if (state == ButtonsIsPressed)
        gradient(pDC, rect, m_clrHighlightDnGradientDark, m_clrHighlightDnGradientLight);
    else if (state == ButtonsIsHighlighted)
        gradient(pDC, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
    if (state != ButtonsIsRegular)
        pDC->Draw3dRect(&rect, m_clrPressedButtonBorder, m_clrPressedButtonBorder);
}

void CMFCVisualManagerOffice2007::OnHighlightMenuItem(
    CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText)
{
    if (!CanDrawStyle()) {
        CMFCVisualManagerOffice2003::OnHighlightMenuItem(pDC, pButton, rect, clrText);
        return;
    }
    recordBase(pDC, kClass, "OnHighlightMenuItem", rect);
    gradient(pDC, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
    pDC->Draw3dRect(&rect, m_clrMenuItemBorder, m_clrMenuItemBorder);
    // The text colour comes from this class's own member, where the base takes the global menu
    // text colour directly.
    clrText = m_clrMenuTextHighlighted;
}

// With a style active the brush is not looked at and the highlighted gradient is used; the pressed
// gradient is chosen in OnFillButtonInterior.
void CMFCVisualManagerOffice2007::OnFillHighlightedArea(
    CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton)
{
    if (!CanDrawStyle()) {
        CMFCVisualManagerOffice2003::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    recordBase(pDC, kClass, "OnFillHighlightedArea", rect);
    gradient(pDC, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
}

COLORREF CMFCVisualManagerOffice2007::GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state)
{
    if (!CanDrawStyle())
        return CMFCVisualManagerOffice2003::GetToolbarButtonTextColor(pButton, state);
    // A pressed button takes the normal text colour. The colour update sets both members to the
    // bar text colour, so they differ only if one is changed afterwards.
    return state == ButtonsIsHighlighted ? m_clrToolBarTextHighlighted : m_clrToolBarTextNormal;
}

// Depends on the page-button renderer alone and not on CanDrawStyle, so the strip is drawn
// whenever its bitmap is loaded, even while m_bStyleLoaded is FALSE.
void CMFCVisualManagerOffice2007::OnFillOutlookPageButton(
    CDC* pDC, const CRect& rect, BOOL bIsHighlighted, BOOL bIsPressed, COLORREF& clrText)
{
    CMFCControlRenderer* r = GetRenderer("OUTLOOK/PAGEBUTTON/BACK");
    if (!r || !r->IsValid()) {
        CMFCVisualManagerOffice2003::OnFillOutlookPageButton(pDC, rect, bIsHighlighted, bIsPressed, clrText);
        return;
    }
    recordBase(pDC, kClass, "OnFillOutlookPageButton", rect);
    // The strip runs normal, highlighted, pressed, pressed and highlighted. Pressed without
    // highlight gives 2, the image that starts 2 * 24 = 48 pixels down.
    const UINT index = bIsPressed ? (bIsHighlighted ? 3 : 2) : (bIsHighlighted ? 1 : 0);
    r->Draw(pDC, rect, index);
    // Pressed wins over highlighted here, so images 2 and 3 share one text colour.
    clrText = bIsPressed ? m_clrOutlookPageTextPressed
        : bIsHighlighted ? m_clrOutlookPageTextHighlighted
                         : m_clrOutlookPageTextNormal;
}
