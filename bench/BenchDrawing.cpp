// Painting a window with 500 children (a fill, a frame and one line of text
// each) into the raster context and into the recording context; DrawText in
// fixed metrics side by side with the pango layout of the same strings.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kChildren = 500;

// BeginPaint and EndPaint must enclose the drawing even in a benchmark: BeginPaint validates the
// update region, and without that the window would go on receiving WM_PAINT.
LRESULT childProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg != WM_PAINT)
        return DefWindowProc(h, msg, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawText(dc, u"Child window text", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    EndPaint(h, &ps);
    return 0;
}

// The frame uses the same class as its children, so it paints itself through childProc as well.
// The children fill it without gaps, 25 columns of 40 by 20 rows of 25: child 26 lies in column 1,
// row 1, at (40, 25).
HWND makeWindow()
{
    WNDCLASS wc;
    wc.lpfnWndProc = childProc;
    wc.lpszClassName = u"BenchPaintWnd";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(
        0, u"BenchPaintWnd", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 500, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kChildren; ++i) {
        CreateWindowEx(0, u"BenchPaintWnd", u"", WS_CHILD | WS_VISIBLE, (i % 25) * 40, (i / 25) * 25, 40, 25, frame,
            nullptr, nullptr, nullptr);
    }
    // Handles what window creation left in the queue, so that it does not fall into the timed
    // loop.
    dzt::win::pumpUntilIdle();
    return frame;
}

// RDW_UPDATENOW paints before the call returns, so the timed loops need no message pump. Without
// RDW_ALLCHILDREN the children would not be included.
void paintAll(HWND frame)
{
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void BM_PaintChildrenRaster(benchmark::State& state)
{
    dzt::gdi::setFixedMetrics(0);
    HWND frame = makeWindow();
    for (auto _ : state)
        paintAll(frame);
    DestroyWindow(frame);
}
BENCHMARK(BM_PaintChildrenRaster)->Unit(benchmark::kMillisecond);

// Every child's paint DC records as it draws.
LRESULT recordingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg != WM_PAINT)
        return DefWindowProc(h, msg, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // Switched on before the first drawing call, so that the fill, the frame and the text are all
    // recorded.
    dzt::gdi::setRecording(dc, true);
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawText(dc, u"Child window text", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Read before EndPaint, after which the paint DC may no longer be used.
    benchmark::DoNotOptimize(dzt::gdi::recordedCalls(dc).size());
    EndPaint(h, &ps);
    return 0;
}

void BM_PaintChildrenRecording(benchmark::State& state)
{
    dzt::gdi::setFixedMetrics(0);
    HWND frame = makeWindow();
    // The class keeps childProc, so the procedure is replaced window by window. The frame is left
    // out: only its children record.
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SetWindowLongPtr(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProc));
    for (auto _ : state)
        paintAll(frame);
    DestroyWindow(frame);
}
BENCHMARK(BM_PaintChildrenRecording)->Unit(benchmark::kMillisecond);

// Built on the first call and then shared, so both text benchmarks measure the same 100 strings.
// The letter starts over after 26: i = 27 gives "B".
const std::vector<std::u16string>& strings()
{
    static const std::vector<std::u16string> s = [] {
        std::vector<std::u16string> v;
        for (int i = 0; i < 100; ++i)
            v.push_back(
                u"Heating circuit " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" supply line");
        return v;
    }();
    return s;
}

void measureStrings(benchmark::State& state, int advance)
{
    dzt::gdi::setFixedMetrics(advance);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(200, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (auto _ : state) {
        for (const auto& text : strings()) {
            // DT_CALCRECT draws nothing but writes the measured size into the rectangle, so each
            // string needs a fresh one; otherwise it would be measured against the width of the
            // string before.
            RECT r { 0, 0, 120, 20 };
            benchmark::DoNotOptimize(DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT));
        }
    }
    // The bitmap must be out of the DC before it is deleted. The font is a stock object and needs
    // no deletion.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    // The setting outlives this function, so it goes back to -1, the value the pango benchmark
    // measures with.
    dzt::gdi::setFixedMetrics(-1);
}

void BM_DrawTextFixedMetrics(benchmark::State& state)
{
    measureStrings(state, 0);
}
BENCHMARK(BM_DrawTextFixedMetrics)->Unit(benchmark::kMicrosecond);

void BM_DrawTextPango(benchmark::State& state)
{
    measureStrings(state, -1);
}
BENCHMARK(BM_DrawTextPango)->Unit(benchmark::kMicrosecond);

} // namespace
