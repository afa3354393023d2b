// Icon files of the support folder in their language variants, and the
// nine-slice drawing by the markers in row 0 and column 0.

#include "ui/IconImages.h"

#include "base/locale/RegistrySettings.h"
#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/sys/SystemInfo.h"
#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A program in an empty folder with SUPPORT/icons below it.
class IconImagesTest : public testing::Test {
protected:
    // The language falls back to German for each test here. Tests that need another one switch it
    // themselves, after writing their icons.
    void SetUp() override
    {
        // Lookup of SUPPORT/icons starts at the program's folder, so the executable path is
        // pointed into the temporary directory. host.exe itself is not created.
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "Prog" / "host.exe");
        std::filesystem::create_directories(m_dir / "Prog" / "SUPPORT" / "icons");
        setRegCompanyAndApplication(u"Dorvan GmbH", u"Planer");
        setProgramLanguage(u"de");
    }
    // The override outlives the fixture object, so it is cleared here; otherwise later tests would
    // see a path in this test's directory.
    void TearDown() override { dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt); }

    // A w x h PNG of one colour below SUPPORT/icons.
    std::string icon(const std::string& name, int width, int height, COLORREF color = RGB(10, 20, 30))
    {
        // Draws the colour into a memory bitmap, writes that as a PNG and returns the full path
        // for comparison with iconFilePath. A name may contain a subfolder, such as "fr/Info.png",
        // but the caller creates that folder first.
        CDC dc;
        CBitmap bitmap;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        CBitmap* before = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, color);
        const auto path = m_dir / "Prog" / "SUPPORT" / "icons" / name;
        EXPECT_FALSE(dzt::gdi::writePng(dc.GetSafeHdc(), path.string()).isError());
        // The bitmap has to leave the DC before both are destroyed.
        dc.SelectObject(before);
        return path.string();
    }
    dzt::test::TempDir m_dir;
};

// The path with "/" for "\\": the region manager joins its subfolders with the system's separator.
std::string utf8(const CString& s)
{
    std::string path = dzt::toUtf8(s.view());
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TEST_F(IconImagesTest, LoadsFromTheIconsFolderAndTellsAMissingFile)
{
    // Width and height differ so that swapped dimensions would show.
    const std::string path = icon("Info.png", 24, 16);
    EXPECT_EQ(utf8(dzt::ui::iconFilePath(u"Info.png")), path);
    std::unique_ptr<Gdiplus::Image> image(loadIconImage(u"Info.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(image->GetWidth(), 24u);
    EXPECT_EQ(image->GetHeight(), 16u);
    CImage cimage;
    loadIconCImage(cimage, u"Info.png");
    EXPECT_EQ(cimage.GetWidth(), 24);

    std::unique_ptr<Gdiplus::Image> missing(loadIconImage(u"Fehlt.png"));
    // A missing file still yields an image object; only its status tells of the failure. Callers
    // must check GetLastStatus, not just the pointer.
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing->GetLastStatus(), Gdiplus::Ok);
    // cimage still holds Info.png from above, so IsNull afterwards shows that a failed load also
    // drops the earlier picture.
    loadIconCImage(cimage, u"Fehlt.png");
    EXPECT_TRUE(cimage.IsNull());
}

TEST_F(IconImagesTest, TheLanguageVariantIsFoundThroughTheRegionManager)
{
    icon("Info.png", 24, 24);
    const std::string english = icon("Info_en.png", 20, 20);
    // German has no variant: the file itself.
    std::unique_ptr<Gdiplus::Image> german(loadIconImage(u"Info.png"));
    // The widths 24, 20 and 18 identify which file was loaded.
    EXPECT_EQ(german->GetWidth(), 24u);
    // The same name is looked up again after the switch, so the choice depends on the language at
    // the time of the call.
    setProgramLanguage(u"en");
    EXPECT_EQ(utf8(dzt::ui::iconFilePath(u"Info.png")), english);
    std::unique_ptr<Gdiplus::Image> variant(loadIconImage(u"Info.png"));
    EXPECT_EQ(variant->GetWidth(), 20u);
    // A language folder's variant.
    setProgramLanguage(u"fr");
    std::filesystem::create_directories(m_dir / "Prog" / "SUPPORT" / "icons" / "fr");
    const std::string french = icon("fr/Info.png", 18, 18);
    EXPECT_EQ(utf8(dzt::ui::iconFilePath(u"Info.png")), french);
}

// 20 x 20: row 0 black at x = 6..13, column 0 black from y = 6 to 13; the
// rest white in row and column 0 and coloured by the piece it belongs to.
void markerImage(CImage& image, bool blackOrigin = false)
{
    ASSERT_TRUE(image.Create(20, 20, 32));
    CDC* dc = CDC::FromHandle(image.GetDC());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The colour encodes the piece: red gives the column and green the row, each 50, 100
            // or 150. The middle covers x = 6..12 but y = 6..13, matching the 7 x 8 centre source
            // expected below.
            COLORREF c;
            if (y == 0)
                c = x >= 6 && x <= 13 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            else if (x == 0)
                c = y >= 6 && y <= 13 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            else
                c = RGB(x < 6 ? 50 : x < 13 ? 100 : 150, y < 6 ? 50 : y < 14 ? 100 : 150, 200);
            dc->SetPixel(x, y, c);
        }
    if (blackOrigin)
        dc->SetPixel(0, 0, RGB(0, 0, 0));
    // Ends the GetDC above, so that the image can be read and drawn by others.
    image.ReleaseDC();
}

TEST(NineSliceTest, TheMarkerImageDrawnIntoOneHundredByForty)
{
    CImage image;
    markerImage(image);
    const auto m = dzt::ui::nineSliceMarkers(image);
    // The left margin 6 is the first black column. The right margin is 20 - 13 = 7, so the last
    // black column already counts to the right piece.
    EXPECT_EQ(m.left, 6);
    EXPECT_EQ(m.right, 7);
    EXPECT_EQ(m.top, 6);
    // The rectangles hold x, y, width and height: right and bottom are sizes here, not edges.
    struct Row {
        const char* name;
        RECT target, source;
    };
    // In the order of nineSlicePieces, since both are compared by index. Corners keep their size
    // and the rest fills the gap: the centre is 100 - 6 - 7 = 87 wide and 40 - 6 - 6 = 28 high.
    // Outer sources start at 1 to leave out the marker row and column.
    const Row rows[] = {
        { "top-left", { 0, 0, 6, 6 }, { 1, 1, 6, 6 } },
        { "top-right", { 93, 0, 7, 6 }, { 13, 1, 7, 6 } },
        { "bottom-left", { 0, 34, 6, 6 }, { 1, 14, 6, 6 } },
        { "bottom-right", { 93, 34, 7, 6 }, { 13, 14, 7, 6 } },
        { "left", { 0, 6, 6, 28 }, { 1, 6, 6, 8 } },
        { "right", { 93, 6, 7, 28 }, { 13, 6, 7, 8 } },
        { "top", { 6, 0, 87, 6 }, { 6, 1, 7, 6 } },
        { "bottom", { 6, 34, 87, 6 }, { 6, 14, 7, 6 } },
        { "centre", { 6, 6, 87, 28 }, { 6, 6, 7, 8 } },
    };
    const auto pieces = dzt::ui::nineSlicePieces(image, 0, 0, 100, 40);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(pieces[i].name, rows[i].name);
        EXPECT_EQ(pieces[i].target.left, rows[i].target.left);
        EXPECT_EQ(pieces[i].target.top, rows[i].target.top);
        EXPECT_EQ(pieces[i].target.right, rows[i].target.right);
        EXPECT_EQ(pieces[i].target.bottom, rows[i].target.bottom);
        EXPECT_EQ(pieces[i].source.left, rows[i].source.left);
        EXPECT_EQ(pieces[i].source.top, rows[i].source.top);
        EXPECT_EQ(pieces[i].source.right, rows[i].source.right);
        EXPECT_EQ(pieces[i].source.bottom, rows[i].source.bottom);
    }

    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(110, 50, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    // Recording must be on before the drawing, or there are no calls to read back.
    dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    EXPECT_TRUE(drawImage9Slice(&dc, image, 5, 5, 100, 40));
    auto calls = dzt::drive::readRecordedCalls(dc.GetSafeHdc());
    ASSERT_FALSE(calls.isError());
    const auto draws = dzt::drive::callsNamed(calls.value(), "CImage::Draw");
    ASSERT_EQ(draws.size(), 9u);
    // The recorded text gives edges instead of sizes. With the offset 5, the centre runs from 5 +
    // 6 = 11 to 11 + 87 = 98 and 11 + 28 = 39; its source ends at 6 + 7 = 13 and 6 + 8 = 14.
    EXPECT_NE(draws[8].arguments.find("to 11, 11, 98, 39 from 6, 6, 13, 14"), std::string::npos)
        << draws[8].arguments;
    // Corners keep their pixels, the borders stretch.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(50, 50, 200));
    // The last pixel of the target, 5 + 100 - 1 and 5 + 40 - 1.
    EXPECT_EQ(dc.GetPixel(104, 44), RGB(150, 150, 200));
    EXPECT_EQ(dc.GetPixel(50, 5), RGB(100, 50, 200));
    EXPECT_EQ(dc.GetPixel(5, 25), RGB(50, 100, 200));
    EXPECT_EQ(dc.GetPixel(50, 25), RGB(100, 100, 200));
    dc.SelectObject(before);
}

TEST(NineSliceTest, ABlackOriginAndAnImageWithoutMarkers)
{
    CImage image;
    markerImage(image, true);
    // Kept as the table says: L and T are 0, the sources unchanged.
    const auto m = dzt::ui::nineSliceMarkers(image);
    // The black pixel at the origin is taken as the start of both markers, while the right margin
    // still comes from column 13.
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(m.right, 7);
    const auto pieces = dzt::ui::nineSlicePieces(image, 0, 0, 100, 40);
    // Index 8 is the centre. Without a left margin it is 100 - 7 = 93 wide and takes 20 - 7 = 13
    // source columns from column 0, marker column included.
    EXPECT_EQ(pieces[8].target.left, 0);
    EXPECT_EQ(pieces[8].target.right, 93);
    EXPECT_EQ(pieces[8].source.left, 0);
    EXPECT_EQ(pieces[8].source.right, 13);
    EXPECT_EQ(pieces[1].source.top, 1);

    CImage plain;
    ASSERT_TRUE(plain.Create(8, 4, 32));
    CDC* pdc = CDC::FromHandle(plain.GetDC());
    pdc->FillSolidRect(0, 0, 8, 4, RGB(9, 9, 9));
    plain.ReleaseDC();
    const auto none = dzt::ui::nineSlicePieces(plain, 2, 3, 40, 20);
    // One zero size is enough for a piece to vanish: an edge piece may keep its length while its
    // thickness is 0.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(none[i].target.right == 0 || none[i].target.bottom == 0) << none[i].name;
    EXPECT_EQ(none[8].target.left, 2);
    EXPECT_EQ(none[8].target.top, 3);
    EXPECT_EQ(none[8].target.right, 40);
    EXPECT_EQ(none[8].target.bottom, 20);
    // Without markers the centre takes the whole 8 x 4 image, row and column 0 included, and
    // stretches it over the full target.
    EXPECT_EQ(none[8].source.right, 8);
    EXPECT_EQ(none[8].source.bottom, 4);
}

} // namespace
