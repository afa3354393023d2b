/*
 * Keeps the one translation state, built on first use, with a dictionary and a key cache that are
 * each made when first asked for. It also answers which module the language texts come from: the
 * one set, or else the library's own.
 */
#include "base/locale/TranslationState.h"

#include "base/locale/CLangResourceGuard.h"
#include "platform/module/ModuleTable.h"

CTranslationDictionary& TranslationState::ensureDictionary()
{
    if (!dictionary)
        dictionary = std::make_unique<CTranslationDictionary>();
    return *dictionary;
}

std::unordered_map<const char*, std::u16string>& TranslationState::ensureKeyCache()
{
    if (!keyCache) {
        keyCache = std::make_unique<std::unordered_map<const char*, std::u16string>>();
        keyCache->rehash(113); // the original table's bucket count; it grows beyond it
    }
    return *keyCache;
}

TranslationState& translationState()
{
    static TranslationState state;
    return state;
}

void resetTranslationStateForTests()
{
    dzt::lang::destroyGlobalLangResourceGuard();
    auto& s = translationState();
    // The library's own module stays loaded, even when it serves as the language module too.
    if (s.languageModuleSet && s.languageModule && s.languageModule != s.libraryInstance)
        FreeLibrary(s.languageModule);
    s = TranslationState();
}

HMODULE translationLibraryInstance()
{
    auto& s = translationState();
    // A remembered handle that the module table no longer lists is looked up anew, from the
    // address of a function in this library.
    if (!s.libraryInstance || !dzt::module::ModuleTable::instance().isLoaded(s.libraryInstance))
        s.libraryInstance
            = dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&translationState));
    return s.libraryInstance;
}

void setTranslationLibraryInstance(HMODULE module)
{
    translationState().libraryInstance = module;
}

HMODULE languageModuleHandle()
{
    auto& s = translationState();
    return s.languageModuleSet ? s.languageModule : translationLibraryInstance();
}

constinit const dzt::StateRegistration kTranslationState { "translation", nullptr, nullptr, &resetTranslationStateForTests };
