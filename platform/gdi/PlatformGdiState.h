#pragma once
// The process-wide stores of platform/gdi/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformGdiState(dzt::StateRegistrations& into);
