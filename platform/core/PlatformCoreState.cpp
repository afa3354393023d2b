/*
 * Adds the exception reporter and region handle registrations to the caller's list, which keeps
 * pointers to them.
 */
#include "platform/core/PlatformCoreState.h"

#include "platform/core/CException.h"
#include "platform/core/Region.h"

void registerPlatformCoreState(dzt::StateRegistrations& into)
{
    into.add(kExceptionReporterState);
    into.add(kRegionHandlesState);
}
