/*
 * Counts the live guards in the shared translation state and lets that count decide what each one
 * does. The guard that raises it from 0 prepares the dictionary and key cache; later ones swap the
 * resource handle and put it back, so they must end in the reverse order of their creation.
 */
#include "base/locale/CLangResourceGuard.h"

#include "base/locale/Translate.h"
#include "base/locale/TranslationState.h"
#include "platform/module/ResourceChain.h"

#include <optional>

CLangResourceGuard::CLangResourceGuard()
{
    auto& state = translationState();
    if (state.guardCount > 0) {
        // Saved even when there is no language module, since the destructor restores it either
        // way.
        m_savedResource = AfxGetResourceHandle();
        if (HMODULE language = languageModuleHandle())
            AfxSetResourceHandle(language);
    } else {
        state.ensureDictionary();
        state.ensureKeyCache();
    }
    ++state.guardCount;
}

CLangResourceGuard::~CLangResourceGuard()
{
    auto& state = translationState();
    --state.guardCount;
    // With nested lifetimes the last guard to go is the first one made, which saved no handle, so
    // nothing is restored here.
    if (state.guardCount < 1) {
        freeTranslationCache();
        return;
    }
    AfxSetResourceHandle(m_savedResource);
}

namespace dzt::lang {

namespace {

std::optional<CLangResourceGuard>& globalGuard()
{
    static std::optional<CLangResourceGuard> guard;
    return guard;
}

} // namespace

void createGlobalLangResourceGuard()
{
    if (!globalGuard())
        globalGuard().emplace();
}

void destroyGlobalLangResourceGuard()
{
    globalGuard().reset();
}

} // namespace dzt::lang

constinit const dzt::StateRegistration kLanguageGuardState { "language resource guard", &dzt::lang::createGlobalLangResourceGuard, &dzt::lang::destroyGlobalLangResourceGuard, nullptr };
