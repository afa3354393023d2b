#pragma once
// The formula evaluator: + - * / and brackets over numbers and project
// variables (a letter and a number, "H01"). It can rewrite a formula into a
// normalised text, checks that only variables of one letter are used, and
// reports its errors as error entries of the host's output pane (counted in
// every case, shown unless suppressed). One process-wide state: one formula
// is evaluated at a time; an evaluation asked for while one runs is refused.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <string_view>

// Consulted first for every identifier (upper-cased): sets the value and answers
// true when it knows the name; may move the cursor within the formula text.
using FormulaVariableResolver = bool (*)(LPCTSTR identifier, LPTSTR* cursor, double* value);

// Evaluates the text (a "," becomes "." in it); false for an empty text, on any
// error and for a result that is not finite (the empty marker "-1.#INF" alone
// excepted). The result stays in the process-wide value.
bool evaluateFormula(LPTSTR text);
// 0 when the text is empty or the evaluation fails, else the result.
double formulaToDouble(const CString& text);
double formulaTextToDouble(LPCTSTR text);
float formulaToFloat(const CString& text);
// The result truncated toward zero; 0 on failure and for a result outside the int range.
int formulaToInt(const CString& text);
// Validates a formula that may use only variables of the letter (0: none) and
// rewrites it into its normalised text ("0.00" becomes empty); an empty text is valid.
bool checkVariableFormula(CString& text, TCHAR allowedLetter);
// As checkVariableFormula, but an empty text is invalid and a formula without
// variables becomes its value truncated toward zero.
bool checkVariableIntFormula(CString& text, TCHAR allowedLetter);
// checkVariableFormula, then the value within minimum..maximum (at 6 decimals).
bool checkFormulaRange(CString& text, TCHAR allowedLetter, float minimum, float maximum);
bool checkIntFormulaRange(CString& text, TCHAR allowedLetter, int minimum, int maximum);
// true raises the suppression level, false lowers it (not below 0); errors show only at 0.
void suppressFormulaErrors(bool suppress);
// The errors reported since the last call; the count starts again at 0.
int takeFormulaErrorCount();
// Decimals of numbers in normalised texts (2 at start), with a stack of five earlier values.
void pushFormulaDecimals(int decimals);
void popFormulaDecimals();
// Null removes it.
void setFormulaVariableResolver(FormulaVariableResolver resolver);
// Shows the text as an error entry without element (unless suppressed) and counts it.
void reportFormulaError(LPCTSTR text);
// Reports the translated text of an error kind 0..11 (an empty text for other kinds).
void reportFormulaErrorCode(int kind);

namespace dzt::formula {

// The error kinds the evaluator raises.
enum FormulaError : int {
    kSyntaxError = 0,
    kInvalidCharacter = 1,
    kBracketNotClosed = 2,
    kDivisionByZero = 3,
    kMixedVariables = 4,
    kVariableMissing = 8,
};

// The value of the last evaluation.
double formulaValue();
// formulaTextToDouble of the text up to its end or a NUL in it, without a copy for a plain number.
double formulaViewToDouble(std::u16string_view text);
// True while an evaluation runs.
bool formulaBusy();
// The state as at start-up: no resolver, no errors, level 0, decimals 2.
void resetFormulaState();

} // namespace dzt::formula

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kFormulaTextState;
