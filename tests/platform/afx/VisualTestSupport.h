#pragma once
// A recording memory DC on a white 32-bit bitmap for the drawing tests of the
// visual managers, the drawing manager and the image classes.

#include "platform/afx/CDC.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dzt::test {

struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
        dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    }
    ~Canvas() { dc.SelectObject(previous); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF at(int x, int y) { return dc.GetPixel(x, y); }
    std::vector<std::string> calls() { return dzt::gdi::recordedCalls(dc.GetSafeHdc()); }
    // The recorded lines that start with the prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : calls())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    void restartRecording() { dzt::gdi::setRecording(dc.GetSafeHdc(), true); }
};

} // namespace dzt::test
