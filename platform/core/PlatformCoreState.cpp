#include "platform/core/PlatformCoreState.h"

#include "platform/core/CException.h"

void registerPlatformCoreState(dzt::StateRegistrations& into)
{
    into.add(kExceptionReporterState);
}
