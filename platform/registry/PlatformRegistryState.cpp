/*
 * Adds the registry's process-wide state to the caller's list of registrations.
 */
#include "platform/registry/PlatformRegistryState.h"

#include "platform/registry/RegistryStore.h"

void registerPlatformRegistryState(dzt::StateRegistrations& into)
{
    into.add(kRegistryState);
}
