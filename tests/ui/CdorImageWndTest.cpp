// The image window's paint: the placements of each style, the tiling counts,
// the background modes, the transparent colour and the frame.

#include "ui/CdorImageWnd.h"

#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/testing/DrawingReaders.h"
#include "platform/win/SystemSettings.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An image of one colour, its bottom-left pixel in another.
void fill(CImage& image, int width, int height, COLORREF color, COLORREF bottomLeft)
{
    // A failed assertion returns from fill() alone; the calling test goes on with an empty image.
    ASSERT_TRUE(image.Create(width, height, 32));
    CDC* dc = CDC::FromHandle(image.GetDC());
    dc->FillSolidRect(0, 0, width, height, color);
    // Rows count from the top, so height - 1 is the bottom one. It is set after the fill, which
    // would otherwise cover it.
    dc->SetPixel(0, height - 1, bottomLeft);
    // Pairs with GetDC() above and must come before the image is drawn, as its bitmap is selected
    // in that DC until then.
    image.ReleaseDC();
}

// What one paint did, reduced to what the tests compare. The defaults describe a paint that drew
// nothing.
struct Painted {
    std::vector<std::string> images; // "NAME to L, T, R, B from L, T, R, B"
    // Counts ExtTextOut calls, because FillSolidRect fills its rectangle through that function.
    int fills = 0;
    // Counts LineTo calls; the frame takes four, one for each side.
    int lines = 0;
    COLORREF pixel = 0;
};

// Paints the window's drawing into a memory DC of the client size.
Painted paint(CdorImageWnd& wnd, int width, int height, POINT probe = { 0, 0 })
{
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    // Comes before recording starts, so it is not counted as a fill. Its odd colour marks the
    // pixels that the window leaves untouched.
    dc.FillSolidRect(0, 0, width, height, RGB(1, 2, 3));
    dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    wnd.paint(dc, CRect(0, 0, width, height));
    Painted p;
    auto calls = dzt::drive::readRecordedCalls(dc.GetSafeHdc());
    EXPECT_FALSE(calls.isError());
    for (const auto& call : calls.value()) {
        if (call.name == "CImage::Draw" || call.name == "CImage::TransparentBlt") {
            // Keeps the part from " to " onwards and drops what stands before it, so a row
            // compares the function, the target and the source rectangle.
            const std::size_t to = call.arguments.find(" to ");
            p.images.push_back(call.name + call.arguments.substr(to));
        } else if (call.name == "ExtTextOut") {
            ++p.fills;
        } else if (call.name == "LineTo") {
            ++p.lines;
        }
    }
    // Read while the bitmap is still selected; after the next line the DC no longer shows the
    // painted picture.
    p.pixel = dc.GetPixel(probe.x, probe.y);
    dc.SelectObject(before);
    return p;
}

// iw and ih are the image's size, cw and ch the client area's. The expected images are listed in
// drawing order.
struct PlacementRow {
    const char* what;
    std::uint16_t style;
    int iw, ih, cw, ch;
    int fills;
    std::vector<std::string> images;
};

// The fitted placement keeps one pixel free on each side. A client of 202 leaves 200, so an image
// of 100 x 50 doubles to 200 x 100 and its top is 1 + (200 - 100) / 2 = 51. The centred one uses
// the whole client area: (202 - 40) / 2 = 81 and (102 - 40) / 2 = 31.
TEST(CdorImageWndTest, PlacementsOfEachStyle)
{
    // Shrinking 404 x 101 by 2 gives 202 x 50, so the top is (102 - 50) / 2 = 26. Tiling 16 over
    // 40 takes three steps, the last one 8 pixels long. Where one direction is stretched, the
    // whole image is squeezed into that rest; where both are tiled, the source is cut to 8
    // instead. Values that name no placement draw neither an image nor a background.
    const PlacementRow rows[] = {
        { "fitted, wide", 4, 100, 50, 202, 202, 1, { "CImage::Draw to 1, 51, 201, 151 from 0, 0, 100, 50" } },
        { "fitted, tall", 4, 50, 100, 202, 202, 1, { "CImage::Draw to 51, 1, 151, 201 from 0, 0, 50, 100" } },
        { "centred", 0, 40, 40, 202, 102, 1, { "CImage::Draw to 81, 31, 121, 71 from 0, 0, 40, 40" } },
        { "shrink, small", 8, 40, 40, 202, 102, 1, { "CImage::Draw to 81, 31, 121, 71 from 0, 0, 40, 40" } },
        // Scaled by the larger ratio to the client size: 404 / 202 = 2.
        { "shrink, large", 8, 404, 101, 202, 102, 1, { "CImage::Draw to 0, 26, 202, 76 from 0, 0, 404, 101" } },
        { "stretched", 0x30, 16, 16, 40, 40, 0, { "CImage::Draw to 1, 1, 39, 39 from 0, 0, 16, 16" } },
        { "stretched across, tiled down", 0x210, 16, 16, 40, 40, 0,
            { "CImage::Draw to 0, 0, 40, 16 from 0, 0, 16, 16", "CImage::Draw to 0, 16, 40, 32 from 0, 0, 16, 16",
                "CImage::Draw to 0, 32, 40, 40 from 0, 0, 16, 16" } },
        { "tiled across, stretched down", 0x120, 16, 16, 40, 40, 0,
            { "CImage::Draw to 0, 0, 16, 40 from 0, 0, 16, 16", "CImage::Draw to 16, 0, 32, 40 from 0, 0, 16, 16",
                "CImage::Draw to 32, 0, 40, 40 from 0, 0, 16, 16" } },
        { "tiled both ways", 0x300, 16, 16, 40, 40, 0,
            { "CImage::Draw to 0, 0, 16, 16 from 0, 0, 16, 16", "CImage::Draw to 16, 0, 32, 16 from 0, 0, 16, 16",
                "CImage::Draw to 32, 0, 40, 16 from 0, 0, 8, 16", "CImage::Draw to 0, 16, 16, 32 from 0, 0, 16, 16",
                "CImage::Draw to 16, 16, 32, 32 from 0, 0, 16, 16", "CImage::Draw to 32, 16, 40, 32 from 0, 0, 8, 16",
                "CImage::Draw to 0, 32, 16, 40 from 0, 0, 16, 8", "CImage::Draw to 16, 32, 32, 40 from 0, 0, 16, 8",
                "CImage::Draw to 32, 32, 40, 40 from 0, 0, 8, 8" } },
        { "another value", 0x10, 16, 16, 40, 40, 0, {} },
        { "another value", 0x2, 16, 16, 40, 40, 0, {} },
    };
    for (const PlacementRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A new window for each row, so no style or image carries over. Its paint() is called
        // directly, without creating the window.
        CdorImageWnd wnd;
        fill(*wnd.m_image, row.iw, row.ih, RGB(200, 0, 0), RGB(200, 0, 0));
        wnd.setStyle(row.style);
        const Painted p = paint(wnd, row.cw, row.ch);
        EXPECT_EQ(p.images, row.images);
        EXPECT_EQ(p.fills, row.fills);
        EXPECT_EQ(p.lines, 0);
    }
}

TEST(CdorImageWndTest, BackgroundModes)
{
    const std::pair<int, COLORREF> face[] = { { COLOR_3DFACE, RGB(240, 240, 240) } };
    // Fixes the face colour that mode 2 is expected to show, so the row does not depend on the
    // system's setting.
    dzt::win::SystemSettings::instance().setColors(face);
    struct Row {
        int mode;
        std::uint16_t style;
        POINT probe;
        COLORREF margin;
    };
    // The fitted image covers y from 51 to 151, so the probe at (100, 10) hits the background
    // above it. Mode 1 shows the colour set on the window, mode 2 the face colour and mode 3
    // white, which is the colour given to the image's bottom-left pixel. Under the tiles the same
    // probe hits the image and finds red.
    const Row rows[] = {
        { 1, 4, { 100, 10 }, RGB(0, 0, 255) },
        { 2, 4, { 100, 10 }, RGB(240, 240, 240) },
        { 3, 4, { 100, 10 }, RGB(255, 255, 255) },
        // The stretch and tile styles use no background colour: the one-pixel margin stays as it was.
        { 3, 0x30, { 0, 0 }, RGB(1, 2, 3) },
        { 3, 0x300, { 100, 10 }, RGB(200, 0, 0) },
    };
    for (const Row& row : rows) {
        // Puts both values into one number: mode 3 with style 0x30 reads 3048.
        SCOPED_TRACE(row.mode * 1000 + row.style);
        CdorImageWnd wnd;
        fill(*wnd.m_image, 100, 50, RGB(200, 0, 0), RGB(255, 255, 255));
        wnd.setStyle(row.style);
        wnd.setBackgroundColor(RGB(0, 0, 255));
        wnd.setBackgroundMode(row.mode);
        EXPECT_EQ(paint(wnd, 202, 202, row.probe).pixel, row.margin);
    }
}

TEST(CdorImageWndTest, TheTransparentColourAndThePlacementsNamedByValue)
{
    struct Row {
        std::uint16_t style;
        std::string image;
    };
    // Decided: 0x40 and 0x48 are the centred and the shrink placement; the centred one draws without the colour.
    const Row rows[] = {
        { 0x00, "CImage::Draw to 81, 31, 121, 71 from 0, 0, 40, 40" },
        { 0x08, "CImage::TransparentBlt to 81, 31, 121, 71 from 0, 0, 40, 40" },
        { 0x04, "CImage::TransparentBlt to 51, 1, 151, 101 from 0, 0, 40, 40" },
        { 0x30, "CImage::TransparentBlt to 1, 1, 201, 101 from 0, 0, 40, 40" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        CdorImageWnd wnd;
        fill(*wnd.m_image, 40, 40, RGB(200, 0, 0), RGB(255, 0, 255));
        wnd.setStyle(row.style);
        wnd.setTransparentColor(RGB(255, 0, 255));
        // Setting the colour adds 0x40 and keeps the placement bits, so 0x08 becomes 0x48. Code
        // that compares the style has to allow for this bit.
        EXPECT_EQ(wnd.m_style, row.style | 0x40);
        // With 202 x 102 the fitted placement has 200 x 100 to fill. The smaller ratio, 100 / 40 =
        // 2.5, decides, giving 100 x 100 at x = 1 + (200 - 100) / 2 = 51.
        const Painted p = paint(wnd, 202, 102);
        ASSERT_EQ(p.images.size(), 1u);
        EXPECT_EQ(p.images[0], row.image);
    }
}

TEST(CdorImageWndTest, NoImageShowsTheFaceColourAndTheFrameGoesRound)
{
    dzt::test::TempDir dir;
    CdorImageWnd wnd;
    EXPECT_EQ(wnd.m_style, 4);
    EXPECT_EQ(wnd.m_backgroundMode, 1);
    // All bits set is no RGB value and so stands for no transparent colour.
    EXPECT_EQ(wnd.m_transparentColor, static_cast<COLORREF>(-1));
    EXPECT_EQ(wnd.m_backgroundColor, GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(wnd.m_frameColor, GetSysColor(COLOR_WINDOWFRAME));
    // The file was never written, so loading fails and the window has no image when it is painted
    // below.
    EXPECT_FALSE(wnd.loadImage(dzt::fromUtf8((dir / "missing.png").string()).c_str()));
    wnd.setDrawFrame(TRUE);
    wnd.setFrameColor(RGB(0, 128, 0));
    const Painted p = paint(wnd, 30, 20, POINT { 10, 10 });
    EXPECT_TRUE(p.images.empty());
    EXPECT_EQ(p.fills, 1);
    EXPECT_EQ(p.lines, 4);
    EXPECT_EQ(p.pixel, GetSysColor(COLOR_3DFACE));
    // The far corner is probed because LineTo leaves out its end point, so a frame drawn one pixel
    // short would show here.
    EXPECT_EQ(paint(wnd, 30, 20, POINT { 29, 19 }).pixel, RGB(0, 128, 0));
    EXPECT_EQ(paint(wnd, 30, 20, POINT { 0, 0 }).pixel, RGB(0, 128, 0));

    // A file that loads replaces the image.
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(7, 5, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 7, 5, RGB(1, 1, 1));
    const std::string path = (dir / "seven.png").string();
    ASSERT_FALSE(dzt::gdi::writePng(dc.GetSafeHdc(), path).isError());
    dc.SelectObject(before);
    // 7 x 5 differs from the sizes used elsewhere, so the width below can only come from this
    // file.
    EXPECT_TRUE(wnd.loadImage(dzt::fromUtf8(path).c_str()));
    EXPECT_EQ(wnd.m_image->GetWidth(), 7);
    // A failed load does not keep the previous image: the 7 x 5 one is gone and the window is back
    // to its background alone.
    EXPECT_FALSE(wnd.loadImage(u"/no/such/file.png"));
    EXPECT_TRUE(wnd.m_image->IsNull());
}

} // namespace
