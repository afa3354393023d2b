// The drawing operations of the library's visual manager: which bars and
// buttons each one recognises, and the base it hands everything else to.

#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMFCBaseTabCtrl.h"
#include "platform/afx/CMFCMenuBar.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CMFCTasksPane.h"
#include "platform/afx/CMenuImages.h"
#include "ui/CCoolToolBar.h"
#include "ui/CModuleTabButton.h"

namespace {

// Given to recordBase next to a literal method name. Both are plain text, so renaming the class or
// a method does not carry over to them.
constexpr const char* kClass = "CdorVisualManager";

// More than 8 bits per pixel and no black high contrast.
bool depthAndContrast()
{
    // A depth of 16, 24 or 32 passes and 8 does not. When this is false the combo box methods hand
    // over to the library's look, and a dropped-down menu button gets no shadow.
    return afxGlobalData.m_nBitsPerPixel > 8 && !afxGlobalData.m_bIsBlackHighContrast;
}

// Null counts as "not of this kind", so callers may pass an unchecked bar, button or parent.
// Derived classes match too, unlike the comparisons of runtime classes in OnFillButtonInterior.
bool isKind(const CObject* object, const CRuntimeClass* cls) { return object && object->IsKindOf(cls); }

// Null for a missing button as well as for a button without a parent; isKind accepts either.
CWnd* parentOf(const CMFCToolBarButton* button) { return button ? button->GetParentWnd() : nullptr; }

// Reads the button without a null test, so the caller must have established that there is one.
bool isChecked(const CMFCToolBarButton* button) { return (button->m_nStyle & TBBS_CHECKED) != 0; }

// The direction in which the colours change along the line.
enum class Run { Across, Down };

// A one-pixel line from `first` through `middle` at its centre to `last` (left to right, or top to bottom).
void threeColourLine(CDrawingManager& dm, Run run, const CRect& line, COLORREF first, COLORREF middle, COLORREF last)
{
    if (run == Run::Down) {
        // Integer division puts the odd pixel in the second half: top 10 and bottom 21 give 15, so
        // 5 rows above and 6 below. A rectangle's bottom edge is exclusive, so the halves meet at
        // mid without gap or overlap.
        const int mid = (line.top + line.bottom) / 2;
        // With TRUE, FillGradient puts its first colour at the bottom. The pairs are therefore
        // passed in reverse, which leaves `first` at the top and `middle` where the halves meet.
        dm.FillGradient(CRect(line.left, line.top, line.right, mid), middle, first, TRUE);
        dm.FillGradient(CRect(line.left, mid, line.right, line.bottom), last, middle, TRUE);
    } else {
        const int mid = (line.left + line.right) / 2;
        // With FALSE the first colour lies at the left, so these pairs read in their natural
        // order.
        dm.FillGradient(CRect(line.left, line.top, mid, line.bottom), first, middle, FALSE);
        dm.FillGradient(CRect(mid, line.top, line.right, line.bottom), middle, last, FALSE);
    }
}

} // namespace

// Splits bars into those that copy their piece of the prepared frame picture and those that the
// Office 2007 base fills. A null bar matches none of the classes and goes to the base.
void CdorVisualManager::OnFillBarBackground(
    CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea)
{
    recordBase(pDC, kClass, "OnFillBarBackground", rectClient);
    // The bars that lie on the frame show the part of its background behind them.
    if (isKind(pBar, RUNTIME_CLASS(CMFCMenuBar)) || isKind(pBar, RUNTIME_CLASS(CCoolToolBar))
        || isKind(pBar, RUNTIME_CLASS(CMFCStatusBar)) || isKind(pBar, RUNTIME_CLASS(CMFCPrintPreviewToolBar))) {
        // This draws nothing until PrepareFrameBackground has made the memory DC, and the return
        // below means that no base fill takes its place.
        DrawFrameBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    // The base receives FALSE whatever bNCArea was.
    CMFCVisualManagerOffice2007::OnFillBarBackground(pDC, pBar, rectClient, rectClip, FALSE);
}

// Draws two nested one-pixel frames, then recolours part of the inner frame's left side.
void CdorVisualManager::OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu*, CRect rect)
{
    if (!pDC)
        return;
    recordBase(pDC, kClass, "OnDrawMenuBorder", rect);
    pDC->Draw3dRect(&rect, m_clrMenuBorder, m_clrMenuBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, m_clrMenuLight, m_clrMenuLight);
    // The left and top are fixed at 1, so rect is expected to start at 0,0. For a menu 200 high
    // the strip covers column 1 from row 1 to row 197; row 198, the inner frame's bottom line,
    // keeps the light colour. It must come after the inner frame, which would paint over it.
    CRect strip(1, 1, 2, rect.bottom - 2);
    pDC->FillRect(&strip, &m_brBarBkgnd);
}

// bIsHoriz describes the bar, not the line: a horizontal bar gets an upright line and a vertical
// bar gets one running across.
void CdorVisualManager::OnDrawSeparator(CDC* pDC, CBasePane* pBar, CRect rect, BOOL bIsHoriz)
{
    if (!pDC)
        return;
    recordBase(pDC, kClass, "OnDrawSeparator", rect);
    // Panes here are never dialog controls; a colour bar keeps the class library's separator.
    if (isKind(pBar, RUNTIME_CLASS(CMFCColorBar))) {
        CMFCVisualManagerOffice2003::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    CDrawingManager dm(*pDC);
    if (!bIsHoriz) {
        // A vertical bar (a menu): the line runs across, after the image column in a popup menu.
        CRect line(rect.left, (rect.top + rect.bottom) / 2, rect.right, (rect.top + rect.bottom) / 2 + 1);
        if (auto* popupBar = DYNAMIC_DOWNCAST(CMFCPopupMenuBar, pBar)) {
            // Leaves the image column free. With rect.left 0, an image 16 wide and a margin of 3,
            // the line starts at 0 + 16 + 3 + 1 = 20.
            line.left = rect.left + GetMenuImageSize().cx + GetMenuImageMargin() + 1;
            CRect client;
            popupBar->GetClientRect(&client);
            // A separator ending near the client edge is drawn right up to it. With a client edge
            // of 200, a right side of 180 becomes 200, while 140 is 60 away and stays.
            if (client.right - rect.right < 50)
                line.right = client.right;
            // Overrides the start worked out above, so the line then begins at the bar's edge and
            // crosses the image column.
            if (popupBar->m_bDisableSideBarInXPMode)
                line.left = 0;
            // The quick-customise position is not taken: no such popup is made here.
        }
        // Skipping the image column can push the start past the end in a narrow rectangle. With
        // left 20 and right 15 the right side becomes 21, which keeps one pixel.
        if (line.right <= line.left)
            line.right = line.left + 1;
        threeColourLine(dm, Run::Across, line, m_clrSeparatorStart, m_clrSeparatorMiddle, m_clrSeparatorFinish);
        return;
    }
    const int x = (rect.left + rect.right) / 2;
    // The line stops one pixel short of the bottom: rows 0 to 18 for a height of 20. At a height
    // of 1 that would leave nothing, so the full height is kept.
    CRect line(x, rect.top, x + 1, rect.Height() == 1 ? rect.bottom : rect.bottom - 1);
    threeColourLine(dm, Run::Down, line, m_clrSeparatorStart, m_clrSeparatorMiddle, m_clrSeparatorFinish);
}

// Picks which base paints the interior. The Office 2007 one gets pressed buttons on a CCoolToolBar
// and, in any state, buttons that are exactly CMFCToolBarMenuButton; the rest, a null button
// included, go to Office 2003.
void CdorVisualManager::OnFillButtonInterior(
    CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnFillButtonInterior", rect);
    // Class identity, not derivation, for both.
    const CWnd* parent = parentOf(pButton);
    // A class derived from CCoolToolBar does not pass this comparison, although isKind would
    // accept it elsewhere in this file.
    const bool pressedOnCoolBar
        = state == ButtonsIsPressed && parent && parent->GetRuntimeClass() == RUNTIME_CLASS(CCoolToolBar);
    const bool plainMenuButton = pButton && pButton->GetRuntimeClass() == RUNTIME_CLASS(CMFCToolBarMenuButton);
    if (pressedOnCoolBar || plainMenuButton)
        CMFCVisualManagerOffice2007::OnFillButtonInterior(pDC, pButton, rect, state);
    else
        CMFCVisualManagerOffice2003::OnFillButtonInterior(pDC, pButton, rect, state);
}

// The cases are tried in order: menu buttons on a popup or menu bar, module tabs, other buttons on
// a CCoolToolBar, then the base. A module tab on a CCoolToolBar thus gets the tab's edges. A
// regular button gets no border at all.
void CdorVisualManager::OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state)
{
    if (!pDC || state == ButtonsIsRegular)
        return;
    recordBase(pDC, kClass, "OnDrawButtonBorder", rect);
    CWnd* parent = parentOf(pButton);
    // Gives null for a null button or another class. A menu button on any other bar fails the test
    // below and falls through to the later cases.
    auto* menuButton = DYNAMIC_DOWNCAST(CMFCToolBarMenuButton, pButton);
    const bool onPopup = isKind(parent, RUNTIME_CLASS(CMFCPopupMenuBar));
    const bool onMenuBar = isKind(parent, RUNTIME_CLASS(CMFCMenuBar));
    if (menuButton && (onPopup || onMenuBar)) {
        const COLORREF frame = onPopup ? m_clrMenuItemBorder : m_clrMenuBarButtonBorderHighlighted;
        // The frame is drawn one pixel smaller at the right and bottom, except for a highlighted
        // popup item, which uses the full rectangle.
        if (!(onPopup && state == ButtonsIsHighlighted)) {
            --rect.right;
            --rect.bottom;
        }
        CMFCPopupMenu* popup = menuButton->m_pPopupMenu;
        // The popup object can exist without a window, so the handle is tested before
        // IsWindowVisible uses it below.
        if (onMenuBar && menuButton->IsDroppedDown() && popup && popup->GetSafeHwnd()) {
            ExtendMenuButton(menuButton, rect);
            // The shadow wants a visible popup that casts one; there is no customisation or
            // right-to-left popup here.
            const bool shadow = m_bShadowDroppedDownMenuButton && m_bMenuShadows && ::IsWindowVisible(popup->GetSafeHwnd())
                && popup->m_bShadow && depthAndContrast();
            if (shadow) {
                CDrawingManager dm(*pDC);
                // Drawn ahead of the frame, so that the frame's lines end up on top.
                dm.DrawShadow(rect, m_nMenuShadowDepth, 100, 75, m_clrMenuShadow);
            }
        }
        // Gives a checked popup item one more row. With a bottom of 22, a pressed item went to 21
        // and returns to 22, while a highlighted one goes from 22 to 23.
        if (onPopup && isChecked(menuButton))
            ++rect.bottom;
        pDC->Draw3dRect(&rect, frame, frame);
        return;
    }
    if (auto* tab = DYNAMIC_DOWNCAST(CModuleTabButton, pButton)) {
        // The return keeps an unchecked tab without any border; it does not fall through to the
        // base.
        if (!isChecked(tab))
            return;
        CDrawingManager dm(*pDC);
        threeColourLine(dm, Run::Across, CRect(rect.left, rect.top, rect.right, rect.top + 1), m_clrModuleBarButtonBorder,
            m_clrModuleBarButtonBorderM, m_clrModuleBarButtonBorder);
        // TRUE puts m_clrModuleBarButtonL at the bottom and the border colour at the top, where it
        // meets the ends of the top line, which have that same colour.
        dm.FillGradient(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), m_clrModuleBarButtonL,
            m_clrModuleBarButtonBorder, TRUE);
        dm.FillGradient(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), m_clrModuleBarButtonL,
            m_clrModuleBarButtonBorder, TRUE);
        // Inset by one pixel at either side to spare the upright edges: a tab 80 wide gets a line
        // of 78.
        pDC->FillSolidRect(rect.left + 1, rect.top + 1, rect.Width() - 2, 1, m_clrModuleBarButtonLine);
        pDC->FillSolidRect(rect.left + 1, rect.bottom - 1, rect.Width() - 2, 1, m_clrModuleBarButtonL);
        return;
    }
    if (isKind(parent, RUNTIME_CLASS(CCoolToolBar))) {
        CDrawingManager dm(*pDC);
        dm.HighlightRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), 15);
        dm.HighlightRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), 15);
        // HighlightRect changes the pixels already there. The upright strips leave out the top and
        // bottom rows so that the corners are not highlighted twice.
        dm.HighlightRect(CRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1), 15);
        dm.HighlightRect(CRect(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1), 15);
        return;
    }
    CMFCVisualManagerOffice2003::OnDrawButtonBorder(pDC, pButton, rect, state);
}

// Narrows the highlight of a popup item by one pixel, then leaves the painting and the text colour
// to the base.
void CdorVisualManager::OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText)
{
    recordBase(pDC, kClass, "OnHighlightMenuItem", rect);
    // Applies when the area covers more than half of the button. For a button 200 wide, an area of
    // 200 shrinks to 199, while one of 100 or less is left alone.
    if (pButton && isKind(parentOf(pButton), RUNTIME_CLASS(CMFCPopupMenuBar))
        && rect.Width() > pButton->Rect().Width() / 2)
        --rect.right;
    CMFCVisualManagerOffice2007::OnHighlightMenuItem(pDC, pButton, rect, clrText);
}

// Sorts by button class and parent; the order decides where several tests match. A null button
// goes straight to the Office 2003 base, because the tests below read the button.
void CdorVisualManager::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton)
{
    recordBase(pDC, kClass, "OnFillHighlightedArea", rect);
    if (!pButton) {
        CMFCVisualManagerOffice2003::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    CWnd* parent = parentOf(pButton);
    const bool menuButton = pButton->IsKindOf(RUNTIME_CLASS(CMFCToolBarMenuButton));
    if (menuButton && isKind(parent, RUNTIME_CLASS(CMFCMenuBar))) {
        // The caller's brush is replaced by the menu bar's own; the popup case below passes pBrush
        // on.
        CMFCVisualManagerOfficeXP::OnFillHighlightedArea(pDC, rect, &m_brMenuBarButtonBorderHighlighted, pButton);
        return;
    }
    if (menuButton && isKind(parent, RUNTIME_CLASS(CMFCPopupMenuBar))) {
        CMFCVisualManagerOfficeXP::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    const bool subTab = pButton->IsKindOf(RUNTIME_CLASS(CModuleSubTabButton));
    const bool tab = pButton->IsKindOf(RUNTIME_CLASS(CModuleTabButton));
    // Both kinds are handled together, but a sub tab is filled in either state. The return also
    // covers the unfilled case, so an unchecked tab never reaches the base's fill.
    if (subTab || tab) {
        // An unchecked tab gets no fill.
        if ((subTab || isChecked(pButton)) && pDC) {
            CDrawingManager dm(*pDC);
            dm.FillGradient(rect, m_clrModuleBarButtonL, m_clrModuleBarButtonF, TRUE);
        }
        return;
    }
    if (isKind(parent, RUNTIME_CLASS(CCoolToolBar))) {
        if (pDC) {
            CRect grown = rect;
            // Covers one pixel more on every side than the caller asked for: 10 to 30 becomes 9 to
            // 31.
            grown.InflateRect(1, 1);
            CDrawingManager dm(*pDC);
            dm.HighlightRect(grown, 30);
        }
        return;
    }
    CMFCVisualManagerOffice2007::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
}

// Chooses a set of three colours by button class, then one of them by state. A missing button ends
// up with the toolbar set.
COLORREF CdorVisualManager::GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state)
{
    // The state indexes a three-element array below, so values outside the range must leave here.
    if (state < ButtonsIsRegular || state > ButtonsIsHighlighted)
        return CMFCVisualManagerOfficeXP::GetToolbarButtonTextColor(pButton, state);
    const COLORREF* colours = nullptr;
    // The order regular, pressed, highlighted matches the enum values 0, 1 and 2 and must stay so.
    // The arrays are refilled from the members on each call, so an edited colour shows at the next
    // one.
    const COLORREF menu[] = { m_clrMenuButtonTextRegular, m_clrMenuButtonTextPressed, m_clrMenuButtonTextHighlighted };
    const COLORREF module[] = { m_clrModuleBarButtonTextRegular, m_clrModuleBarButtonTextPressed,
        m_clrModuleBarButtonTextHighlighted };
    const COLORREF toolbar[] = { m_clrToolBarButtonTextRegular, m_clrToolBarButtonTextPressed,
        m_clrToolBarButtonTextHighlighted };
    // The menu set is for menu buttons without a parent window; one that sits on a bar takes the
    // toolbar colours. isKind has ruled out null before the button is read.
    if (isKind(pButton, RUNTIME_CLASS(CMFCToolBarMenuButton)) && !pButton->GetParentWnd())
        colours = menu;
    else if (isKind(pButton, RUNTIME_CLASS(CModuleTabButton)) || isKind(pButton, RUNTIME_CLASS(CModuleSubTabButton)))
        colours = module;
    else
        colours = toolbar;
    const COLORREF chosen = colours[state];
    // CLR_INVALID marks a colour without a value of its own, and the base then decides.
    if (chosen == CLR_INVALID)
        return CMFCVisualManagerOfficeXP::GetToolbarButtonTextColor(pButton, state);
    return chosen;
}

// Fills the caption with the system's colour and returns the matching text colour for the caption
// text. The button rectangle matters just to the base.
COLORREF CdorVisualManager::OnDrawPaneCaption(
    CDC* pDC, CDockablePane* pBar, BOOL bActive, CRect rectCaption, CRect rectButtons)
{
    recordBase(pDC, kClass, "OnDrawPaneCaption", rectCaption);
    // Panes here are never dialog controls.
    if (!CanDrawStyle() || !pDC)
        return CMFCVisualManagerOffice2003::OnDrawPaneCaption(pDC, pBar, bActive, rectCaption, rectButtons);
    pDC->FillSolidRect(&rectCaption, GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    return GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
}

// Paints gradient, border and arrow in that order, since each covers part of the one before.
void CdorVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
    BOOL bIsHighlighted, CMFCToolBarComboBoxButton* pButton)
{
    recordBase(pDC, kClass, "OnDrawComboDropButton", rect);
    if (!depthAndContrast() || !pDC) {
        CMFCVisualManagerOfficeXP::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    CRect arrow = rect;
    // The arrow sits one pixel right and down of the button's area; rect itself stays unmoved for
    // the fill and border.
    arrow.OffsetRect(1, 1);
    // A disabled button gets the grey arrow alone, without gradient or border.
    if (bDisabled) {
        CMenuImages::Draw(pDC, CMenuImages::IdArrowDown, arrow, CMenuImages::ImageGray);
        return;
    }
    // Keeps the three colours of one state together, so that a single choice sets them all.
    struct Triple {
        COLORREF start, finish, border;
    };
    // Highlighted is tested first and wins when the list is also dropped. In that case the arrow
    // turns white instead of black.
    const Triple triple = bIsHighlighted ? Triple { m_clrDropBtnHighlightedStart, m_clrDropBtnHighlightedFinish,
                                               m_clrDropBtnHighlightedBorder }
        : bIsDropped ? Triple { m_clrDropBtnDroppedStart, m_clrDropBtnDroppedFinish, m_clrDropBtnDroppedBorder }
                     : Triple { m_clrDropBtnNormalStart, m_clrDropBtnNormalFinish, m_clrDropBtnNormalBorder };
    CDrawingManager dm(*pDC);
    dm.FillGradient(rect, triple.start, triple.finish, TRUE);
    pDC->Draw3dRect(&rect, triple.border, triple.border);
    CMenuImages::Draw(pDC, CMenuImages::IdArrowDown, arrow,
        bIsDropped && bIsHighlighted ? CMenuImages::ImageWhite : CMenuImages::ImageBlack);
}

void CdorVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
    BOOL bIsHighlighted, CMFCToolBarComboBoxButton* pButton)
{
    recordBase(pDC, kClass, "OnDrawComboBorder", rect);
    if (!depthAndContrast() || !pDC) {
        CMFCVisualManagerOffice2003::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    // rect is a by-value copy, so the caller's rectangle keeps its size while the frame moves in
    // by one pixel.
    rect.DeflateRect(1, 1);
    const COLORREF frame = bDisabled ? GetSysColor(COLOR_BTNSHADOW) : m_clrComboFrame;
    pDC->Draw3dRect(&rect, frame, frame);
}

namespace {

// A tab control of the plain look, not in a dialog.
bool plainTabs(const CMFCBaseTabCtrl* tabs)
{
    // A null control yields false, which sends both callers to the base.
    return tabs && !tabs->IsDialogControl() && !tabs->IsOneNoteStyle() && !tabs->IsColored() && !tabs->IsVS2005Style()
        && !tabs->IsLeftRightRounded();
}

} // namespace

// Returning without painting is the intended result for a plain tab control.
void CdorVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd)
{
    recordBase(pDC, kClass, "OnEraseTabsArea", rect);
    // A plain tab control keeps what lies under its tabs.
    if (CanDrawStyle() && plainTabs(pTabWnd))
        return;
    CMFCVisualManagerOffice2003::OnEraseTabsArea(pDC, rect, pTabWnd);
}

// TRUE reports that the frame was filled here. A plain control without a flat frame gets FALSE and
// no painting.
BOOL CdorVisualManager::OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd)
{
    recordBase(pDC, kClass, "OnEraseTabsFrame", rect);
    if (!CanDrawStyle() || !plainTabs(pTabWnd) || !pDC)
        return CMFCVisualManagerOffice2003::OnEraseTabsFrame(pDC, rect, pTabWnd);
    if (!pTabWnd->IsFlatFrame())
        return FALSE;
    // The whole area is filled first, and the dark line then goes over it. With a top of 0 and
    // tabs 24 high it lies in row 25.
    pDC->FillSolidRect(&rect, GetSysColor(COLOR_3DFACE));
    // A nonzero location counts as tabs at the top.
    if (pTabWnd->GetLocation() != 0)
        pDC->FillSolidRect(rect.left, rect.top + pTabWnd->GetTabsHeight() + 1, rect.Width(), 1, m_clrTabFlatBlack);
    return TRUE;
}

// The colours are constants, so no row of the colour editor affects them.
void CdorVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    if (!pDC)
        return;
    recordBase(pDC, kClass, "OnFillTasksPaneBackground", rectWorkArea);
    CDrawingManager dm(*pDC);
    dm.FillGradient(rectWorkArea, RGB(203, 228, 252), RGB(226, 242, 254), FALSE);
    // Drawn after the gradient, whose last column it covers.
    pDC->FillSolidRect(rectWorkArea.right - 1, rectWorkArea.top, 1, rectWorkArea.Height(), RGB(188, 218, 247));
}

void CdorVisualManager::OnDrawTask(
    CDC* pDC, CMFCTasksPaneTask* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL bIsSelected)
{
    recordBase(pDC, kClass, "OnDrawTask", pTask ? static_cast<RECT>(pTask->m_rect) : RECT {});
    // Stored in the task before the base draws it, and they stay there after this call.
    if (pTask)
        pTask->m_clrText = pTask->m_clrTextHot = RGB(16, 37, 127);
    CMFCVisualManagerOffice2003::OnDrawTask(pDC, pTask, pIcons, bIsHighlighted, bIsSelected);
}

// TRUE means that the theme picture was drawn. In the fallback the Office 2007 base paints, yet
// the result is FALSE.
BOOL CdorVisualManager::FillButtonBackground(CDC* pDC, LPRECT lpRect, BOOL bHighlighted, BOOL bPressed)
{
    if (!pDC || !lpRect)
        return FALSE;
    const CRect rect(*lpRect);
    recordBase(pDC, kClass, "FillButtonBackground", rect);
    CMFCControlRenderer* renderer = GetRenderer("OUTLOOK/PAGEBUTTON/BACK");
    if (!renderer || !renderer->IsValid()) {
        // Receives the text colour from the base; it is dropped, since this method has no way to
        // return it.
        COLORREF text = 0;
        CMFCVisualManagerOffice2007::OnFillOutlookPageButton(pDC, rect, bHighlighted, bPressed, text);
        return FALSE;
    }
    // Highlighted counts 1 and pressed counts 2, so both together give 3. The pictures must be
    // stored in that order.
    const UINT index = bPressed ? (bHighlighted ? 3 : 2) : (bHighlighted ? 1 : 0);
    renderer->Draw(pDC, rect, index, 255);
    return TRUE;
}

COLORREF CdorVisualManager::GetBarGradientLight() const { return m_clrBarGradientLight; }

// Gives the upright toolbar gradient, not the member that GetBarGradientLight returns. Either
// pointer may be null if the caller wants just one colour.
void CdorVisualManager::GetBarGradientColors(COLORREF* pDark, COLORREF* pLight) const
{
    if (pDark)
        *pDark = m_clrToolBarGradientVertDark;
    if (pLight)
        *pLight = m_clrToolBarGradientVertLight;
}

// Gives the pair for the normal state; the highlighted and pressed header colours are not
// reachable here.
void CdorVisualManager::GetHeaderColors(COLORREF* pStart, COLORREF* pFinish) const
{
    if (pStart)
        *pStart = m_clrHeaderNormalStart;
    if (pFinish)
        *pFinish = m_clrHeaderNormalFinish;
}
