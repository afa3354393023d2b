// Image sets: strips cut into whole images of the set's size, grown by
// bitmaps and icons, drawn one image at a time (transparent colour left out,
// disabled images greyed), inside or outside a prepared draw.

#include "platform/afx/CMFCToolBarImages.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/gdi/WinImages.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dzt::test::Canvas;

constexpr COLORREF kColours[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) };

// A strip of `count` images of 4 x 4, image i in kColours[i % 3] with a magenta pixel at its top-left.
struct Strip {
    CBitmap bitmap;
    explicit Strip(int count, int width = -1)
    {
        const int w = width < 0 ? count * 4 : width;
        bitmap.CreateBitmap(w, 4, 1, 32, nullptr);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        for (int i = 0; i * 4 < w; ++i) {
            dc.FillSolidRect(i * 4, 0, 4, 4, kColours[i % 3]);
            dc.SetPixel(i * 4, 0, RGB(255, 0, 255));
        }
        dc.SelectObject(old);
    }
};

TEST(CMFCToolBarImagesTest, StripsHoldWholeImages)
{
    CMFCToolBarImages images;
    EXPECT_EQ(images.GetImageSize(), CSize(16, 15));
    images.SetImageSize(CSize(4, 4));
    EXPECT_EQ(images.GetCount(), 0);
    Strip three(3);
    EXPECT_EQ(images.AddImage(three.bitmap), 0);
    EXPECT_EQ(images.GetCount(), 3);
    // A strip 10 pixels wide adds its two whole images; the rest is left out.
    Strip partial(2, 10);
    EXPECT_EQ(images.AddImage(partial.bitmap), 3);
    EXPECT_EQ(images.GetCount(), 5);
    EXPECT_EQ(images.AddImage(nullptr), -1);
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    EXPECT_EQ(images.AddIcon(icon, TRUE), 5);
    EXPECT_EQ(images.GetCount(), 6);
    images.Clear();
    EXPECT_EQ(images.GetCount(), 0);
    EXPECT_FALSE(images.IsValid());
}

TEST(CMFCToolBarImagesTest, DrawsOneImageWithItsTransparentColour)
{
    CMFCToolBarImages images;
    images.SetImageSize(CSize(4, 4));
    Strip three(3);
    images.AddImage(three.bitmap);
    Canvas c(12, 4);
    EXPECT_TRUE(images.Draw(&c.dc, 0, 0, 1));
    EXPECT_EQ(c.at(1, 1), kColours[1]);
    EXPECT_EQ(c.at(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(c.at(4, 1), RGB(255, 255, 255));
    EXPECT_EQ(images.SetTransparentColor(RGB(255, 0, 255)), CLR_INVALID);
    EXPECT_TRUE(images.Draw(&c.dc, 4, 0, 2));
    EXPECT_EQ(c.at(5, 1), kColours[2]);
    EXPECT_EQ(c.at(4, 0), RGB(255, 255, 255)) << "the transparent colour is left out";
    EXPECT_TRUE(images.Draw(&c.dc, 8, 0, 0, FALSE, TRUE));
    const COLORREF grey = c.at(9, 1);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_FALSE(images.Draw(&c.dc, 0, 0, 3));
    EXPECT_FALSE(images.Draw(&c.dc, 0, 0, -1));

    // One prepared memory DC serves several draws.
    Canvas p(12, 4);
    CAfxDrawState ds;
    ASSERT_TRUE(images.PrepareDrawImage(ds));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(images.Draw(&p.dc, i * 4, 0, i));
    images.EndDrawImage(ds);
    EXPECT_EQ(ds.pDC, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.at(i * 4 + 2, 2), kColours[i]);
}

TEST(CMFCToolBarImagesTest, LoadsNamedBitmapsThroughTheResourceChain)
{
    ASSERT_TRUE(dzt::afx::startClassLibrary());
    CMFCToolBarImages images;
    images.SetImageSize(CSize(20, 24));
    ASSERT_TRUE(images.LoadStr(u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE"));
    EXPECT_EQ(images.GetCount(), 2);
    EXPECT_FALSE(images.LoadStr(u"IDB_OFFICE2007_GRIPPER"));
    EXPECT_EQ(images.GetCount(), 0);
    EXPECT_FALSE(images.Load(4711));
}

} // namespace
