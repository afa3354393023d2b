#pragma once
// Virtual keys by their Win32 names without the "VK_" prefix (RETURN, F1, A, 0).

#include "platform/core/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace dzt::drive {

// The key of a name, in any case; none for a name the table does not hold.
std::optional<WPARAM> keyByName(std::string_view name);
// The name of a key; empty for a key without one.
std::string keyName(WPARAM vk);

} // namespace dzt::drive
