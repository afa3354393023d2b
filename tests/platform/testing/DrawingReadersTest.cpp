// Tests read the recorded calls of a DC in their parts and the pixels of a screenshot.

#include "platform/testing/DrawingReaders.h"

#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Leaves everything to the default handling, which erases the background with the class brush. The
// colours in the screenshot test come from there.
LRESULT plainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, msg, w, l);
}

} // namespace

// A small paint reads back call by call, each with its clip box.
TEST(DrawingReadersTest, RecordedCallsInTheirParts)
{
    TestCanvas canvas(20, 10);
    // Recording is switched on before the first drawing call, so FillRect is expected as the first
    // entry.
    dzt::gdi::setRecording(canvas.dc, true);
    RECT r { 1, 1, 5, 5 };
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Narrows the clip box from 20 by 10 to 8 by 8 for later calls. The earlier FillRect must keep
    // the right edge 20, while LineTo reports 8.
    IntersectClipRect(canvas.dc, 0, 0, 8, 8);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 6, 0);
    auto calls = dzt::drive::readRecordedCalls(canvas.dc);
    ASSERT_FALSE(calls.isError());
    ASSERT_GE(calls.value().size(), 4u);
    const auto& fill = calls.value().front();
    EXPECT_EQ(fill.name, "FillRect");
    EXPECT_EQ(fill.clip.right, 20);
    const auto lines = dzt::drive::callsNamed(calls.value(), "LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].clip.right, 8);
    EXPECT_EQ(lines[0].clip.bottom, 8);
    EXPECT_NE(lines[0].arguments.find("6, 0"), std::string::npos) << lines[0].arguments;
    // A handle without recorded calls gives an empty list and not an error.
    EXPECT_TRUE(dzt::drive::readRecordedCalls(reinterpret_cast<HDC>(0x4444)).value().empty());
}

// A line that is not in the recorder's form names itself and its index.
TEST(DrawingReadersTest, BadLinesAreNamed)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        { "FillRect 0, 0, 1, 1", "no clip box" },
        { "FillRect clip 0, 0, 1", "the clip box is not L, T, R, B" },
        { "FillRect clip 0, 0, 1, 1x", "the clip box is not L, T, R, B" },
        { " clip 0, 0, 1, 1", "no call name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = dzt::drive::tryReadRecordedCall(c.line, 2);
        ASSERT_TRUE(r.isError());
        EXPECT_EQ(r.error().line(), 3);
        EXPECT_NE(dzt::toUtf8(r.error().message().view()).find(c.message), std::string::npos);
    }
    // The name ends at the first blank, the arguments reach up to the word clip, and the box
    // follows. Its edges may be negative.
    auto ok = dzt::drive::tryReadRecordedCall("SaveDC 1 clip -2, 0, 3, 4");
    ASSERT_FALSE(ok.isError());
    EXPECT_EQ(ok.value().arguments, "1");
    EXPECT_EQ(ok.value().clip.left, -2);
}

// A screenshot of a framed window with a child reads back pixel by pixel.
// Regression: the redraw of a screenshot erased without a DC, so the client
// areas stayed transparent.
TEST(DrawingReadersTest, ScreenshotPixels)
{
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = u"ReaderChild";
    // Windows accepts a system colour's index plus one in place of a brush handle; the one keeps
    // index 0 from looking like no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
    RegisterClass(&wc);
    // The same structure registers the second class: name and brush change, the window procedure
    // stays.
    wc.lpszClassName = u"ReaderFrame";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, u"ReaderFrame", u"Shot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 120, 90, nullptr,
        nullptr, nullptr, nullptr);
    CreateWindowEx(0, u"ReaderChild", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, frame, nullptr, nullptr, nullptr);
    dzt::win::pumpUntilIdle();
    dzt::test::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    ASSERT_FALSE(dzt::gdi::writeWindowPng(frame, path).isError());
    auto shot = dzt::drive::ScreenshotPixels::tryRead(path);
    ASSERT_FALSE(shot.isError());
    const auto& px = shot.value();
    EXPECT_EQ(px.width(), 120);
    EXPECT_EQ(px.height(), 90);
    // The frame stands at the screen's origin, so the screen position of its client area is also
    // the position inside the image. The offsets below start from there.
    POINT client { 0, 0 };
    ClientToScreen(frame, &client);
    EXPECT_EQ(px.pixel(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(px.pixel(client.x + 10, client.y + 10), GetSysColor(COLOR_HIGHLIGHT));
    // The child is 20 wide from 10 on, so 29 is its last column and 30 already shows the frame's
    // background.
    EXPECT_EQ(px.pixel(client.x + 29, client.y + 19), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(px.pixel(client.x + 30, client.y + 19), GetSysColor(COLOR_WINDOW));
    // The area of 40 by 40 is larger than the child, so the count of 20 times 10 also shows that
    // its colour does not spill over.
    EXPECT_EQ(px.count(RECT { client.x, client.y, client.x + 40, client.y + 40 }, GetSysColor(COLOR_HIGHLIGHT)), 200);
    EXPECT_EQ(px.alpha(5, 5), 255);
    // Columns run from 0 to 119. Positions outside give an invalid colour or an alpha of 0 instead
    // of failing.
    EXPECT_EQ(px.pixel(120, 0), CLR_INVALID);
    EXPECT_EQ(px.alpha(-1, 0), 0);
    auto missing = dzt::drive::ScreenshotPixels::tryRead((dir / "none.png").string());
    ASSERT_TRUE(missing.isError());
    // The error carries the path of the file that could not be read.
    EXPECT_NE(missing.error().file().find("none.png"), std::string::npos);
}
