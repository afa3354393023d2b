// Menu objects: items, raw state flags, removal by command and by position,
// default items, stale handles; the system menu of a window and of a dialog.

#include "platform/win/Menus.h"

#include "platform/win/GlobalMemory.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowGeometry.h"

#include <cstring>
#include "platform/win/WindowManager.h"

#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

// The buffer starts zeroed, so an item without text gives an empty string. Text beyond 63
// characters would be cut.
std::u16string textOf(HMENU m, UINT item, UINT flags)
{
    char16_t buffer[64] = {};
    GetMenuString(m, item, buffer, 64, flags);
    return buffer;
}

TEST(MenusTest, ItemsStatesAndRemoval)
{
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(sub, MF_STRING, 301, u"Inner"));
    HMENU m = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(m, MF_STRING, 101, u"&One"));
    ASSERT_TRUE(AppendMenu(m, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(m, MF_STRING | MF_GRAYED | MF_CHECKED, 102, u"Two"));
    ASSERT_TRUE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub"));
    // A menu may not contain itself; the refused call adds nothing, so the count below is 4.
    EXPECT_FALSE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"Self"));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(m, 0), 101u);
    // A separator has id 0, while an item that opens a sub-menu and a position past the end both
    // give -1.
    EXPECT_EQ(GetMenuItemID(m, 1), 0u);
    EXPECT_EQ(GetMenuItemID(m, 3), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(m, 9), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(m, 3), sub);
    EXPECT_EQ(textOf(m, 0, MF_BYPOSITION), u"&One");

    struct StateCase {
        UINT item;
        UINT flags;
        UINT state;
    };
    // For a sub-menu item the high byte holds the number of its entries: one entry gives 1 << 8.
    // An unknown id or position gives -1, not 0, because 0 is the valid state MF_ENABLED.
    const StateCase states[] = {
        { 101, MF_BYCOMMAND, MF_ENABLED },
        { 1, MF_BYPOSITION, MF_SEPARATOR },
        { 102, MF_BYCOMMAND, MF_GRAYED | MF_CHECKED },
        { 3, MF_BYPOSITION, MF_POPUP | (1u << 8) },
        { 301, MF_BYCOMMAND, MF_ENABLED }, // found inside the sub-menu
        { 999, MF_BYCOMMAND, static_cast<UINT>(-1) },
        { 4, MF_BYPOSITION, static_cast<UINT>(-1) },
    };
    for (const auto& c : states)
        EXPECT_EQ(GetMenuState(m, c.item, c.flags), c.state) << c.item;

    // The return value is the state before the change, reduced to the enable bits: the item was
    // greyed and checked, and only MF_GRAYED comes back.
    EXPECT_EQ(EnableMenuItem(m, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_DISABLED), static_cast<DWORD>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(m, 999, MF_GRAYED), static_cast<DWORD>(-1));
    // Likewise the previous check mark is returned, so the second call reports the unchecked state
    // left by the first.
    EXPECT_EQ(CheckMenuItem(m, 102, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m, 102, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));

    // The last argument chooses between id and position. Here 102 is an id; asked by position, the
    // same default is item 2.
    EXPECT_TRUE(SetMenuDefaultItem(m, 102, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 102u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
    EXPECT_NE(GetMenuState(m, 102, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    EnableMenuItem(m, 102, MF_GRAYED);
    // A greyed default counts as none unless GMDI_USEDISABLED is given.
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 102u);

    // Removal by position moves the default with its item; by command; DeleteMenu destroys a sub-menu.
    EXPECT_TRUE(RemoveMenu(m, 1, MF_BYPOSITION));
    // The separator at position 1 is gone, so item 102 moved from 2 to 1 and is still the default.
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, GMDI_USEDISABLED), 1u);
    EXPECT_TRUE(RemoveMenu(m, 101, MF_BYCOMMAND));
    EXPECT_FALSE(RemoveMenu(m, 101, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 2);
    // Items 102 and the sub-menu remain, at positions 0 and 1, so this deletes the sub-menu.
    EXPECT_TRUE(DeleteMenu(m, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_TRUE(DeleteMenu(m, 102, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, GMDI_USEDISABLED), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemCount(m), 0);

    // A destroyed menu's handle answers none, and is not given out again.
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(m));
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_FALSE(AppendMenu(m, MF_STRING, 1, u"x"));
    HMENU again = CreateMenu();
    // A stale handle must not start to name a newer menu, or the checks on dead handles above
    // would be unreliable.
    EXPECT_NE(again, m);
    DestroyMenu(again);
}

TEST(MenusTest, TheSystemMenuOfAWindowAndOfADialog)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"MenuTestWindow";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, u"MenuTestWindow", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
        nullptr);
    HMENU m = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(m);
    // Repeated calls return the same menu, so changes made through one handle are seen by later
    // callers.
    EXPECT_EQ(GetSystemMenu(w, FALSE), m);
    // The 0 stands for the separator before Close.
    const UINT ids[] = { SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE };
    ASSERT_EQ(GetMenuItemCount(m), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(m, i), ids[i]) << i;
    // The window is neither minimized nor maximized, so there is nothing to restore.
    EXPECT_EQ(GetMenuState(m, SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(m, SC_MAXIMIZE, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), SC_CLOSE);
    EXPECT_TRUE(dzt::win::systemCloseEnabled(w));
    EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The answer follows the item in the window's own menu, so greying it there is enough to
    // disable closing.
    EXPECT_FALSE(dzt::win::systemCloseEnabled(w));
    // SC_CLOSE does nothing while Close is greyed.
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(w));
    // TRUE drops the window's changed menu and returns null. The old handle dies with it, and
    // Close is available again.
    EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(m));
    EXPECT_TRUE(dzt::win::systemCloseEnabled(w));

    // A modal frame gets the short form: Move and Close, Close at position 1.
    HWND d = CreateWindowEx(WS_EX_DLGMODALFRAME, u"MenuTestWindow", u"", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
        200, 100, nullptr, nullptr, nullptr, nullptr);
    HMENU s = GetSystemMenu(d, FALSE);
    ASSERT_EQ(GetMenuItemCount(s), 2);
    EXPECT_EQ(GetMenuItemID(s, 0), SC_MOVE);
    EXPECT_EQ(GetMenuItemID(s, 1), SC_CLOSE);
    RemoveMenu(s, 1, MF_BYPOSITION);
    // A missing Close item counts as disabled, the same as a greyed one.
    EXPECT_FALSE(dzt::win::systemCloseEnabled(d));
    SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(d));
    DestroyWindow(d);
    DestroyWindow(w);
    EXPECT_EQ(GetSystemMenu(w, FALSE), nullptr);
}

} // namespace

namespace {

std::u16string stringOf(HMENU m, UINT item, UINT flags)
{
    char16_t buffer[64] = {};
    GetMenuString(m, item, buffer, 64, flags);
    return buffer;
}

TEST(MenusTest, InsertModifyAndItemBitmaps)
{
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(sub, MF_STRING, 301, u"Inner"));
    HMENU m = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(m, MF_STRING, 101, u"A"));
    ASSERT_TRUE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub"));
    // By command the search goes into sub-menus and inserts before the item found.
    ASSERT_TRUE(InsertMenu(sub, 301, MF_BYCOMMAND | MF_STRING, 300, u"Before inner"));
    ASSERT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 100, u"First"));
    // Position -1 appends. The menu now holds 100, 101, the sub-menu and the separator, which
    // gives the four entries checked below.
    ASSERT_TRUE(InsertMenu(m, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_FALSE(InsertMenu(m, 999, MF_BYCOMMAND | MF_STRING, 5, u"Nowhere"));
    // A sub-menu that holds the menu would make a cycle.
    EXPECT_FALSE(InsertMenu(sub, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"Cycle"));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(m, 0), 100u);
    EXPECT_EQ(GetMenuItemID(sub, 0), 300u);
    EXPECT_EQ(GetMenuItemID(m, 3), 0u);

    // A bitmap item carries its bitmap in the text argument and has no text.
    HBITMAP picture = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(0x4242));
    // The call replaces the item in place and may change its id: 101 becomes 102 at the same
    // position.
    ASSERT_TRUE(ModifyMenu(m, 101, MF_BYCOMMAND | MF_BITMAP, 102, reinterpret_cast<LPCTSTR>(picture)));
    EXPECT_EQ(GetMenuItemID(m, 1), 102u);
    EXPECT_EQ(stringOf(m, 102, MF_BYCOMMAND), u"");
    EXPECT_EQ(dzt::win::menuItems(m)[1].bitmap, picture);
    // For an owner-drawn item the text argument is a plain value for the owner and is kept as a
    // number, not read as a string.
    ASSERT_TRUE(AppendMenu(m, MF_OWNERDRAW, 103, reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(77))));
    EXPECT_EQ(dzt::win::menuItems(m).back().data, 77u);
    EXPECT_TRUE(GetMenuState(m, 103, MF_BYCOMMAND) & MF_OWNERDRAW);

    // The first bitmap belongs to the unchecked state, the second to the checked one.
    ASSERT_TRUE(SetMenuItemBitmaps(m, 100, MF_BYCOMMAND, picture, nullptr));
    EXPECT_EQ(dzt::win::menuItems(m)[0].unchecked, picture);
    EXPECT_FALSE(SetMenuItemBitmaps(m, 999, MF_BYCOMMAND, nullptr, nullptr));

    // Replacing the sub-menu's item destroys the sub-menu; the bitmaps beside an item stay with it.
    ASSERT_TRUE(ModifyMenu(m, 2, MF_BYPOSITION | MF_STRING, 104, u"No longer a sub-menu"));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_EQ(stringOf(m, 104, MF_BYCOMMAND), u"No longer a sub-menu");
    ASSERT_TRUE(ModifyMenu(m, 100, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 100, u"Greyed"));
    EXPECT_EQ(dzt::win::menuItems(m)[0].unchecked, picture);
    EXPECT_TRUE(GetMenuState(m, 100, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(m);
}

// Appends a 16-bit word with the low byte first, whatever the host's byte order: 201 becomes C9
// 00.
void put(std::string& out, std::uint16_t w)
{
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(w >> 8);
}

// Writes the text as 16-bit units with a closing zero word; an empty text is that zero alone.
void putText(std::string& out, std::u16string_view text)
{
    for (char16_t c : text)
        put(out, c);
    put(out, 0);
}

// &Datei (Neu 101, separator, Ende 102 greyed) and Hilfe (Info 201 checked), in the system's template layout.
std::string sampleTemplate()
{
    std::string t;
    // Two zero words form the template's header; the items start right after it.
    put(t, 0);
    put(t, 0);
    // A popup entry has flags and text but no id word. Its children follow directly, and the level
    // ends with the entry marked MF_END.
    put(t, MF_POPUP);
    putText(t, u"&Datei");
    put(t, 0);
    put(t, 101);
    putText(t, u"Neu");
    // A separator is written as an ordinary item with zero flags, zero id and empty text.
    put(t, 0);
    put(t, 0);
    putText(t, u"");
    put(t, MF_END | MF_GRAYED);
    put(t, 102);
    putText(t, u"Ende");
    // MF_END here closes the top level, though the children of this last popup still follow.
    put(t, MF_POPUP | MF_END);
    putText(t, u"Hilfe");
    put(t, MF_END | MF_CHECKED);
    put(t, 201);
    putText(t, u"Info");
    return t;
}

TEST(MenusTest, MenuTemplatesReadBackAndTruncatedOnesAreRefused)
{
    const std::string bytes = sampleTemplate();
    auto read = dzt::win::readMenuTemplate(bytes);
    ASSERT_FALSE(read.isError()) << read.error().toString().toUtf8();
    HMENU bar = read.value();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    HMENU help = GetSubMenu(bar, 1);
    EXPECT_EQ(stringOf(bar, 0, MF_BYPOSITION), u"&Datei");
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(file, 102, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(stringOf(help, 201, MF_BYCOMMAND), u"Info");
    EXPECT_TRUE(GetMenuState(help, 201, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(bar);
    // Destroying the bar also destroys the menus attached to it.
    EXPECT_FALSE(IsMenu(file));

    // Every prefix is refused with an offset inside it, and leaves no menu behind.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        auto cut = dzt::win::readMenuTemplate(std::string_view(bytes).substr(0, n));
        ASSERT_TRUE(cut.isError());
        EXPECT_LE(cut.error().offset(), static_cast<std::int64_t>(n));
    }

    // The same bytes in a global block load through LoadMenuIndirect; stray memory does not.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    // The call receives a bare pointer with no length beside it.
    HMENU again = LoadMenuIndirect(GlobalLock(block));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetMenuItemCount(again), 2);
    DestroyMenu(again);
    GlobalFree(block);
    const char stray[8] = {};
    EXPECT_EQ(LoadMenuIndirect(stray), nullptr);
}

TEST(MenusTest, NestingBeyondTheLimitIsRefused)
{
    std::string t;
    put(t, 0);
    put(t, 0);
    // Each popup is the last entry of its level, so a single closing leaf ends all 100 levels. The
    // data is complete, and only its depth can be the reason for refusal.
    for (int i = 0; i < 100; ++i) {
        put(t, MF_POPUP | MF_END);
        putText(t, u"x");
    }
    put(t, MF_END);
    put(t, 1);
    putText(t, u"leaf");
    auto read = dzt::win::readMenuTemplate(t);
    ASSERT_TRUE(read.isError());
    // The message must name the limit of 32, which tells this refusal from one for truncated data.
    EXPECT_NE(read.error().message().toUtf8().find("32"), std::string::npos);
}

TEST(MenusTest, TheDesktopWindowCoversThePrimaryMonitor)
{
    auto& settings = dzt::win::SystemSettings::instance();
    ASSERT_TRUE(settings.setScreenSize(1280, 1024));
    HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desktop));
    EXPECT_EQ(GetDesktopWindow(), desktop);
    RECT r;
    GetWindowRect(desktop, &r);
    EXPECT_EQ(r.right - r.left, 1280);
    EXPECT_EQ(r.bottom - r.top, 1024);
    ASSERT_TRUE(settings.setScreenSize(800, 600));
    // The size is read again after the change, so the desktop's rectangle must follow the settings
    // and not keep the values from its first use.
    GetWindowRect(GetDesktopWindow(), &r);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
}

} // namespace

namespace {

// A MENU of a compiled resource module loads as the same tree; every cut of
// its bytes is refused.
TEST(MenusTest, MenusFromACompiledModule)
{
    dzt::test::TempDir dir;
    int status = 0;
    // The quotes keep paths with spaces whole, and error output is merged into the captured text
    // so that a failed run can be shown in the assertion.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
            + (dzt::test::dataDir() / "menus" / "menus.rc").string() + "' '" + (dir / "menus.res").string() + "' 2>&1",
        status);
    // The exit code means something only if the process ended normally, so that is tested first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    HMODULE m = LoadLibraryEx(dzt::fromUtf8((dir / "menus.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    const std::string_view bytes = dzt::module::resourceBytes(m, MAKEINTRESOURCE(200), RT_MENU);
    // Equal bytes tie the hand-built sample to the resource compiler's output, so the prefix
    // checks made on the sample hold for this data too.
    EXPECT_EQ(bytes, sampleTemplate());
    HMENU bar = LoadMenu(m, MAKEINTRESOURCE(200));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 2), 102u);
    DestroyMenu(bar);
    // The module has no menu with this id, and the load reports that with null.
    EXPECT_EQ(LoadMenu(m, MAKEINTRESOURCE(201)), nullptr);
    FreeLibrary(m);
}

} // namespace
