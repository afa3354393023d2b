// Bitmaps, icons and cursors from resource modules built by the resource
// compiler, image files, icons, image lists, CImage and GDI+ images.

#include "platform/core/Utf.h"
#include "platform/gdi/CImage.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/Cursors.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>

namespace {

std::filesystem::path imageDir()
{
    return dzt::test::dataDir() / "images";
}

// Builds the path as UTF-16 text because the loading calls take wide names. It doesn't check that
// the file exists, so tests also use it to name files that are meant to be missing.
std::u16string fixture(const char* name)
{
    return dzt::fromUtf8((imageDir() / name).string());
}

// Compiles a script into a module beside the fixtures' copies and loads it.
HMODULE compileModule(const dzt::test::TempDir& dir, const std::string& script, std::string* output = nullptr)
{
    // Scripts name their pictures without a directory, so the fixtures are copied next to in.rc,
    // where those names resolve. Overwriting lets the same directory be used for more than one
    // compile.
    for (const auto& e : std::filesystem::directory_iterator(imageDir()))
        std::filesystem::copy_file(
            e.path(), dir / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
    dzt::test::writeFileBytes(dir / "in.rc", script);
    int status = 0;
    // Standard error is merged into the captured text, so messages the compiler writes to either
    // stream reach the caller. The quotes keep a path with spaces as one argument.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string()
            + "' '" + (dir / "out.res").string() + "' 2>&1",
        status);
    // The text is handed over before the exit status is examined, so a caller that gets null back
    // can still print or search the compiler's message.
    if (output)
        *output = out;
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED has to be tested first. A
    // compiler ended by a signal therefore counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    return LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Reads the size back from the GDI object. A handle that GetObject refuses gives -1 by -1, which
// no real bitmap has, so a comparison in a test fails instead of reading an uninitialised struct.
SIZE bitmapSize(HBITMAP b)
{
    BITMAP bm;
    if (!GetObject(b, sizeof bm, &bm))
        return SIZE { -1, -1 };
    return SIZE { bm.bmWidth, bm.bmHeight };
}

int bitmapDepth(HBITMAP b)
{
    BITMAP bm;
    return GetObject(b, sizeof bm, &bm) ? bm.bmBitsPixel : -1;
}

// A 32-bit bitmap filled with one colour, with an optional second colour in a rectangle.
HBITMAP filledBitmap(int w, int h, COLORREF fill, RECT part = {}, COLORREF partColor = 0)
{
    // The caller owns the returned bitmap and must delete it. With the default part, an empty
    // rectangle, the second FillRect paints nothing and the bitmap stays one colour.
    HBITMAP b = CreateBitmap(w, h, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    RECT all { 0, 0, w, h };
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    brush = CreateSolidBrush(partColor);
    FillRect(dc, &part, brush);
    DeleteObject(brush);
    // The bitmap has to leave this DC before it is returned, since a bitmap can be selected into
    // only one DC at a time and the tests select it elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

// One fixture and what its header should say. A clrUsed of 0 means a full table for depths up to 8
// bits, so depth 4 gives 16 colours, while a stored count of 5 gives 5. At 24 bits a table exists
// only when clrUsed is set.
struct DepthCase {
    const char* file;
    WORD bitCount;
    DWORD clrUsed;
    DWORD paletteColors; // the toolbar's palette count
    COLORREF topLeft;
};

// A row's position decides its resource id: the test below numbers them from 100, so the eight
// rows become 100 to 107.
const DepthCase kDepths[] = {
    { "depth1.bmp", 1, 0, 2, RGB(255, 255, 255) },
    { "depth1-used2.bmp", 1, 2, 2, RGB(255, 255, 255) },
    { "depth4.bmp", 4, 0, 16, RGB(48, 207, 24) },
    { "depth4-used5.bmp", 4, 5, 5, RGB(48, 207, 24) },
    { "depth8.bmp", 8, 0, 256, RGB(200, 200, 55) },
    { "depth8-used37.bmp", 8, 37, 37, RGB(36, 36, 219) },
    { "depth24.bmp", 24, 0, 0, RGB(255, 0, 0) },
    { "depth24-used3.bmp", 24, 3, 3, RGB(255, 0, 0) },
};

} // namespace

// Bitmap resources keep the header of their file: its depth and used-colour
// count read back as stored, and the pixels decode through the colour table.
TEST(ImageResourcesTest, BitmapHeadersReadBackAsStored)
{
    dzt::test::TempDir dir;
    std::string script;
    for (std::size_t i = 0; i < std::size(kDepths); ++i)
        script += "BITMAP " + std::to_string(100 + i) + " \"" + kDepths[i].file + "\"\n";
    std::string output;
    HMODULE m = compileModule(dir, script, &output);
    ASSERT_TRUE(m) << output;
    for (std::size_t i = 0; i < std::size(kDepths); ++i) {
        const DepthCase& row = kDepths[i];
        SCOPED_TRACE(row.file);
        const LPCTSTR id = MAKEINTRESOURCE(static_cast<WORD>(100 + i));
        HRSRC r = FindResource(m, id, RT_BITMAP);
        ASSERT_TRUE(r);
        // The pointer leads into the loaded module and isn't freed. A bitmap resource starts
        // directly with its info header, without the file header that a .bmp file has in front.
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(m, r)));
        auto header = dzt::gdi::tryReadDibHeader(std::string_view(bytes, SizeofResource(m, r)), row.file);
        ASSERT_FALSE(header.isError());
        EXPECT_EQ(header.value().biBitCount, row.bitCount);
        EXPECT_EQ(header.value().biClrUsed, row.clrUsed);
        // The bool in brackets acts as a factor of 1 or 0. For depth24.bmp, 24 bits with no used
        // colours, it turns the product into 0 whatever dibColorCount returns; for
        // depth4-used5.bmp it is 1 and the count of 5 stands.
        EXPECT_EQ(dzt::gdi::dibColorCount(header.value()) * (row.bitCount <= 8 || row.clrUsed), row.paletteColors);
        HBITMAP b = LoadBitmap(m, id);
        ASSERT_TRUE(b);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        EXPECT_EQ(GetPixel(dc, 0, 0), row.topLeft);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(b);
        // LR_CREATEDIBSECTION asks for a bitmap in the stored format, so its depth can be compared
        // with the file. The plain LoadBitmap above is checked only for its pixel.
        HBITMAP dib = static_cast<HBITMAP>(LoadImage(m, id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        EXPECT_EQ(bitmapDepth(dib), row.bitCount);
        DeleteObject(dib);
    }
}

// A bitmap whose header claims more bytes than its resource holds is refused
// and reported; so is a group whose image is damaged.
TEST(ImageResourcesTest, HeaderClaimingTooMuchIsRefused)
{
    dzt::test::TempDir dir;
    std::ifstream in(imageDir() / "depth24.bmp", std::ios::binary);
    std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dzt::module::ResourceFileWriter w;
    // Skipping 14 bytes drops the file header. The picture is 3 x 2 at 24 bits: a row of 9 bytes
    // is padded to 12, two rows take 24, and with the 40-byte header that makes 64. Only 50 are
    // stored, which is the mismatch reported below.
    w.addResource(dzt::module::ResourceKey::fromId(2), dzt::module::ResourceKey::fromId(7), bmp.substr(14, 50));
    // Ten bytes don't even hold the 40-byte header, so this one has to be refused before any size
    // can be worked out from it.
    w.addResource(dzt::module::ResourceKey::fromId(2), dzt::module::ResourceKey::fromId(8), bmp.substr(14, 10));
    // The explicit length is needed because the data contains zero bytes; without it the string
    // would end at the first one and be empty.
    std::string group("\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0\0\1\0\0\x09\0", 20);
    w.addResource(dzt::module::ResourceKey::fromId(14), dzt::module::ResourceKey::fromId(9), group);
    // An icon image's height counts colour and mask rows together, so a height of 2 means one row
    // of each: 40 for the header, 12 for colour and 4 for the mask make 56. Here 44 are given.
    w.addResource(dzt::module::ResourceKey::fromId(3), dzt::module::ResourceKey::fromId(9), bmp.substr(14, 44));
    dzt::test::writeFileBytes(dir / "bad.res", w.bytes());
    HMODULE m = LoadLibraryEx(dzt::fromUtf8((dir / "bad.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    // The capture has to exist before the loads, because the reports are written while each load
    // fails.
    dzt::sys::DebugCapture capture;
    EXPECT_FALSE(LoadBitmap(m, MAKEINTRESOURCE(7)));
    EXPECT_TRUE(capture.contains(u"resource 7, offset 50: bitmap: the header claims 64 bytes, there are 50"));
    EXPECT_FALSE(LoadBitmap(m, MAKEINTRESOURCE(8)));
    EXPECT_TRUE(capture.contains(u"bitmap header: the header claims 40 bytes, there are 10"));
    EXPECT_FALSE(LoadIcon(m, MAKEINTRESOURCE(9)));
    EXPECT_TRUE(capture.contains(u"icon image: the header claims 56 bytes, there are 44"));
    // No resource 10 was written, so this is the plain case of an id that isn't found.
    EXPECT_FALSE(LoadBitmap(m, MAKEINTRESOURCE(10)));
}

// The resource compiler refuses pictures it cannot read, naming the line.
TEST(ImageResourcesTest, CompilerNamesBadPictures)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        { "BITMAP 1 \"missing.bmp\"", "in.rc:1: '" },
        { "\nBITMAP 1 \"not-an-image.png\"", "in.rc:2: " },
        { "ICON 1 \"depth24.bmp\"", "not an icon or cursor file" },
        { "CURSOR 1 \"arrow.cur\" 5", "expected a number" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh directory for each case keeps one script's files away from the next.
        dzt::test::TempDir dir;
        std::string output;
        EXPECT_FALSE(compileModule(dir, c.script, &output));
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

// Icons and cursors of a module: the entry nearest the asked size, scaled to
// it; a cursor keeps its hot spot and can be set as the system cursors are.
TEST(ImageResourcesTest, IconsAndCursorsFromModules)
{
    dzt::test::TempDir dir;
    std::string output;
    HMODULE m = compileModule(dir,
        "ICON 1 \"two-sizes.ico\"\nICON APP \"alpha.png\"\nCURSOR 2 \"arrow.cur\"\nCURSOR 3 \"arrow.cur\" 9 11\n",
        &output);
    ASSERT_TRUE(m) << output;
    struct SizeCase {
        int asked;
        COLORREF color; // of the entry taken
    };
    // The colour tells which entry of the file was used, since each is painted differently. Sizes
    // 16 and 20 both come from the red one, 30 from the green and 44 from the blue.
    for (const SizeCase& c : { SizeCase { 16, RGB(255, 0, 0) }, SizeCase { 20, RGB(255, 0, 0) },
             SizeCase { 30, RGB(0, 255, 0) }, SizeCase { 44, RGB(0, 0, 255) } }) {
        SCOPED_TRACE(c.asked);
        HICON icon = static_cast<HICON>(LoadImage(m, MAKEINTRESOURCE(1), IMAGE_ICON, c.asked, c.asked, 0));
        ASSERT_TRUE(icon);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // The result has the size asked for, not the size of the stored entry: asking for 20 gives
        // a bitmap 20 wide.
        EXPECT_EQ(bitmapSize(info.hbmColor).cx, c.asked);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, info.hbmColor);
        // The last pixel is read because it shows that scaling filled the whole bitmap, and
        // because the top left corner of the red entry is masked.
        EXPECT_EQ(GetPixel(dc, c.asked - 1, c.asked - 1), c.color);
        SelectObject(dc, old);
        DeleteDC(dc);
        // GetIconInfo creates both bitmaps anew on each call, so they are deleted separately from
        // the icon. The colour bitmap was taken out of the DC first, as a selected bitmap can't be
        // deleted.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // The script names this icon APP, so finding it as "app" shows that names are matched without
    // regard to case.
    HICON named = LoadIcon(m, u"app");
    EXPECT_TRUE(named);
    DestroyIcon(named);

    HCURSOR cursor = LoadCursor(m, MAKEINTRESOURCE(2));
    ASSERT_TRUE(cursor);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(cursor), &info));
    EXPECT_FALSE(info.fIcon);
    // The script gives cursor 2 no hot spot, so 5, 7 comes from the .cur file. Cursor 3 uses the
    // same file, but the 9 11 in its script line replaces those values.
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    // The same info is filled again for the second cursor, which would overwrite these two
    // handles, so they are released first.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    HCURSOR moved = LoadCursor(m, MAKEINTRESOURCE(3));
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(moved), &info));
    EXPECT_EQ(info.xHotspot, 9u);
    EXPECT_EQ(info.yHotspot, 11u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_FALSE(LoadCursor(m, MAKEINTRESOURCE(99)));
}

// The system icons are drawings of the platform's own resource module.
TEST(ImageResourcesTest, SystemIconsComeFromThePlatformModule)
{
    for (LPCTSTR id : { IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK }) {
        // These ids are small integers carried in a string pointer type. Traced as they are, they
        // would be read as text at an invalid address, so the number is printed instead.
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(id));
        HICON icon = LoadIcon(nullptr, id);
        ASSERT_TRUE(icon);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_EQ(bitmapSize(info.hbmColor).cx, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // With a null module only the platform's own resources are searched, and 1 isn't an id among
    // them, so there is no icon to fall back on.
    EXPECT_FALSE(LoadIcon(nullptr, MAKEINTRESOURCE(1)));
}

// The current resource module is searched first, then the chain in order.
TEST(ImageResourcesTest, ResourceChainSearchedInOrder)
{
    // Each compile writes an out.res into its directory, so two modules that are loaded together
    // need a directory each.
    dzt::test::TempDir a, b;
    // Bitmap 136 is in both modules, 141 only in the first and 148 only in the second. The lookups
    // can then tell search order apart from mere presence.
    HMODULE first = compileModule(a, "BITMAP 136 \"depth1.bmp\"\nBITMAP 141 \"depth4.bmp\"\n");
    HMODULE second = compileModule(b, "BITMAP 136 \"depth24.bmp\"\nBITMAP 148 \"depth8.bmp\"\n");
    ASSERT_TRUE(first && second);
    // The chain is one shared object, and libraries are searched in the order they are added, so
    // first has to go in before second.
    auto& chain = dzt::module::ResourceChain::instance();
    chain.addLibrary(first, first);
    chain.addLibrary(second, second);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(136), RT_BITMAP), first);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(148), RT_BITMAP), second);
    // Making second the current module puts it ahead of the chain: 136 now comes from second,
    // though first was added earlier. Number 141 isn't there, so the search goes on and still
    // finds first.
    AfxSetResourceHandle(second);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(136), RT_BITMAP), second);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(141), RT_BITMAP), first);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(175), RT_BITMAP), nullptr);
}

// Strips are cut into images of the list's width; a rest narrower is left out.
TEST(ImageListTest, StripsAreCutIntoImages)
{
    struct Case {
        const char* file;
        int cx;
        int cy;
    };
    for (const Case& c : { Case { "strip120.bmp", 10, 10 }, Case { "strip100.bmp", 8, 8 } }) {
        SCOPED_TRACE(c.file);
        HBITMAP strip = static_cast<HBITMAP>(
            LoadImage(nullptr, fixture(c.file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_TRUE(strip);
        EXPECT_EQ(bitmapDepth(strip), 24);
        // Integer division makes the image width. A strip 120 wide gives 10; one 100 wide gives 8,
        // so 12 images use 96 pixels and the last 4 are dropped. The list starts with room for no
        // images and has to grow while the strip is added.
        HIMAGELIST list
            = ImageList_Create(bitmapSize(strip).cx / 12, bitmapSize(strip).cy, ILC_MASK | ILC_COLOR24, 0, 3);
        ASSERT_TRUE(list);
        // The return value is the index of the first new image, not how many were added.
        EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
        EXPECT_EQ(ImageList_GetImageCount(list), 12);
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
        IMAGEINFO info;
        ASSERT_TRUE(ImageList_GetImageInfo(list, 11, &info));
        // Images stand side by side in the list's bitmap, so image 11 starts at 110 when images
        // are 10 wide and at 88 when they are 8 wide.
        EXPECT_EQ(info.rcImage.left, 11 * c.cx);
        EXPECT_TRUE(info.hbmMask);
        // With 12 images the last index is 11, so 12 is the first one refused.
        EXPECT_FALSE(ImageList_GetImageInfo(list, 12, &info));
        ImageList_Destroy(list);
        DeleteObject(strip);
    }
    EXPECT_FALSE(ImageList_Create(0, 16, ILC_MASK | ILC_COLOR24, 1, 1));
    EXPECT_FALSE(ImageList_Create(16, 0, ILC_MASK, 1, 1));
    // A strip lower than the list's images fills their bottom rows black.
    HIMAGELIST tall = ImageList_Create(4, 8, ILC_MASK | ILC_COLOR24, 1, 1);
    // At 4 pixels per image this strip makes two, each with only 4 of its 8 rows supplied. One
    // dark pixel marks the first image; the rest is the mask colour.
    HBITMAP low = filledBitmap(8, 4, RGB(255, 0, 255), RECT { 0, 0, 1, 1 }, RGB(9, 9, 9));
    EXPECT_EQ(ImageList_AddMasked(tall, low, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(tall), 2);
    {
        TestCanvas canvas(4, 8);
        ImageList_Draw(tall, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
        EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(9, 9, 9));
        EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(255, 255, 255));
        // Row 7 lies below the strip. It is drawn as opaque black rather than left out, unlike the
        // masked pixel at (1, 0), where the white canvas shows.
        EXPECT_EQ(GetPixel(canvas.dc, 1, 7), RGB(0, 0, 0));
    }
    ImageList_Destroy(tall);
    DeleteObject(low);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    // At 15 pixels the bitmap is one short of a single image, so nothing is added and the call
    // reports -1.
    HBITMAP narrow = filledBitmap(15, 16, RGB(1, 2, 3));
    EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(list);
    DeleteObject(narrow);
}

// ILD_TRANSPARENT leaves the mask colour out; ILD_NORMAL with a background
// fills it; ILD_MASK draws the mask.
TEST(ImageListTest, MaskedDrawing)
{
    // Cut at 4 pixels, the first image has two green columns and two in the mask colour, and the
    // second consists of the mask colour alone.
    HBITMAP image = filledBitmap(8, 4, RGB(255, 0, 255), RECT { 0, 0, 2, 4 }, RGB(0, 128, 0));
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK | ILC_COLOR24, 2, 1);
    ASSERT_EQ(ImageList_AddMasked(list, image, RGB(255, 0, 255)), 0);
    ASSERT_EQ(ImageList_GetImageCount(list), 2);
    // The points are counted within the image. It is drawn at (2, 2), so they are read on the
    // canvas at (5, 2) for the masked one and (2, 2) for the opaque one.
    struct Case {
        UINT style;
        COLORREF bk;
        COLORREF opaque; // at (0, 0)
        COLORREF masked; // at (3, 0)
    };
    // The first row sets a blue background that must not appear, because ILD_TRANSPARENT ignores
    // it. The third row has the same background with ILD_NORMAL, and there it fills the masked
    // part.
    const Case cases[] = {
        { ILD_TRANSPARENT, RGB(0, 0, 255), RGB(0, 128, 0), RGB(255, 255, 255) },
        { ILD_NORMAL, CLR_NONE, RGB(0, 128, 0), RGB(255, 255, 255) },
        { ILD_NORMAL, RGB(0, 0, 255), RGB(0, 128, 0), RGB(0, 0, 255) },
        { ILD_MASK, CLR_NONE, RGB(0, 0, 0), RGB(255, 255, 255) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestCanvas canvas(10, 10);
        // The background colour belongs to the list and lasts beyond one draw, so each case sets
        // its own.
        ImageList_SetBkColor(list, c.bk);
        ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 2, 2, c.style));
        EXPECT_EQ(GetPixel(canvas.dc, 2, 2), c.opaque);
        EXPECT_EQ(GetPixel(canvas.dc, 5, 2), c.masked);
        // The image covers columns 2 to 5, so column 6 shows that the draw stops at its width.
        EXPECT_EQ(GetPixel(canvas.dc, 6, 2), RGB(255, 255, 255));
    }
    // Removing the first image moves the second into its place.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    TestCanvas canvas(4, 4);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    // What is now image 0 was wholly masked, so drawing it leaves the canvas white.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
    // The list's bitmaps are its own; one deleted against the rule leaves the list whole.
    IMAGEINFO info;
    ASSERT_TRUE(ImageList_GetImageInfo(list, 0, &info));
    EXPECT_TRUE(DeleteObject(info.hbmImage));
    // Adding after the deletion has to read the list's existing images and extend them. The
    // strip's two images take places 1 and 2, and 1 is returned.
    EXPECT_EQ(ImageList_AddMasked(list, image, RGB(255, 0, 255)), 1);
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 128, 0));
    ImageList_Destroy(list);
    DeleteObject(image);
}

// An icon added to a list comes back as an icon with its mask.
TEST(ImageListTest, IconsInAndOut)
{
    HICON icon
        = static_cast<HICON>(LoadImage(nullptr, fixture("two-sizes.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    ASSERT_TRUE(icon);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // Replacing returns the index that was written. Index 3 is past the single image in the list,
    // so the next call gives -1 and adds nothing.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, icon), -1);
    // The icon handed back is a new one that the caller destroys, apart from both the list and the
    // icon that went in.
    HICON back = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ASSERT_TRUE(back);
    TestCanvas canvas(16, 16);
    // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, here 16 x 16.
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, back, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(canvas.dc, 15, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255)); // the masked corner
    DestroyIcon(back);
    DestroyIcon(icon);
    ImageList_Destroy(list);
    // Once destroyed, the handle no longer names a list, and the count for it is 0.
    EXPECT_FALSE(ImageList_GetImageCount(list));
}

// GetIconInfo of a 32 x 32 icon hands out a colour and a mask bitmap of that
// size, which the caller owns; DrawIconEx draws the parts asked for.
TEST(IconTest, GetIconInfoHandsOutTwoBitmaps)
{
    HBITMAP color = filledBitmap(32, 32, RGB(10, 20, 30));
    // One bit per pixel: white in the mask lets the background through, black makes the icon
    // opaque. The block below opens an 8 x 8 window in the top left corner.
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, mask);
        RECT all { 0, 0, 32, 32 }, corner { 0, 0, 8, 8 };
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        FillRect(dc, &corner, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // One DC serves both bitmaps. Selecting color returns the mask as oldColor, so restoring
        // goes in reverse: the mask comes back first, then the DC's original bitmap, and both are
        // free when the DC is deleted.
        HGDIOBJ oldColor = SelectObject(dc, color);
        // The colour is black where the mask is white, so combining the two leaves the background
        // there unchanged.
        FillRect(dc, &corner, black);
        SelectObject(dc, oldColor);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ICONINFO in { TRUE, 0, 0, mask, color };
    HICON icon = CreateIconIndirect(&in);
    ASSERT_TRUE(icon);
    // The icon holds its own copies, so the source bitmaps can go before it is used.
    DeleteObject(color);
    DeleteObject(mask);
    ICONINFO out;
    ASSERT_TRUE(GetIconInfo(icon, &out));
    EXPECT_TRUE(out.fIcon);
    // An icon's hot spot is its centre, 32 / 2 = 16, although 0 was passed in.
    EXPECT_EQ(out.xHotspot, 16u);
    EXPECT_NE(out.hbmColor, out.hbmMask);
    EXPECT_EQ(bitmapSize(out.hbmColor).cx, 32);
    EXPECT_EQ(bitmapSize(out.hbmColor).cy, 32);
    EXPECT_EQ(bitmapSize(out.hbmMask).cx, 32);
    EXPECT_EQ(bitmapDepth(out.hbmMask), 1);
    EXPECT_TRUE(DeleteObject(out.hbmColor));
    EXPECT_TRUE(DeleteObject(out.hbmMask));

    struct Case {
        UINT flags;
        COLORREF corner;
        COLORREF middle;
    };
    // DI_NORMAL shows the canvas through the corner. DI_IMAGE ignores the mask, so the corner's
    // black colour appears, and DI_MASK paints the mask itself, white in the corner and black
    // elsewhere.
    for (const Case& c : { Case { DI_NORMAL, RGB(255, 255, 255), RGB(10, 20, 30) },
             Case { DI_IMAGE, RGB(0, 0, 0), RGB(10, 20, 30) }, Case { DI_MASK, RGB(255, 255, 255), RGB(0, 0, 0) } }) {
        SCOPED_TRACE(c.flags);
        TestCanvas canvas(40, 40);
        EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, c.flags));
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.corner);
        EXPECT_EQ(GetPixel(canvas.dc, 20, 20), c.middle);
        EXPECT_EQ(GetPixel(canvas.dc, 33, 33), RGB(255, 255, 255));
    }
    TestCanvas half(40, 40);
    // At half size, canvas pixel (10, 10) corresponds to about (20, 20) in the icon, past the
    // masked corner, which shrinks to 4 x 4. Pixel (17, 17) lies outside the 16 x 16 result.
    EXPECT_TRUE(DrawIconEx(half.dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(half.dc, 10, 10), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(half.dc, 17, 17), RGB(255, 255, 255));
    // The copy must not depend on its source: it is drawn after the original has been destroyed.
    // Destroying the original twice fails the second time, as the handle is gone.
    HICON copy = CopyIcon(icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DrawIcon(half.dc, 0, 0, copy));
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(GetIconInfo(copy, &out));
}

// CImage blends an image with alpha and leaves out a set transparent colour.
TEST(CImageTest, DrawsWithAlphaAndTransparentColour)
{
    CImage image;
    ASSERT_EQ(image.Load(fixture("ALPHA.PNG").c_str()), S_OK); // found whatever its case
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 0), RGB(0, 0, 255)); // plain colour, though half transparent
    // Columns run from 0 to 3, so 4 is the first outside the image.
    EXPECT_EQ(image.GetPixel(4, 0), CLR_INVALID);
    {
        TestCanvas canvas(4, 2);
        EXPECT_TRUE(image.Draw(canvas.dc, 0, 0));
        EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
        // Blue at alpha 128 over white keeps 127 of 255 of the canvas in red and green, while blue
        // is 255 in both and stays so.
        EXPECT_EQ(GetPixel(canvas.dc, 2, 0), RGB(127, 127, 255));
        EXPECT_EQ(GetPixel(canvas.dc, 3, 0), RGB(255, 255, 255));
    }
    {
        // Stretched from the left half with the DC's stretch mode.
        TestCanvas canvas(8, 4);
        // The 2 x 2 source grows four times in width and twice in height, so canvas pixel (7, 3)
        // comes from source pixel (1, 1).
        EXPECT_TRUE(image.Draw(canvas.dc, RECT { 0, 0, 8, 4 }, RECT { 0, 0, 2, 2 }));
        EXPECT_EQ(GetPixel(canvas.dc, 7, 3), RGB(255, 0, 0));
    }
    CImage opaque;
    ASSERT_EQ(opaque.Load(fixture("depth24.bmp").c_str()), S_OK);
    EXPECT_EQ(opaque.GetBPP(), 24);
    EXPECT_FALSE(opaque.hasAlpha());
    // The return value is the colour set before, and CLR_INVALID says there was none.
    EXPECT_EQ(opaque.SetTransparentColor(RGB(0, 255, 0)), CLR_INVALID);
    EXPECT_EQ(opaque.GetTransparentColor(), RGB(0, 255, 0));
    TestCanvas canvas(3, 2);
    EXPECT_TRUE(opaque.Draw(canvas.dc, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 0, 0));
    TestCanvas keyed(3, 2);
    // The colour passed here takes the place of the one set on the image: red is now left out, and
    // green, which Draw skipped, is painted.
    EXPECT_TRUE(opaque.TransparentBlt(keyed.dc, RECT { 0, 0, 3, 2 }, RGB(255, 0, 0)));
    EXPECT_EQ(GetPixel(keyed.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(keyed.dc, 1, 0), RGB(0, 255, 0));
}

// Create, drawing through GetDC, Detach and a file that does not load.
TEST(CImageTest, CreateGetDcDetach)
{
    CImage image;
    EXPECT_TRUE(image.IsNull());
    // A missing file and an unreadable one give the same error, and neither leaves a half-filled
    // image behind.
    EXPECT_EQ(image.Load(fixture("missing.png").c_str()), E_FAIL);
    EXPECT_EQ(image.Load(fixture("not-an-image.png").c_str()), E_FAIL);
    EXPECT_TRUE(image.IsNull());
    // A width of 0 and a depth of 12 bits are both refused, and the object can still be created
    // properly afterwards.
    EXPECT_FALSE(image.Create(0, 4, 24));
    EXPECT_FALSE(image.Create(4, 4, 12));
    ASSERT_TRUE(image.Create(4, 4, 24));
    EXPECT_EQ(image.GetPixel(3, 3), RGB(0, 0, 0));
    HDC dc = image.GetDC();
    // Calls to GetDC nest: the second returns the same DC. Two releases are therefore needed, and
    // after the second the handle no longer names an object.
    EXPECT_EQ(image.GetDC(), dc);
    SetPixel(dc, 1, 1, RGB(9, 8, 7));
    image.ReleaseDC();
    image.ReleaseDC();
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), 0u);
    EXPECT_EQ(image.GetPixel(1, 1), RGB(9, 8, 7));
    // Detach passes the bitmap to the caller, who deletes it, and leaves the image empty.
    HBITMAP b = image.Detach();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(bitmapDepth(b), 24);
    EXPECT_TRUE(DeleteObject(b));
}

// A GDI+ image of a missing file is an object with its status and size 0.
TEST(GdiplusTest, ImageStatusAndSize)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    struct Case {
        const char* file;
        Gdiplus::Status status;
        UINT width;
    };
    for (const Case& c : { Case { "missing.png", Gdiplus::FileNotFound, 0 },
             Case { "not-an-image.png", Gdiplus::UnknownImageFormat, 0 }, Case { "alpha.png", Gdiplus::Ok, 4 } }) {
        SCOPED_TRACE(c.file);
        Gdiplus::Image image(fixture(c.file).c_str());
        EXPECT_EQ(image.GetLastStatus(), c.status);
        EXPECT_EQ(image.GetWidth(), c.width);
    }
    // A null name is reported through the status as well, with a different code from a name that
    // leads nowhere.
    Gdiplus::Image unnamed(nullptr);
    EXPECT_EQ(unnamed.GetLastStatus(), Gdiplus::InvalidParameter);
    EXPECT_EQ(unnamed.GetHeight(), 0u);
    Gdiplus::GdiplusShutdown(token);
}

// Graphics draws at the image's pixel size or from a source rectangle; the
// recording context logs the image's origin, size and both rectangles.
TEST(GdiplusTest, GraphicsDrawsAndIsRecorded)
{
    Gdiplus::Image image(fixture("alpha.png").c_str());
    TestCanvas canvas(20, 20);
    // Recording has to be on before the draws, as the log is read back from this DC at the end.
    dzt::gdi::setRecording(canvas.dc, true);
    Gdiplus::Graphics g(canvas.dc);
    EXPECT_EQ(g.DrawImage(&image, 1, 1), Gdiplus::Ok);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 0, 0));
    // One source pixel is spread over 8 x 8, from 10 up to but not including 18, so (17, 17) is
    // the last one painted.
    EXPECT_EQ(g.DrawImage(&image, Gdiplus::Rect(10, 10, 8, 8), 0, 0, 1, 1, Gdiplus::UnitPixel), Gdiplus::Ok);
    EXPECT_EQ(GetPixel(canvas.dc, 17, 17), RGB(255, 0, 0));
    EXPECT_EQ(g.DrawImage(&image, Gdiplus::Rect(0, 0, 1, 1), 0, 0, 1, 1, Gdiplus::UnitWorld), Gdiplus::NotImplemented);
    Gdiplus::Image missing(fixture("missing.png").c_str());
    EXPECT_EQ(g.DrawImage(&missing, 0, 0), Gdiplus::InvalidParameter);
    const std::string origin = (imageDir() / "alpha.png").string();
    const auto calls = dzt::gdi::recordedCalls(canvas.dc);
    // Four draws were tried, but the one with the wrong unit and the one with the failed image
    // leave no line, so the log shows successful draws only.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "Graphics::DrawImage " + origin + " 4 x 2 to 1, 1, 5, 3 from 0, 0, 4, 2 clip 0, 0, 20, 20");
    EXPECT_EQ(calls[1], "Graphics::DrawImage " + origin + " 4 x 2 to 10, 10, 18, 18 from 0, 0, 1, 1 clip 0, 0, 20, 20");
}

// Every picture draw is one recorded line naming where the picture came from.
TEST(ImageRecordingTest, PictureDrawsNameTheirOrigin)
{
    dzt::test::TempDir dir;
    HMODULE m = compileModule(dir, "BITMAP 149 \"depth24.bmp\"\n");
    ASSERT_TRUE(m);
    HBITMAP b = LoadBitmap(m, MAKEINTRESOURCE(149));
    HIMAGELIST list = ImageList_Create(3, 2, ILC_MASK | ILC_COLORDDB, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(list, b, RGB(255, 0, 255)), 0);
    HICON question = LoadIcon(nullptr, IDI_QUESTION);
    TestCanvas canvas(40, 40);
    dzt::gdi::setRecording(canvas.dc, true);
    ImageList_Draw(list, 0, canvas.dc, 1, 2, ILD_TRANSPARENT);
    DrawIcon(canvas.dc, 4, 4, question);
    // The origin follows the picture: the list's line names resource 149, though the draw was
    // given only the list. DrawIcon is logged as DrawIconEx at the icon's own size, so 4 + 32
    // gives the edge at 36.
    EXPECT_EQ(dzt::gdi::recordedCalls(canvas.dc),
        (std::vector<std::string> { "ImageList_Draw resource 149 3 x 2 to 1, 2, 4, 4 from 0, 0, 3, 2 clip 0, 0, 40, 40",
            "DrawIconEx resource 32514 32 x 32 to 4, 4, 36, 36 from 0, 0, 32, 32 clip 0, 0, 40, 40" }));
    DestroyIcon(question);
    ImageList_Destroy(list);
    DeleteObject(b);
}
