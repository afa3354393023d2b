/*
 * Creates static controls (and one icon button) under a test parent and checks them by the drawing
 * calls recorded while they paint, by their answers to messages and by what reaches the parent.
 * Most paint checks compare the start of recorded lines, in order, so lines in between don't
 * matter. The parent's state and the message log are shared and gather entries, so tests clear
 * them just before the step they measure. The picture tests also compile a small resource script
 * with the project's own tool and load the result as a module.
 */
#include "platform/controls/StaticControl.h"

#include "ControlTestSupport.h"
#include "platform/gdi/GdiTable.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/SystemSettings.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <filesystem>

#include <sys/wait.h>

namespace {

using StaticTest = ctltest::ControlTest;

// Gives the brush part of a recorded fill or frame line, such as "solid 9, 8, 7". The colour is
// looked up when called, so the expectations follow the system colours in force.
std::string solid(int index)
{
    return "solid " + dzt::gdi::colorText(GetSysColor(index));
}

// One style and the lines its painting must record. An expected line may stop early: "FillRect"
// alone accepts whatever rectangle and brush follow.
struct PaintCase {
    const char* what;
    DWORD style;
    std::vector<std::string> expected; // prefixes of recorded lines, in order
};

// A 100 x 20 static with the text "Text".
std::vector<PaintCase> paintCases()
{
    // The number after "format" is the sum of the DT_ flags, and the space behind it keeps 80 from
    // matching 801. Plain left text is DT_WORDBREAK 16 + DT_EXPANDTABS 64 = 80, and SS_NOPREFIX
    // adds 2048 to make 2128. The ellipsis styles and SS_CENTERIMAGE put DT_SINGLELINE 32 in place
    // of the word break: 32 + 64 + DT_VCENTER 4 = 100. In the etched frame the order counts, as
    // the shadow frame is drawn over the highlight frame where they cross.
    const std::string text = "DrawText 0, 0, 100, 20 \"Text\" format ";
    return {
        { "left", SS_LEFT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_3DFACE), text + "80 " } },
        { "centre", SS_CENTER, { "FillRect", text + "17 " } },
        { "right", SS_RIGHT, { "FillRect", text + "18 " } },
        { "simple", SS_SIMPLE, { "FillRect", text + "32 " } },
        { "left without word wrap", SS_LEFTNOWORDWRAP, { "FillRect", text + "64 " } },
        { "no prefix", SS_LEFT | SS_NOPREFIX, { text + "2128 " } },
        { "end ellipsis", SS_LEFT | SS_ENDELLIPSIS, { text + "32864 " } },
        { "path ellipsis", SS_LEFT | SS_PATHELLIPSIS, { text + "16480 " } },
        { "word ellipsis", SS_LEFT | SS_WORDELLIPSIS, { text + "262240 " } },
        { "centred vertically", SS_LEFT | SS_CENTERIMAGE, { text + "100 " } },
        { "black rectangle", SS_BLACKRECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_WINDOWFRAME) } },
        { "grey rectangle", SS_GRAYRECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_BTNSHADOW) } },
        { "white rectangle", SS_WHITERECT, { "FillRect 0, 0, 100, 20 " + solid(COLOR_3DHILIGHT) } },
        { "black frame", SS_BLACKFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_WINDOWFRAME) } },
        { "grey frame", SS_GRAYFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_BTNSHADOW) } },
        { "white frame", SS_WHITEFRAME, { "FrameRect 0, 0, 100, 20 " + solid(COLOR_3DHILIGHT) } },
        { "etched horizontal", SS_ETCHEDHORZ,
            { "FillRect 0, 0, 100, 1 " + solid(COLOR_3DSHADOW), "FillRect 0, 1, 100, 2 " + solid(COLOR_3DHILIGHT) } },
        { "etched vertical", SS_ETCHEDVERT,
            { "FillRect 0, 0, 1, 20 " + solid(COLOR_3DSHADOW), "FillRect 1, 0, 2, 20 " + solid(COLOR_3DHILIGHT) } },
        { "etched frame", SS_ETCHEDFRAME,
            { "FrameRect 1, 1, 100, 20 " + solid(COLOR_3DHILIGHT),
                "FrameRect 0, 0, 99, 19 " + solid(COLOR_3DSHADOW) } },
    };
}

// Looks for the prefixes as a subsequence: the position moves forward and never back, so a line
// found too early doesn't count. If a prefix is missing, the position is left at the end and the
// prefixes after it are reported too.
void expectInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected)
{
    std::size_t at = 0;
    for (const std::string& prefix : expected) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test for the prefix.
        while (at < calls.size() && calls[at].rfind(prefix, 0) != 0)
            ++at;
        EXPECT_LT(at, calls.size()) << "missing " << prefix << " in\n" << ctltest::ControlTest::joinedCalls(calls);
    }
}

} // namespace

// Each kind of static paints plainly in the system colours; texts by their DrawText formats.
TEST_F(StaticTest, PlainPaintingOfEachKind)
{
    for (const PaintCase& row : paintCases()) {
        SCOPED_TRACE(row.what);
        HWND s = make(u"Static", u"Text", row.style, 40);
        expectInOrder(paintCalls(s), row.expected);
        DestroyWindow(s);
    }
}

// A text static asks its parent with WM_CTLCOLORSTATIC and fills with the brush it gets;
// a disabled one draws its text grey.
TEST_F(StaticTest, ColoursFromTheParentAndDisabledText)
{
    ctltest::g_parent.answer = CreateSolidBrush(RGB(9, 8, 7));
    HWND s = make(u"Static", u"Text", SS_LEFT, 41);
    // Drops requests made while the static was created, so that the comparison below sees those of
    // one paint: exactly one WM_CTLCOLORSTATIC.
    ctltest::g_parent.colorRequests.clear();
    expectInOrder(paintCalls(s), { "FillRect 0, 0, 100, 20 solid 9, 8, 7" });
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLORSTATIC });
    EnableWindow(s, FALSE);
    const auto calls = paintCalls(s);
    EXPECT_NE(joinedCalls(calls).find("color " + dzt::gdi::colorText(GetSysColor(COLOR_GRAYTEXT))), std::string::npos)
        << joinedCalls(calls);
    DestroyWindow(s);
    DeleteObject(ctltest::g_parent.answer);
}

// SS_NOTIFY makes a static hear the mouse (STN_CLICKED, STN_DBLCLK); without it the mouse reaches the parent.
TEST_F(StaticTest, NotifyAndClicksThrough)
{
    HWND quiet = make(u"Static", u"q", SS_LEFT, 42, { 10, 10, 110, 30 });
    HWND loud = make(u"Static", u"l", SS_LEFT | SS_NOTIFY, 43, { 10, 50, 110, 70 });
    // The double click gets a static of its own, so the single click on the one above can't be
    // taken for its first half.
    HWND twice = make(u"Static", u"t", SS_LEFT | SS_NOTIFY, 47, { 10, 90, 110, 110 });
    dzt::drive::click(quiet);
    EXPECT_TRUE(commands(quiet).empty());
    // Having no command from the quiet static isn't enough: the press must also show up in the log
    // with the parent as its window.
    bool parentPressed = false;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        parentPressed = parentPressed || (e.window == parent && e.message == WM_LBUTTONDOWN);
    EXPECT_TRUE(parentPressed);
    // Without this the entries of the earlier click would still be in the log when the next one is
    // read.
    clearLog();
    dzt::drive::click(loud);
    EXPECT_EQ(commands(loud), std::vector<WORD> { STN_CLICKED });
    clearLog();
    dzt::drive::doubleClick(twice);
    // The first press of a double click already counts as a click, so both codes arrive, in this
    // order.
    EXPECT_EQ(commands(twice), (std::vector<WORD> { STN_CLICKED, STN_DBLCLK }));
    EXPECT_EQ(SendMessage(loud, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// Images are kept per kind and answered back; a bitmap static draws its bitmap at its top-left
// (centred with SS_CENTERIMAGE); an owner-drawn static hands its painting to the parent.
TEST_F(StaticTest, ImagesAndOwnerDraw)
{
    HWND s = make(u"Static", u"", SS_BITMAP, 44);
    HBITMAP bitmap = CreateBitmap(10, 6, 1, 32, nullptr);
    // Setting an image answers the one it replaces, hence 0 for the first.
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    // 7 is none of the image kinds used here; it is answered with 0, and the bitmap stays, as the
    // paint below shows.
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, 7, 1), 0);
    // 13369376 is 0x00CC0020, SRCCOPY: a plain copy at the bitmap's own 10 x 6 size, not stretched
    // to the static.
    expectInOrder(paintCalls(s), { "FillRect 0, 0, 100, 20", "BitBlt rop 13369376 0, 0, 10, 6 from 0, 0, 10, 6" });
    // Centred in 100 x 20, the bitmap starts at (100 - 10) / 2 = 45 and (20 - 6) / 2 = 7 and so
    // ends at 55, 13. The style is read anew at the paint, without setting the image again.
    SetWindowLong(s, GWL_STYLE, GetWindowLong(s, GWL_STYLE) | SS_CENTERIMAGE);
    expectInOrder(paintCalls(s), { "BitBlt rop 13369376 45, 7, 55, 13" });
    // Setting 0 takes the image away and hands back the old handle, which still belongs to the
    // test and is deleted below.
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    // An icon handle is kept and answered, drawn or not.
    HICON icon = handleFromKey<HICON>(0x1234);
    EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    DestroyWindow(s);
    DeleteObject(bitmap);

    HWND owner = make(u"Static", u"", SS_OWNERDRAW, 45);
    // Forgets draw requests from the creation, so that the single entry expected comes from this
    // paint.
    ctltest::g_parent.drawn.clear();
    paintCalls(owner);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 1u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlType, ODT_STATIC);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlID, 45u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].hwndItem, owner);
}

// Setting the text redraws the static.
TEST_F(StaticTest, SetTextRedraws)
{
    HWND s = make(u"Static", u"a", SS_LEFT, 46);
    // Empties the update region first; otherwise what is left from the creation would pass for the
    // redraw that the new text must cause.
    ValidateRect(s, nullptr);
    SetWindowText(s, u"b");
    EXPECT_FALSE(dzt::win::updateRegion(s)->isEmpty());
    expectInOrder(paintCalls(s), { "DrawText 0, 0, 100, 20 \"b\"" });
}

namespace {

// A module with icon 7, icon "APP" and bitmap 8, compiled from the image fixtures.
HMODULE pictureModule(const dzt::test::TempDir& dir)
{
    // The script names its images without a path, so they are copied next to it. Both icon entries
    // use the same file, once under a number and once under a name, to try both ways of lookup.
    const auto images = dzt::test::dataDir() / "images";
    for (const char* f : { "two-sizes.ico", "depth24.bmp" })
        std::filesystem::copy_file(images / f, dir / f, std::filesystem::copy_options::overwrite_existing);
    dzt::test::writeFileBytes(dir / "in.rc",
        "ICON 7 \"two-sizes.ico\"\nICON APP \"two-sizes.ico\"\nBITMAP 8 \"depth24.bmp\"\n");
    int status = 0;
    // The paths stand in single quotes for the shell, and the tool's error output is joined to its
    // normal output.
    dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string() + "' '"
            + (dir / "out.res").string() + "' 2>&1",
        status);
    // The exit code means something only if the process ended by itself, so that is asked first. A
    // null result stops the calling test at its assertion.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    // Loaded as data, for its resources and not to run code; the caller gives it back with
    // FreeLibrary.
    return LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Both conditions must hold for the same line: it starts with the call and has the part anywhere
// in it. Order among the lines plays no role.
bool anyContains(const std::vector<std::string>& calls, const std::string& call, const std::string& part)
{
    for (const auto& c : calls)
        if (c.rfind(call, 0) == 0 && c.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

// A picture static loads the picture its creation text names from the instance
// it was made with: "#N", a name, or an ordinal title (which leaves no text).
TEST_F(StaticTest, PicturesNamedByTheCreationTextComeFromTheInstance)
{
    dzt::test::TempDir dir;
    HMODULE module = pictureModule(dir);
    ASSERT_TRUE(module);
    // An ordinal title is the mark 0xFFFF followed by the number in place of characters. It isn't
    // readable text, so the static must answer an empty text afterwards, whereas "#7" is kept as
    // written.
    const char16_t ordinal[] = { 0xFFFF, 7, 0 };
    const char16_t ordinalBitmap[] = { 0xFFFF, 8, 0 };
    struct Case {
        const char* what;
        DWORD style;
        const char16_t* text;
        bool loaded;
        const char16_t* keptText;
    };
    const Case cases[] = {
        { "icon by number", SS_ICON, u"#7", true, u"#7" },
        { "icon by name", SS_ICON, u"APP", true, u"APP" },
        { "icon by ordinal title", SS_ICON, ordinal, true, u"" },
        { "missing icon", SS_ICON, u"#99", false, u"#99" },
        { "bitmap by number", SS_BITMAP, u"#8", true, u"#8" },
        { "bitmap by ordinal title", SS_BITMAP, ordinalBitmap, true, u"" },
        { "text static keeps its text", SS_LEFT, u"#7", false, u"#7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created directly, as the module must be passed as the instance: that is where the static
        // looks for the picture.
        HWND s = CreateWindowEx(0, u"Static", c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, 60, 60, parent,
            reinterpret_cast<HMENU>(50), module, nullptr);
        ASSERT_TRUE(s);
        // The type bits are masked out before comparing, since the style can carry other flags.
        // The text static is asked for a bitmap and must answer 0, although its text "#7" would
        // name an icon.
        const bool icon = (c.style & SS_TYPEMASK) == SS_ICON;
        const LRESULT picture = SendMessage(s, STM_GETIMAGE, icon ? IMAGE_ICON : IMAGE_BITMAP, 0);
        EXPECT_EQ(picture != 0, c.loaded);
        char16_t text[16] = {};
        GetWindowText(s, text, 16);
        EXPECT_EQ(std::u16string(text), c.keptText);
        // The static is 60 x 60, yet the icon is drawn at 32 x 32 in its corner, neither stretched
        // nor centred. For bitmaps the handle alone is checked here.
        if (icon && c.loaded) {
            EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), picture);
            EXPECT_TRUE(anyContains(paintCalls(s), "DrawIconEx", "32 x 32 to 0, 0, 32, 32")) << joined(paintCalls(s));
        }
        DestroyWindow(s);
    }
    FreeLibrary(module);
}

// Icons set by message are drawn: a static's at its top-left (centred with
// SS_CENTERIMAGE), a BS_ICON button's in the middle of its face.
TEST_F(StaticTest, IconsSetByMessageAreDrawn)
{
    HICON icon = LoadIcon(nullptr, IDI_QUESTION);
    ASSERT_TRUE(icon);
    HWND s = make(u"Static", u"", SS_ICON, 51, { 0, 0, 40, 40 });
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_TRUE(anyContains(paintCalls(s), "DrawIconEx", "to 0, 0, 32, 32")) << joined(paintCalls(s));
    // Centred in 40 x 40, a 32 x 32 icon leaves (40 - 32) / 2 = 4 on each side, so it runs from 4
    // to 36.
    SetWindowLong(s, GWL_STYLE, GetWindowLong(s, GWL_STYLE) | SS_CENTERIMAGE);
    EXPECT_TRUE(anyContains(paintCalls(s), "DrawIconEx", "to 4, 4, 36, 36")) << joined(paintCalls(s));
    // The icon set with STM_SETIMAGE is the one STM_SETICON replaces and answers. With none left,
    // the static must paint without drawing an icon.
    EXPECT_EQ(SendMessage(s, STM_SETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_FALSE(anyStartsWith(paintCalls(s), "DrawIconEx"));

    HWND b = make(u"Button", u"label", BS_PUSHBUTTON | BS_ICON, 52, { 0, 0, 60, 40 });
    EXPECT_EQ(SendMessage(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessage(b, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    const auto calls = paintCalls(b);
    // On the 60 x 40 button the icon starts at (60 - 32) / 2 = 14 and (40 - 32) / 2 = 4, and ends
    // at 46, 36. The label is not drawn beside it.
    EXPECT_TRUE(anyContains(calls, "DrawIconEx", "to 14, 4, 46, 36")) << joined(calls);
    EXPECT_FALSE(anyStartsWith(calls, "DrawText"));
    DestroyIcon(icon);
}
