/*
 * Paints the default look of bars, menus, buttons, captions, tabs and combo boxes, and manages the
 * one manager object that painting goes through. GetInstance makes that object on first use from
 * the registered class, or from this class when none is registered. Changing the registration
 * destroys the object, so the next GetInstance builds one of the new class. The draw methods first
 * report themselves to recordBase and then paint with the colours afxGlobalData holds at that
 * moment. Some also hand back a text colour that goes with the background they painted.
 */
#include "platform/afx/CMFCVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMFCTasksPane.h"
#include "platform/afx/CMenuImages.h"

IMPLEMENT_DYNCREATE(CMFCVisualManager, CMFCBaseVisualManager)

namespace {

// Null stands for CMFCVisualManager itself.
CRuntimeClass* g_defaultClass = nullptr;
// Created by GetInstance and freed by DestroyInstance. The destructor clears it too, in case the
// manager is deleted directly.
CMFCVisualManager* g_instance = nullptr;
constexpr const char* kClass = "CMFCVisualManager";

// With the same colour for both edge pairs, Draw3dRect gives a flat outline one pixel wide.
void frame(CDC* pDC, const CRect& r, COLORREF c)
{
    pDC->Draw3dRect(&r, c, c);
}

// Checks the number before the cast, so that no value outside the enumeration reaches CMenuImages.
// Both -1 and IdCount, for example, give the close image.
CMenuImages::IMAGES_IDS captionImage(int nImageID)
{
    return nImageID >= 0 && nImageID < CMenuImages::IdCount ? static_cast<CMenuImages::IMAGES_IDS>(nImageID)
                                                            : CMenuImages::IdClose;
}

} // namespace

CMFCVisualManager::CMFCVisualManager() = default;

CMFCVisualManager::~CMFCVisualManager()
{
    // Another manager object may be destroyed while the shared one lives on, hence the comparison.
    if (g_instance == this)
        g_instance = nullptr;
}

// A class not derived from this one is ignored and the current manager stays. Null is accepted and
// brings back the built-in look.
void CMFCVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    if (pRTI && !pRTI->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
        return;
    g_defaultClass = pRTI;
    // Done even when the class is the same as before. Pointers taken from GetInstance earlier are
    // invalid from here on, so callers should ask again and not keep them.
    DestroyInstance();
}

CRuntimeClass* CMFCVisualManager::GetDefaultManagerClass()
{
    return g_defaultClass;
}

// Does not return null: a class that cannot deliver a manager is replaced by the plain one. The
// object is stored in g_instance before its colours are updated, so a GetInstance call made during
// the update finds it and does not create a second.
CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    if (g_instance)
        return g_instance;
    CRuntimeClass* cls = g_defaultClass ? g_defaultClass : RUNTIME_CLASS(CMFCVisualManager);
    CObject* obj = cls->CreateObject();
    g_instance = static_cast<CMFCVisualManager*>(dzt::downCast(RUNTIME_CLASS(CMFCVisualManager), obj));
    // The cast gave nothing, so whatever was created is freed; deleting null does no harm.
    if (!g_instance) {
        delete obj;
        g_instance = new CMFCVisualManager();
    }
    // The colours need the whole object: a constructor cannot reach the derived update.
    g_instance->OnUpdateSystemColors();
    return g_instance;
}

void CMFCVisualManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// Empty because the draws here read afxGlobalData each time and keep no colours of their own. A
// derived manager can prepare its colours in it, as GetInstance calls it once on each object it
// makes.
void CMFCVisualManager::OnUpdateSystemColors() { }

void CMFCVisualManager::CleanUp() { }

void CMFCVisualManager::OnFillBarBackground(CDC* pDC, CBasePane*, CRect rectClient, CRect, BOOL)
{
    recordBase(pDC, kClass, "OnFillBarBackground", rectClient);
    pDC->FillSolidRect(&rectClient, afxGlobalData.clrBarFace);
}

void CMFCVisualManager::OnDrawBarBorder(CDC* pDC, CBasePane*, CRect& rect)
{
    recordBase(pDC, kClass, "OnDrawBarBorder", rect);
    pDC->Draw3dRect(&rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarShadow);
}

void CMFCVisualManager::OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu*, CRect rect)
{
    recordBase(pDC, kClass, "OnDrawMenuBorder", rect);
    pDC->Draw3dRect(&rect, afxGlobalData.clrBarLight, afxGlobalData.clrBarDkShadow);
    // The border is two nested outlines: for a menu of 100 by 50 the second is 98 by 48. The
    // rectangle is passed by value, so the caller's is not shrunk.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarShadow);
}

// The shadow is computed from rectClient, the depth and the brightness range; the second rectangle
// and both bitmaps are not used.
void CMFCVisualManager::OnDrawMenuShadow(CDC* pPaintDC, const CRect& rectClient, const CRect&, int nDepth,
    int iMinBrightness, int iMaxBrightness, CBitmap*, CBitmap*, BOOL)
{
    recordBase(pPaintDC, kClass, "OnDrawMenuShadow", rectClient);
    if (pPaintDC)
        CDrawingManager(*pPaintDC).DrawShadow(rectClient, nDepth, iMinBrightness, iMaxBrightness);
}

// bIsHoriz describes the bar and not the line: a horizontal bar is divided by a vertical line.
void CMFCVisualManager::OnDrawSeparator(CDC* pDC, CBasePane*, CRect rect, BOOL bIsHoriz)
{
    recordBase(pDC, kClass, "OnDrawSeparator", rect, bIsHoriz ? "vertical line" : "horizontal line");
    // An etched line: shadow, then highlight beside it.
    if (bIsHoriz) {
        // For a rectangle from 10 to 16 the shadow is at 13 and the highlight at 14.
        const int x = (rect.left + rect.right) / 2;
        pDC->FillSolidRect(x, rect.top, 1, rect.Height(), afxGlobalData.clrBarShadow);
        pDC->FillSolidRect(x + 1, rect.top, 1, rect.Height(), afxGlobalData.clrBarHilite);
    } else {
        const int y = (rect.top + rect.bottom) / 2;
        pDC->FillSolidRect(rect.left, y, rect.Width(), 1, afxGlobalData.clrBarShadow);
        pDC->FillSolidRect(rect.left, y + 1, rect.Width(), 1, afxGlobalData.clrBarHilite);
    }
}

void CMFCVisualManager::OnFillButtonInterior(CDC* pDC, CMFCToolBarButton*, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnFillButtonInterior", rect);
    // Other states paint nothing and leave the bar's background showing.
    if (state == ButtonsIsPressed)
        pDC->FillSolidRect(&rect, afxGlobalData.clrBarLight);
    else if (state == ButtonsIsHighlighted)
        pDC->FillSolidRect(&rect, afxGlobalData.clrBarFace);
}

void CMFCVisualManager::OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton*, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnDrawButtonBorder", rect);
    // Swapping the two colours turns the raised edge of a highlighted button into the sunken edge
    // of a pressed one.
    if (state == ButtonsIsPressed)
        pDC->Draw3dRect(&rect, afxGlobalData.clrBarShadow, afxGlobalData.clrBarHilite);
    else if (state == ButtonsIsHighlighted)
        pDC->Draw3dRect(&rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarShadow);
}

void CMFCVisualManager::OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton*, CRect rect, COLORREF& clrText)
{
    recordBase(pDC, kClass, "OnHighlightMenuItem", rect);
    pDC->FillSolidRect(&rect, afxGlobalData.clrHilite);
    // Handed back through the reference so that the text can be drawn to contrast with the fill.
    clrText = afxGlobalData.clrTextHilite;
}

void CMFCVisualManager::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton*)
{
    recordBase(pDC, kClass, "OnFillHighlightedArea", rect);
    // A caller's brush takes precedence; null selects the system highlight brush.
    pDC->FillRect(&rect, pBrush ? pBrush : &afxGlobalData.brHilite);
}

COLORREF CMFCVisualManager::GetToolbarButtonTextColor(CMFCToolBarButton*, AFX_BUTTON_STATE)
{
    return afxGlobalData.clrBarText;
}

COLORREF CMFCVisualManager::GetMenuItemTextColor(CMFCToolBarMenuButton*, BOOL bHighlighted, BOOL bDisabled)
{
    // Tested first, so a disabled item stays grey even while highlighted.
    if (bDisabled)
        return afxGlobalData.clrGrayedText;
    return bHighlighted ? afxGlobalData.clrTextHilite : afxGlobalData.clrMenuText;
}

// Paints the background only and returns the colour for the title, which must match the same
// bActive.
COLORREF CMFCVisualManager::OnDrawPaneCaption(CDC* pDC, CDockablePane*, BOOL bActive, CRect rectCaption, CRect)
{
    recordBase(pDC, kClass, "OnDrawPaneCaption", rectCaption);
    pDC->FillSolidRect(&rectCaption, bActive ? afxGlobalData.clrActiveCaption : afxGlobalData.clrInactiveCaption);
    return bActive ? afxGlobalData.clrCaptionText : afxGlobalData.clrInactiveCaptionText;
}

void CMFCVisualManager::OnDrawComboDropButton(
    CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL, CMFCToolBarComboBoxButton*)
{
    recordBase(pDC, kClass, "OnDrawComboDropButton", rect);
    pDC->FillSolidRect(&rect, afxGlobalData.clrBarFace);
    // An open list shows the button pressed in, a closed one raised. The highlight flag has no
    // effect here; the border carries it.
    if (bIsDropped)
        pDC->Draw3dRect(&rect, afxGlobalData.clrBarShadow, afxGlobalData.clrBarHilite);
    else
        pDC->Draw3dRect(&rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarShadow);
    CMenuImages::Draw(pDC, CMenuImages::IdArrowDown, rect, bDisabled ? CMenuImages::ImageGray : CMenuImages::ImageBlack);
}

void CMFCVisualManager::OnDrawComboBorder(
    CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted, CMFCToolBarComboBoxButton*)
{
    recordBase(pDC, kClass, "OnDrawComboBorder", rect);
    // An open list and a highlight look alike. The disabled flag is not read, but drawFrame
    // already passes no highlight for a disabled box.
    frame(pDC, rect, bIsDropped || bIsHighlighted ? afxGlobalData.clrHilite : afxGlobalData.clrBarShadow);
}

void CMFCVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnEraseTabsArea", rect);
    pDC->FillSolidRect(&rect, afxGlobalData.clrBarFace);
}

BOOL CMFCVisualManager::OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnEraseTabsFrame", rect);
    pDC->FillSolidRect(&rect, afxGlobalData.clrBarFace);
    return TRUE;
}

void CMFCVisualManager::OnDrawTab(CDC* pDC, CRect rectTab, int, BOOL bIsActive, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnDrawTab", rectTab, bIsActive ? "active" : nullptr);
    // The active tab takes the window colour and the others the bar's, which sets it apart
    // although all have the same outline.
    pDC->FillSolidRect(&rectTab, bIsActive ? afxGlobalData.clrWindow : afxGlobalData.clrBarFace);
    frame(pDC, rectTab, afxGlobalData.clrBarShadow);
}

void CMFCVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    recordBase(pDC, kClass, "OnFillTasksPaneBackground", rectWorkArea);
    pDC->FillSolidRect(&rectWorkArea, afxGlobalData.clrWindow);
}

void CMFCVisualManager::OnDrawTask(CDC* pDC, CMFCTasksPaneTask* pTask, CImageList*, BOOL, BOOL)
{
    // A null task is reported with an empty rectangle.
    recordBase(pDC, kClass, "OnDrawTask", pTask ? pTask->m_rect : CRect());
}

// A state of 1 is checked and 2 is the mixed state; other values leave the box empty. A pressed or
// disabled box gets the bar's colour in place of the window's.
void CMFCVisualManager::OnDrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bPressed)
{
    recordBase(pDC, kClass, "OnDrawCheckBox", rect);
    pDC->FillSolidRect(&rect, bEnabled && !bPressed ? afxGlobalData.clrWindow : afxGlobalData.clrBarFace);
    frame(pDC, rect, bHighlighted ? afxGlobalData.clrHilite : afxGlobalData.clrBarShadow);
    const CMenuImages::IMAGE_STATE st = bEnabled ? CMenuImages::ImageBlack : CMenuImages::ImageGray;
    if (nState == 1) {
        CMenuImages::Draw(pDC, CMenuImages::IdCheck, rect, st);
    } else if (nState == 2) {
        CRect mark = rect;
        // Leaves a margin of 3 on each side, so a box of 13 by 13 gets a mark of 7 by 7.
        mark.DeflateRect(3, 3);
        pDC->FillSolidRect(&mark, afxGlobalData.clrBarShadow);
    }
}

void CMFCVisualManager::OnDrawRadioButton(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed, BOOL bEnabled)
{
    recordBase(pDC, kClass, "OnDrawRadioButton", rect);
    // The same choice of colours as for the check box, so the two look alike side by side.
    pDC->FillSolidRect(&rect, bEnabled && !bPressed ? afxGlobalData.clrWindow : afxGlobalData.clrBarFace);
    frame(pDC, rect, bHighlighted ? afxGlobalData.clrHilite : afxGlobalData.clrBarShadow);
    if (bOn)
        CMenuImages::Draw(pDC, CMenuImages::IdRadio, rect, bEnabled ? CMenuImages::ImageBlack : CMenuImages::ImageGray);
}

void CMFCVisualManager::OnDrawCaptionButton(
    CDC* pDC, CMFCCaptionButton*, CRect rect, BOOL bActive, BOOL, BOOL, BOOL bDisabled, int nImageID)
{
    recordBase(pDC, kClass, "OnDrawCaptionButton", rect);
    // Uses the same fill as OnDrawPaneCaption, so bActive has to agree with the caption for the
    // button to blend in.
    pDC->FillSolidRect(&rect, bActive ? afxGlobalData.clrActiveCaption : afxGlobalData.clrInactiveCaption);
    frame(pDC, rect, afxGlobalData.clrBarShadow);
    CMenuImages::Draw(pDC, captionImage(nImageID), rect, bDisabled ? CMenuImages::ImageGray : CMenuImages::ImageWhite);
}

void CMFCVisualManager::OnFillOutlookPageButton(
    CDC* pDC, const CRect& rect, BOOL bIsHighlighted, BOOL bIsPressed, COLORREF& clrText)
{
    recordBase(pDC, kClass, "OnFillOutlookPageButton", rect);
    // Pressed and highlighted share one fill, and the raised edge stays the same in every state.
    pDC->FillSolidRect(&rect, bIsPressed || bIsHighlighted ? afxGlobalData.clrBarLight : afxGlobalData.clrBarFace);
    pDC->Draw3dRect(&rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarShadow);
    clrText = afxGlobalData.clrBarText;
}

COLORREF CMFCVisualManager::GetToolbarDisabledColor() const
{
    return afxGlobalData.clrGrayedText;
}

void CMFCVisualManager::ExtendMenuButton(CMFCToolBarMenuButton*, CRect& rect)
{
    // Enlarges the caller's rectangle in place: with a border size of 2, a bottom of 22 becomes
    // 24. Calling it twice adds the border twice.
    rect.bottom += m_nMenuBorderSize;
}

// The callback drops both the registered class and the shared object. constinit requires the entry
// to be ready at compile time, so it does not depend on the order in which files are initialised;
// the plus sign turns the lambda into a plain function pointer.
constinit const dzt::StateRegistration kDefaultVisualManagerState { "default visual manager", nullptr, nullptr, +[] { CMFCVisualManager::SetDefaultManager(nullptr); } };
