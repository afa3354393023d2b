#pragma once
// The process-wide stores of platform/testing/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformTestingState(dzt::StateRegistrations& into);
