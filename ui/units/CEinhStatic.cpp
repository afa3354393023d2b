/*
 * Moves a unit value between a dialog's edit and its CEinheiten object and keeps a unit label
 * beside that edit. ddxEinheiten runs in both directions and updates the label first; on save it
 * tries empty text, then a plain value, then a formula. ddvEinheitenMinMax has to follow the
 * exchange of the same control, because a failure returns the focus to the edit prepared last.
 */
#include "ui/units/CEinhStatic.h"

#include "base/units/CEinheiten.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/formula/FormulaExchange.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchange.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "ui/units/CUnitLableButton.h"

#include <vector>

IMPLEMENT_DYNAMIC(CEinhStatic, CStatic)

CEinhStatic::CEinhStatic() = default;
CEinhStatic::~CEinhStatic() = default;

// The object must come from new, and nothing may use it after its window is destroyed.
void CEinhStatic::PostNcDestroy()
{
    delete this;
}

namespace {

// The edit's label, when its user data names one of ours.
HWND labelOf(HWND edit)
{
    // The user data can hold a foreign value or the handle of a destroyed label. Only a live
    // window permanently mapped to a CEinhStatic counts; otherwise syncLabel creates a label and
    // overwrites the value.
    auto label = reinterpret_cast<HWND>(::GetWindowLongPtr(edit, GWLP_USERDATA));
    if (!label || !::IsWindow(label))
        return nullptr;
    return dynamic_cast<CEinhStatic*>(CWnd::FromHandlePermanent(label)) ? label : nullptr;
}

void createLabel(HWND edit, const CString& name)
{
    HWND parent = ::GetParent(edit);
    RECT r {};
    ::GetWindowRect(edit, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    ::MapWindowPoints(nullptr, parent, corners, 2);
    // With the edit at (100,40) to (180,61) in the parent, the label starts at (183,42) and is 21
    // high.
    const int left = corners[1].x + 3, top = corners[0].y + 2, height = corners[1].y - corners[0].y;
    // Measured in the label's font, and exactly that wide.
    SIZE extent {};
    if (HDC dc = ::GetDC(parent)) {
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(dzt::units::unitLabelFont()));
        ::GetTextExtentPoint32(dc, name, name.GetLength(), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(parent, dc);
    }
    auto* label = new CEinhStatic;
    const RECT labelRect { left, top, left + extent.cx, top + height };
    if (!label->Create(name, WS_CHILD | WS_VISIBLE, labelRect, CWnd::FromHandle(parent), 0xFFFF)) {
        delete label;
        return;
    }
    ::SendMessage(label->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(dzt::units::unitLabelFont()), TRUE);
    ::SetWindowLongPtr(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(label->m_hWnd));
}

void syncLabel(HWND edit, const CEinheiten& value)
{
    CString name;
    value.getUnitName(name);
    HWND label = labelOf(edit);
    if (!label) {
        createLabel(edit, name);
        return;
    }
    // Reads the edit's own style bit. IsWindowVisible would also be false while the parent is
    // hidden, and the label would be hidden with it.
    const bool editVisible = (::GetWindowLongPtr(edit, GWL_STYLE) & WS_VISIBLE) != 0;
    if (editVisible && !::IsWindowVisible(label))
        ::ShowWindow(label, SW_SHOW);
    else if (!editVisible)
        ::ShowWindow(label, SW_HIDE);
    CString shown;
    CWnd::FromHandle(label)->GetWindowText(shown);
    if (shown != name)
        ::SetWindowText(label, name);
}

} // namespace

void ddxEinheiten(CDataExchange* dx, int controlId, CEinheiten& value)
{
    HWND edit = dx->PrepareEditCtrl(controlId);
    syncLabel(edit, value);
    if (!dx->m_bSaveAndValidate) {
        CString shown;
        if (value.isValid())
            value.format(shown, 0);
        dzt::formula::setTextKeepingSelection(edit, shown);
        return;
    }
    CString text = dzt::afx::windowText(edit);
    // Done before the checks, so they see the point as decimal sign, and the edit keeps it even
    // when the exchange fails.
    if (const int comma = text.Find(u','); comma >= 0) {
        text.SetAt(comma, u'.');
        dzt::formula::setTextKeepingSelection(edit, text);
    }
    if (text.IsEmpty()) {
        value.setEmpty();
        return;
    }
    CString accepted = text;
    if (value.acceptText(accepted)) {
        // parse gets a writable copy of the characters; the + 1 takes the terminating zero along.
        std::vector<TCHAR> buffer(accepted.GetString(), accepted.GetString() + accepted.GetLength() + 1);
        value.parse(buffer.data());
        dzt::formula::setTextKeepingSelection(edit, accepted);
        return;
    }
    CString formula = text;
    if (!checkVariableFormula(formula, 0)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION | MB_OK);
        // Fail leaves by an exception, so the value stays as it was and the lines below run only
        // for a formula that passed.
        dx->Fail();
    }
    value.setDisplayValue(formulaToDouble(formula));
    // The formatted result replaces the formula in the edit.
    CString shown;
    value.format(shown, 0);
    if (shown != text)
        dzt::formula::setTextKeepingSelection(edit, shown);
}

void ddvEinheitenMinMax(CDataExchange* dx, CEinheiten& value, double min, double max, const TCHAR* message)
{
    if (!dx->m_bSaveAndValidate)
        return;
    // A min above max is lowered to max: limits 5 and 3 become 3 and 3.
    if (min > max)
        min = max;
    // Written as "not outside" because both comparisons are false for a value that is no number.
    if (!(value < min || value > max))
        return;
    CString low, high, name, shown;
    value.formatLimits(min, max, low, high);
    value.getUnitName(name);
    // The order of the arguments is fixed, so the placeholders of a message must follow it; a null
    // message gives an empty box.
    shown.Format(message ? message : u"", low.GetString(), high.GetString(), name.GetString());
    AfxMessageBox(shown, MB_ICONEXCLAMATION | MB_OK);
    dx->Fail();
}
