#pragma once
// The process-wide stores of ui/units/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerUiUnitsState(dzt::StateRegistrations& into);
