#pragma once
// The process-wide stores of platform/module/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformModuleState(dzt::StateRegistrations& into);
