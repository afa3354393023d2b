#pragma once
// Names of the country codes and language codes the option pages and the print
// selection offer: German names translated into the user-interface language,
// and each language's name in its own language.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

// The translated name of a three-letter country code (any case); empty for a code not in the table.
CString getCountryName(LPCTSTR code);
// The language's own name (code in any case), or with german "own (German)" with the German
// name translated, the own name alone when the two are equal; empty for a code not in the table.
// The translations are those of the user-interface language of the first call.
CString getLanguageName(LPCTSTR code, bool german);
// The code of a language's own name (compared with case); with cut only the name up to its
// first blank counts, so "English (Englisch)" gives "EN". Empty for a name not in the table.
CString getLanguageCode(LPCTSTR name, bool cut);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kLanguageTablesState;
