// The cross-section's items and their painting: constructors, the four image
// modes with magenta transparent, the frames, the section painter's bands,
// clip and rest, on a recording memory DC.

#include "elements/CSchichtViewItem.h"
#include "elements/SectionGraphic.h"

#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/testing/DrawingReaders.h"
#include "platform/win/SystemSettings.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// COLORREF holds red in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kWhite = 0xFFFFFF;
// The colour the section painter fills with. It differs slightly from kWhite, so a painted
// background can be told from a pixel that was never touched.
constexpr COLORREF kBackground = 0xFCFCFC;

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

// A 24-bit BMP of 2 x 2 pixels: red, magenta on top, blue, green below.
std::string twoByTwoBmp()
{
    // The n low bytes of v, lowest first, as BMP headers need them: le(40, 4) gives 28 00 00 00 in
    // hex.
    auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // BMP pixels are stored blue, green, red, the reverse of COLORREF's byte order.
    auto bgr = [](COLORREF c) {
        return std::string { static_cast<char>(GetBValue(c)), static_cast<char>(GetGValue(c)),
            static_cast<char>(GetRValue(c)) };
    };
    // Rows bottom-up, each padded to four bytes.
    const std::string pixels = bgr(kBlue) + bgr(kGreen) + std::string(2, '\0') + bgr(kRed) + bgr(kMagenta)
        + std::string(2, '\0');
    // The 40-byte info header: 2 by 2 pixels, one plane, 24 bits, uncompressed. The positive
    // height is what makes the rows run bottom-up. Two rows of 6 bytes plus 2 of padding make 16
    // bytes of pixels.
    const std::string info = le(40, 4) + le(2, 4) + le(2, 4) + le(1, 2) + le(24, 2) + le(0, 4)
        + le(static_cast<std::uint32_t>(pixels.size()), 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
    // The file header takes 14 bytes, so the pixels start at 14 + 40 = 54 and the whole file has
    // 54 + 16 = 70 bytes.
    return "BM" + le(static_cast<std::uint32_t>(14 + info.size() + pixels.size()), 4) + le(0, 4)
        + le(static_cast<std::uint32_t>(14 + info.size()), 4) + info + pixels;
}

// Gives each test a white 100 x 80 memory bitmap to draw on, with the calls recorded, and the
// small BMP as a file in a temporary directory. Tests check pixels through at() and the drawing
// calls through calls().
class ItemDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_image = (m_dir / "tile.bmp").string();
        dzt::test::writeFileBytes(m_dir / "tile.bmp", twoByTwoBmp());
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(100, 80, 1, 32, nullptr));
        m_before = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 100, 80, kWhite);
        // Switched on after the white fill, so that fill is not among the recorded calls.
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
    }
    // Members are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
    // bitmap that is still selected. Putting the old one back first releases it.
    void TearDown() override { m_dc.SelectObject(m_before); }

    CString imagePath() const { return CString(dzt::fromUtf8(m_image)); }
    COLORREF at(int x, int y) { return m_dc.GetPixel(x, y); }
    // Recorded calls of one name. An unreadable recording fails the test and gives an empty list;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    std::vector<dzt::drive::RecordedCall> calls(const char* name)
    {
        auto all = dzt::drive::readRecordedCalls(m_dc.GetSafeHdc());
        EXPECT_FALSE(all.isError());
        return all.isError() ? std::vector<dzt::drive::RecordedCall> {} : dzt::drive::callsNamed(all.value(), name);
    }

    dzt::test::TempDir m_dir;
    std::string m_image;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_before = nullptr;
};

// Width and height of 0 mean the image's own size, here 2 x 2, while given sizes win over it. The
// index -1 and the null layer mark an item not yet tied to a layer.
TEST_F(ItemDrawingTest, Constructors)
{
    const CString path = imagePath();
    CSchichtViewItem own(path.GetString(), 0, 3, 4, kWhite, false, false, 0, 0);
    ASSERT_TRUE(own.hasImage());
    EXPECT_EQ(own.width, 2);
    EXPECT_EQ(own.height, 2);
    EXPECT_EQ(own.index, -1);
    EXPECT_EQ(own.layer, nullptr);
    CSchichtViewItem sized(path.GetString(), 0, 3, 4, kWhite, true, false, 30, 10);
    EXPECT_EQ(sized.width, 30);
    EXPECT_TRUE(sized.stretchHorizontal);
    EXPECT_FALSE(sized.stretchVertical);
    // A file that does not load leaves a rectangle in the colour.
    CSchichtViewItem missing(u"/no/such/hatch.jpg", 0, 0, 0, kWhite, false, false, 0, 0);
    EXPECT_FALSE(missing.hasImage());
    EXPECT_EQ(missing.fillColour, kWhite);
    // The path is kept even though nothing could be loaded from it.
    EXPECT_EQ(text(missing.imagePath()), "/no/such/hatch.jpg");
    CSchichtViewItem plain(COLORREF(0xFFFFCC), 0, 1, 2, kWhite, false, false, 5, 6);
    EXPECT_FALSE(plain.hasImage());
    EXPECT_EQ(plain.fillColour, 0xFFFFCCu);
    EXPECT_TRUE(plain.imagePath().IsEmpty());
}

TEST_F(ItemDrawingTest, TheFourImageModesWithMagentaTransparent)
{
    struct Case {
        bool horizontal;
        bool vertical;
        // Tiles are counted with the cut ones: 5 wide needs 3 columns and 3 high needs 2 rows, so
        // 6 pictures. A stretched direction needs just one, which leaves 2 for a column, 3 for a
        // row and 1 for both.
        std::size_t draws; // pictures drawn for a 5 x 3 item of a 2 x 2 image
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    // The item covers x 10 to 14 and y 10 to 12. When tiled, (14, 12) lies 4 and 2 pixels in, the
    // start of a new tile, hence red; (11, 10) falls on magenta and shows the white below.
    const Case cases[] = {
        // Tiled from the top-left corner, cut at the edges.
        { false, false, 6,
            { { { 10, 10 }, kRed }, { { 11, 10 }, kWhite }, { { 12, 10 }, kRed }, { { 10, 11 }, kBlue },
                { { 11, 11 }, kGreen }, { { 14, 12 }, kRed }, { { 15, 10 }, kWhite } } },
        // Stretched over the rectangle.
        { true, true, 1, { { { 10, 10 }, kRed }, { { 14, 10 }, kWhite }, { { 10, 12 }, kBlue }, { { 14, 12 }, kGreen } } },
        // A column of the rectangle's width, repeated downwards.
        { true, false, 2, { { { 10, 10 }, kRed }, { { 14, 10 }, kWhite }, { { 10, 11 }, kBlue }, { { 10, 12 }, kRed } } },
        // A row of the rectangle's height, repeated to the right.
        { false, true, 3, { { { 10, 10 }, kRed }, { { 11, 10 }, kWhite }, { { 12, 10 }, kRed }, { { 10, 12 }, kBlue } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        // Magenta pixels let through whatever lies beneath, so without a new fill the picture of
        // the mode before would shine through.
        m_dc.FillSolidRect(0, 0, 100, 80, kWhite);
        // Starts the recording afresh; the counts are expected per mode and not summed up over the
        // loop.
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
        const CString path = imagePath();
        CSchichtViewItem item(path.GetString(), 0, 10, 10, kWhite, c.horizontal, c.vertical, 5, 3);
        item.draw(&m_dc, 100, 80);
        EXPECT_EQ(calls("CImage::TransparentBlt").size(), c.draws);
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(at(point.x, point.y), colour) << point.x << ", " << point.y;
    }
}

// The last two arguments of draw are limits that are themselves excluded. With 13 and 12 the item
// starting at (10, 10) reaches x 12 and y 11, so row 12 stays white although the item is 20 high.
TEST_F(ItemDrawingTest, ClippedAtTheLimits)
{
    const CString path = imagePath();
    CSchichtViewItem item(path.GetString(), 0, 10, 10, kWhite, false, false, 20, 20);
    item.draw(&m_dc, 13, 12);
    EXPECT_EQ(at(12, 10), kRed);
    EXPECT_EQ(at(12, 11), kBlue);
    EXPECT_EQ(at(13, 10), kWhite);
    EXPECT_EQ(at(10, 12), kWhite);
    // Wholly beyond a limit: nothing is drawn.
    CSchichtViewItem beyond(COLORREF(kGreen), 0, 50, 50, kWhite, false, false, 10, 10);
    // The item starts at x 50, past the limit of 40, so no part of it is left to draw.
    beyond.draw(&m_dc, 40, 80);
    EXPECT_EQ(at(55, 55), kWhite);
}

TEST_F(ItemDrawingTest, HoverSelectionAndDropEdges)
{
    // Asked from the system instead of written as a number, so the expected pixels follow the
    // current colour scheme.
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    struct Case {
        bool selected;
        bool hovered;
        int edges;
        // Read inwards from the outer edge. A hover or drop edge is two caption-coloured pixels,
        // then two white ones, then the fill; selection is two cyan pixels with no white line.
        std::vector<COLORREF> fromLeft; // the pixels (x, 30) for x = 20, 21, ...
        std::vector<COLORREF> fromTop; // the pixels (30, y) for y = 20, 21, ...
    };
    const Case cases[] = {
        { false, false, 0, { kGreen }, { kGreen } },
        { true, false, 0, { 0xFFFF00, 0xFFFF00, kGreen }, { 0xFFFF00, 0xFFFF00, kGreen } },
        // Hovered wins over selected.
        { true, true, 0, { caption, caption, kWhite, kWhite, kGreen }, { caption, caption, kWhite, kWhite, kGreen } },
        { false, false, CSchichtViewItem::kEdgeTop, { kGreen }, { caption, caption, kWhite, kWhite, kGreen } },
        { false, false, CSchichtViewItem::kEdgeLeft, { caption, caption, kWhite, kWhite, kGreen }, { kGreen } },
    };
    // The items share one square and nothing is cleared in between: each item's green fill covers
    // the frame of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.hovered) + std::to_string(c.edges));
        CSchichtViewItem item(COLORREF(kGreen), 0, 20, 20, kWhite, false, false, 20, 20);
        item.selected = c.selected;
        item.hovered = c.hovered;
        item.edgeBits = c.edges;
        item.draw(&m_dc, 100, 80);
        for (std::size_t i = 0; i < c.fromLeft.size(); ++i)
            EXPECT_EQ(at(20 + static_cast<int>(i), 30), c.fromLeft[i]) << "x " << 20 + i;
        for (std::size_t i = 0; i < c.fromTop.size(); ++i)
            EXPECT_EQ(at(30, 20 + static_cast<int>(i)), c.fromTop[i]) << "y " << 20 + i;
    }
    // The bottom and right edges mirror them.
    CSchichtViewItem item(COLORREF(kGreen), 0, 20, 20, kWhite, false, false, 20, 20);
    // The item spans 20 to 39, so counted from the far side the caption colour lies on 39 and 38,
    // white on 37 and 36, and the fill begins again at 35.
    item.edgeBits = CSchichtViewItem::kEdgeBottom | CSchichtViewItem::kEdgeRight;
    item.draw(&m_dc, 100, 80);
    EXPECT_EQ(at(30, 39), caption);
    EXPECT_EQ(at(30, 36), kWhite);
    EXPECT_EQ(at(30, 35), kGreen);
    EXPECT_EQ(at(39, 30), caption);
    EXPECT_EQ(at(36, 30), kWhite);
}

// The painter fills the margins around the layers' rectangle, draws the items clipped to it and
// fills what they leave free. In the first case the item ends at x 35, so x 50 is background. In
// the second it would reach 150 but stops at 80, so pixel 79 is green and 80 is untouched.
TEST_F(ItemDrawingTest, PainterBandsClipAndRest)
{
    struct Case {
        RECT item; // x, y, width, height
        RECT rect;
        // Shifts the clip: a right edge of 80 with an offset of 10 lets the item show up to x 89.
        POINT offset;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    const Case cases[] = {
        // Vertical layers ending before the right edge: the rest to their right.
        { { 5, 5, 30, 70 }, { 5, 5, 95, 75 }, { 0, 0 },
            { { { 0, 0 }, kBackground }, { { 99, 79 }, kBackground }, { { 2, 40 }, kBackground },
                { { 97, 40 }, kBackground }, { { 20, 2 }, kBackground }, { { 20, 77 }, kBackground },
                { { 20, 40 }, kGreen }, { { 50, 40 }, kBackground } } },
        // Layers past the right edge are clipped there; the rest lies below the lowest one.
        { { 5, 5, 145, 20 }, { 5, 5, 80, 75 }, { 0, 0 },
            { { { 79, 10 }, kGreen }, { { 80, 10 }, kWhite }, { { 50, 50 }, kBackground } } },
        // The clip follows the offset.
        { { 5, 5, 145, 20 }, { 5, 5, 80, 75 }, { 10, 0 }, { { { 89, 10 }, kGreen }, { { 90, 10 }, kWhite } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.right);
        m_dc.FillSolidRect(0, 0, 100, 80, kWhite);
        SectionItems items;
        // The right and bottom members of c.item go in as width and height, since this RECT is
        // used as position and size.
        items.push_back(std::make_unique<CSchichtViewItem>(
            kGreen, WORD(0), c.item.left, c.item.top, kWhite, false, false, c.item.right, c.item.bottom));
        paintSectionGraphic(&m_dc, items, c.rect, 100, 80, 5, c.offset);
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(at(point.x, point.y), colour) << point.x << ", " << point.y;
    }
}

// The order matters because later fills cover earlier ones: first the top, bottom, left and right
// margins, then the items as they stand in the list, last the rest. The second item ends at 35 +
// 20 = 55, which is where the rest begins.
TEST_F(ItemDrawingTest, PainterOrderOnTheRecordingContext)
{
    SectionItems items;
    items.push_back(std::make_unique<CSchichtViewItem>(kGreen, WORD(0), 5, 5, kWhite, false, false, 30, 70));
    const CString path = imagePath();
    // Stretched both ways, so it is a single picture and adds exactly one call to the list.
    items.push_back(std::make_unique<CSchichtViewItem>(path.GetString(), WORD(0), 35, 5, kWhite, true, true, 20, 70));
    dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
    paintSectionGraphic(&m_dc, items, RECT { 5, 5, 95, 75 }, 100, 80, 5, POINT { 0, 0 });
    auto all = dzt::drive::readRecordedCalls(m_dc.GetSafeHdc());
    ASSERT_FALSE(all.isError());
    std::vector<std::string> fills;
    for (const auto& call : all.value()) {
        // Solid fills are recorded as ExtTextOut, because FillSolidRect paints by an opaque text
        // call without text. For these the rectangle is cut out of the arguments; for pictures the
        // name is enough.
        if (call.name == "ExtTextOut" || call.name == "CImage::TransparentBlt")
            fills.push_back(call.name + (call.name == "ExtTextOut" ? call.arguments.substr(call.arguments.find(" rect ")) : ""));
    }
    const std::vector<std::string> expected = {
        "ExtTextOut rect 0, 0, 100, 5", "ExtTextOut rect 0, 75, 100, 80", "ExtTextOut rect 0, 0, 5, 80",
        "ExtTextOut rect 95, 0, 100, 80", "ExtTextOut rect 5, 5, 35, 75", "CImage::TransparentBlt",
        "ExtTextOut rect 55, 0, 100, 80" };
    // Must stop the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(fills.size(), expected.size());
    // Only the beginning is compared, because the recorded arguments go on after the rectangle.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(fills[i].substr(0, expected[i].size()), expected[i]) << fills[i];
}

} // namespace
