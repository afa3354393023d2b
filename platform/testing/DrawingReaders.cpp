/*
 * Gives tests a structured view of two kinds of drawing output. Recorded lines are cut at their
 * last clip mark into a name, arguments and a rectangle, and the first malformed line fails the
 * whole read. A screenshot is loaded once into a shared surface, and the pixel queries check their
 * coordinates against its size before they touch it.
 */
#include "platform/testing/DrawingReaders.h"

#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/ImageFile.h"

#include <algorithm>
#include <charconv>

namespace dzt::drive {

namespace {

constexpr std::string_view kClip = " clip ";

// "L, T, R, B" as the recorder writes rectangles.
bool readRect(std::string_view text, RECT& out)
{
    // The values are gathered here first, so the caller's rectangle is unchanged when the text
    // turns out malformed.
    LONG v[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (end - p < 2 || p[0] != ',' || p[1] != ' ')
                return false;
            p += 2;
        }
        // std::from_chars takes a minus sign but skips no blanks and reports overflow as an error,
        // so the form has to match exactly.
        auto r = std::from_chars(p, end, v[i]);
        if (r.ec != std::errc())
            return false;
        p = r.ptr;
    }
    // Anything left after the fourth number makes the text invalid.
    if (p != end)
        return false;
    out = RECT { v[0], v[1], v[2], v[3] };
    return true;
}

} // namespace

ErrorOr<RecordedCall> tryReadRecordedCall(std::string_view line, std::size_t index)
{
    auto fail = [&](const char* why) {
        // The index counts from 0 and the error's line from 1.
        return Error(CString((std::string(why) + ": '" + std::string(line) + "'").c_str()), "recorded calls",
            static_cast<int>(index + 1));
    };
    // The last mark is the one that counts, as the arguments may hold the same word: in TextOut "a
    // clip b" clip 0, 0, 10, 20 the cut comes after the closing quote.
    const std::size_t clip = line.rfind(kClip);
    if (clip == std::string_view::npos)
        return fail("no clip box");
    RecordedCall call;
    if (!readRect(line.substr(clip + kClip.size()), call.clip))
        return fail("the clip box is not L, T, R, B");
    const std::string_view head = line.substr(0, clip);
    // Without a blank the whole head is the name and the arguments are empty. A head that starts
    // with a blank has no name and fails.
    const std::size_t space = head.find(' ');
    call.name = std::string(head.substr(0, space));
    if (call.name.empty())
        return fail("no call name");
    call.arguments = space == std::string_view::npos ? std::string() : std::string(head.substr(space + 1));
    call.line = std::string(line);
    return call;
}

ErrorOr<std::vector<RecordedCall>> readRecordedCalls(HDC dc)
{
    std::vector<RecordedCall> out;
    const auto lines = gdi::recordedCalls(dc);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back(DZT_TRY(tryReadRecordedCall(lines[i], i)));
    return out;
}

std::vector<RecordedCall> callsNamed(const std::vector<RecordedCall>& calls, std::string_view name)
{
    std::vector<RecordedCall> out;
    std::copy_if(
        calls.begin(), calls.end(), std::back_inserter(out), [&](const RecordedCall& c) { return c.name == name; });
    return out;
}

ErrorOr<ScreenshotPixels> ScreenshotPixels::tryRead(const std::string& path)
{
    auto image = DZT_TRY(gdi::tryLoadImageFile(fromUtf8(path)));
    ScreenshotPixels out;
    out.m_pixels = std::move(image.color);
    return out;
}

int ScreenshotPixels::width() const
{
    // Without a surface both sizes are 0, so every coordinate is outside and the pixel readers
    // never reach the null pointer.
    return m_pixels ? m_pixels->width() : 0;
}

int ScreenshotPixels::height() const
{
    return m_pixels ? m_pixels->height() : 0;
}

COLORREF ScreenshotPixels::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return CLR_INVALID;
    // The surface holds colours multiplied by their alpha, which is undone here so that callers
    // can compare with the plain colour.
    return gdi::unpremultipliedColor(m_pixels->pixel(x, y));
}

int ScreenshotPixels::alpha(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    // The alpha is the top byte of the 32-bit pixel.
    return static_cast<int>(m_pixels->pixel(x, y) >> 24);
}

int ScreenshotPixels::count(const RECT& area, COLORREF color) const
{
    int n = 0;
    // Right and bottom are exclusive. An area from x -5 to 3 is cut to columns 0, 1 and 2, and an
    // empty or fully outside one counts 0.
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height()); ++y)
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width()); ++x)
            n += pixel(x, y) == color;
    return n;
}

} // namespace dzt::drive
