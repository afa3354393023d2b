/*
 * Adds the region folder's language filter, product text and region map stores to the list.
 */
#include "base/region/BaseRegionState.h"

#include "base/region/CLangFilter.h"
#include "base/region/CRegionManager.h"

void registerBaseRegionState(dzt::StateRegistrations& into)
{
    into.add(kLanguageFilterState);
    into.add(kProductTextsState);
    into.add(kRegionMapsState);
}
