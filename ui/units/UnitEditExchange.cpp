/*
 * Moves values between dialog edits and variables bound to a unit setting, and lets the user
 * change how such a setting is displayed. On load, a base-unit value or stored text is formatted
 * for the edit and the label is brought up to date; on save, the input is converted, checked
 * against the limits and only then stored. The two ddx members choose between the text and the
 * number exchange. The popup joins both directions: it saves the dialog, changes the shared
 * setting and loads the dialog again, which also refreshes the labels.
 */
#include "ui/units/UnitEditExchange.h"

#include "base/locale/Translate.h"
#include "base/units/UnitCatalog.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchange.h"
#include "platform/core/NumberText.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "ui/ContextMenu.h"
#include "ui/units/CUnitLableButton.h"

namespace {

constexpr const char* kEnterNumber = "Geben Sie eine Zahl ein";
constexpr const char* kRangeMessage = "Geben Sie bitte einen Wert zwischen %s und %s %s an.";

// Fail leaves by an exception. The callers rely on this not returning, since they go on to use the
// converted result without another check.
[[noreturn]] void failWithNumberPrompt(CDataExchange* dx)
{
    AfxMessageBox(translateText(kEnterNumber), MB_ICONEXCLAMATION | MB_OK);
    dx->Fail();
}

// The format filled with the limits in the display unit and the display unit's symbol.
CString rangeText(const TCHAR* format, double min, double max, const dorUnitSetting* setting)
{
    // Both strings are kept in locals because Format receives only pointers into them.
    const CString low = formatUnitSettingValue(min, setting);
    const CString high = formatUnitSettingValue(max, setting);
    CString message;
    message.Format(format, low.GetString(), high.GetString(), getUnitSymbol(setting->displayUnit));
    return message;
}

// A value that is no number lies in every range.
bool outOfRange(double value, double min, double max)
{
    // Only min switches the check off: min 0 with the default max still rejects -1 and accepts
    // 1e300. Both limits are themselves allowed. Comparisons with NaN are false, so it passes;
    // testing for "inside" and negating the result would reject it.
    return min < kUnitRangeOff && (value < min || value > max);
}

// The display text of a stored text whose names stay as the base unit gives them.
CString formatWithoutConvertingNames(const CString& stored, const dorUnitSetting* setting, dorUnitEvaluator* evaluator)
{
    CString text = stored;
    // A null setting and an accepted name both end here, the first with an empty text, the second
    // with the stored text unchanged. The setting is tested first, so the name check does not run
    // without one.
    if (!setting || isAcceptedUnitText(text, setting, evaluator))
        return setting ? text : CString();
    double value = 0;
    // A stored text that cannot be evaluated is shown as an empty edit.
    if (!evaluateUnitExpression(value, stored, setting, nullptr, false))
        return CString();
    dzt::units::formatInDisplayUnit(text, value, *setting);
    return text;
}

} // namespace

void ddxUnitEdit(CDataExchange* dx, int controlId, CString& storedText, const dorUnitSetting* setting, bool withLabel,
    dorUnitEvaluator* evaluator, double min, double max, const TCHAR* rangeMessage, const double& extra)
{
    HWND edit = dx->PrepareEditCtrl(controlId);
    if (!dx->m_bSaveAndValidate) {
        // The exact comparison is intended: 0.0 serves as a flag here, not as a measured value.
        const CString shown = extra == 0.0 ? formatWithoutConvertingNames(storedText, setting, evaluator)
                                           : CString(formatStoredUnitText(storedText, setting, evaluator, true));
        ::SetWindowText(edit, shown);
        if (withLabel)
            createUnitLabel(edit, setting);
        return;
    }
    // Converted into a local, so that a failure at either check below leaves the caller's text as
    // it was.
    CString converted;
    if (!convertUnitInputText(converted, dzt::afx::windowText(edit), setting, evaluator))
        failWithNumberPrompt(dx);
    // The converted text is in the base unit, as are min and max, so they compare directly
    // whatever unit is displayed.
    if (outOfRange(evaluateStoredUnitText(converted, setting, evaluator), min, max)) {
        AfxMessageBox(rangeText(rangeMessage ? rangeMessage : translateText(kRangeMessage), min, max, setting),
            MB_ICONEXCLAMATION | MB_OK);
        dx->Fail();
    }
    storedText = converted;
}

void ddxUnitEditNumber(CDataExchange* dx, int controlId, double& baseValue, const dorUnitSetting* setting,
    bool withLabel, double min, double max, const TCHAR* rangeMessage, const double&)
{
    HWND edit = dx->PrepareEditCtrl(controlId);
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowText(edit, formatUnitSettingValue(baseValue, setting));
        if (withLabel)
            createUnitLabel(edit, setting);
        return;
    }
    double value = 0.0;
    if (!parseUnitSettingText(value, dzt::afx::windowText(edit), setting))
        failWithNumberPrompt(dx);
    // The value is already in the base unit here, and baseValue is written only after this check.
    if (outOfRange(value, min, max)) {
        // Without a message of its own the failure is silent.
        if (rangeMessage)
            AfxMessageBox(rangeText(rangeMessage, min, max, setting), MB_ICONEXCLAMATION | MB_OK);
        dx->Fail();
    }
    baseValue = value;
}

void dorUnitValue::ddx(CDataExchange* dx, int controlId, bool withLabel, double min, double max,
    const TCHAR* rangeMessage, const double& extra)
{
    if (!dx->m_bSaveAndValidate) {
        // An empty text means that the value exists only as a number, so the number is loaded;
        // otherwise the text is, which keeps a name or expression visible.
        if (text.IsEmpty())
            ddxUnitEditNumber(dx, controlId, value, setting, withLabel, min, max, rangeMessage, extra);
        else
            ddxUnitEdit(dx, controlId, text, setting, withLabel, evaluator, min, max, rangeMessage, extra);
        return;
    }
    // Saving takes the text route even if the number was loaded, so a name can be typed over a
    // number. setText is reached only when the exchange has not failed.
    CString scratch;
    ddxUnitEdit(dx, controlId, scratch, setting, withLabel, evaluator, min, max, rangeMessage, extra);
    setText(scratch);
}

void dorUnitNumber::ddx(CDataExchange* dx, int controlId, bool withLabel, double min, double max,
    const TCHAR* rangeMessage, const double& extra)
{
    if (!dx->m_bSaveAndValidate) {
        ddxUnitEditNumber(dx, controlId, value, setting, withLabel, min, max, rangeMessage, extra);
        return;
    }
    CString scratch;
    // Because saving uses the text exchange, a value out of range shows the standard message when
    // none is given, whereas ddxUnitEditNumber would fail silently. No evaluator is passed.
    ddxUnitEdit(dx, controlId, scratch, setting, withLabel, nullptr, min, max, rangeMessage, extra);
    setFromStoredText(scratch);
}

namespace {

// Each entry's key is a kind letter and a number: the unit with enum value 3 becomes "<U3|name>".
// keyOf must spell keys the same way, and showUnitPopupMenu takes them apart again.
CString unitMenuDefinition(const dorUnitSetting& setting)
{
    CString definition = u"|CMD|";
    CArray<enUnit> units;
    listCompatibleUnits(units, setting);
    for (INT_PTR i = 0; i < units.GetSize(); ++i)
        definition.AppendFormat(u"<U%i|%s>", static_cast<int>(units[i]), getUnitName(units[i]));
    definition += u"<SEPARATOR>";
    CArray<enUnitFormat> formats;
    listUnitFormats(formats, setting.displayUnit);
    for (INT_PTR i = 0; i < formats.GetSize(); ++i)
        definition.AppendFormat(u"<F%i|%s>", static_cast<int>(formats[i]), getUnitFormatName(formats[i]));
    definition += u"<SEPARATOR>";
    // The samples are written in the current display format, so this part of the menu goes out of
    // date when the format changes.
    for (int precision = 0; precision <= 8; ++precision)
        definition.AppendFormat(u"<P%i|%s>", precision, getPrecisionSample(setting.displayFormat, precision));
    return definition;
}

CString keyOf(TCHAR kind, int n)
{
    CString key;
    key.Format(u"%c%i", kind, n);
    return key;
}

} // namespace

void showUnitPopupMenu()
{
    HWND edit = ::GetFocus();
    dorUnitCtrlData* record = dzt::units::unitCtrlDataOf(edit);
    if (!record || !record->setting)
        return;
    // The settings are the library's and the host's own objects; the record only does not own it.
    auto* setting = const_cast<dorUnitSetting*>(record->setting);
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(::GetParent(edit)));
    // Saving first converts the typed text under the old unit. Without it, the reload after a
    // choice would overwrite unsaved input. A refused save has already shown its message where it
    // has one.
    if (!dialog || !dialog->UpdateData(TRUE))
        return;
    for (bool first = true;; first = false) {
        // Built anew in each round, since the last choice may have changed the formats, the
        // samples and the check marks.
        CKeywordContextMenu menu;
        menu.loadDefinition(unitMenuDefinition(*setting), false);
        menu.setItemState(keyOf(u'U', setting->displayUnit), MF_CHECKED, 0);
        menu.setItemState(keyOf(u'F', setting->displayFormat), MF_CHECKED, 0);
        menu.setItemState(keyOf(u'P', setting->displayPrecision), MF_CHECKED, 0);
        CString answer;
        if (first) {
            RECT r {};
            ::GetWindowRect(edit, &r);
            const POINT lowerLeft { r.left, r.bottom };
            answer = menu.showMenu(1, &lowerLeft);
        } else {
            answer = menu.showMenu(0, nullptr);
        }
        // Must precede the reads below, which need at least the kind letter.
        if (answer.IsEmpty())
            return;
        // "U12" gives the letter U and the number 12.
        const int n = dzt::leadingInt(answer.Mid(1).view());
        if (answer[0] == u'U') {
            setting->displayUnit = static_cast<enUnit>(n);
            // The new unit must be set before this call, which looks up the format and precision
            // for it. Earlier choices of both are replaced, as the old format may not be offered
            // for the new unit.
            getDefaultUnitFormat(setting->displayFormat, setting->displayPrecision, setting->displayUnit);
        } else if (answer[0] == u'F') {
            setting->displayFormat = static_cast<enUnitFormat>(n);
        } else {
            // Only P keys are left here, so n is a precision from 0 to 8.
            setting->displayPrecision = n;
        }
        // Loads the whole dialog, so other edits bound to the same setting change along with the
        // focused one.
        dialog->UpdateData(FALSE);
    }
}

// Has the signature that drive::setPopupCommand is given in createUnitCtrlDataList.
void runUnitPopupMenu(void*)
{
    showUnitPopupMenu();
}
