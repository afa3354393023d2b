#pragma once
// The process-wide stores of platform/afx/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformAfxState(dzt::StateRegistrations& into);
