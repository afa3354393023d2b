/*
 * Adds the message log, the modal scripts and the menu scripts to the caller's list of state
 * registrations.
 */
#include "platform/testing/PlatformTestingState.h"

#include "platform/testing/MenuScripts.h"
#include "platform/testing/MessageLog.h"
#include "platform/testing/ModalScripts.h"

void registerPlatformTestingState(dzt::StateRegistrations& into)
{
    into.add(kMessageLogState);
    into.add(kModalScriptsState);
    into.add(kMenuScriptsState);
}
