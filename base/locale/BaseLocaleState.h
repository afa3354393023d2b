#pragma once
// The process-wide stores of base/locale/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseLocaleState(dzt::StateRegistrations& into);
