#pragma once
// The process-wide stores of elements/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerElementsState(dzt::StateRegistrations& into);
