#pragma once
// Points the resource lookups at the current language module while it lives
// and restores the previous resource module afterwards. Every load of a
// dialog, menu, bitmap or string of the library, and every modal dialog of
// it, runs inside one. The first guard (a global object built at library
// load) sets up the translation tables instead; when the last guard goes,
// the key cache is freed.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"

class CLangResourceGuard {
public:
    CLangResourceGuard();
    ~CLangResourceGuard();
    CLangResourceGuard(const CLangResourceGuard&) = delete;
    CLangResourceGuard& operator=(const CLangResourceGuard&) = delete;

private:
    HMODULE m_savedResource = nullptr;
};

namespace dzt::lang {

// The global guard of the library's start-up (built before the attach
// notification, destroyed after the detach steps); a second create does nothing.
void createGlobalLangResourceGuard();
void destroyGlobalLangResourceGuard();

} // namespace dzt::lang

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kLanguageGuardState;
