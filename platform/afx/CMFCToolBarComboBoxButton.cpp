/*
 * Puts a live combo box window on a toolbar, while the button itself keeps the lasting state: the
 * items, the selected index and the selected text. The window is made when the bar has one of its
 * own, filled from that state, and dropped and rebuilt when the bar changes, so nothing is lost
 * with it. A choice made in the list travels the other way: onSelectionChanged reads the control,
 * updates the button and then sends the command. Positions in the control and in m_items must stay
 * the same, since an index from one is used in the other.
 */
#include "platform/afx/CMFCToolBarComboBoxButton.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCToolBar.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMFCToolBarComboBoxButton, CMFCToolBarButton, 1)

namespace {

// The button's control: it paints its field, then the manager's frame over it,
// and tells the button of the list's choices (the bar never sees them).
class CToolBarComboBox : public CComboBox {
public:
    // The plain pointer back is enough because the button owns this control through m_pWndCombo.
    explicit CToolBarComboBox(CMFCToolBarComboBoxButton* button) : m_button(button) { }
    ~CToolBarComboBox() override;

protected:
    void OnPaint()
    {
        // The default painting must come first: it draws the field and validates the update
        // region. The frame then goes on top through a client DC, since a paint DC would have
        // nothing left to paint.
        Default();
        CClientDC dc(this);
        m_button->drawFrame(&dc);
    }
    void OnMouseMove(UINT, CPoint)
    {
        // The mouse over the control is over the button: the bar makes it hot.
        Default();
        m_button->onMouseOver();
    }
    // The finished choice updates the button and sends its command; OnSelChange below only updates
    // the button.
    void OnSelEndOk() { m_button->onSelectionChanged(TRUE); }
    void OnSelChange() { m_button->onSelectionChanged(FALSE); }
    void OnStateChange()
    {
        // Focus and drop-down show in the frame.
        Invalidate();
    }
    CMFCToolBarComboBoxButton* m_button;
    DECLARE_MESSAGE_MAP()
};
CToolBarComboBox::~CToolBarComboBox() = default;

// A combo box notifies its parent, and the reflect entries bring those messages back to the
// control itself. The last four change only the look, so they share one handler.
BEGIN_MESSAGE_MAP(CToolBarComboBox, CComboBox)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_SETFOCUS, OnStateChange)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnStateChange)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnStateChange)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnStateChange)
END_MESSAGE_MAP()

} // namespace

CMFCToolBarComboBoxButton::CMFCToolBarComboBoxButton() = default;

// The low two bits of dwStyle are the combo box kind. A value without them, such as 0x100, is
// replaced as a whole by CBS_DROPDOWNLIST, and a width of zero or less becomes kDefaultWidth.
CMFCToolBarComboBoxButton::CMFCToolBarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CMFCToolBarButton(uiID, iImage)
    , m_dwStyle(dwStyle & 0x3 ? dwStyle : CBS_DROPDOWNLIST)
    , m_iWidth(iWidth > 0 ? iWidth : kDefaultWidth)
{
}

CMFCToolBarComboBoxButton::~CMFCToolBarComboBoxButton() = default;

// Copies the state but not the control: a window has one owner, and the copy makes its own in
// createCombo. From another kind of button only the base part is taken.
void CMFCToolBarComboBoxButton::CopyFrom(const CMFCToolBarButton& src)
{
    CMFCToolBarButton::CopyFrom(src);
    auto* combo = dynamic_cast<const CMFCToolBarComboBoxButton*>(&src);
    if (!combo)
        return;
    m_items = combo->m_items;
    m_iSelIndex = combo->m_iSelIndex;
    m_strEdit = combo->m_strEdit;
    m_dwStyle = combo->m_dwStyle;
    m_iWidth = combo->m_iWidth;
    m_nDropDownHeight = combo->m_nDropDownHeight;
}

// Before the control exists only the style is kept; createCombo then turns TBBS_DISABLED into
// WS_DISABLED.
void CMFCToolBarComboBoxButton::SetStyle(UINT nStyle)
{
    CMFCToolBarButton::SetStyle(nStyle);
    if (m_pWndCombo && m_pWndCombo->m_hWnd)
        m_pWndCombo->EnableWindow((nStyle & TBBS_DISABLED) == 0);
}

void CMFCToolBarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CMFCToolBarButton::OnChangeParentWnd(pWndParent);
    // The old control has to go first, because createCombo returns at once while m_pWndCombo is
    // set.
    m_pWndCombo.reset();
    createCombo();
}

void CMFCToolBarComboBoxButton::createCombo()
{
    // A bar not created yet gets the control at its first layout.
    if (m_pWndCombo || !m_pWndParent || !m_pWndParent->m_hWnd)
        return;
    // Held locally until Create succeeds, so a failure leaves m_pWndCombo null and the next OnMove
    // tries again.
    auto combo = std::make_unique<CToolBarComboBox>(this);
    // Only the kind bits of m_dwStyle get through. CBS_SORT in particular must stay out: a sorted
    // list would no longer match the order of m_items. Without WS_VISIBLE the control waits for
    // OnShow.
    const DWORD style = WS_CHILD | WS_TABSTOP | (m_dwStyle & 0x3) | CBS_AUTOHSCROLL
        | (m_nStyle & TBBS_DISABLED ? WS_DISABLED : 0);
    CRect rect(m_rect.left, m_rect.top, m_rect.left + m_iWidth, m_rect.top + m_nDropDownHeight);
    if (!combo->Create(style, rect, m_pWndParent, m_nID))
        return;
    combo->SetFont(&afxGlobalData.fontRegular, FALSE);
    // fillCombo works through the member, so the control must be stored before the call.
    m_pWndCombo = std::move(combo);
    fillCombo();
}

void CMFCToolBarComboBoxButton::fillCombo()
{
    if (!m_pWndCombo)
        return;
    m_pWndCombo->ResetContent();
    for (const Item& item : m_items) {
        const int at = m_pWndCombo->AddString(item.text);
        m_pWndCombo->SetItemData(at, item.data);
    }
    // Setting the selection from code raises no CBN_ notification, so a refill sends no command.
    // An index of -1 also clears the edit, which is why free text is put back afterwards.
    m_pWndCombo->SetCurSel(m_iSelIndex);
    if (m_iSelIndex < 0 && !m_strEdit.IsEmpty())
        m_pWndCombo->SetWindowText(m_strEdit);
}

void CMFCToolBarComboBoxButton::OnMove()
{
    createCombo();
    if (!m_pWndCombo || m_rect.IsRectEmpty())
        return;
    // The field lies centred in the button; the list hangs below it.
    const int field = static_cast<int>(fieldRect().Height());
    // With a button 30 high and a field of 22 the control starts 4 below the button's top; a field
    // taller than the button starts at the top. The window height passed below includes the list,
    // so with a drop-down height of 150 it is 172.
    const int top = m_rect.top + std::max(0, (m_rect.Height() - field) / 2);
    ::SetWindowPos(m_pWndCombo->m_hWnd, nullptr, m_rect.left, top, m_rect.Width(), field + m_nDropDownHeight,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

// The control stays hidden on a vertical bar, even when bShow is set, because OnDraw shows a plain
// button there.
void CMFCToolBarComboBoxButton::OnShow(BOOL bShow)
{
    if (m_pWndCombo && m_pWndCombo->m_hWnd)
        m_pWndCombo->ShowWindow(bShow && m_bHorz ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CMFCToolBarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz,
    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    // Kept for OnShow, which is not told the orientation.
    m_bHorz = bHorz;
    // Across a vertical bar there is no room for the box: it shows as a plain button.
    if (!bHorz || !m_pWndCombo) {
        CMFCToolBarButton::OnDraw(
            pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder, bGrayDisabledButtons);
        return;
    }
    // The control paints its field and frame; the hover shows there.
    if (m_pWndCombo->m_hWnd)
        m_pWndCombo->Invalidate(FALSE);
}

SIZE CMFCToolBarComboBoxButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!m_bVisible)
        return CSize(0, 0);
    if (!bHorz)
        return CMFCToolBarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    // The field sets the least height: with an item height of 16 it needs 22, so a default of 20
    // grows to 22 while a default of 24 stays.
    return CSize(m_iWidth, std::max(static_cast<int>(sizeDefault.cy), static_cast<int>(fieldRect().Height())));
}

INT_PTR CMFCToolBarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    // Null text is stored as an empty string, so the item still takes up its index.
    m_items.push_back(Item { CString(lpszItem ? lpszItem : u""), dwData });
    if (m_pWndCombo) {
        const int at = m_pWndCombo->AddString(m_items.back().text);
        m_pWndCombo->SetItemData(at, dwData);
    }
    return GetCount() - 1;
}

// An index of -1 means the selected item; with no selection it stays -1 and gives null. The text
// belongs to the item, so use the pointer before the list changes.
LPCTSTR CMFCToolBarComboBoxButton::GetItem(int iIndex) const
{
    if (iIndex == -1)
        iIndex = m_iSelIndex;
    return iIndex >= 0 && iIndex < GetCount() ? m_items[static_cast<size_t>(iIndex)].text.GetString() : nullptr;
}

// Answers 0 for a bad index as well as for an item whose data is 0; the result alone does not tell
// them apart.
DWORD_PTR CMFCToolBarComboBoxButton::GetItemData(int iIndex) const
{
    if (iIndex == -1)
        iIndex = m_iSelIndex;
    return iIndex >= 0 && iIndex < GetCount() ? m_items[static_cast<size_t>(iIndex)].data : 0;
}

void CMFCToolBarComboBoxButton::RemoveAllItems()
{
    m_items.clear();
    m_iSelIndex = -1;
    m_strEdit.Empty();
    if (m_pWndCombo)
        m_pWndCombo->ResetContent();
}

// With three items, -1 to 2 are accepted and 3 is refused with nothing changed. Clearing with -1
// sends no command, whatever bNotify says.
BOOL CMFCToolBarComboBoxButton::SelectItem(int iIndex, BOOL bNotify)
{
    if (iIndex < -1 || iIndex >= GetCount())
        return FALSE;
    m_iSelIndex = iIndex;
    m_strEdit = iIndex >= 0 ? m_items[static_cast<size_t>(iIndex)].text : CString();
    // This must precede the notification: onSelectionChanged reads the selection back from the
    // control, and an old one there would overwrite the index just set.
    if (m_pWndCombo)
        m_pWndCombo->SetCurSel(iIndex);
    if (bNotify && iIndex >= 0)
        onSelectionChanged(TRUE);
    return TRUE;
}

// The first of several equal texts wins, and null matches nothing. The index overload is called
// with its default bNotify, so a match also sends the command.
BOOL CMFCToolBarComboBoxButton::SelectItem(LPCTSTR lpszText)
{
    for (int i = 0; i < GetCount(); ++i)
        if (lpszText && m_items[static_cast<size_t>(i)].text == lpszText)
            return SelectItem(i);
    return FALSE;
}

BOOL CMFCToolBarComboBoxButton::IsDroppedDown() const
{
    return m_pWndCombo && m_pWndCombo->m_hWnd && m_pWndCombo->GetDroppedState();
}

BOOL CMFCToolBarComboBoxButton::IsHighlighted() const
{
    if (m_pWndCombo && m_pWndCombo->m_hWnd) {
        HWND focus = ::GetFocus();
        // In a drop-down with an edit the focus lies in the edit, a child of the control, so
        // children count too.
        if (focus && (focus == m_pWndCombo->m_hWnd || ::IsChild(m_pWndCombo->m_hWnd, focus)))
            return TRUE;
    }
    auto* bar = dynamic_cast<CMFCToolBar*>(m_pWndParent);
    if (!bar)
        return FALSE;
    const int highlighted = bar->GetHighlightedButton();
    return highlighted >= 0 && bar->GetButton(highlighted) == this;
}

// Gives the closed field in client coordinates, without the list. The height comes from the item
// height and not from the window's, so OnMove can use it to size the window.
CRect CMFCToolBarComboBoxButton::fieldRect() const
{
    if (m_pWndCombo && m_pWndCombo->m_hWnd) {
        CRect client;
        m_pWndCombo->GetClientRect(&client);
        // The field is the item height and the control's margin of 6 (see the combo box control).
        client.bottom = client.top + m_pWndCombo->GetItemHeight(-1) + 6;
        return client;
    }
    // With no control yet, the height is estimated from a text in the font createCombo will set,
    // measured on a screen DC.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&afxGlobalData.fontRegular);
    const int height = static_cast<int>(dc.GetTextExtent(CString(u"Ag")).cy) + 6;
    dc.SelectObject(old);
    return CRect(0, 0, m_iWidth, height);
}

CRect CMFCToolBarComboBoxButton::dropButtonRect() const
{
    CRect field = fieldRect();
    // Inside the border at the right, as wide as a scroll bar.
    field.DeflateRect(1, 1);
    // A field of 150 by 22 deflates to 1..149 across; with a scroll bar width of 17 the left edge
    // becomes 133. The maximum keeps a very narrow field from pushing it past the border.
    field.left = std::max(field.left, field.right - ::GetSystemMetrics(SM_CXVSCROLL) + 1);
    return field;
}

void CMFCToolBarComboBoxButton::drawFrame(CDC* pDC)
{
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    dzt::afx::PaintSubject subject(this);
    const BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0 || !m_pWndCombo || !m_pWndCombo->IsWindowEnabled();
    const BOOL dropped = IsDroppedDown();
    // A disabled box is not shown as highlighted, even under the mouse.
    const BOOL highlighted = !disabled && IsHighlighted();
    manager->OnDrawComboBorder(pDC, fieldRect(), disabled, dropped, highlighted, this);
    // A simple combo box has its list permanently open and so no drop button.
    if ((m_dwStyle & 0x3) != CBS_SIMPLE)
        manager->OnDrawComboDropButton(pDC, dropButtonRect(), disabled, dropped, highlighted, this);
}

void CMFCToolBarComboBoxButton::onMouseOver()
{
    auto* bar = dynamic_cast<CMFCToolBar*>(m_pWndParent);
    if (!bar)
        return;
    // The button looks up its own index by comparing pointers. The test against the highlighted
    // index keeps repeated mouse moves from repainting each time.
    for (int i = 0; i < bar->GetCount(); ++i)
        if (bar->GetButton(i) == this && bar->GetHighlightedButton() != i) {
            bar->SetHighlightedButton(i);
            if (m_pWndCombo && m_pWndCombo->m_hWnd)
                m_pWndCombo->Invalidate(FALSE);
        }
}

void CMFCToolBarComboBoxButton::onSelectionChanged(BOOL bSendCommand)
{
    if (m_pWndCombo && m_pWndCombo->m_hWnd) {
        const int sel = m_pWndCombo->GetCurSel();
        // An index the button has no item for counts as no selection, so m_iSelIndex can be used
        // on m_items after a check for -1 alone.
        m_iSelIndex = sel >= 0 && sel < GetCount() ? sel : -1;
        m_strEdit = m_iSelIndex >= 0 ? m_items[static_cast<size_t>(m_iSelIndex)].text : CString();
    }
    // The state above is already up to date here, so a command handler that asks for the selection
    // gets the new one. A button with id 0 sends nothing.
    if (!bSendCommand || !m_nID)
        return;
    // As a click of the button: the command goes to the bar's frame.
    auto* bar = dynamic_cast<CBasePane*>(m_pWndParent);
    // The bar's docking frame comes first, then the bar's owner, then its parent.
    CWnd* target = bar ? static_cast<CWnd*>(bar->GetDockSiteFrameWnd()) : nullptr;
    if (!target && m_pWndParent)
        target = m_pWndParent->GetOwner() ? m_pWndParent->GetOwner() : m_pWndParent->GetParent();
    if (target)
        target->SendMessage(WM_COMMAND, MAKEWPARAM(m_nID, 0), reinterpret_cast<LPARAM>(m_pWndCombo ? m_pWndCombo->m_hWnd : nullptr));
}
