#pragma once
// The process-wide stores of base/host/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseHostState(dzt::StateRegistrations& into);
