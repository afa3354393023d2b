// The host's toolbar: created without gripper and borders in a row of its own,
// deaf to colour changes; buttons added from image lists and bitmaps once per
// command, hidden and shown by command; bitmap resources with their palette
// counts; pressed buttons drawn from the second image collection.

#include "ui/CCoolToolBar.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CImageList.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "tests/platform/afx/VisualTestSupport.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

using dzt::test::Canvas;

// Base of the command ids. Tests add small offsets for further commands, and kFirst + 9 stands for
// one that no button has.
constexpr UINT kFirst = 40001;

// Each test gets a fresh frame, an empty docked bar and an icon list with images 0 and 1. The
// image collections are static members of CMFCToolBar and so outlive a fixture, which is why tests
// compare image counts with one taken at their start.
struct CoolToolBar : ::testing::Test {
    CFrameWndEx frame;
    CCoolToolBar bar;
    CImageList icons;
    void SetUp() override
    {
        // The frame is visible and 400 pixels wide, so the docked bar gets a real layout and its
        // buttons get rectangles the tests can compare.
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(bar.Create(&frame));
        ASSERT_TRUE(frame.DockPane(&bar));
        ASSERT_TRUE(icons.Create(16, 15, ILC_COLOR32, 0, 2));
        // CImageList::Add answers the new index or -1, so 0 or more means the icon went in.
        ASSERT_GE(icons.Add(LoadIcon(nullptr, IDI_APPLICATION)), 0);
        ASSERT_GE(icons.Add(LoadIcon(nullptr, IDI_WARNING)), 0);
    }
};

TEST_F(CoolToolBar, CreationDropsGripperAndBordersAndTakesARowOfItsOwn)
{
    EXPECT_TRUE(bar.IsExclusiveRow());
    const DWORD style = bar.GetPaneStyle();
    // One masked comparison covers the gripper and all four border bits: a single one left over
    // makes the result non-zero.
    EXPECT_EQ(style & (CBRS_GRIPPER | CBRS_BORDER_ANY), 0u);
    EXPECT_EQ(style & CBRS_SIZE_FIXED, CBRS_SIZE_FIXED);
    EXPECT_EQ(style & CBRS_ALIGN_TOP, CBRS_ALIGN_TOP) << "the rest of the style stays";
    EXPECT_EQ(bar.GetBorders(), CRect(0, 0, 0, 0));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CMFCToolBar)));
}

TEST_F(CoolToolBar, ColourChangesAreAnsweredWithoutAction)
{
    ASSERT_EQ(bar.addIconButton(&icons, 0, kFirst, TRUE), 0);
    // A copy, because the button's own rectangle is what the message below could change.
    const CRect placed = bar.GetButton(0)->Rect();
    ASSERT_FALSE(placed.IsRectEmpty());
    // The base would lay the buttons out again and so empty the hidden one's rectangle.
    bar.GetButton(0)->SetVisible(FALSE);
    bar.SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    // The button is hidden now, so an unchanged, filled rectangle shows that no layout ran after
    // SetVisible.
    EXPECT_EQ(bar.GetButton(0)->Rect(), placed);
}

TEST_F(CoolToolBar, IconButtonsAreAddedOncePerCommand)
{
    // Taken before anything is added: the collection may already hold images, so the checks below
    // are relative to this count.
    const int images = CMFCToolBar::GetImages().GetCount();
    EXPECT_EQ(bar.addIconButton(&icons, 1, kFirst, TRUE), 0);
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), images + 1);
    const CMFCToolBarButton* button = bar.GetButton(0);
    EXPECT_EQ(button->m_nID, kFirst);
    // A new image goes to the end, so its index equals the count before the addition. With 5
    // images present it would be number 5.
    EXPECT_EQ(button->GetImage(), images);
    EXPECT_TRUE(button->m_strText.IsEmpty());
    EXPECT_FALSE(button->m_bUserButton);
    EXPECT_FALSE(button->m_bLocked);
    // The command is also mapped to that image, not just the button.
    EXPECT_EQ(CMFCToolBar::GetDefaultImage(kFirst), images);

    // No list, or command 0: a separator at the end.
    EXPECT_EQ(bar.addIconButton(nullptr, 0, kFirst + 1, TRUE), 1);
    EXPECT_EQ(bar.addIconButton(&icons, 0, 0, TRUE), 2);
    EXPECT_TRUE(bar.GetButton(1)->IsSeparator());
    EXPECT_TRUE(bar.GetButton(2)->IsSeparator());

    // The same command again answers the first button and adds nothing.
    EXPECT_EQ(bar.addIconButton(&icons, 0, kFirst, TRUE), 0);
    EXPECT_EQ(bar.GetCount(), 3);
    // Still one image more than at the start: neither the two separators nor the repeated command
    // added one.
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), images + 1);

    // Added invisible: no room in the layout.
    EXPECT_EQ(bar.addIconButton(&icons, 0, kFirst + 2, FALSE), 3);
    // The button exists and counts as index 3, but is left out of the layout and so has an empty
    // rectangle.
    EXPECT_FALSE(bar.GetButton(3)->IsVisible());
    EXPECT_TRUE(bar.GetButton(3)->Rect().IsRectEmpty());
    EXPECT_FALSE(bar.GetButton(0)->Rect().IsRectEmpty()) << "positions were computed";
}

TEST_F(CoolToolBar, BitmapButtonsTakeTheBitmapsImages)
{
    CBitmap strip;
    // 32 pixels hold two images of 16. The pixels stay unset, since only counts and indices are
    // checked.
    ASSERT_TRUE(strip.CreateBitmap(32, 15, 1, 32, nullptr));
    const int images = CMFCToolBar::GetImages().GetCount();
    EXPECT_EQ(bar.addBitmapButton(strip, TRUE, kFirst, TRUE), 0);
    // The whole strip goes in, two images for one button, and the button takes the first of them.
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), images + 2);
    EXPECT_EQ(bar.GetButton(0)->GetImage(), images);
    EXPECT_EQ(CMFCToolBar::GetDefaultImage(kFirst), images);
    EXPECT_EQ(bar.addBitmapButton(strip, FALSE, kFirst, TRUE), 0);
    // Without a bitmap a separator is appended, as with a missing image list, and the image count
    // below stays as it was.
    EXPECT_EQ(bar.addBitmapButton(nullptr, FALSE, kFirst + 1, TRUE), 1);
    EXPECT_TRUE(bar.GetButton(1)->IsSeparator());
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), images + 2);
}

TEST_F(CoolToolBar, ButtonsAreHiddenAndShownByCommand)
{
    ASSERT_EQ(bar.addIconButton(&icons, 0, kFirst, TRUE), 0);
    ASSERT_EQ(bar.addIconButton(&icons, 1, kFirst + 1, TRUE), 1);
    // Kept as the reference position: hiding button 0 must move this one left, and showing it
    // again must bring it back exactly here.
    const CRect second = bar.GetButton(1)->Rect();

    // An unknown command answers a negative value and must leave both visibility and layout alone.
    EXPECT_LT(bar.setButtonHidden(kFirst + 9, TRUE), 0);
    EXPECT_TRUE(bar.GetButton(0)->IsVisible());
    EXPECT_EQ(bar.GetButton(1)->Rect(), second);

    // On success the answer is the index of the button, here 0, for hiding and showing alike.
    EXPECT_EQ(bar.setButtonHidden(kFirst, TRUE), 0);
    EXPECT_FALSE(bar.GetButton(0)->IsVisible());
    EXPECT_TRUE(bar.GetButton(0)->Rect().IsRectEmpty());
    EXPECT_LT(bar.GetButton(1)->Rect().left, second.left) << "the next button moved up";

    EXPECT_EQ(bar.setButtonHidden(kFirst, FALSE), 0);
    EXPECT_TRUE(bar.GetButton(0)->IsVisible());
    EXPECT_EQ(bar.GetButton(1)->Rect(), second);
}

TEST_F(CoolToolBar, APressedButtonDrawsFromTheSecondCollection)
{
    // Both collections get the same image size before their bitmaps are added, so that each 16 x
    // 15 bitmap counts as exactly one image.
    CMFCToolBar::GetImages().SetImageSize(CSize(16, 15));
    CMFCToolBarImages& cold = CMFCToolBar::GetColdImages();
    cold.SetImageSize(CSize(16, 15));
    // One image of each collection in a colour of its own.
    CBitmap shared, second;
    // Blue goes to the shared collection and red to the second, so a single pixel tells which of
    // them a button was drawn from.
    for (auto [bitmap, colour] : { std::pair { &shared, RGB(0, 0, 255) }, std::pair { &second, RGB(255, 0, 0) } }) {
        ASSERT_TRUE(bitmap->CreateBitmap(16, 15, 1, 32, nullptr));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(bitmap);
        dc.FillSolidRect(0, 0, 16, 15, colour);
        // The bitmap must leave the DC before the toolbar uses it, because GDI lets a bitmap be
        // selected into only one DC at a time.
        dc.SelectObject(old);
    }
    ASSERT_EQ(bar.addBitmapButton(shared, FALSE, kFirst, TRUE), 0);
    ASSERT_EQ(cold.AddImage(second), 0);
    CMFCToolBarButton* button = bar.GetButton(0);
    const CPoint centre = button->Rect().CenterPoint();

    struct Row {
        const char* name;
        UINT style;
        BOOL menuMode;
        COLORREF expected;
    };
    // Only the pressed state outside menu mode switches to the red collection. Being checked is
    // not enough, and menu mode overrides being pressed.
    const Row rows[] = {
        { "regular", 0, FALSE, RGB(0, 0, 255) },
        { "checked only", TBBS_CHECKED, FALSE, RGB(0, 0, 255) },
        { "pressed", TBBS_PRESSED, FALSE, RGB(255, 0, 0) },
        { "pressed in menu mode", TBBS_PRESSED, TRUE, RGB(0, 0, 255) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Assigned, not combined, so no state bit of the row before remains.
        button->m_nStyle = row.style;
        bar.SetMenuMode(row.menuMode);
        // A new canvas for each row keeps the pixel drawn by the row before from satisfying the
        // check.
        Canvas c(200, 40);
        bar.DrawButton(&c.dc, button, &CMFCToolBar::GetImages(), FALSE, TRUE);
        // One pixel off the centre is still well inside a 16 x 15 image, even if the image is
        // drawn shifted by a pixel.
        EXPECT_EQ(c.at(centre.x + 1, centre.y + 1), row.expected);
    }
    // The transparent colour differs from the red fill, so no pixel of the second image drops out.
    EXPECT_EQ(cold.GetTransparentColor(), RGB(192, 192, 192));
    // An empty image width keeps the given images.
    cold.SetImageSize(CSize(0, 15));
    // The same state that gave red above now gives blue, because the width of 0 makes the second
    // collection unusable.
    button->m_nStyle = TBBS_PRESSED;
    bar.SetMenuMode(FALSE);
    Canvas c(200, 40);
    bar.DrawButton(&c.dc, button, &CMFCToolBar::GetImages(), FALSE, TRUE);
    EXPECT_EQ(c.at(centre.x + 1, centre.y + 1), RGB(0, 0, 255));
}

// A resource module from the platform's bitmap fixtures.
HMODULE bitmapModule(const dzt::test::TempDir& dir, std::string* output)
{
    const auto images = dzt::test::dataDir() / ".." / ".." / "platform" / "data" / "images";
    for (const char* name : { "depth4.bmp", "depth8-used37.bmp", "depth24.bmp" })
        std::filesystem::copy_file(images / name, dir / name);
    // The script names the bitmaps without a path, which is why they were copied next to it first.
    dzt::test::writeFileBytes(dir / "in.rc",
        "BITMAP 300 \"depth4.bmp\"\nBITMAP 301 \"depth8-used37.bmp\"\nBITMAP 302 \"depth24.bmp\"\n");
    // The command's error stream is merged into the output, so a failed run can be explained by
    // the caller's assertion message.
    int status = 0;
    *output = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string() + "' '"
            + (dir / "out.res").string() + "' 2>&1",
        status);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first. Either
    // failure gives a null module.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    // Loaded as a data file: only its resources can be reached and no code is run. The caller
    // frees the module.
    return LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

TEST(CCoolToolBarTest, BitmapResourcesReportTheirPaletteColours)
{
    dzt::test::TempDir dir;
    std::string output;
    HMODULE module = bitmapModule(dir, &output);
    ASSERT_NE(module, nullptr) << output;
    struct Row {
        UINT id;
        int colours;
    };
    // 4 bits without a count, 8 bits with 37 used colours, 24 bits without a count.
    const Row rows[] = { { 300, 16 }, { 301, 37 }, { 302, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Starts at -1 so that a reported 0, as for bitmap 302, differs from a count that was
        // never written.
        int colours = -1;
        HBITMAP bitmap = CCoolToolBar::loadBitmapResource(row.id, module, &colours);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(colours, row.colours);
        // The bitmap belongs to the caller, so each successful load is paired with a DeleteObject.
        DeleteObject(bitmap);
        bitmap = CCoolToolBar::loadBitmapResource(row.id, module, nullptr);
        EXPECT_NE(bitmap, nullptr) << "the count is optional";
        DeleteObject(bitmap);
    }
    int colours = -1;
    // The script has no bitmap 399. The answer is null and the count is set to 0, not left at -1.
    EXPECT_EQ(CCoolToolBar::loadBitmapResource(399, module, &colours), nullptr);
    EXPECT_EQ(colours, 0);
    // No module given: the one of the resource chain that has the bitmap.
    EXPECT_EQ(CCoolToolBar::loadBitmapResource(301, nullptr, &colours), nullptr);
    // The same call without a module failed just before, so the success below comes from this
    // entry in the resource chain.
    dzt::module::ResourceChain::instance().addLibrary(module, module);
    HBITMAP found = CCoolToolBar::loadBitmapResource(301, nullptr, &colours);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(colours, 37);
    DeleteObject(found);
    FreeLibrary(module);
}

} // namespace
