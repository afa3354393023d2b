#pragma once
// The process-wide stores of base/text/, handed over unordered.

#include "platform/core/StateRegistration.h"

void registerBaseTextState(dzt::StateRegistrations& into);
