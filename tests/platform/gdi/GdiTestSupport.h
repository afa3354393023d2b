#pragma once
// A small memory DC on a 32-bit bitmap, filled white, for pixel checks.

#include "platform/gdi/WinGdi.h"

#include <string>

struct TestCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    TestCanvas(int width, int height)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all { 0, 0, width, height };
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~TestCanvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    // One character per pixel of a row: '#' for black, '.' for white, '?' otherwise.
    std::string row(int y, int from, int to) const
    {
        std::string s;
        for (int x = from; x < to; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            s += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        return s;
    }
};
