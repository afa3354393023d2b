#pragma once
// The module-wide state of the language module and the key-text translation:
// one instance, alive from the library's load to its unload.

#include "platform/core/StateRegistration.h"
#include "base/locale/CTranslationDictionary.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"

#include <memory>
#include <string>
#include <unordered_map>

struct TranslationState {
    CString requestedLanguage;
    CString currentLanguage; // empty when no module could be found
    HMODULE languageModule = nullptr;
    bool languageModuleSet = false; // until initLanguage runs the library's own module serves
    HMODULE libraryInstance = nullptr; // set by the entry routine; found from our own address until then
    std::unique_ptr<CTranslationDictionary> dictionary;
    std::unique_ptr<std::unordered_map<const char*, std::u16string>> keyCache;
    std::u16string result;
    int guardCount = 0;

    CTranslationDictionary& ensureDictionary();
    std::unordered_map<const char*, std::u16string>& ensureKeyCache();
};

TranslationState& translationState();
// Frees what the state holds (a loaded language module included) and starts afresh.
void resetTranslationStateForTests();

// The library's own module: the one the entry routine remembered, else the module that holds this code.
HMODULE translationLibraryInstance();
// The entry routine remembers the library's module here.
void setTranslationLibraryInstance(HMODULE module);
// The language module handle: the library's own until initLanguage loads one, null after a failed load.
HMODULE languageModuleHandle();

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kTranslationState;
