#pragma once
// The process-wide stores of platform/sys/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformSysState(dzt::StateRegistrations& into);
