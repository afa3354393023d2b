#pragma once
// Language modules: resource modules beside the library, named after its
// stem and a two-letter language code (DZTBase.de). The module of the
// user-interface language gives the dialogs, menus, bitmaps and strings, and
// its "TEXTE" resource 1 the translation dictionary.

#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

// Loads the module of the language (mode 1, or a null or empty code, change
// nothing); falls back to the system's language, "en", or the first module found.
void initLanguage(int mode, LPCTSTR code);
// The code of the loaded module; empty when none could be found.
CString getCurrentLanguage();
// The ANSI code page of the current language, or -1.
int getLanguageCodePage();
// Appends the code of every language module beside the library to `codes` and
// one empty text per module to `names`; answers the number found.
int enumLanguageModules(CStringList& names, CStringList& codes);
// Windows language id -> two-letter code; false and an empty code for any other id.
bool languageIdToCode(WORD languageId, CString& code);
// Two-letter code (any case) -> ANSI code page; -1 for any other code.
int languageCodeToCodePage(LPCTSTR code);

namespace dzt::lang {

// The file name of the library a file stands for: a shared object
// "libDZTBase.so[.version]" stands for "DZTBase.dll"; any other name is
// answered as it is. The first step of the stem rule, and of every rule that
// names something after a library's file.
CString dllFileName(const CString& fileName);
// The folder (with its trailing separator) and the name stem of a library
// file, as the language modules are named: for ".../DZTBase.dll" the folder
// ".../" and "DZTBase."; for ".../Basex32_r.dll" "Basex32." (the platform
// suffix is removed by the callers). A shared object is taken as the library
// it stands for (dllFileName): "libDZTBase.so.1.2" as "DZTBase.dll".
struct NameStem {
    CString folder;
    CString stem;
};
NameStem libraryNameStem(const CString& fullPath);
// The stem without one platform suffix "x64.", "x64d.", "x32." or "x32d.".
CString withoutPlatformSuffix(const CString& stem);
// The search pattern of the modules: stem + "*" with every platform suffix removed.
CString languageModulePattern(const CString& stem);

} // namespace dzt::lang
