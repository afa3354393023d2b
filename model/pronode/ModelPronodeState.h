#pragma once
// The process-wide stores of model/pronode/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerModelPronodeState(dzt::StateRegistrations& into);
