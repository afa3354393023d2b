#pragma once
// The process-wide stores of base/treedoc/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseTreedocState(dzt::StateRegistrations& into);
