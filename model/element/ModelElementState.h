#pragma once
// The process-wide stores of model/element/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerModelElementState(dzt::StateRegistrations& into);
