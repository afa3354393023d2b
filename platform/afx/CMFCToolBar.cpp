/*
 * Keeps an owned list of buttons, gives each a rectangle and turns mouse input on those rectangles
 * into commands for the frame. AdjustLocations is the source of the rectangles that painting, hit
 * testing and tooltips read, so they are only as fresh as the last layout. A press runs from
 * OnLButtonDown through OnMouseMove to OnLButtonUp, or ends in OnCaptureChanged without a command.
 * The highlighted and pressed buttons are remembered as list indexes, which is why inserting or
 * removing a button resets both. Images and default image numbers are shared by all toolbars.
 */
#include "platform/afx/CMFCToolBar.h"

#include "platform/afx/CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCToolBar, CPane)
IMPLEMENT_DYNCREATE(CMFCPrintPreviewToolBar, CMFCToolBar)
IMPLEMENT_DYNCREATE(CMFCColorBar, CMFCToolBar)

namespace {

// Made on first use by classImages and freed by dropClassImages. References handed out by
// GetImages or GetColdImages dangle after a reset; the next call builds an empty set.
struct ClassImages {
    CMFCToolBarImages images;
    CMFCToolBarImages coldImages;
    std::map<UINT, int> defaultImages;
};
ClassImages* g_classImages = nullptr;

ClassImages& classImages()
{
    if (!g_classImages)
        g_classImages = new ClassImages;
    return *g_classImages;
}

void dropClassImages()
{
    delete g_classImages;
    g_classImages = nullptr;
}

// A button's state from the frame's update handlers.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CMFCToolBarButton* button) : m_button(button) { }
    void Enable(BOOL bOn) override
    {
        // Tells DoUpdate that the enabled state has been decided, so its default for commands
        // without a handler does not override it.
        m_bEnableChanged = TRUE;
        set(TBBS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override
    {
        set(TBBS_CHECKED, nCheck == 1);
        set(TBBS_INDETERMINATE, nCheck == 2);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override { }
    bool changed = false;

private:
    void set(UINT bit, bool on)
    {
        // Turning TBBS_DISABLED on in a style of 0x00010000 gives 0x00050000, so the checked bit
        // survives. An equal result leaves `changed` false and saves a repaint.
        UINT style = on ? (m_button->m_nStyle | bit) : (m_button->m_nStyle & ~bit);
        if (style == m_button->m_nStyle)
            return;
        changed = true;
        // Through SetStyle, so a button with a window of its own enables it too.
        m_button->SetStyle(style);
    }
    CMFCToolBarButton* m_button;
};

} // namespace

// constinit guarantees constant initialization, so this object is complete before any dynamic
// initializer runs.
constinit const dzt::StateRegistration kToolBarImagesState { "toolbar images", nullptr, nullptr,
    &CMFCToolBar::resetForTests };

BEGIN_MESSAGE_MAP(CMFCToolBar, CPane)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
END_MESSAGE_MAP()

CMFCToolBar::CMFCToolBar() = default;
CMFCToolBar::~CMFCToolBar() = default;

void CMFCToolBar::resetForTests() { dropClassImages(); }

BOOL CMFCToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    return CPane::Create(pParentWnd, dwStyle, nID, dwControlBarStyle);
}

int CMFCToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CPane::OnCreate(lpCreateStruct);
}

CMFCToolBarImages& CMFCToolBar::GetImages() { return classImages().images; }
CMFCToolBarImages& CMFCToolBar::GetColdImages() { return classImages().coldImages; }

int CMFCToolBar::GetDefaultImage(UINT uiID)
{
    const auto& map = classImages().defaultImages;
    // Looked up with find because operator[] would add an entry of 0 for an unknown command, and 0
    // is a valid image index.
    auto it = map.find(uiID);
    return it == map.end() ? -1 : it->second;
}

void CMFCToolBar::SetDefaultImage(UINT uiID, int iImage)
{
    if (iImage < 0)
        classImages().defaultImages.erase(uiID);
    else
        classImages().defaultImages[uiID] = iImage;
}

int CMFCToolBar::InsertButton(const CMFCToolBarButton& button, INT_PTR iInsertAt)
{
    // The copy is built from the runtime class and filled by the virtual CopyFrom, so a derived
    // button keeps its type and its own fields. An object that is not a toolbar button is deleted
    // and nothing is inserted.
    CObject* made = button.GetRuntimeClass()->CreateObject();
    auto* copy = static_cast<CMFCToolBarButton*>(dzt::downCast(RUNTIME_CLASS(CMFCToolBarButton), made));
    if (!copy) {
        delete made;
        return -1;
    }
    copy->CopyFrom(button);
    return InsertButton(copy, iInsertAt);
}

int CMFCToolBar::InsertButton(CMFCToolBarButton* pButton, INT_PTR iInsertAt)
{
    // Ownership is taken before the checks, so a rejected button is deleted on return and the
    // caller must not use it again. With three buttons, -1 and 3 both append, while 4 is rejected.
    std::unique_ptr<CMFCToolBarButton> owned(pButton);
    if (!pButton || iInsertAt < -1 || iInsertAt > GetCount())
        return -1;
    const INT_PTR at = iInsertAt == -1 ? GetCount() : iInsertAt;
    m_buttons.insert(m_buttons.begin() + at, std::move(owned));
    pButton->OnChangeParentWnd(this);
    // Indexes behind the place moved on.
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
    return static_cast<int>(at);
}

int CMFCToolBar::InsertSeparator(INT_PTR iInsertAt)
{
    auto* separator = new CMFCToolBarButton;
    separator->m_nStyle = TBBS_SEPARATOR;
    return InsertButton(separator, iInsertAt);
}

BOOL CMFCToolBar::RemoveButton(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetCount())
        return FALSE;
    // This deletes the button, so pointers obtained from GetButton for it become invalid.
    m_buttons.erase(m_buttons.begin() + iIndex);
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
    return TRUE;
}

void CMFCToolBar::RemoveAllButtons()
{
    m_buttons.clear();
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
}

int CMFCToolBar::CommandToIndex(UINT nIDFind, int iIndexFirst) const
{
    // A negative start counts as 0. Separators are skipped because their default id of 0 would
    // otherwise match a search for 0.
    for (int i = std::max(0, iIndexFirst); i < GetCount(); ++i)
        if (!m_buttons[static_cast<size_t>(i)]->IsSeparator() && m_buttons[static_cast<size_t>(i)]->m_nID == nIDFind)
            return i;
    return -1;
}

CMFCToolBarButton* CMFCToolBar::GetButton(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? m_buttons[static_cast<size_t>(iIndex)].get() : nullptr;
}

void CMFCToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // The two sizes above belong to this bar, but the image size is set on the collection that all
    // toolbars share.
    GetImages().SetImageSize(sizeImage);
}

// Without a window the buttons are measured on a screen DC, so a layout is possible before
// creation. Each rectangle is set before OnShow and OnMove, so that overrides can read the new
// place. With a left border of 2, two buttons 23 wide cover 2 to 25 and 25 to 48.
void CMFCToolBar::AdjustLocations()
{
    const BOOL horz = IsHorizontal();
    CClientDC dc(m_hWnd ? this : nullptr);
    int x = m_cxLeftBorder, y = m_cyTopBorder;
    for (auto& button : m_buttons) {
        if (!button->IsVisible()) {
            button->SetRect(CRect(0, 0, 0, 0));
            button->OnShow(FALSE);
            continue;
        }
        CSize size = button->OnCalculateSize(&dc, m_sizeButton, horz);
        if (horz) {
            button->SetRect(CRect(x, y, x + size.cx, y + size.cy));
            x += size.cx;
        } else {
            button->SetRect(CRect(x, y, x + size.cx, y + size.cy));
            y += size.cy;
        }
        button->OnShow(TRUE);
        button->OnMove();
    }
    updateToolTips();
}

CString CMFCToolBar::GetButtonToolTipText(const CMFCToolBarButton* pButton) const
{
    if (!pButton || pButton->IsSeparator())
        return CString();
    CString text;
    if (pButton->m_nID && text.LoadString(pButton->m_nID)) {
        // A resource of "Save the document\nSave" gives "Save". When nothing follows the newline,
        // the button's own text is used.
        const int newline = text.Find(u'\n');
        if (newline >= 0)
            text = text.Mid(newline + 1);
        if (!text.IsEmpty())
            return text;
    }
    return pButton->m_strText;
}

void CMFCToolBar::updateToolTips()
{
    if (!m_hWnd || !(m_dwStyle & CBRS_TOOLTIPS)) {
        // The record of tools goes with the control, so a control made later receives every tool
        // again.
        m_pToolTip.reset();
        m_toolTips.clear();
        return;
    }
    if (!m_pToolTip) {
        auto tip = std::make_unique<CToolTipCtrl>();
        if (!tip->Create(this))
            return;
        m_pToolTip = std::move(tip);
    }
    // Only tools that changed are made again, so a tip on its way stays (the bar lays out at each paint).
    std::vector<std::pair<CRect, CString>> wanted(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const CMFCToolBarButton* button = m_buttons[i].get();
        if (button->IsVisible() && !button->IsSeparator() && !button->Rect().IsRectEmpty())
            wanted[i] = { button->Rect(), GetButtonToolTipText(button) };
    }
    // Runs over the longer list so that tools of removed buttons go too: after five buttons become
    // four, slot 4 has no wanted text and tool id 5 is deleted. Separators and hidden buttons keep
    // blank slots, so slot and button index stay aligned.
    for (std::size_t i = 0; i < std::max(wanted.size(), m_toolTips.size()); ++i) {
        const auto had = i < m_toolTips.size() ? m_toolTips[i] : std::pair<CRect, CString> {};
        const auto want = i < wanted.size() ? wanted[i] : std::pair<CRect, CString> {};
        if (had.first == want.first && had.second == want.second)
            continue;
        const auto id = static_cast<UINT_PTR>(i + 1);
        if (!had.second.IsEmpty())
            m_pToolTip->DelTool(this, id);
        if (!want.second.IsEmpty())
            m_pToolTip->AddTool(this, want.second, &want.first, id);
    }
    m_toolTips = std::move(wanted);
}

int CMFCToolBar::HitTest(CPoint point) const
{
    // Disabled buttons are reported as well; the callers decide whether they may be highlighted or
    // pressed.
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton& b = *m_buttons[static_cast<size_t>(i)];
        if (b.IsVisible() && !b.IsSeparator() && b.Rect().PtInRect(point))
            return i;
    }
    return -1;
}

CSize CMFCToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    AdjustLocations();
    int along = 0, across = 0;
    for (auto& button : m_buttons) {
        if (!button->IsVisible())
            continue;
        const CRect& r = button->Rect();
        // The right or bottom edge already contains the leading border, so only the trailing one
        // is added below, while the thickness needs both. With borders of 2, two 23 by 22 buttons
        // in a row end at 48 and give 50 by 26.
        along = std::max(along, static_cast<int>(bHorz ? r.right : r.bottom));
        across = std::max(across, static_cast<int>(bHorz ? r.Height() : r.Width()));
    }
    // An empty bar keeps the thickness of one button.
    if (across == 0)
        across = bHorz ? m_sizeButton.cy : m_sizeButton.cx;
    CSize size = bHorz ? CSize(along + m_cxRightBorder, across + m_cyTopBorder + m_cyBottomBorder)
                       : CSize(across + m_cxLeftBorder + m_cxRightBorder, along + m_cyBottomBorder);
    if (bStretch)
        (bHorz ? size.cx : size.cy) = 32767;
    return size;
}

BOOL CMFCToolBar::DrawButton(CDC* pDC, CMFCToolBarButton* pButton, CMFCToolBarImages* pImages, BOOL bHighlighted,
    BOOL bDrawDisabledImages)
{
    if (!pDC || !pButton)
        return FALSE;
    dzt::afx::PaintSubject subject(pButton);
    pButton->OnDraw(pDC, pButton->Rect(), pImages, IsHorizontal(), FALSE, bHighlighted, TRUE, bDrawDisabledImages);
    return TRUE;
}

void CMFCToolBar::DoPaint(CDC* pDC)
{
    CPane::DoPaint(pDC);
    // Inserting, removing or hiding a button does not lay out the bar, so the rectangles are
    // brought up to date before they are drawn.
    AdjustLocations();
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* button = m_buttons[static_cast<size_t>(i)].get();
        if (!button->IsVisible())
            continue;
        if (button->IsSeparator())
            manager->OnDrawSeparator(pDC, this, button->Rect(), IsHorizontal());
        else
            DrawButton(pDC, button, &GetImages(), i == m_iHighlighted, TRUE);
    }
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* button = m_buttons[static_cast<size_t>(i)].get();
        // A button without a command (a menu bar's sub-menu) has no handler to ask.
        if (button->IsSeparator() || button->m_nID == 0)
            continue;
        CToolCmdUI state(button);
        state.m_nID = button->m_nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        if (state.changed)
            invalidateButton(i);
    }
}

void CMFCToolBar::invalidateButton(int iIndex)
{
    // GetButton gives null for -1, so callers can pass "no button" without a test.
    if (CMFCToolBarButton* button = GetButton(iIndex); button && m_hWnd)
        InvalidateRect(&button->Rect());
}

void CMFCToolBar::SetHighlightedButton(int iIndex)
{
    CMFCToolBarButton* button = GetButton(iIndex);
    if (!button || (button->m_nStyle & TBBS_DISABLED))
        iIndex = -1;
    if (iIndex == m_iHighlighted)
        return;
    invalidateButton(m_iHighlighted);
    m_iHighlighted = iIndex;
    invalidateButton(m_iHighlighted);
}

void CMFCToolBar::OnMouseMove(UINT, CPoint point)
{
    int hit = HitTest(point);
    // While a button is held, no other one lights up: dragging from button 2 to button 3 clears
    // the pressed bit and the highlight, and moving back restores both. The pointer is used
    // untested because inserting and removing buttons resets the capture index to -1.
    if (m_iButtonCapture >= 0) {
        // Pressed only while the mouse is over the button that took it.
        CMFCToolBarButton* button = GetButton(m_iButtonCapture);
        const bool over = hit == m_iButtonCapture;
        const UINT style = over ? (button->m_nStyle | TBBS_PRESSED) : (button->m_nStyle & ~TBBS_PRESSED);
        if (style != button->m_nStyle) {
            button->m_nStyle = style;
            invalidateButton(m_iButtonCapture);
        }
        hit = over ? hit : -1;
    }
    SetHighlightedButton(hit);
}

void CMFCToolBar::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point);
    CMFCToolBarButton* button = GetButton(hit);
    if (!button || (button->m_nStyle & TBBS_DISABLED))
        return;
    // With the mouse captured, moves and the release still arrive when the pointer leaves the bar,
    // so the press can be ended properly.
    m_iButtonCapture = hit;
    m_iHighlighted = hit;
    button->m_nStyle |= TBBS_PRESSED;
    ::SetCapture(m_hWnd);
    invalidateButton(hit);
}

void CMFCToolBar::OnLButtonUp(UINT, CPoint point)
{
    const int pressed = m_iButtonCapture;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged would
    // otherwise treat this release as a lost press.
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CMFCToolBarButton* button = GetButton(pressed);
    if (!button)
        return;
    button->m_nStyle &= ~TBBS_PRESSED;
    invalidateButton(pressed);
    // The command goes last because its handler may change the button list, and the button is not
    // touched after it.
    if (HitTest(point) == pressed)
        onButtonClicked(button);
}

void CMFCToolBar::OnCaptureChanged(CWnd* pWnd)
{
    // Capture taken away while pressed: the press is dropped without a command.
    if (m_iButtonCapture >= 0 && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        if (CMFCToolBarButton* button = GetButton(m_iButtonCapture))
            button->m_nStyle &= ~TBBS_PRESSED;
        invalidateButton(m_iButtonCapture);
        m_iButtonCapture = -1;
    }
    Default();
}

void CMFCToolBar::onButtonClicked(CMFCToolBarButton* pButton)
{
    // The frame comes first, then the owner, then the parent. The id travels in the low word, so
    // only its lower 16 bits reach the handler, and the bar's window goes along as the sender.
    CWnd* target = GetDockSiteFrameWnd();
    if (!target)
        target = GetOwner() ? GetOwner() : GetParent();
    if (target)
        target->SendMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, 0), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CMFCToolBar::OnSysColorChangeMessage(WPARAM, LPARAM)
{
    // The buttons are measured and painted again with the new colours and fonts.
    AdjustLocations();
    if (m_hWnd)
        Invalidate();
    return 0;
}

CMFCPrintPreviewToolBar::~CMFCPrintPreviewToolBar() = default;
CMFCColorBar::~CMFCColorBar() = default;
