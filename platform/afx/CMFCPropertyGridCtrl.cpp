/*
 * Keeps a tree of named properties and draws it as rows in two columns. Properties come in through
 * AddProperty or AddSubItem, which take ownership by way of unique_ptr, so each must have been
 * made with new and have no other owner. The layout walks the tree depth first and stores a
 * rectangle in each property; paint lays out first, then walks the same tree and draws from those
 * rectangles. The value text comes from the virtual FormatProperty, which the colour kind
 * overrides.
 */
#include "platform/afx/CMFCPropertyGridCtrl.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDC.h"

IMPLEMENT_DYNAMIC(CMFCPropertyGridProperty, CObject)
IMPLEMENT_DYNAMIC(CMFCPropertyGridColorProperty, CMFCPropertyGridProperty)
IMPLEMENT_DYNAMIC(CMFCPropertyGridCtrl, CWnd)

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& strGroupName, DWORD_PTR dwData, BOOL bIsValueList)
    : m_strName(strGroupName)
    , m_dwData(dwData)
    , m_bGroup(TRUE)
    , m_bIsValueList(bIsValueList)
{
}

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& strName, LPCTSTR lpszDescr, DWORD_PTR dwData)
    : m_strName(strName)
    , m_strDescr(lpszDescr ? lpszDescr : u"")
    , m_dwData(dwData)
{
}

CMFCPropertyGridProperty::~CMFCPropertyGridProperty() = default;

BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* pProp)
{
    // A property with a parent or a grid is already held by a unique_ptr, and a second one would
    // delete it twice. A root with neither can still be an ancestor of this one: with B inside A,
    // B.AddSubItem(A) passes here and is caught by the walk upwards.
    if (pProp == nullptr || pProp == this || pProp->m_pParent != nullptr || pProp->m_pWndList != nullptr)
        return FALSE;
    // A property that holds this one would make a cycle.
    for (CMFCPropertyGridProperty* up = this; up != nullptr; up = up->m_pParent)
        if (up == pProp)
            return FALSE;
    pProp->m_pParent = this;
    // Copied as it stands now: null while this property has no grid. The parent pointer alone is
    // enough for AddProperty to refuse the sub-item later.
    pProp->m_pWndList = m_pWndList;
    m_subItems.emplace_back(pProp);
    return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetSubItemsCount() ? m_subItems[static_cast<size_t>(nIndex)].get() : nullptr;
}

CString CMFCPropertyGridProperty::FormatProperty()
{
    return CString();
}

CMFCPropertyGridColorProperty::CMFCPropertyGridColorProperty(
    const CString& strName, const COLORREF& color, CPalette*, LPCTSTR lpszDescr, DWORD_PTR dwData)
    : CMFCPropertyGridProperty(strName, lpszDescr, dwData)
    , m_Color(color)
{
}

CMFCPropertyGridColorProperty::~CMFCPropertyGridColorProperty() = default;

void CMFCPropertyGridColorProperty::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable)
{
    // An empty label is the off state, since HasOtherButton tests only the text; a null label and
    // bEnable FALSE both lead there.
    m_strOtherColor = bEnable && lpszLabel ? lpszLabel : u"";
    m_bStdColorDlg = !bAltColorDlg;
}

void CMFCPropertyGridColorProperty::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    m_strAutoColor = bEnable && lpszLabel ? lpszLabel : u"";
    // Kept even when the button is disabled, since paint uses this colour for the swatch whenever
    // the property's own is CLR_INVALID.
    m_ColorAutomatic = colorAutomatic;
}

CString CMFCPropertyGridColorProperty::FormatProperty()
{
    // Tested first because CLR_INVALID has all its bits set and would otherwise print as 255, 255,
    // 255.
    if (m_Color == CLR_INVALID)
        return m_strAutoColor;
    CString text;
    text.Format(u"%d, %d, %d", int(GetRValue(m_Color)), int(GetGValue(m_Color)), int(GetBValue(m_Color)));
    return text;
}

BEGIN_MESSAGE_MAP(CMFCPropertyGridCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMFCPropertyGridCtrl::CMFCPropertyGridCtrl() = default;
CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl() = default;

BOOL CMFCPropertyGridCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class has no background brush, so nothing is erased before WM_PAINT and paint has
    // to fill the whole client area itself.
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), u"", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* pProp, BOOL bRedraw, BOOL bAdjustLayout)
{
    if (pProp == nullptr || pProp->m_pParent != nullptr || pProp->m_pWndList != nullptr)
        return -1;
    pProp->m_pWndList = this;
    m_props.emplace_back(pProp);
    if (bAdjustLayout)
        AdjustLayout();
    if (bRedraw && GetSafeHwnd() != nullptr)
        Invalidate();
    return GetPropertyCount() - 1;
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPropertyCount() ? m_props[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CMFCPropertyGridCtrl::RemoveAll()
{
    // Destroys the properties and, through them, their sub-items, so pointers got from GetProperty
    // or GetSubItem must not be used afterwards.
    m_props.clear();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

int CMFCPropertyGridCtrl::GetLeftColumnWidth() const
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    return client.Width() / 2;
}

void CMFCPropertyGridCtrl::AdjustLayout()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    layout(client);
}

void CMFCPropertyGridCtrl::layout(const CRect& client)
{
    int y = client.top;
    // Sub-items nest; an explicit stack walks them in order.
    std::vector<std::pair<CMFCPropertyGridProperty*, int>> todo;
    // Pushed last to first so that the first is popped first. For A with a1 and a2, then B, the
    // stack gives A, a1, a2, B, with tops 0, 18, 36 and 54 at the default row height.
    for (auto it = m_props.rbegin(); it != m_props.rend(); ++it)
        todo.emplace_back(it->get(), 0);
    while (!todo.empty()) {
        auto [prop, depth] = todo.back();
        todo.pop_back();
        prop->m_Rect = CRect(client.left, y, client.right, y + m_nRowHeight);
        y += m_nRowHeight;
        for (auto it = prop->m_subItems.rbegin(); it != prop->m_subItems.rend(); ++it)
            todo.emplace_back(it->get(), depth + 1);
    }
}

void CMFCPropertyGridCtrl::paint(CDC& dc, const CRect& client)
{
    layout(client);
    dc.FillSolidRect(&client, afxGlobalData.clrWindow);
    CFont* oldFont = dc.SelectObject(&afxGlobalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    const int split = client.left + client.Width() / 2;
    std::vector<std::pair<CMFCPropertyGridProperty*, int>> todo;
    for (auto it = m_props.rbegin(); it != m_props.rend(); ++it)
        todo.emplace_back(it->get(), 0);
    while (!todo.empty()) {
        auto [prop, depth] = todo.back();
        todo.pop_back();
        CRect row = prop->m_Rect;
        // A row that starts below the client area is not drawn, but its sub-items are still pushed
        // and tested in their turn.
        if (row.top < client.bottom) {
            const int indent = 4 + depth * 12;
            dc.SetTextColor(afxGlobalData.clrBarText);
            if (prop->IsGroup()) {
                dc.FillSolidRect(&row, afxGlobalData.clrBarFace);
                CRect text(row.left + indent, row.top, row.right, row.bottom);
                dc.DrawText(prop->GetName(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            } else {
                CRect name(row.left + indent, row.top, split, row.bottom);
                dc.DrawText(
                    prop->GetName(), -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
                int valueLeft = split + 4;
                if (auto* colour = dynamic_cast<CMFCPropertyGridColorProperty*>(prop)) {
                    const COLORREF c
                        = colour->GetColor() == CLR_INVALID ? colour->GetAutomaticColor() : colour->GetColor();
                    // A square inset by 3: an 18 pixel row gives a swatch of 12 by 12, from split
                    // + 4 to split + 16, and the text starts at split + 20.
                    CRect swatch(valueLeft, row.top + 3, valueLeft + row.Height() - 6, row.bottom - 3);
                    dc.FillSolidRect(&swatch, c);
                    dc.Draw3dRect(&swatch, afxGlobalData.clrBarShadow, afxGlobalData.clrBarShadow);
                    valueLeft = swatch.right + 4;
                }
                CRect value(valueLeft, row.top, row.right, row.bottom);
                dc.DrawText(prop->FormatProperty(), &value,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
                dc.FillSolidRect(split, row.top, 1, row.Height(), afxGlobalData.clrBarShadow);
            }
            dc.FillSolidRect(row.left, row.bottom - 1, row.Width(), 1, afxGlobalData.clrBarShadow);
        }
        for (auto it = prop->m_subItems.rbegin(); it != prop->m_subItems.rend(); ++it)
            todo.emplace_back(it->get(), depth + 1);
    }
    dc.SelectObject(oldFont);
}

void CMFCPropertyGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client);
}
