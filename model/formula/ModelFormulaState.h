#pragma once
// The process-wide stores of model/formula/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerModelFormulaState(dzt::StateRegistrations& into);
