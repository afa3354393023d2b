#pragma once
// Code pages: 8-bit and multi-byte text at the borders of the program (files,
// the clipboard, old data) against the program's UTF-16 text.
//
// The ANSI code page is 1252 and the OEM code page 850, whatever the machine's
// locale, so files read and written here match those of the original platform.
// Undefined bytes 0x80-0x9F of the Windows code pages (125x) stand for the C1
// control of the same value, as on Windows, so such bytes survive a round trip.
// Conversions never use best-fit mappings: a character the code page lacks
// becomes "?".

#include "platform/core/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace dzt::sys {

constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_OEMCP = 1;
constexpr unsigned CP_THREAD_ACP = 3;
constexpr unsigned CP_UTF16LE = 1200;
constexpr unsigned CP_UTF16BE = 1201;
constexpr unsigned CP_UTF8 = 65001;

constexpr unsigned kAnsiCodePage = 1252;
constexpr unsigned kOemCodePage = 850;

// The real code page behind the pseudo code pages CP_ACP, CP_OEMCP and CP_THREAD_ACP; others unchanged.
unsigned resolveCodePage(unsigned codePage);

// True when text can be converted to and from the code page.
bool isCodePageAvailable(unsigned codePage);

// The text in the code page; nullopt when the code page cannot be used. Characters the code
// page lacks (and lone surrogates) become "?" (U+FFFD in UTF-8) and set *lossy.
std::optional<std::string> encode(std::u16string_view text, unsigned codePage, bool* lossy = nullptr);

// The bytes as UTF-16; nullopt only when the code page cannot be used. Bytes that are not
// valid in the code page become U+FFFD and set *invalid.
std::optional<std::u16string> decode(std::string_view bytes, unsigned codePage, bool* invalid = nullptr);

// Canonical composition (NFC): a letter followed by combining marks becomes the precomposed letter.
std::u16string composeNfc(std::u16string_view text);
// True when composition would leave the text as it is (a fast check for most texts).
bool isNfc(std::u16string_view text);

} // namespace dzt::sys

// The Win32 names, for code written against them.
using dzt::sys::CP_ACP;
using dzt::sys::CP_OEMCP;
using dzt::sys::CP_THREAD_ACP;
using dzt::sys::CP_UTF8;

constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_COMPOSITE = 0x2;
constexpr DWORD MB_USEGLYPHCHARS = 0x4;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_DISCARDNS = 0x10;
constexpr DWORD WC_SEPCHARS = 0x20;
constexpr DWORD WC_DEFAULTCHAR = 0x40;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;
constexpr DWORD WC_COMPOSITECHECK = 0x200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

UINT GetACP();
UINT GetOEMCP();

// Win32 contract: cbMultiByte -1 converts up to and including the terminating NUL; cchWideChar 0
// answers the units needed; otherwise the units written, or 0 when the buffer is too small, the
// arguments are wrong, the code page is unusable, or MB_ERR_INVALID_CHARS finds an invalid byte.
// MB_PRECOMPOSED composes the text (NFC).
int MultiByteToWideChar(
    UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wideChar, int cchWideChar);

// Win32 contract: cchWideChar -1 converts up to and including the terminating NUL; cbMultiByte 0
// answers the bytes needed; otherwise the bytes written, or 0 on failure as above. WC_COMPOSITECHECK
// composes the text (NFC) first. defaultChar (its first byte) replaces "?" for characters the code
// page lacks and *usedDefaultChar tells whether that happened; both must be null for UTF-8.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar, LPSTR multiByte, int cbMultiByte,
    LPCSTR defaultChar, BOOL* usedDefaultChar);
