/*
 * Hands the registration objects of seven process-wide stores to the caller's collection, so the
 * caller need not know each store. A store without a line here is not handed over by this call.
 */
#include "model/element/ModelElementState.h"

#include "model/element/ElementCallbacks.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/ExtensionRegistry.h"
#include "model/element/PartnerList.h"

void registerModelElementState(dzt::StateRegistrations& into)
{
    into.add(kElementIdRegistryState);
    into.add(kExtensionRegistryState);
    into.add(kElementUsersState);
    into.add(kPartnerListState);
    into.add(kElementCallbacksState);
    into.add(kElementNamingState);
    into.add(kElementTypeRegistryState);
}
