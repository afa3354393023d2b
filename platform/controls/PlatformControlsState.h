#pragma once
#include "platform/core/StateRegistration.h"

// The stores of platform/controls, for the start-up list.
void registerPlatformControlsState(dzt::StateRegistrations& into);
