#pragma once
// The process-wide stores of base/units/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseUnitsState(dzt::StateRegistrations& into);
