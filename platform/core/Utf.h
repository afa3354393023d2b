#pragma once
// Conversions between UTF-8, UTF-16 and UTF-32 that need no code-page tables.

#include <string>
#include <string_view>

namespace dzt {

// Ill-formed UTF-16 (a lone surrogate) becomes U+FFFD.
std::string toUtf8(std::u16string_view s);
// Bytes that are not well-formed UTF-8 are taken as Latin-1, so no byte is lost.
std::u16string fromUtf8(std::string_view s);
// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view s);

std::u32string toUtf32(std::u16string_view s);
std::u16string fromUtf32(std::u32string_view s);

// Simple (one-to-one) case mapping of a BMP unit, as Windows' CharUpper does.
char16_t toUpper(char16_t c);
char16_t toLower(char16_t c);

} // namespace dzt
