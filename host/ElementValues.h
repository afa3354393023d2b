#pragma once
// The value table of an element for the host's commands: a room's areas,
// volumes, heights and codes, a floor's heights and sums, a section's sums and
// height, a fixture's kind, code, sanitary values and template, and any
// further codes asked by four characters or in hexadecimal.
// Each entry is one line: the getter's name or the code as asked, a tab, and
// the value with "%.17g" ("no answer" for a code the element does not answer).

#include "platform/core/WinTypes.h"

#include <cstdio>
#include <string>
#include <vector>

class CProElement;

namespace dzthost {

// A code as asked: exactly four characters ("RTI_"), else a hexadecimal number
// with or without "0x" ("0x7A7A7A80"); false for anything else.
bool parseValueCode(const std::string& text, DWORD& code);

// Prints the element's fixed table, then the asked codes (each through
// getDoubleValue with NaN as the default) under their texts as given.
void printElementValues(CProElement& element, const std::vector<std::string>& codes, std::FILE* out);

// The table of the element with the id, for `open FILE --values ID [--code CODE]...`:
// 0; 1 when no element has the id and 2 when a code cannot be read (with the
// message on standard error, nothing printed).
int printValuesOfElementId(DWORD id, const std::vector<std::string>& codes, std::FILE* out);

} // namespace dzthost
