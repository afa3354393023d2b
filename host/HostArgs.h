#pragma once
// Number arguments of the host's commands, read the same in every locale.

#include <charconv>
#include <string>

namespace dzthost {

// The whole argument as a decimal integer; false for anything else.
inline bool parseLong(const std::string& text, long& out)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// The whole argument as a number (a decimal point, an exponent); false for anything else.
inline bool parseDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

} // namespace dzthost
