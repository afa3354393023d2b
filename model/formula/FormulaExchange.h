#pragma once
// The exchanges of numbers and formulas that views and dialogs add to the
// class library's: a formula validated by the evaluator, a float, and a
// double that takes part only while its control is enabled. The number
// exchanges take a decimal comma and write the corrected text back keeping
// the selection; they read the control's whole text.

#include "platform/afx/CDialog.h"

// Save: the text without its leading blanks, validated and normalised by
// checkVariableFormula with the letter (0: no variables); a refused formula
// fails the exchange (the evaluator has reported why). Load: the member when
// it differs from the text, keeping the selection.
void DDX_FormulaText(CDataExchange* pDX, int nIDC, CString& value, TCHAR allowedLetter);
// Save: a number (the first "," read as "."); anything else shows
// AFX_IDP_PARSE_REAL and fails, the member unchanged; the value is shown again
// in "%.6g" when that differs. Load: "%.6g".
void DDX_FloatText(CDataExchange* pDX, int nIDC, float& value);
// Save only while the control is enabled; an empty text is 0, no redisplay.
// Load: "%.6g", enabled or not.
void DDX_DoubleEnabled(CDataExchange* pDX, int nIDC, double& value);

namespace dzt::formula {

// A number text as the exchanges read it: blanks and tabs before it, a lone
// "." is 0, a 0 only from a text beginning with "0" or ".", nothing but blanks
// and tabs behind; false for anything else and for a result that is not finite.
bool parseExchangeNumber(const CString& text, double& out);
// Sets the text, then the selection as it was, and scrolls the caret into view.
void setTextKeepingSelection(HWND edit, LPCTSTR text);

} // namespace dzt::formula
