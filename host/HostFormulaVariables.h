#pragma once
// The formula codes a command line gives (--var CODE=VALUE), answered to the
// library's evaluator before the project's variable tables.

#include "platform/core/WinTypes.h"

#include <string>

namespace dzthost {

// Takes "CODE=VALUE" (a code of at least one character, a number); the code is
// upper-cased, as the evaluator gives its identifiers. False for anything else.
bool addCommandLineVariable(const std::string& binding);

// The evaluator's resolver: the value of a code given on the command line.
bool resolveCommandLineVariable(LPCTSTR identifier, LPTSTR* cursor, double* value);

} // namespace dzthost
