#pragma once
// The process-wide stores of model/project/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerModelProjectState(dzt::StateRegistrations& into);
