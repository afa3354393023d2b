#pragma once
// The names of the window messages, as the message log prints them.

#include "platform/core/WinTypes.h"

#include <string>

namespace dzt::drive {

// "WM_..." for a message of the system; null for any other number.
const char* messageName(UINT message);
// The system's name, a registered message's name, or the number as 0x%04X.
std::string messageText(UINT message);

} // namespace dzt::drive
