/*
 * Adds the five stores of base/host/ to the caller's list; a further store here needs its own add
 * line to be registered.
 */
#include "base/host/BaseHostState.h"

#include "base/host/CAusgabePageSettings.h"
#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"

void registerBaseHostState(dzt::StateRegistrations& into)
{
    into.add(kHostStateState);
    into.add(kProjectModifiedState);
    into.add(kOutputPaneState);
    into.add(kOutputPageSettingsState);
    into.add(kCrashGuardState);
}
