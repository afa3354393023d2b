/*
 * Draws combo box items of several lines and moves the drop-down list to the side of the box with
 * more room. WindowProc notices an opening in two ways: by CB_SHOWDROPDOWN, or by the list's first
 * colour request while the combo box holds the mouse capture. Both lead to placeDropDown, which
 * sizes the list from the item heights that MeasureItem supplied. The flag g_dropPlaced is shared
 * by all combo boxes of the process and limits the second way to one placement per capture.
 */
#include "ui/CDblComboBox.h"

#include "ui/CDblListBox.h"

#include "platform/controls/ComboBoxControl.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDblComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CDblComboBox, CComboBox)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Set when a drop-down was placed during the button's capture; cleared when the capture changes.
bool g_dropPlaced = false;

} // namespace

namespace dzt::ui {

bool comboDropPlaced()
{
    return g_dropPlaced;
}

void resetComboDropPlaced()
{
    g_dropPlaced = false;
}

} // namespace dzt::ui

// Initialised at compile time, so the record is complete before any dynamic initialiser runs,
// whatever their order.
constinit const dzt::StateRegistration kComboDropPlacedState { "combo drop-down placement", nullptr, nullptr,
    &dzt::ui::resetComboDropPlaced };

// The colours are read once here; a later change of the system colours does not reach them. With a
// face channel of 240 the odd rows get 252 and the even rows 247.
CDblComboBox::CDblComboBox()
    : m_selectionColor(dzt::ui::listSelectionColor())
    , m_oddColor(dzt::ui::faceShade(85))
    , m_evenColor(dzt::ui::faceShade(50))
{
}

CDblComboBox::~CDblComboBox() = default;

int CDblComboBox::SelectItemData(DWORD_PTR value)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == value) {
            // SetCurSel sends no CBN_SELCHANGE to the parent, so a caller that relies on that
            // handler has to act on its own.
            SetCurSel(i);
            return i;
        }
    SendMessage(WM_CLEAR, 0, 0);
    return -1;
}

LRESULT CDblComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_SHOWDROPDOWN:
        // The base shows the list first, since it would otherwise be placed before it opens. The
        // window is checked again afterwards because handlers run during that call.
        CComboBox::WindowProc(message, wParam, lParam);
        if (m_hWnd)
            placeDropDown(dzt::controls::comboList(m_hWnd));
        return 1;
    case WM_CTLCOLORLISTBOX:
        if (!g_dropPlaced && ::GetCapture() == m_hWnd && GetCount() > 0) {
            // Set before the list is moved: the move can make it paint and ask for its colour
            // again, which must not place it a second time.
            g_dropPlaced = true;
            placeDropDown(reinterpret_cast<HWND>(lParam));
        }
        break;
    case WM_CAPTURECHANGED:
        // The end of the capture arms the flag for the next opening.
        g_dropPlaced = false;
        break;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

void CDblComboBox::placeDropDown(HWND list)
{
    const int count = GetCount();
    if (!list || count <= 0)
        return;
    CRect dropped;
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(static_cast<RECT*>(&dropped)));
    MONITORINFO info;
    if (!GetMonitorInfo(MonitorFromPoint(dropped.TopLeft(), MONITOR_DEFAULTTONEAREST), &info))
        return;
    const RECT& monitor = info.rcMonitor;
    CRect combo;
    GetWindowRect(&combo);
    // Both candidates start as a strip of 2 pixels for the list's border and have the width of the
    // combo box.
    CRect below(combo.left, combo.bottom, combo.right, combo.bottom + 2);
    CRect above(combo.left, combo.top - 2, combo.right, combo.top);
    int belowItems = 0, aboveItems = 0;
    for (int i = 0; i < count; ++i) {
        const int h = static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
        // An item that does not fit does not stop the count.
        if (below.bottom + h < monitor.bottom) {
            // With the box ending at 1000, the monitor at 1080 and items of 20, the bottom grows
            // from 1002 to 1062, so 3 items fit; a fourth would reach 1082.
            below.bottom += h;
            ++belowItems;
        }
        if (above.top - h > monitor.top) {
            above.top -= h;
            ++aboveItems;
        }
    }
    // On a tie the list opens below.
    const CRect& to = aboveItems > belowItems ? above : below;
    ::SetWindowPos(list, nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDblComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Variable height without a line count: the text itself is measured in the control's font. The
    // 4 extra pixels match the margin of 2 that DrawItem leaves at top and bottom.
    if ((GetStyle() & CBS_OWNERDRAWVARIABLE) && m_lineCount < 1) {
        CString text;
        GetLBText(static_cast<int>(lpMeasureItemStruct->itemID), text);
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        CRect r(0, 0, 0, 0);
        dc.DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX);
        if (old)
            dc.SelectObject(old);
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max(0, r.Height() + 4));
        return;
    }
    // A line count still unset (or below 1) counts as one line.
    const int lines = std::max(1, m_lineCount);
    // Multiplies the height that came in with the structure: 16 with 3 lines becomes 48.
    lpMeasureItemStruct->itemHeight *= static_cast<UINT>(lines);
}

void CDblComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    COLORREF back, text;
    if (IsWindowEnabled()) {
        // The order matters: a selected edit field takes the selection colour, an unselected one
        // is white, and only list rows alternate.
        if (lpDrawItemStruct->itemState & ODS_SELECTED)
            back = m_selectionColor;
        else if (lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT)
            back = RGB(255, 255, 255);
        else
            back = index % 2 ? m_oddColor : m_evenColor;
        text = RGB(0, 0, 0);
    } else {
        back = GetSysColor(COLOR_3DFACE);
        text = RGB(40, 40, 40);
    }
    CRect item(lpDrawItemStruct->rcItem);
    dc->FillSolidRect(&item, back);
    CFont* old = dc->SelectObject(GetFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    // Index -1 stands for an edit field without a selection; it gets the background but no text.
    if (index >= 0) {
        CString itemText;
        GetLBText(index, itemText);
        CRect r = item;
        r.DeflateRect(2, 2);
        dc->DrawText(itemText, &r, DT_NOPREFIX);
    }
    if (old)
        dc->SelectObject(old);
}

int CDblComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 1;
}

BOOL CDblComboBox::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole rectangle of an item, so erasing before it would only add flicker.
    return TRUE;
}
