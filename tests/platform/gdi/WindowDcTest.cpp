#include "platform/gdi/DeviceContext.h"

#include "GdiTestSupport.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int g_erased = 0;

LRESULT paintBlack(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_ERASEBKGND)
        ++g_erased;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all { -1000, -1000, 1000, 1000 };
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

class WindowDcTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_erased = 0;
        WNDCLASS wc;
        wc.lpfnWndProc = paintBlack;
        wc.lpszClassName = u"GdiPaintWnd";
        RegisterClass(&wc);
        frame = create(WS_POPUP | WS_VISIBLE, nullptr, { 10, 10, 30, 20 });
        child = create(WS_CHILD | WS_VISIBLE, frame, { 2, 2, 6, 6 });
        dzt::win::pumpUntilIdle();
    }
    static HWND create(DWORD style, HWND parent, RECT r)
    {
        return CreateWindowEx(0, u"GdiPaintWnd", u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            nullptr, nullptr, nullptr);
    }
    HWND frame = nullptr, child = nullptr;
};

} // namespace

// A child draws into its top-level window's surface through its origin, and
// only within its own client area.
TEST_F(WindowDcTest, ChildDrawsThroughItsOrigin)
{
    HDC top = GetWindowDC(frame);
    RECT all { 0, 0, 20, 10 };
    FillRect(top, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HDC dc = GetDC(child);
    RECT big { -5, -5, 100, 100 };
    FillRect(dc, &big, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID);
    ReleaseDC(child, dc);
    EXPECT_EQ(GetPixel(top, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 6, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(top, 1, 2), RGB(255, 255, 255));
    // WS_CLIPCHILDREN keeps the parent's client DC off its child.
    SetWindowLong(frame, GWL_STYLE, GetWindowLong(frame, GWL_STYLE) | WS_CLIPCHILDREN);
    HDC parent = GetDC(frame);
    FillRect(top, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(parent, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(top, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 8, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(parent, 3, 3), CLR_INVALID);
    ReleaseDC(frame, parent);
    ReleaseDC(frame, top);
    EXPECT_EQ(ReleaseDC(frame, top), 0);
}

// BeginPaint clips to the update region, erases when asked and validates.
TEST_F(WindowDcTest, BeginPaintClipsToTheUpdateRegion)
{
    HDC top = GetWindowDC(frame);
    RECT all { 0, 0, 20, 10 };
    FillRect(top, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT part { 10, 0, 12, 10 };
    g_erased = 0;
    InvalidateRect(frame, &part, TRUE);
    UpdateWindow(frame);
    EXPECT_EQ(g_erased, 1);
    EXPECT_EQ(GetPixel(top, 10, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 11, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 12, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(top, 9, 0), RGB(255, 255, 255));
    EXPECT_TRUE(dzt::win::updateRegion(frame)->isEmpty());
    ReleaseDC(frame, top);
}

TEST_F(WindowDcTest, ScreenDcMeasures)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
    SIZE s;
    EXPECT_TRUE(GetTextExtentPoint32(screen, u"a", 1, &s));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), nullptr);
}

// A screenshot repaints the window and its children into a fresh surface.
TEST_F(WindowDcTest, ScreenshotOfAWindowWithAChild)
{
    HDC top = GetWindowDC(frame);
    RECT all { 0, 0, 20, 10 };
    FillRect(top, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(frame, top);
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-gdi-shot.png").string();
    ASSERT_FALSE(dzt::gdi::writeWindowPng(child, path).isError());
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    std::filesystem::remove(path);
    top = GetWindowDC(frame);
    EXPECT_EQ(GetPixel(top, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(top, 3, 3), RGB(0, 0, 0));
    ReleaseDC(frame, top);
    EXPECT_TRUE(dzt::gdi::writeWindowPng(reinterpret_cast<HWND>(0x4321), path).isError());
}

namespace {

LRESULT plainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, msg, w, l);
}

} // namespace

// Default processing erases with the class brush, a COLOR_ index plus 1 included.
TEST_F(WindowDcTest, DefaultPaintingErasesWithTheClassBrush)
{
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = u"GdiPlainWnd";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
    RegisterClass(&wc);
    HWND plain = CreateWindowEx(
        0, u"GdiPlainWnd", u"", WS_POPUP | WS_VISIBLE, 50, 50, 8, 8, nullptr, nullptr, nullptr, nullptr);
    dzt::win::pumpUntilIdle();
    HDC dc = GetDC(plain);
    EXPECT_EQ(GetPixel(dc, 4, 4), GetSysColor(COLOR_HIGHLIGHT));
    ReleaseDC(plain, dc);
    EXPECT_TRUE(dzt::win::updateRegion(plain)->isEmpty());
}

// Default processing of WM_NCPAINT draws a plain frame and the caption in the colours of its state.
TEST_F(WindowDcTest, DefaultFrameAndCaption)
{
    HWND framed = CreateWindowEx(0, u"GdiPaintWnd", u"Title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 120,
        nullptr, nullptr, nullptr, nullptr);
    dzt::win::pumpUntilIdle();
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-gdi-framed.png").string();
    ASSERT_FALSE(dzt::gdi::writeWindowPng(framed, path).isError());
    std::filesystem::remove(path);
    HDC dc = GetWindowDC(framed);
    const RECT insets = dzt::win::nonClientInsets(WS_OVERLAPPEDWINDOW, 0, false);
    const bool active = GetActiveWindow() == framed;
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, 1, 50), GetSysColor(COLOR_3DFACE));
    // Inside the caption, right of the title and left of the buttons.
    EXPECT_EQ(GetPixel(dc, 70, insets.top - 2), GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The client area is painted by the window (black).
    EXPECT_EQ(GetPixel(dc, insets.left + 5, insets.top + 5), RGB(0, 0, 0));
    // The caption buttons are frame controls: the close cross crosses the middle of the last box.
    const int boxTop = insets.top - GetSystemMetrics(SM_CYCAPTION) + 1;
    const int closeLeft = 200 - insets.right - GetSystemMetrics(SM_CXSIZE);
    EXPECT_EQ(GetPixel(dc, closeLeft + 18, boxTop + 10), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, closeLeft + 3, boxTop + 10), GetSysColor(COLOR_3DFACE));
    ReleaseDC(framed, dc);
}

// A recorded window logs what each of its DCs drew when the DC is released; other windows' DCs stay out.
TEST_F(WindowDcTest, WindowRecordingCollectsItsDcs)
{
    ASSERT_TRUE(dzt::gdi::setWindowRecording(child, true));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const auto calls = dzt::gdi::windowRecordedCalls(child);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("FillRect -1000, -1000, 1000, 1000 solid 0, 0, 0", 0), 0u) << calls[0];
    EXPECT_TRUE(dzt::gdi::windowRecordedCalls(frame).empty());
    ASSERT_TRUE(dzt::gdi::setWindowRecording(child, false));
    EXPECT_TRUE(dzt::gdi::windowRecordedCalls(child).empty());
    HWND gone = create(WS_CHILD, frame, { 0, 0, 1, 1 });
    DestroyWindow(gone);
    EXPECT_FALSE(dzt::gdi::setWindowRecording(gone, true));
}

// Default processing of WM_CTLCOLOR... answers the system colours and brush: the window colour for
// edits and list boxes, the face colour for the others.
TEST_F(WindowDcTest, DefaultControlColours)
{
    HDC dc = GetDC(child);
    const LRESULT edit = DefWindowProc(frame, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(edit, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    const LRESULT button = DefWindowProc(frame, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(button, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE)));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_3DFACE));
    ReleaseDC(child, dc);
}
