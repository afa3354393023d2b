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

const std::vector<CMFCVisualManagerOffice2007::StyleRendererDefault>& CMFCVisualManagerOffice2007::rendererDefaults()
{
    static const std::vector<StyleRendererDefault> rows = [] {
        std::vector<StyleRendererDefault> r = {
            { "MAINWND/CAPTION/BORDER", u"IDB_OFFICE2007_MAINBORDER_CAPTION", {}, {} },
            { "MAINWND/CAPTION/BUTTONS/NORMAL", u"IDB_OFFICE2007_SYS_BTN_BACK", {}, {} },
            { "MAINWND/CAPTION/BUTTONS/SMALL", u"IDB_OFFICE2007_SYS_BTN_BACK", {}, {} },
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
            { "TABS/3D/BUTTON (flipped)", u"IDB_OFFICE2007_TAB_3D", {}, {}, true },
            { "TABS/FLAT/BUTTON", u"IDB_OFFICE2007_TAB_FLAT", {}, {} },
            { "TABS/FLAT/BUTTON (flipped)", u"IDB_OFFICE2007_TAB_FLAT", {}, {}, true },
            { "RIBBON/PANEL/BACK/TOP", u"IDB_OFFICE2007_RIBBON_PANEL_BACK_T", {}, {} },
            { "RIBBON/PANEL/BACK/BOTTOM", u"IDB_OFFICE2007_RIBBON_PANEL_BACK_B", {}, {} },
            { "RIBBON/PANEL/CAPTION/LAUNCH_BTN", u"IDB_OFFICE2007_RIBBON_BTN_LAUNCH", {}, {} },
            { "RIBBON/PANEL/QAT", u"IDB_OFFICE2007_RIBBON_PANEL_QAT", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUP_F", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_F", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUP_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUP_L", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_L", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUP_S", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_S", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_F_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_C", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_F_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_M_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_C", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_M_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_L_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_C", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_L_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_NORMAL_S", u"IDB_OFFICE2007_RIBBON_BTN_NORMAL_S", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_NORMAL_B", u"IDB_OFFICE2007_RIBBON_BTN_NORMAL_B", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_ICON", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_ICON", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_QAT", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT_ICON", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_QAT_ICON", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_MENU_H_C", u"IDB_OFFICE2007_RIBBON_BTN_MENU_H_C", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_MENU_H_M", u"IDB_OFFICE2007_RIBBON_BTN_MENU_H_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_MENU_V_C", u"IDB_OFFICE2007_RIBBON_BTN_MENU_V_C", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_MENU_V_M", u"IDB_OFFICE2007_RIBBON_BTN_MENU_V_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_CHECK", u"IDB_OFFICE2007_RIBBON_BTN_CHECK", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_PNL_T", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_T", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_PNL_M", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_M", {}, {} },
            { "RIBBON/PANEL/BUTTONS/BUTTON_PNL_B", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_B", {}, {} },
            { "RIBBON/PANEL/EDIT/BUTTON/IMAGE", u"IDB_OFFICE2007_COMBOBOX_BTN", {}, {} },
            { "RIBBON/CATEGORY/BACK", u"IDB_OFFICE2007_RIBBON_CATEGORY_BACK", {}, {} },
            { "RIBBON/CATEGORY/TAB/BUTTON", u"IDB_OFFICE2007_RIBBON_CATEGORY_TAB", {}, {} },
            { "RIBBON/CATEGORY/TAB_SEPARATOR", u"IDB_OFFICE2007_RIBBON_CATEGORY_TAB_SEP", {}, {} },
            { "RIBBON/CATEGORY/BUTTON_PAGE_L", u"IDB_OFFICE2007_RIBBON_BTN_PAGE_L", {}, {} },
            { "RIBBON/CATEGORY/BUTTON_PAGE_R", u"IDB_OFFICE2007_RIBBON_BTN_PAGE_R", {}, {} },
            { "RIBBON/CONTEXT/PANEL/BACK/TOP", u"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_T", {}, {} },
            { "RIBBON/CONTEXT/PANEL/BACK/BOTTOM", u"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_B", {}, {} },
            { "RIBBON/CONTEXT/SEPARATOR", u"IDB_OFFICE2007_RIBBON_CONTEXT_SEPARATOR", {}, {} },
            { "RIBBON/CAPTION/QA", u"IDB_OFFICE2007_RIBBON_CAPTION_QA", {}, {} },
            { "RIBBON/CAPTION/QA_GLASS", u"IDB_OFFICE2007_RIBBON_CAPTION_QA_GLASS", {}, {} },
            { "RIBBON/MAIN_BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_MAIN", {}, {} },
            { "RIBBON/MAIN/BACK", u"IDB_OFFICE2007_RIBBON_PANEL_MAIN", {}, {} },
            { "RIBBON/MAIN/BORDER", u"IDB_OFFICE2007_RIBBON_PANEL_MAIN_BORDER", {}, {} },
            { "RIBBON/MAIN/BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_PANEL_MAIN", {}, {} },
            { "RIBBON/STATUS/PANE_BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_STATUS_PANE", {}, {} },
            { "RIBBON/STATUS/SLIDER/THUMB", u"IDB_OFFICE2007_RIBBON_SLIDER_THUMB", {}, {} },
            { "RIBBON/STATUS/SLIDER/PLUS", u"IDB_OFFICE2007_RIBBON_SLIDER_BTN_PLUS", {}, {} },
            { "RIBBON/STATUS/SLIDER/MINUS", u"IDB_OFFICE2007_RIBBON_SLIDER_BTN_MINUS", {}, {} },
            { "RIBBON/STATUS/PROGRESS/BACK", u"IDB_OFFICE2007_RIBBON_PROGRESS_BACK", {}, {} },
            { "RIBBON/STATUS/PROGRESS/NORMAL", u"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL", {}, {} },
            { "RIBBON/STATUS/PROGRESS/INFINITY", u"IDB_OFFICE2007_RIBBON_PROGRESS_INFINITY", {}, {} },
            { "RIBBON/STATUS/PROGRESS/NORMAL_EXT", u"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL_EXT", {}, {} },
            { "RIBBON/BORDERS/QAT", u"IDB_OFFICE2007_RIBBON_BORDER_QAT", {}, {} },
            { "RIBBON/BORDERS/FLOATY", u"IDB_OFFICE2007_RIBBON_BORDER_FLOATY", {}, {} },
            { "RIBBON/KEYTIP/BACK", u"IDB_OFFICE2007_RIBBON_KEYTIP_BACK", {}, {} },
        };
        // The seven context-category colours, each with four renderers.
        for (const char c : { 'R', 'O', 'Y', 'G', 'B', 'I', 'V' }) {
            const std::string tag = std::string("RIBBON/CONTEXT/CATEGORY/") + c + "/";
            const std::u16string name = std::u16string(u"IDB_OFFICE2007_RIBBON_CONTEXT_") + char16_t(c) + u"_";
            r.push_back({ tag + "BACK", name + u"CATEGORY_BACK", {}, {} });
            r.push_back({ tag + "TAB", name + u"CATEGORY_TAB", {}, {} });
            r.push_back({ tag + "CAPTION", name + u"CATEGORY_CAPTION", {}, {} });
            r.push_back({ tag + "BUTTON_DEFAULT", name + u"BTN_DEFAULT", {}, {} });
        }
        // The shipped page-button strip: four images of 40 x 24, one below the other.
        r.push_back(
            { "OUTLOOK/PAGEBUTTON/BACK", u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", CRect(0, 0, 40, 24), CRect(3, 3, 3, 3) });
        r.push_back({ "OUTLOOK/BAR/BACK", u"IDB_OFFICE2007_OUTLOOK_BAR_BACK", {}, {} });
        return r;
    }();
    return rows;
}

const std::vector<CMFCVisualManagerOffice2007::StyleImagesDefault>& CMFCVisualManagerOffice2007::imagesDefaults()
{
    static const std::vector<StyleImagesDefault> rows = {
        { "MAINWND/CAPTION/BUTTONS/NORMAL/CLOSE", u"IDB_OFFICE2007_SYS_BTN_CLOSE", CSize(16, 16) },
        { "MAINWND/CAPTION/BUTTONS/NORMAL/RESTORE", u"IDB_OFFICE2007_SYS_BTN_RESTORE", CSize(16, 16) },
        { "MAINWND/CAPTION/BUTTONS/NORMAL/MAXIMIZE", u"IDB_OFFICE2007_SYS_BTN_MAXIMIZE", CSize(16, 16) },
        { "MAINWND/CAPTION/BUTTONS/NORMAL/MINIMIZE", u"IDB_OFFICE2007_SYS_BTN_MINIMIZE", CSize(16, 16) },
        { "MAINWND/CAPTION/BUTTONS/SMALL/CLOSE", u"IDB_OFFICE2007_SYS_BTN_CLOSE_S", CSize(12, 12) },
        { "MAINWND/CAPTION/BUTTONS/SMALL/RESTORE", u"IDB_OFFICE2007_SYS_BTN_RESTORE_S", CSize(12, 12) },
        { "MAINWND/CAPTION/BUTTONS/SMALL/MAXIMIZE", u"IDB_OFFICE2007_SYS_BTN_MAXIMIZE_S", CSize(12, 12) },
        { "MAINWND/CAPTION/BUTTONS/SMALL/MINIMIZE", u"IDB_OFFICE2007_SYS_BTN_MINIMIZE_S", CSize(12, 12) },
        { "MENU/ItemCheck", u"IDB_OFFICE2007_MENU_ITEM_MARKER_C", CSize(16, 16) },
        { "MENU/ItemRadio", u"IDB_OFFICE2007_MENU_ITEM_MARKER_R", CSize(16, 16) },
        { "BARS/TOOLBAR/GRIPPER", u"IDB_OFFICE2007_GRIPPER", CSize(4, 4) },
        { "BARS/TOOLBAR/TEAR", u"IDB_OFFICE2007_TEAR", CSize(8, 4) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_HV", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HV", CSize(8, 8) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_HVT", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HVT", CSize(8, 8) },
        { "BARS/POPUPBAR/RESIZEBAR/ICON_V", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_V", CSize(8, 8) },
        { "BARS/STATUSBAR/PANEBORDER", u"IDB_OFFICE2007_STATUSBAR_PANEBORDER", CSize(3, 16) },
        { "BARS/STATUSBAR/SIZEBOX", u"IDB_OFFICE2007_STATUSBAR_SIZEBOX", CSize(12, 12) },
        { "RIBBON/PANEL/CAPTION/LAUNCH_ICON", u"IDB_OFFICE2007_RIBBON_BTN_LAUNCH_ICON", CSize(12, 12) },
        { "RIBBON/PANEL/SEPARATOR", u"IDB_OFFICE2007_RIBBON_PANEL_SEPARATOR", CSize(2, 16) },
        { "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_IMAGE", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_IMAGE", CSize(16, 16) },
    };
    return rows;
}

CMFCVisualManagerOffice2007::CMFCVisualManagerOffice2007()
{
    for (std::size_t i = 0; i < rendererDefaults().size(); ++i)
        m_renderers.push_back(std::make_unique<CMFCControlRenderer>());
    for (std::size_t i = 0; i < imagesDefaults().size(); ++i)
        m_images.push_back(std::make_unique<CMFCToolBarImages>());
}

CMFCVisualManagerOffice2007::~CMFCVisualManagerOffice2007() = default;

CString CMFCVisualManagerOffice2007::MakeResourceID(LPCTSTR lpszID) const
{
    return m_strStylePrefix + CString(lpszID);
}

CMFCControlRenderer* CMFCVisualManagerOffice2007::GetRenderer(std::string_view tagPath)
{
    const auto& rows = rendererDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tagPath == rows[i].tagPath)
            return m_renderers[i].get();
    return nullptr;
}

CMFCToolBarImages* CMFCVisualManagerOffice2007::GetImages(std::string_view tagPath)
{
    const auto& rows = imagesDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tagPath == rows[i].tagPath)
            return m_images[i].get();
    return nullptr;
}

bool CMFCVisualManagerOffice2007::CanDrawStyle() const
{
    return m_bStyleLoaded && canMixColors();
}

void CMFCVisualManagerOffice2007::CleanUp()
{
    CMFCVisualManagerOffice2003::CleanUp();
    for (auto& r : m_renderers)
        r->CleanUp();
    for (auto& i : m_images)
        i->Clear();
    m_bStyleLoaded = FALSE;
}

void CMFCVisualManagerOffice2007::makeRenderers()
{
    const auto& rows = rendererDefaults();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CString id = MakeResourceID(rows[i].bitmap.c_str());
        m_renderers[i]->Create(CMFCControlRendererInfo(id, rows[i].image, rows[i].corners), rows[i].flipped);
    }
    const auto& sets = imagesDefaults();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        m_images[i]->SetImageSize(sets[i].size);
        m_images[i]->LoadStr(MakeResourceID(sets[i].bitmap.c_str()));
    }
}

void CMFCVisualManagerOffice2007::OnUpdateSystemColors()
{
    CleanUp();
    CMFCVisualManagerOffice2003::OnUpdateSystemColors();
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    NONCLIENTMETRICS ncm;
    if (g.GetNonClientMetrics(ncm)) {
        m_fontCaption.DeleteObject();
        m_fontCaption.CreateFontIndirect(&ncm.lfCaptionFont);
    }
    m_clrCaptionActiveStart = m_clrCaptionActiveFinish = g.clrActiveCaption;
    m_clrCaptionInactiveStart = m_clrCaptionInactiveFinish = g.clrInactiveCaption;
    m_clrCaptionActiveText = m_clrCaptionActiveTitleText = g.clrCaptionText;
    m_clrCaptionInactiveText = m_clrCaptionInactiveTitleText = g.clrInactiveCaptionText;
    m_szCaptionButtons[0] = CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
    m_szCaptionButtons[1] = CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE));
    m_clrMainClientArea = GetSysColor(COLOR_APPWORKSPACE);
    dzt::afx::remakeBrush(m_brMainClientArea, m_clrMainClientArea);

    m_clrEditBorderNormal = m_clrComboBorderNormal = g.clrBarShadow;
    m_clrEditBorderHighlighted = m_clrComboBorderHighlighted = m_clrComboBorderPressed = m_clrMenuItemBorder;
    m_clrEditBorderDisabled = m_clrComboBorderDisabled = g.clrBtnShadow;
    m_clrEditSelection = m_clrComboSelection = g.clrHilite;
    m_clrComboBtnGradientStartNormal = m_clrToolBarGradientDark;
    m_clrComboBtnGradientFinishNormal = m_clrToolBarGradientLight;
    m_clrComboBtnBorderNormal = g.clrBarShadow;
    m_clrComboBtnGradientStartHighlighted = m_clrHighlightGradientDark;
    m_clrComboBtnGradientFinishHighlighted = m_clrHighlightGradientLight;
    m_clrComboBtnBorderHighlighted = m_clrMenuItemBorder;
    m_clrComboBtnGradientStartPressed = m_clrHighlightDnGradientDark;
    m_clrComboBtnGradientFinishPressed = m_clrHighlightDnGradientLight;
    m_clrComboBtnBorderPressed = m_clrPressedButtonBorder;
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
    makeRenderers();
}

void CMFCVisualManagerOffice2007::OnFillButtonInterior(
    CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state)
{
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
    clrText = m_clrMenuTextHighlighted;
}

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
    return state == ButtonsIsHighlighted ? m_clrToolBarTextHighlighted : m_clrToolBarTextNormal;
}

void CMFCVisualManagerOffice2007::OnFillOutlookPageButton(
    CDC* pDC, const CRect& rect, BOOL bIsHighlighted, BOOL bIsPressed, COLORREF& clrText)
{
    CMFCControlRenderer* r = GetRenderer("OUTLOOK/PAGEBUTTON/BACK");
    if (!r || !r->IsValid()) {
        CMFCVisualManagerOffice2003::OnFillOutlookPageButton(pDC, rect, bIsHighlighted, bIsPressed, clrText);
        return;
    }
    recordBase(pDC, kClass, "OnFillOutlookPageButton", rect);
    const UINT index = bIsPressed ? (bIsHighlighted ? 3 : 2) : (bIsHighlighted ? 1 : 0);
    r->Draw(pDC, rect, index);
    clrText = bIsPressed ? m_clrOutlookPageTextPressed
        : bIsHighlighted ? m_clrOutlookPageTextHighlighted
                         : m_clrOutlookPageTextNormal;
}
