/*
 * Converts text between UTF-8, UTF-16 and UTF-32 one code point at a time, and maps case one
 * UTF-16 unit at a time through ICU. The conversion loops advance by what each decoding step
 * consumed. Lone surrogates become U+FFFD, whereas stray UTF-8 bytes become characters of their
 * own, so encoding such text again gives different bytes.
 */
#include "platform/core/Utf.h"

#include <unicode/uchar.h>

namespace dzt {

namespace {

void appendUtf8(std::string& out, char32_t cp)
{
    char buf[4];
    out.append(buf, encodeUtf8Char(cp, buf));
}

void appendUtf16(std::u16string& out, char32_t cp)
{
    char16_t buf[2];
    out.append(buf, encodeUtf16Char(cp, buf));
}

} // namespace

std::string toUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        appendUtf8(out, nextUtf16Char(s, i));
    return out;
}

std::u16string fromUtf8(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Char u = decodeUtf8Char(s, i);
        if (u.length == 0) {
            // The inner cast prevents sign extension: byte 0xE9 becomes U+00E9, not U+FFE9. Only
            // one byte is used up, so a valid sequence right after it is still found.
            out += static_cast<char16_t>(static_cast<unsigned char>(s[i]));
            ++i;
        } else {
            appendUtf16(out, u.cp);
            i += u.length;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const size_t len = decodeUtf8Char(s, i).length;
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::u32string toUtf32(std::u16string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        out += nextUtf16Char(s, i);
    return out;
}

std::u16string fromUtf32(std::u32string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    // encodeUtf16Char does not check its input, so surrogates and values beyond U+10FFFF are
    // replaced first.
    for (char32_t cp : s)
        appendUtf16(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? 0xFFFD : cp);
    return out;
}

char16_t toUpper(char16_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
    // Half of a surrogate pair has no case of its own; passing it through keeps the pair intact.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    UChar32 u = u_toupper(c);
    // A mapping outside the BMP does not fit one unit, so the character stays as it is.
    return u < 0x10000 ? static_cast<char16_t>(u) : c;
}

char16_t toLower(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    UChar32 u = u_tolower(c);
    return u < 0x10000 ? static_cast<char16_t>(u) : c;
}

std::u16string upperCase(std::u16string_view s)
{
    std::u16string out(s);
    for (auto& c : out)
        c = toUpper(c);
    return out;
}

bool equalNoCase(std::u16string_view a, std::u16string_view b)
{
    // The mapping never changes the number of units, so texts of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

} // namespace dzt
