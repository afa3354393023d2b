#pragma once
// The process-wide stores of model/convert/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerModelConvertState(dzt::StateRegistrations& into);
