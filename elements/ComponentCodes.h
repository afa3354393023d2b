#pragma once
// Component codes: a room component names its build-up by a code (B03 a
// layered component, F01 a window, AW03 a standard area) or gives a U-value
// as a number or a formula. These operations resolve the codes and compute
// or check U-values through them.

#include "platform/core/CString.h"

class CProElement;

namespace dzt::elements {

// The catalogue component of the code, or null.
CProElement* getBauteilByCode(LPCTSTR code);
// The U-value of a component code, or the value of a number text (true when above 0).
bool calcUwertByCode(double& out, LPCTSTR code, double width, double height, int kind, const double* surfaceTable);
// The recomputed U-value of a component code, or the value of a number text.
bool updateUwertByCode(double& out, LPCTSTR code, bool firstLambda, const double* surfaceTable, int unused);
// The U-value of a component code, or of a formula over U-variables when formulas are allowed.
bool calcUwertOrFormula(
    double& out, LPCTSTR code, double width, double height, int kind, const double* surfaceTable, bool formulaAllowed);
// Validates and normalises a U-value input: a number above 0, or a code F.. or B.. ("b3" becomes "B03").
bool checkUwertInput(CString& text, bool windowCodes, bool layeredCodes);

} // namespace dzt::elements
