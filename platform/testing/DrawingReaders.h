#pragma once
// What tests read of the drawing layer: the recorded calls of a recording DC,
// split into their parts, and the pixels of a screenshot PNG.

#include "platform/core/ErrorOr.h"
#include "platform/gdi/WinGdi.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::gdi {
class Surface;
}

namespace dzt::drive {

// One recorded line: "NAME ARGUMENTS clip L, T, R, B".
struct RecordedCall {
    std::string name;
    std::string arguments; // as recorded, without the clip box
    RECT clip {};
    std::string line; // the whole line
};

// A recorded line in its parts; the error names the line's index and text.
[[nodiscard]] ErrorOr<RecordedCall> tryReadRecordedCall(std::string_view line, std::size_t index = 0);
// Every call the DC recorded since recording began; empty for a stale DC.
[[nodiscard]] ErrorOr<std::vector<RecordedCall>> readRecordedCalls(HDC dc);
// The calls of that name, in order.
std::vector<RecordedCall> callsNamed(const std::vector<RecordedCall>& calls, std::string_view name);

// The pixels of a PNG file (a screenshot), as plain colours.
class ScreenshotPixels {
public:
    // The error names the file and why it could not be read.
    [[nodiscard]] static ErrorOr<ScreenshotPixels> tryRead(const std::string& path);

    int width() const;
    int height() const;
    // The colour without its alpha; CLR_INVALID outside the picture.
    COLORREF pixel(int x, int y) const;
    // 0 (transparent) to 255; 0 outside the picture.
    int alpha(int x, int y) const;
    // How many pixels of the rectangle (cut to the picture) have that colour.
    int count(const RECT& area, COLORREF color) const;

private:
    std::shared_ptr<const gdi::Surface> m_pixels;
};

} // namespace dzt::drive
