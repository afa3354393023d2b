#pragma once
// Numbers at the start of UTF-16 text, read as the C runtime reads them.

#include <cstddef>
#include <string_view>

namespace dzt {

// Skips the white space and the one sign that _wtoi and _wtof accept; answers where the
// digits start and sets negative for a minus.
std::size_t numberStart(std::u16string_view s, bool& negative);

// The leading decimal integer as _wtoi reads it (white space, a sign, the longest run of
// digits), clamped to int; 0 when there are no digits.
int leadingInt(std::u16string_view s);

} // namespace dzt
