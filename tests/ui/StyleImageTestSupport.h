#pragma once
// Pictures for the style-file and frame-background tests: a 24-bit BMP made
// pixel by pixel, and a path as the wide string the loaders take.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace dzt::test {

// A 24-bit BMP of the size, each pixel from the function.
inline std::string bmpBytes(int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    const int stride = (width * 3 + 3) & ~3;
    const int size = 54 + stride * height;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<std::uint32_t>(stride * height));
    for (int y = 0; y < height; ++y) {
        const int row = 54 + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            b[static_cast<std::size_t>(row + 3 * x)] = static_cast<char>(GetBValue(c));
            b[static_cast<std::size_t>(row + 3 * x + 1)] = static_cast<char>(GetGValue(c));
            b[static_cast<std::size_t>(row + 3 * x + 2)] = static_cast<char>(GetRValue(c));
        }
    }
    return b;
}

inline CString wide(const std::filesystem::path& p) { return CString(p.u16string().c_str()); }

} // namespace dzt::test
