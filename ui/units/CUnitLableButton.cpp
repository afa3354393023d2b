/*
 * Puts an owner-drawn label with a unit symbol to the right of an edit and remembers which setting
 * belongs to that edit. createUnitLabel finds or makes the record, then places the label window;
 * the popup code later gets from the focused edit to its setting through unitCtrlDataOf. Both
 * windows carry a bare pointer to the record, and the list decides whether such a pointer still
 * counts. The list and the id counter are process-wide state, set up and cleared by the functions
 * registered at the end.
 */
#include "ui/units/CUnitLableButton.h"

#include "base/units/UnitCatalog.h"
#include "base/units/dorUnitSetting.h"
#include "platform/afx/CDC.h"
#include "platform/gdi/WinGdi.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "ui/units/UnitEditExchange.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CUnitLableButton, CButton)

namespace {

constexpr UINT kFirstLabelId = 64000;
constexpr UINT kLastLabelId = 64100;

dzt::units::UnitCtrlDataList* g_records = nullptr;
UINT g_nextLabelId = kFirstLabelId;

// Counts up to the terminator; a null text counts as empty.
int textLength(LPCTSTR text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

} // namespace

CUnitLableButton::CUnitLableButton() = default;
CUnitLableButton::~CUnitLableButton() = default;

void CUnitLableButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !::IsWindowVisible(m_hWnd))
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc)
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    RECT r = lpDrawItemStruct->rcItem;
    // The fill comes first because the text is drawn transparently and would otherwise lie over
    // the former symbol.
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    CString text;
    GetWindowText(text);
    ::DrawText(lpDrawItemStruct->hDC, text, text.GetLength(), &r, DT_TOP | DT_LEFT);
}

// An instance must come from new, as in createUnitLabel, and pointers to it are dead once its
// window is destroyed.
void CUnitLableButton::PostNcDestroy()
{
    delete this;
}

namespace dzt::units {

UnitCtrlDataList& unitCtrlDataList()
{
    if (!g_records)
        g_records = new UnitCtrlDataList(10);
    return *g_records;
}

dorUnitCtrlData* unitCtrlDataOf(HWND window)
{
    // Tests g_records directly, so a mere lookup does not create the list.
    if (!window || !g_records)
        return nullptr;
    // The value is only compared, not followed, until the list confirms it.
    auto* candidate = reinterpret_cast<dorUnitCtrlData*>(::GetWindowLongPtr(window, GWLP_USERDATA));
    if (!candidate)
        return nullptr;
    // Only a record of the list counts; the user data may hold anything else.
    for (POSITION pos = g_records->GetHeadPosition(); pos;)
        if (g_records->GetNext(pos) == candidate)
            return candidate;
    return nullptr;
}

UINT nextUnitLabelId()
{
    // After 64100 is handed out the counter reaches 64101 and falls back to 64000, so 101 calls in
    // a row give different ids.
    const UINT id = g_nextLabelId++;
    if (g_nextLabelId > kLastLabelId)
        g_nextLabelId = kFirstLabelId;
    return id;
}

HFONT unitLabelFont()
{
    return reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void createUnitCtrlDataList()
{
    unitCtrlDataList();
    g_nextLabelId = kFirstLabelId;
    // The scripts' `popup` runs the unit popup.
    drive::setPopupCommand(&runUnitPopupMenu);
}

void destroyUnitCtrlDataList()
{
    if (!g_records)
        return;
    // The list holds bare pointers, so the records are deleted before it. Windows that still carry
    // one get null from unitCtrlDataOf once g_records is null.
    for (POSITION pos = g_records->GetHeadPosition(); pos;)
        delete g_records->GetNext(pos);
    delete g_records;
    g_records = nullptr;
    g_nextLabelId = kFirstLabelId;
    drive::setPopupCommand(nullptr);
}

void resetUnitCtrlDataList()
{
    destroyUnitCtrlDataList();
    createUnitCtrlDataList();
}

} // namespace dzt::units

void createUnitLabel(HWND edit, const dorUnitSetting* setting)
{
    if (!setting || !::IsWindow(edit))
        return;
    const LPCTSTR symbol = getUnitSymbol(setting->displayUnit);
    dorUnitCtrlData* record = dzt::units::unitCtrlDataOf(edit);
    // A destroyed label leaves its old handle in the record; clearing it lets a new label be built
    // for the same record.
    if (record && !::IsWindow(record->label))
        record->label = nullptr;
    if (record && record->label) {
        record->setting = setting;
        CString shown;
        CWnd::FromHandle(record->label)->GetWindowText(shown);
        // With the symbol unchanged the width still fits, so the label is neither moved nor
        // repainted.
        if (shown == symbol)
            return;
        ::SetWindowText(record->label, symbol);
        ::InvalidateRect(record->label, nullptr, TRUE);
    } else if (!record) {
        record = new dorUnitCtrlData { edit, nullptr, setting };
        dzt::units::unitCtrlDataList().AddTail(record);
        ::SetWindowLongPtr(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    }
    HWND parent = ::GetParent(edit);
    RECT r {};
    ::GetWindowRect(edit, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    ::MapWindowPoints(nullptr, parent, corners, 2);
    // In the parent's client coordinates, an edit at (10,20)-(90,42) with the symbol "mm" gives
    // left 93, top 22, bottom 42 and right 90 + 20 * 2 + 3 = 133: one label height of width per
    // character.
    const int left = corners[1].x + 3;
    const int top = corners[0].y + 2;
    const int bottom = corners[1].y;
    const RECT labelRect { left, top, corners[1].x + (bottom - top) * textLength(symbol) + 3, bottom };
    if (!record->label) {
        auto* button = new CUnitLableButton;
        if (!button->Create(symbol, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, labelRect, CWnd::FromHandle(parent),
                dzt::units::nextUnitLabelId())) {
            delete button;
            return;
        }
        record->label = button->m_hWnd;
        ::SetWindowLongPtr(record->label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        ::SendMessage(record->label, WM_SETFONT, reinterpret_cast<WPARAM>(dzt::units::unitLabelFont()), TRUE);
    }
    // Measured with the font the label's device context has.
    SIZE extent {};
    // The measured width replaces that first estimate. An empty symbol measures 0, and the minimum
    // of 10 below then applies.
    if (HDC dc = ::GetDC(record->label)) {
        ::GetTextExtentPoint32(dc, symbol, textLength(symbol), &extent);
        ::ReleaseDC(record->label, dc);
    }
    ::MoveWindow(record->label, left, top, std::max<int>(extent.cx, 10), bottom - top, TRUE);
    ::InvalidateRect(record->label, nullptr, TRUE);
}

// Constant-initialized, so it is complete before any dynamic initializer runs. The functions stand
// in the order create, destroy, reset.
constinit const dzt::StateRegistration kUnitCtrlDataListState { "unit-control list",
    &dzt::units::createUnitCtrlDataList, &dzt::units::destroyUnitCtrlDataList, &dzt::units::resetUnitCtrlDataList };
