#pragma once
// The process-wide stores of platform/core/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformCoreState(dzt::StateRegistrations& into);
