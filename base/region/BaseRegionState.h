#pragma once
// The process-wide stores of base/region/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseRegionState(dzt::StateRegistrations& into);
