#pragma once
// The process-wide stores of cad/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerCadState(dzt::StateRegistrations& into);
