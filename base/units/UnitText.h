#pragma once
// Unit values as text: the expression language of user input (decimal
// commas, mixed fractions, feet and inches, names a caller resolves), the
// four display formats, and the moves between a value's stored text, its
// number in the base unit and its display text. Texts answered as pointers
// come from the operation's ring (ResultRing.h).

#include "base/units/UnitCatalog.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class dorUnitEvaluator;
class dorUnitSetting;

// Evaluates the text; true when the whole text was read and the result is
// finite. An empty (or blank) text and a null setting give false with 0.0; on
// false out is 0.0. Names are asked of the evaluator, then of the setting's
// callbacks; with convertNames their base-unit values are converted to the
// display unit.
bool evaluateUnitExpression(
    double& out, const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator, bool convertNames);
// Formats a number given in the display unit (inches for the feet-inch
// formats); true. A format outside 0..3 leaves out unchanged. A negative value
// in the fraction and feet-inch formats shows its sign in front of the whole
// value, bracketed when the value has parts ("-(1 1/4)"), so it reads back.
bool formatUnitValue(CString& out, const double& value, enUnitFormat format, int precision);
// False without a setting; the evaluator's answer when it accepts, else the setting's accept callback's.
bool isAcceptedUnitText(CString& text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator);
// The value of a stored text in the base unit; 0.0 for an empty text and for a
// text that is neither accepted nor a valid expression.
double evaluateStoredUnitText(const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator);
// Reads input in the display unit into out in the base unit; false (out
// untouched) without a setting or when the text is no valid expression.
bool parseUnitSettingText(double& out, const TCHAR* text, const dorUnitSetting* setting);
// Turns input into a stored text: an accepted text as it was normalised, else
// the number in the base unit with 8 decimals; false without a setting or
// for a text that is no valid expression.
bool convertUnitInputText(CString& out, const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator);
// The display text of a stored text (an accepted one as it stands with
// keepAccepted); "" without a setting or for a text that does not evaluate.
LPCTSTR formatStoredUnitText(
    const TCHAR* stored, const dorUnitSetting* setting, dorUnitEvaluator* evaluator, bool keepAccepted);
// The display text of a base-unit value; "" without a setting.
LPCTSTR formatUnitSettingValue(const double& baseValue, const dorUnitSetting* setting);

namespace dzt::units {

// The display text of a base-unit value into out (a ring slot of the caller's).
void formatInDisplayUnit(CString& out, double baseValue, const dorUnitSetting& setting);
// The value written as a stored text: base format and base precision.
void formatInBaseUnit(CString& out, double baseValue, const dorUnitSetting& setting);

} // namespace dzt::units
