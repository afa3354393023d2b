/*
 * Hands the registrations of six locale stores to the caller's collection; a store added to this
 * folder needs its own line here to be handed over with them.
 */
#include "base/locale/BaseLocaleState.h"

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/LanguageTables.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/SiblingLibraries.h"
#include "base/locale/TranslationState.h"
#include "base/locale/Wordbook.h"

void registerBaseLocaleState(dzt::StateRegistrations& into)
{
    into.add(kLanguageGuardState);
    into.add(kLanguageTablesState);
    into.add(kRegistryNamesState);
    into.add(kWordbookState);
    into.add(kSiblingLibrariesState);
    into.add(kTranslationState);
}
