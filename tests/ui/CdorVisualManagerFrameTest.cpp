// The frame background (prepared once per size, copied behind each bar, the
// status bar from the bottom rows, the overlay at the bottom right) and the
// caption-button strip with its twelve pictures.

#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CMFCToolBar.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/MessageBox.h"
#include "tests/platform/afx/VisualTestSupport.h"
#include "tests/testkit/TestSupport.h"
#include "tests/ui/StyleImageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using dzt::test::bmpBytes;
using dzt::test::wide;

// Row y of the background in its own colour, so a copy shows which rows it took.
COLORREF rowColour(int, int y) { return RGB(y, 0, 255 - y); }

// Each test gets a fresh fixture object, so no bitmap, strip or overlay carries over from one
// manager to the next. The manager is declared after the directory and is therefore destroyed
// before it.
class CdorVisualManagerFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        // The script is one shared instance. Boxes recorded by an earlier test would otherwise
        // count in the test that expects exactly one.
        dzt::win::MessageBoxScript::instance().clear();
    }
    // The colour function is called with x and y of a pixel. The full path is returned so that a
    // call can stand directly inside a load.
    std::filesystem::path write(const std::string& name, int w, int h, const std::function<COLORREF(int, int)>& f)
    {
        dzt::test::writeFileBytes(dir / name, bmpBytes(w, h, f));
        return dir / name;
    }
    // A background image of the size, row colours, loaded as the style reader does.
    void background(int w, int h) { ASSERT_EQ(m.m_imgFrameBackground.Load(wide(write("bg.bmp", w, h, rowColour))), S_OK); }

    dzt::test::TempDir dir;
    CdorVisualManager m;
};

TEST_F(CdorVisualManagerFrameTest, PreparingMakesTheBitmapOnceForASize)
{
    // Opened before the first bitmap is made, so that the two checks for the message cover every
    // prepare and also the destructor of the inner manager.
    dzt::sys::DebugCapture capture;
    dzt::test::Canvas frame(10, 10);
    // An empty size makes no background DC, and the missing target DC does no harm.
    m.PrepareFrameBackground(nullptr, 0, 0);
    EXPECT_EQ(m.m_dcFrameBackground.GetSafeHdc(), nullptr);
    // A failed assertion inside this helper ends only the helper, not the test.
    background(100, 60);
    m.PrepareFrameBackground(&frame.dc, 100, 60);
    ASSERT_NE(m.m_dcFrameBackground.GetSafeHdc(), nullptr);
    EXPECT_TRUE(m.m_bFrameBackgroundReady);
    EXPECT_EQ(m.m_sizeFrameBackground, CSize(100, 60));
    // Kept to tell a reused bitmap from a new one of equal size.
    const HGDIOBJ first = m.m_bmpFrameBackground.GetSafeHandle();
    // The same size: the same bitmap, still ready.
    m.m_imgFrameBackground.Destroy();
    // The image is destroyed by now, so the ready flag can only stem from the earlier call: a call
    // with the same size does not clear it.
    m.PrepareFrameBackground(&frame.dc, 100, 60);
    EXPECT_EQ(m.m_bmpFrameBackground.GetSafeHandle(), first);
    EXPECT_TRUE(m.m_bFrameBackgroundReady);
    // Another size: a new bitmap, not ready without an image.
    m.PrepareFrameBackground(&frame.dc, 120, 60);
    EXPECT_EQ(m.m_sizeFrameBackground, CSize(120, 60));
    BITMAP bm {};
    // The width is read from the bitmap itself, because the stored size alone would not prove that
    // a new one was made.
    m.m_bmpFrameBackground.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 120);
    EXPECT_FALSE(m.m_bFrameBackgroundReady);
    // The old bitmap went although it was selected into the background DC.
    EXPECT_FALSE(capture.contains(u"is selected into a DC"));
    {
        CdorVisualManager gone;
        // The destructor runs at the closing brace, with a background bitmap made and no further
        // call in between.
        gone.PrepareFrameBackground(&frame.dc, 20, 20);
    }
    EXPECT_FALSE(capture.contains(u"is selected into a DC"));
}

// Left as it is made: our bitmaps start zero-filled, so the bars copy black.
TEST_F(CdorVisualManagerFrameTest, WithoutAnImageTheBarsCopyTheUnpaintedBitmap)
{
    dzt::test::Canvas frame(40, 20);
    m.PrepareFrameBackground(&frame.dc, 40, 20);
    EXPECT_FALSE(m.m_bFrameBackgroundReady);
    m.DrawFrameBackground(&frame.dc, nullptr, CRect(0, 0, 40, 20), CRect(0, 0, 40, 20));
    // The canvas starts white, so black in two opposite corners shows that a copy really took
    // place.
    EXPECT_EQ(frame.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(frame.at(39, 19), RGB(0, 0, 0));
}

TEST_F(CdorVisualManagerFrameTest, BeforePreparingTheCopyDrawsNothing)
{
    dzt::test::Canvas frame(10, 10);
    m.DrawFrameBackground(&frame.dc, nullptr, CRect(0, 0, 10, 10), CRect());
    // White is the canvas's starting colour: the call must return without touching the target.
    EXPECT_EQ(frame.at(5, 5), RGB(255, 255, 255));
}

TEST_F(CdorVisualManagerFrameTest, PanesCopyTheRowsBehindThemAndTheStatusBarTheBottomRows)
{
    CFrameWndEx frame;
    ASSERT_TRUE(frame.Create(nullptr, u"Haupt", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150)));
    CMFCStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    ASSERT_TRUE(frame.DockPane(&status));
    CMFCToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1));
    ASSERT_TRUE(frame.DockPane(&toolbar));
    // Both window rectangles are read below and are only meaningful once the panes have been laid
    // out.
    frame.RecalcLayout();
    CRect client;
    frame.GetClientRect(&client);

    dzt::test::Canvas surface(200, 200);
    // The background is taller than the frame: the status bar still shows its bottom rows.
    background(client.Width(), 200);
    // The row number is the red part of the colour, so a height of 200 stays below 256 and gives
    // each row its own colour.
    m.PrepareFrameBackground(&surface.dc, client.Width(), 200);

    CRect statusRect;
    status.GetWindowRect(&statusRect);
    CRect toolRect;
    toolbar.GetWindowRect(&toolRect);
    // Window rectangles are in screen coordinates. The background is addressed by the row in the
    // frame's client area, hence the conversion.
    POINT toolTop { toolRect.left, toolRect.top };
    ::ScreenToClient(frame.GetSafeHwnd(), &toolTop);

    const CRect bar(0, 0, 50, statusRect.Height());
    m.DrawFrameBackground(&surface.dc, &status, bar, bar);
    // For a status bar 20 pixels high these are rows 180 and 199, whatever the bar's real position
    // in the frame is.
    EXPECT_EQ(surface.at(0, 0), rowColour(0, 200 - statusRect.Height()));
    EXPECT_EQ(surface.at(0, statusRect.Height() - 1), rowColour(0, 199));

    const CRect tool(0, 0, 50, toolRect.Height());
    m.DrawFrameBackground(&surface.dc, &toolbar, tool, tool);
    EXPECT_EQ(surface.at(0, 0), rowColour(0, toolTop.y));
    frame.DestroyWindow();
}

TEST_F(CdorVisualManagerFrameTest, TheOverlayLiesAtTheBottomRightAndOnlyOnABackground)
{
    const auto overlay = write("overlay.bmp", 10, 5, [](int, int) { return RGB(255, 0, 0); });
    dzt::test::Canvas frame(10, 10);
    // Before any preparing, loading only stores the overlay; it makes no background DC.
    m.LoadBackgroundImage(wide(overlay));
    ASSERT_NE(m.m_pFrameOverlay, nullptr);
    EXPECT_EQ(m.m_dcFrameBackground.GetSafeHdc(), nullptr);
    // Without a background image nothing is drawn, the overlay neither.
    m.PrepareFrameBackground(&frame.dc, 200, 100);
    EXPECT_FALSE(m.m_bFrameBackgroundReady);
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(186, 63), RGB(0, 0, 0));

    ASSERT_EQ(m.m_imgFrameBackground.Load(wide(write("white.bmp", 4, 4, [](int, int) {
        return RGB(255, 255, 255);
    }))),
        S_OK);
    // No prepare follows the loading of the white image. Setting the overlay again is what paints
    // the existing background and makes it ready.
    m.LoadBackgroundImage(wide(overlay));
    EXPECT_TRUE(m.m_bFrameBackgroundReady);
    // x = 200 - 10 - 4, y = 100 - 5 - 32.
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(186, 63), RGB(255, 0, 0));
    // The 10 x 5 overlay covers columns 186 to 195 and rows 63 to 67. The three white points that
    // follow are the first ones outside it.
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(195, 67), RGB(255, 0, 0));
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(185, 63), RGB(255, 255, 255));
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(196, 63), RGB(255, 255, 255));
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(186, 68), RGB(255, 255, 255));

    // With the ribbon image scale on, only the width is scaled: x = 200 - 2 * 10 - 4.
    afxGlobalData.m_bIsRibbonImageScale = TRUE;
    afxGlobalData.m_dblRibbonImageScale = 2.0;
    // The size has not changed, yet the overlay moves: a call with the same size keeps the bitmap
    // but draws the overlay anew.
    m.PrepareFrameBackground(&frame.dc, 200, 100);
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(176, 63), RGB(255, 0, 0));
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(175, 63), RGB(255, 255, 255));

    // An overlay file that does not load has no size and draws nothing.
    m.LoadBackgroundImage(wide(dir / "none.png"));
    // The overlay object exists even after a failed load, so its width of 0 and not a null pointer
    // tells that there is no picture.
    EXPECT_EQ(m.m_pFrameOverlay->GetWidth(), 0u);
    EXPECT_TRUE(m.m_bFrameBackgroundReady);
    // This point was red a moment ago, so the failed load has still repainted the background image
    // over the old overlay.
    EXPECT_EQ(m.m_dcFrameBackground.GetPixel(176, 63), RGB(255, 255, 255));
}

TEST_F(CdorVisualManagerFrameTest, UpdatePensRemakesTheSeparatorPens)
{
    m.m_clrSeparator1 = RGB(1, 2, 3);
    m.m_clrSeparator2 = RGB(4, 5, 6);
    // New colours in the fields reach the pens through this call. Six different components would
    // show a swapped pair.
    m.UpdatePens();
    LOGPEN lp {};
    ASSERT_TRUE(m.m_penSeparator1.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(lp.lopnWidth.x, 1);
    ASSERT_TRUE(m.m_penSeparator2.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));
}

// Picture i of a strip in colour (10 i, 100, 0), magenta in its top-right pixel.
COLORREF stripPixel(int x, int y, int pictureWidth)
{
    // With pictures 10 wide, x = 37 belongs to picture 3 and has the colour (30, 100, 0); the
    // magenta pixels are at x = 9, 19, 29 and so on in row 0.
    const int i = x / pictureWidth;
    if (y == 0 && x % pictureWidth == pictureWidth - 1)
        return RGB(255, 0, 255);
    return RGB(10 * i, 100, 0);
}

TEST_F(CdorVisualManagerFrameTest, StripWidthsGivePictureSizes)
{
    struct Case {
        int width;
        int picture;
        int count;
    };
    // The width is divided by twelve and rounded down: 100 / 12 gives 8 and leaves 4 columns
    // unused, 11 / 12 gives 0 and so no pictures at all.
    const Case cases[] = { { 120, 10, 12 }, { 100, 8, 12 }, { 11, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new manager for each width, so that a count cannot come from the strip before.
        CdorVisualManager one;
        const auto path = write("strip.bmp", c.width, 6, [](int x, int y) { return stripPixel(x, y, 10); });
        // Loading reports success even for the strip that is too narrow; only the image count
        // shows that it is unusable.
        EXPECT_TRUE(one.LoadImageFile(wide(path)));
        EXPECT_EQ(one.m_sizeCaptionButton, CSize(c.picture, 6));
        EXPECT_EQ(one.m_imlCaptionButtons.GetImageCount(), c.count);
    }
}

TEST_F(CdorVisualManagerFrameTest, AnUnreadableStripKeepsThePreviousList)
{
    ASSERT_TRUE(m.LoadImageFile(wide(write("strip.bmp", 120, 6, [](int x, int y) { return stripPixel(x, y, 10); }))));
    EXPECT_FALSE(m.LoadImageFile(wide(dir / "none.bmp")));
    const auto& boxes = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Imagedatei: " + wide(dir / "none.bmp").str() + u" kann nicht geladen werden");
    EXPECT_EQ(m.m_imlCaptionButtons.GetImageCount(), 12);
}

TEST_F(CdorVisualManagerFrameTest, CaptionButtonsDrawTheirPictureFromTheStrip)
{
    ASSERT_TRUE(m.LoadImageFile(wide(write("strip.bmp", 120, 6, [](int x, int y) { return stripPixel(x, y, 10); }))));
    struct Case {
        UINT command;
        int state;
        int picture;
    };
    // Minimize starts at picture 0, maximize at 3, restore at 6 and close at 9. State 0 adds 0,
    // state 2 adds 1 and state 1 adds 2, so close in state 1 is picture 11. Another command falls
    // back to the minimize pictures.
    const Case cases[] = { { SC_MINIMIZE, 0, 0 }, { SC_MINIMIZE, 2, 1 }, { SC_MINIMIZE, 1, 2 },
        { SC_MAXIMIZE, 0, 3 }, { SC_MAXIMIZE, 1, 5 }, { SC_RESTORE, 2, 7 }, { SC_CLOSE, 0, 9 }, { SC_CLOSE, 1, 11 },
        { SC_MOVE, 0, 0 }, { SC_MOVE, 1, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        dzt::test::Canvas canvas(30, 20);
        EXPECT_TRUE(m.DrawCaptionButton(&canvas.dc, CRect(5, 5, 25, 15), c.state, c.command));
        // The picture is smaller than the 20 x 10 rectangle and lies at its top left corner. Its
        // magenta pixel is therefore at x = 5 + 9 = 14.
        EXPECT_EQ(canvas.at(5, 5), RGB(10 * c.picture, 100, 0));
        // Magenta is left out.
        EXPECT_EQ(canvas.at(14, 5), RGB(255, 255, 255));
    }
}

TEST_F(CdorVisualManagerFrameTest, WithoutAFullStripTheSystemDrawsTheButton)
{
    // Eleven columns load without an error but yield no pictures, which is the condition for the
    // fallback.
    ASSERT_TRUE(m.LoadImageFile(wide(write("strip.bmp", 11, 6, [](int, int) { return RGB(0, 0, 0); }))));
    dzt::test::Canvas canvas(30, 30);
    EXPECT_TRUE(m.DrawCaptionButton(&canvas.dc, CRect(0, 0, 20, 20), 1, SC_CLOSE));
    // Only that something was painted in the middle is checked, not how the system's button looks.
    EXPECT_NE(canvas.at(10, 10), RGB(255, 255, 255));
}

} // namespace
