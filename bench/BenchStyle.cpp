// Applying the sample style file side by side with reading its bytes, and
// copying the frame background behind a bar side by side with a memcpy of the
// same pixels.

#include "platform/sys/DebugOutput.h"
#include "platform/sys/File.h"
#include "ui/CdorVisualManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Two pairs set a style operation beside its bare cost: applying the sample file against reading
// it, and drawing a bar's background against copying as many bytes. The manager, the path and the
// drawing targets are set up before the loops, so only the operation itself is timed. Both bar
// cases take their sizes from the same constants and have to stay in step.
const std::filesystem::path kSample = std::filesystem::path(DZT_SOURCE_DIR) / "samples" / "styles" / "salbei.style.txt";

void BM_ApplySampleStyle(benchmark::State& state)
{
    dzt::sys::DebugCapture quiet;
    CdorVisualManager m;
    const CString path(kSample.u16string().c_str());
    for (auto _ : state) {
        m.SetStyleFile(path);
        benchmark::DoNotOptimize(m.m_bStyleLoaded);
    }
}
BENCHMARK(BM_ApplySampleStyle)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadSampleStyleBytes(benchmark::State& state)
{
    for (auto _ : state) {
        auto read = dzt::sys::readWholeFile(kSample);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadSampleStyleBytes)->Iterations(1000)->Unit(benchmark::kMicrosecond);

constexpr int kFrameWidth = 1600, kFrameHeight = 1000, kBarHeight = 40;

void BM_CopyFrameBackgroundBehindBar(benchmark::State& state)
{
    dzt::sys::DebugCapture quiet;
    CdorVisualManager m;
    m.SetStyleFile(CString(kSample.u16string().c_str()));
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    m.PrepareFrameBackground(&screen, kFrameWidth, kFrameHeight);
    CDC bar;
    bar.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(kFrameWidth, kBarHeight, 1, 32, nullptr);
    // Drawing goes to the bitmap selected into the DC, and a new memory DC holds only a one-pixel
    // one. The previous bitmap is put back after the loop so that this one is no longer selected
    // when it is destroyed.
    CBitmap* previous = bar.SelectObject(&bitmap);
    const CRect rect(0, 0, kFrameWidth, kBarHeight);
    for (auto _ : state)
        m.DrawFrameBackground(&bar, nullptr, rect, rect);
    bar.SelectObject(previous);
}
BENCHMARK(BM_CopyFrameBackgroundBehindBar)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBarPixels(benchmark::State& state)
{
    // Four bytes per pixel, as in the 32-bit bitmap: 1600 x 40 x 4 = 256,000 bytes.
    const std::size_t bytes = std::size_t(kFrameWidth) * kBarHeight * 4;
    std::vector<unsigned char> from(std::size_t(kFrameWidth) * kFrameHeight * 4, 7), to(bytes);
    for (auto _ : state) {
        // Copies from the middle of the frame: the offset is (6,400,000 - 256,000) / 2 = 3,072,000
        // bytes, the start of row 480.
        std::memcpy(to.data(), from.data() + (from.size() - bytes) / 2, bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBarPixels)->Unit(benchmark::kMicrosecond);

} // namespace
