#pragma once
// The process-wide stores of platform/registry/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerPlatformRegistryState(dzt::StateRegistrations& into);
