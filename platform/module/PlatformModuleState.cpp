/*
 * Adds the resource chain's and the module table's registrations to the given collection.
 */
#include "platform/module/PlatformModuleState.h"

#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"

void registerPlatformModuleState(dzt::StateRegistrations& into)
{
    into.add(kResourceChainState);
    into.add(kModuleTableState);
}
