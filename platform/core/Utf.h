#pragma once
// Conversions between UTF-8, UTF-16 and UTF-32 that need no code-page tables.

#include <cstddef>
#include <string>
#include <string_view>

namespace dzt {

constexpr bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at s[i] (i < s.size()), moving i past it; a lone surrogate answers U+FFFD
// and sets *lone.
constexpr char32_t nextUtf16Char(std::u16string_view s, size_t& i, bool* lone = nullptr)
{
    const char16_t c = s[i++];
    if (isHighSurrogate(c) && i < s.size() && isLowSurrogate(s[i]))
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i++] - 0xDC00);
    if (!isHighSurrogate(c) && !isLowSurrogate(c))
        return c;
    if (lone)
        *lone = true;
    return 0xFFFD;
}

// Writes a scalar value as 1 to 4 bytes of UTF-8 at out; answers how many.
constexpr size_t encodeUtf8Char(char32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// Writes a scalar value as one UTF-16 unit or a surrogate pair at out; answers how many.
constexpr size_t encodeUtf16Char(char32_t cp, char16_t* out)
{
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    cp -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}

// One UTF-8 sequence, as the decoders read it.
struct Utf8Char {
    char32_t cp = 0; // the scalar value when well-formed
    size_t length = 0; // bytes of the well-formed sequence; 0 when ill-formed
    size_t subpart = 0; // when ill-formed: bytes of its maximal subpart (at least 1)
};

// Decodes the sequence at s[i] (i < s.size()) by the well-formed byte ranges of the Unicode
// standard, so overlong forms, surrogates and values above U+10FFFF are ill-formed.
constexpr Utf8Char decodeUtf8Char(std::string_view s, size_t i)
{
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return { c, 1, 0 };
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return { 0, 0, 1 };
    }
    size_t k = 1;
    for (; k < len && i + k < s.size(); ++k) {
        const unsigned char t = b(i + k);
        if (t < lo || t > hi)
            return { 0, 0, k };
        lo = 0x80, hi = 0xBF;
        cp = (cp << 6) | (t & 0x3F);
    }
    if (k < len)
        return { 0, 0, k };
    return { cp, len, 0 };
}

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

// The text with each unit mapped by toUpper: the key of a name Windows compares without case.
std::u16string upperCase(std::u16string_view s);
// True when the texts are alike but for case, unit by unit as above.
bool equalNoCase(std::u16string_view a, std::u16string_view b);

} // namespace dzt
