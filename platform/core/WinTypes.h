/*
 * Gives Win32 type names fixed widths, so that LONG and DWORD stay 32 bits even where the
 * compiler's long has 64, and makes the text types char16_t. The helpers below pack and unpack
 * words, bytes and colours, and MulDiv scales integers without losing the high half of the
 * product.
 */
#pragma once
// The Win32 scalar types and constants the library's code is written in.

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;

using WCHAR = char16_t;
using TCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Wide literals are UTF-16, as on the original platform.
#define _T(x) u##x
#define L_(x) u##x

// The parameter is pointer-sized, so a WPARAM or LPARAM can be passed whole; bits above 31 do not
// reach either half. For 0x00120034 LOWORD gives 0x34 and HIWORD 0x12.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// hi is widened before the shift, since as a promoted int a value of 0x8000 or more would run into
// the sign bit.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Red is the lowest byte: RGB(1, 2, 3) is 0x030201.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return r | (g << 8) | (static_cast<DWORD>(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// number * numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 for a zero denominator or a quotient beyond 32 bits.
constexpr int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes are unsigned because p can reach 2^62, and 2 * p + d would then overflow a signed
    // 64-bit value.
    const unsigned long long p = product < 0 ? 0ull - static_cast<unsigned long long>(product)
                                             : static_cast<unsigned long long>(product);
    const unsigned long long d = denominator < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(denominator))
                                                 : static_cast<unsigned long long>(denominator);
    // Adds half a divisor before truncating, with both sides doubled to stay in integers: 5 * 1 /
    // 2 gives (10 + 2) / 4 = 3, and -5 gives -3.
    const unsigned long long q = (2 * p + d) / (2 * d);
    // The negative side reaches one further, so INT_MIN is a valid result. A real quotient of -1
    // looks the same as a failure.
    if (q > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return -1;
    return negative ? static_cast<int>(0ll - static_cast<long long>(q)) : static_cast<int>(q);
}

constexpr int MAX_PATH = 260;

// A calendar date and time of day, in its Win32 layout (wDayOfWeek: 0 for Sunday).
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
// Eight WORDs without padding; adding or widening a field stops the build here.
static_assert(sizeof(SYSTEMTIME) == 16);
