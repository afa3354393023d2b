#pragma once
// The process-wide stores of platform/win/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformWinState(dzt::StateRegistrations& into);
