#pragma once
// The process-wide stores of entry/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerEntryState(dzt::StateRegistrations& into);
