#pragma once
// The process-wide stores of ui/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerUiState(dzt::StateRegistrations& into);
