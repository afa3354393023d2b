// dzthost imagewnd: an image window of the given size over the main window
// shows FILE; its paint is recorded and printed one drawing call per line
// (fill, image, frame), and the window's picture is written with --png.

#include "host/HostArgs.h"
#include "ui/CdorImageWnd.h"

#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/testing/DrawingReaders.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace dzthost {

namespace {

constexpr const char* kUsage = "usage: dzthost imagewnd FILE [--style S] [--size WxH] [--bg-mode 1|2|3] [--bg R,G,B] "
                               "[--transparent R,G,B] [--frame] [--png OUT]\n";
// Bounds both sides of --size, the limit itself included.
constexpr int kMaxSide = 8192;

// The whole numbers among the words of a recorded call ("A, B, C, D from ...").
std::vector<long> numbers(const std::string& text)
{
    std::vector<long> out;
    std::string cleaned = text;
    // Brackets and commas become blanks so that the stream splits at them: "(10, 20) from 5"
    // yields 10, 20 and 5. Words that parseLong refuses are dropped, so positions in the result
    // count numbers only.
    for (char& c : cleaned)
        if (c == ',' || c == '(' || c == ')')
            c = ' ';
    std::istringstream in(cleaned);
    for (std::string word; in >> word;) {
        long n = 0;
        if (parseLong(word, n))
            out.push_back(n);
    }
    return out;
}

// Just joins four numbers with blanks; the image lines pass a width and a height as the last two.
std::string rectWords(long l, long t, long r, long b)
{
    return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b);
}

// The recorded calls as the command prints them: fills, images and the frame's lines as one frame.
std::vector<std::string> drawingLines(const std::vector<dzt::drive::RecordedCall>& calls, COLORREF key)
{
    std::vector<std::string> lines;
    // White is the background colour of a new DC, so a fill recorded before any SetBkColor is
    // printed with it.
    std::string bk = "255, 255, 255";
    std::vector<long> frame; // points of the frame's lines
    std::string frameColor;
    // Closes the frame collected so far, if there is one, as the box around its points. The points
    // are flat x, y pairs; with the largest x and y at 201 the printed right and bottom are 202,
    // because these edges lie one past the last pixel.
    auto endFrame = [&] {
        if (frame.empty())
            return;
        long l = LONG_MAX, t = LONG_MAX, r = LONG_MIN, b = LONG_MIN;
        for (std::size_t i = 0; i + 1 < frame.size(); i += 2) {
            l = std::min(l, frame[i]);
            r = std::max(r, frame[i]);
            t = std::min(t, frame[i + 1]);
            b = std::max(b, frame[i + 1]);
        }
        lines.push_back("frame " + rectWords(l, t, r + 1, b + 1) + " " + frameColor);
        frame.clear();
    };
    for (const auto& call : calls) {
        if (call.name == "LineTo") {
            const auto n = numbers(call.arguments);
            // A usable call holds at least seven numbers: the first four are the two end points
            // and the last three the colour. Any between them are skipped.
            if (n.size() >= 7) {
                frame.insert(frame.end(), n.begin(), n.begin() + 4);
                frameColor = std::to_string(n[n.size() - 3]) + ", " + std::to_string(n[n.size() - 2]) + ", "
                    + std::to_string(n[n.size() - 1]);
            }
            // Leaving before endFrame lets consecutive lines gather into one frame.
            continue;
        }
        // Any other call ends the frame, even one that prints nothing, so the frame line keeps its
        // place in the drawing order.
        endFrame();
        if (call.name == "SetBkColor") {
            // Kept as recorded text, since later fills print it unchanged. It stays in force until
            // the next SetBkColor.
            bk = call.arguments;
        } else if (call.name == "ExtTextOut") {
            // An ExtTextOut without a rectangle is no fill and gives no line. The 6 below is the
            // length of " rect ".
            const std::size_t at = call.arguments.find(" rect ");
            if (at == std::string::npos)
                continue;
            const auto n = numbers(call.arguments.substr(at + 6));
            if (n.size() >= 4)
                lines.push_back("fill " + rectWords(n[0], n[1], n[2], n[3]) + " " + bk);
        } else if (call.name == "CImage::Draw" || call.name == "CImage::TransparentBlt") {
            // The last " to " is searched for, so the same word earlier in the arguments does no
            // harm, and numbers before it are not counted.
            const std::size_t to = call.arguments.rfind(" to ");
            if (to == std::string::npos)
                continue;
            const auto n = numbers(call.arguments.substr(to + 4));
            // Eight numbers are needed: the edges of the target, then those of the source.
            if (n.size() < 8)
                continue;
            // Edges are turned into position and size: a target of 10, 20, 110, 70 prints as 10 20
            // 100 50.
            std::string line = "image " + rectWords(n[0], n[1], n[2] - n[0], n[3] - n[1]) + " from "
                + rectWords(n[4], n[5], n[6] - n[4], n[7] - n[5]);
            // The key comes from the caller, not from the recorded call, so every such line of one
            // run shows the same colour.
            if (call.name == "CImage::TransparentBlt")
                line += " key " + std::to_string(GetRValue(key)) + ", " + std::to_string(GetGValue(key)) + ", "
                    + std::to_string(GetBValue(key));
            lines.push_back(line);
        }
    }
    // Lines at the very end of the recording have no later call to close their frame.
    endFrame();
    return lines;
}

} // namespace

// The whole command line is checked before the host is started, so a wrong argument returns 2
// without starting it. Later failures return 1.
int runImageWnd(const std::vector<std::string>& args)
{
    std::string file;
    std::string png;
    // -1 stands for "not given", because 0 is a valid style word.
    long style = -1;
    long mode = -1;
    int width = 202;
    int height = 202;
    COLORREF background = CLR_INVALID;
    COLORREF transparent = CLR_INVALID;
    bool frame = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--png" && hasValue) {
            png = args[++i];
        } else if (a == "--style" && hasValue) {
            const std::string& v = args[++i];
            char* end = nullptr;
            // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "0x10" is
            // 16 and "010" is 8. The end pointer then shows unread characters, which refuses
            // "12x"; an empty value is tested separately because it would pass as 0.
            style = std::strtol(v.c_str(), &end, 0);
            if (v.empty() || *end || style < 0 || style > 0xFFFF) {
                std::fprintf(stderr, "dzthost imagewnd: --style: '%s' is not a style word from 0 to 0xFFFF\n", v.c_str());
                return 2;
            }
        } else if (a == "--size" && hasValue) {
            const std::string& v = args[++i];
            if (!parseSize(v, width, height) || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
                std::fprintf(stderr, "dzthost imagewnd: --size: '%s' is not WxH from 1 to %d\n", v.c_str(), kMaxSide);
                return 2;
            }
        } else if (a == "--bg-mode" && hasValue) {
            const std::string& v = args[++i];
            if (!parseLong(v, mode) || mode < 1 || mode > 3) {
                std::fprintf(stderr, "dzthost imagewnd: --bg-mode: '%s' is not 1, 2 or 3\n", v.c_str());
                return 2;
            }
        } else if ((a == "--bg" || a == "--transparent") && hasValue) {
            const std::string& v = args[++i];
            // The conditional yields the variable itself, so parseColor writes straight into the
            // one the option names.
            if (!parseColor(v, a == "--bg" ? background : transparent)) {
                std::fprintf(stderr, "dzthost imagewnd: %s: '%s' is not r,g,b\n", a.c_str(), v.c_str());
                return 2;
            }
        } else if (a == "--frame") {
            frame = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost imagewnd: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    HostApp* app = startedHost();
    if (!app)
        return 1;
    CdorImageWnd wnd;
    // For a child window the menu argument carries the control's id, here 100.
    if (!wnd.CreateEx(0, AFX_WND, u"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, app->mainWindow(),
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100)))) {
        std::fprintf(stderr, "dzthost imagewnd: the window cannot be made\n");
        return 1;
    }
    // A failed load does not end the command: the window is still painted and its calls printed,
    // and only the exit code at the end tells of it.
    const bool loaded = wnd.loadImage(dzt::fromUtf8(file).c_str());
    // The setters run only for options that were given, so the window otherwise keeps its own
    // defaults; setDrawFrame below is the exception and is called either way.
    if (style >= 0)
        wnd.setStyle(static_cast<std::uint16_t>(style));
    if (mode > 0)
        wnd.setBackgroundMode(static_cast<int>(mode));
    if (background != CLR_INVALID)
        wnd.setBackgroundColor(background);
    if (transparent != CLR_INVALID)
        wnd.setTransparentColor(transparent);
    wnd.setDrawFrame(frame);
    if (!loaded)
        std::printf("not loaded %s\n", file.c_str());

    // The window's paint, drawn into a picture of its client area with the recording on.
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost imagewnd: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    CBitmap* before = dc.SelectObject(&bitmap);
    // Recording has to be on before paint, and the calls are read before it is turned off again.
    dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    CRect client;
    wnd.GetClientRect(&client);
    wnd.paint(dc, client);
    auto calls = dzt::drive::readRecordedCalls(dc.GetSafeHdc());
    dzt::gdi::setRecording(dc.GetSafeHdc(), false);
    if (calls.isError()) {
        std::fprintf(stderr, "dzthost imagewnd: %s\n", dzt::toUtf8(calls.error().toString().view()).c_str());
        dc.SelectObject(before);
        return 1;
    }
    // The key is read from the window after its setters ran, so it is the given colour or, without
    // --transparent, the window's own.
    for (const std::string& line : drawingLines(calls.value(), wnd.m_transparentColor))
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // A default ErrorOr<void> counts as success, so one check below serves runs with and without
    // --png. The picture must be written while the bitmap is still selected.
    auto written = png.empty() ? dzt::ErrorOr<void>() : dzt::gdi::writePng(dc.GetSafeHdc(), png);
    dc.SelectObject(before);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost imagewnd: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    // The picture is written even when the file did not load, but the command then still returns
    // 1.
    return loaded ? 0 : 1;
}

} // namespace dzthost
