// Image-list objects: made empty or cut from a bitmap resource of the resource
// chain, images added from bitmap objects, drawn into a DC object, and the list
// destroyed with its owner.

#include "platform/afx/CImageList.h"

#include "platform/afx/CDC.h"
#include "platform/module/ResourceChain.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks who owns an image list and what it holds. The first test compiles a small resource
// module, puts it in the resource chain, cuts one list from a bitmap strip and fills another by
// hand, then compares drawn pixels with the source bitmap. The second passes one raw handle
// between objects to show that a list has one owner at a time and outlives an object that detached
// it.
TEST(CImageListTest, ListsFromBitmapsAndResources)
{
    dzt::test::TempDir dir;
    std::string output;
    HMODULE m
        = dzt::test::compileResourceModule(dir, "BITMAP 300 \"strip120.bmp\"\nBITMAP 301 \"depth24.bmp\"\n", &output);
    ASSERT_TRUE(m) << output;
    // Create and LoadBitmap below name their bitmaps by number alone, so the module has to be in
    // the chain before either runs.
    dzt::module::ResourceChain::instance().addLibrary(m, m);

    // Declared outside the block so that the handle can still be looked up after strip is
    // destroyed.
    HIMAGELIST handle = nullptr;
    {
        CImageList strip;
        ASSERT_TRUE(strip.Create(300, 10, 4, RGB(255, 0, 255)));
        EXPECT_EQ(strip.GetImageCount(), 12);
        IMAGEINFO info;
        ASSERT_TRUE(strip.GetImageInfo(11, &info));
        // Image 11 starts at 11 * 10 = 110 and is 10 wide, which makes it the last of the 12.
        EXPECT_EQ(info.rcImage, CRect(110, 0, 120, 10));
        EXPECT_FALSE(strip.Create(300, 10, 4, RGB(255, 0, 255))); // has a list already
        handle = strip;
        EXPECT_EQ(CImageList::FromHandle(handle), &strip);

        CBitmap small;
        ASSERT_TRUE(small.LoadBitmap(301));
        CImageList list;
        ASSERT_TRUE(list.Create(3, 2, ILC_COLOR24, 1, 1));
        EXPECT_EQ(list.Add(&small, static_cast<CBitmap*>(nullptr)), 0);
        EXPECT_EQ(list.Add(&small, RGB(255, 0, 255)), 1);
        // A refused add answers -1 and leaves the count at 2.
        EXPECT_EQ(list.Add(static_cast<CBitmap*>(nullptr), RGB(0, 0, 0)), -1);
        EXPECT_EQ(list.GetImageCount(), 2);

        // The first pixel of the image drawn equals the bitmap's own first pixel.
        CDC source;
        source.CreateCompatibleDC(nullptr);
        CBitmap* before = source.SelectObject(&small);
        const COLORREF first = source.GetPixel(0, 0);
        source.SelectObject(before);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap target;
        target.CreateBitmap(8, 8, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&target);
        EXPECT_TRUE(list.Draw(&dc, 0, CPoint(2, 2), ILD_NORMAL));
        EXPECT_EQ(dc.GetPixel(2, 2), first);
        EXPECT_TRUE(list.DrawEx(&dc, 0, CPoint(5, 5), CSize(0, 0), CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
        EXPECT_EQ(dc.GetPixel(5, 5), first);
        EXPECT_FALSE(list.Draw(nullptr, 0, CPoint(0, 0), ILD_NORMAL));
        // target is declared after dc and so is destroyed first; selecting the old bitmap again
        // releases it from the DC before that.
        dc.SelectObject(old);

        CImageList missing;
        EXPECT_FALSE(missing.Create(999, 10, 1, RGB(0, 0, 0)));
        EXPECT_EQ(missing.GetSafeHandle(), nullptr);
    }
    // Gone with its owner.
    EXPECT_EQ(CImageList::FromHandle(handle), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);
}

TEST(CImageListTest, AttachAndDetach)
{
    HIMAGELIST raw = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
    {
        CImageList list;
        ASSERT_TRUE(list.Attach(raw));
        CImageList other;
        EXPECT_FALSE(other.Attach(raw));
        EXPECT_EQ(list.Detach(), raw);
        // After Detach the object holds nothing to delete, and its destructor leaves raw alive for
        // the size query below.
        EXPECT_FALSE(list.DeleteImageList());
    }
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(raw, &cx, &cy));
    CImageList stale;
    EXPECT_FALSE(stale.Attach(handleFromKey<HIMAGELIST>(0x4444000)));
    ImageList_Destroy(raw);
}

} // namespace
