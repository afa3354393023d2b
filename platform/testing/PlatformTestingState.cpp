#include "platform/testing/PlatformTestingState.h"

#include "platform/testing/MessageLog.h"

void registerPlatformTestingState(dzt::StateRegistrations& into)
{
    into.add(kMessageLogState);
}
