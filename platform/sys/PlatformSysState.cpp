/*
 * Adds four state registrations to the collection the caller passes; a new store needs its own
 * line here.
 */
#include "platform/sys/PlatformSysState.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"

void registerPlatformSysState(dzt::StateRegistrations& into)
{
    into.add(kClockState);
    into.add(kDebugOutputState);
    into.add(kAtomicWriteFaultsState);
    into.add(kSystemInfoState);
}
