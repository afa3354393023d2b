/*
 * Adds the record-buffer and stop-watch states to the caller's registrations.
 */
#include "base/text/BaseTextState.h"

#include "base/text/CStopWatch.h"
#include "base/text/dorSubStrUtil.h"

void registerBaseTextState(dzt::StateRegistrations& into)
{
    into.add(kRecordBuffersState);
    into.add(kStopWatchesState);
}
