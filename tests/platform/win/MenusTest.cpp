// Menu objects: items, raw state flags, removal by command and by position,
// default items, stale handles; the system menu of a window and of a dialog.

#include "platform/win/Menus.h"

#include "platform/win/WinUser.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_FALSE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"Self"));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(m, 0), 101u);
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

    EXPECT_EQ(EnableMenuItem(m, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_DISABLED), static_cast<DWORD>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(m, 999, MF_GRAYED), static_cast<DWORD>(-1));
    EXPECT_EQ(CheckMenuItem(m, 102, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m, 102, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));

    EXPECT_TRUE(SetMenuDefaultItem(m, 102, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 102u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
    EXPECT_NE(GetMenuState(m, 102, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    EnableMenuItem(m, 102, MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 102u);

    // Removal by position moves the default with its item; by command; DeleteMenu destroys a sub-menu.
    EXPECT_TRUE(RemoveMenu(m, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, GMDI_USEDISABLED), 1u);
    EXPECT_TRUE(RemoveMenu(m, 101, MF_BYCOMMAND));
    EXPECT_FALSE(RemoveMenu(m, 101, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 2);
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
    EXPECT_EQ(GetSystemMenu(w, FALSE), m);
    const UINT ids[] = { SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE };
    ASSERT_EQ(GetMenuItemCount(m), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(m, i), ids[i]) << i;
    EXPECT_EQ(GetMenuState(m, SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(m, SC_MAXIMIZE, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), SC_CLOSE);
    EXPECT_TRUE(dzt::win::systemCloseEnabled(w));
    EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(dzt::win::systemCloseEnabled(w));
    // SC_CLOSE does nothing while Close is greyed.
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(w));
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
    EXPECT_FALSE(dzt::win::systemCloseEnabled(d));
    SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(d));
    DestroyWindow(d);
    DestroyWindow(w);
    EXPECT_EQ(GetSystemMenu(w, FALSE), nullptr);
}

} // namespace
