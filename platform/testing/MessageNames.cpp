/*
 * Turns message numbers into readable text. A constant table, ordered by number and checked while
 * compiling, is searched by halves for the system's messages. Numbers it lacks are looked up among
 * the registered messages when they lie in that range, and whatever is still unnamed is printed as
 * a hexadecimal number, so a caller gets some text for every number.
 */
#include "platform/testing/MessageNames.h"

#include "platform/core/Utf.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace dzt::drive {

namespace {

struct Name {
    UINT message;
    const char* name;
};

// Sorted by number.
constexpr Name kNames[] = {
    { WM_NULL, "WM_NULL" },
    { WM_CREATE, "WM_CREATE" },
    { WM_DESTROY, "WM_DESTROY" },
    { WM_MOVE, "WM_MOVE" },
    { WM_SIZE, "WM_SIZE" },
    { WM_ACTIVATE, "WM_ACTIVATE" },
    { WM_SETFOCUS, "WM_SETFOCUS" },
    { WM_KILLFOCUS, "WM_KILLFOCUS" },
    { WM_ENABLE, "WM_ENABLE" },
    { WM_SETREDRAW, "WM_SETREDRAW" },
    { WM_SETTEXT, "WM_SETTEXT" },
    { WM_GETTEXT, "WM_GETTEXT" },
    { WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH" },
    { WM_PAINT, "WM_PAINT" },
    { WM_CLOSE, "WM_CLOSE" },
    { WM_QUIT, "WM_QUIT" },
    { WM_ERASEBKGND, "WM_ERASEBKGND" },
    { WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE" },
    { WM_SHOWWINDOW, "WM_SHOWWINDOW" },
    { WM_SETTINGCHANGE, "WM_SETTINGCHANGE" },
    { WM_ACTIVATEAPP, "WM_ACTIVATEAPP" },
    { WM_CANCELMODE, "WM_CANCELMODE" },
    { WM_SETCURSOR, "WM_SETCURSOR" },
    { WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE" },
    { WM_CHILDACTIVATE, "WM_CHILDACTIVATE" },
    { WM_GETMINMAXINFO, "WM_GETMINMAXINFO" },
    { WM_SETFONT, "WM_SETFONT" },
    { WM_GETFONT, "WM_GETFONT" },
    { WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING" },
    { WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED" },
    { WM_NOTIFY, "WM_NOTIFY" },
    { WM_CONTEXTMENU, "WM_CONTEXTMENU" },
    { WM_STYLECHANGING, "WM_STYLECHANGING" },
    { WM_STYLECHANGED, "WM_STYLECHANGED" },
    { WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE" },
    { WM_GETICON, "WM_GETICON" },
    { WM_SETICON, "WM_SETICON" },
    { WM_NCCREATE, "WM_NCCREATE" },
    { WM_NCDESTROY, "WM_NCDESTROY" },
    { WM_NCCALCSIZE, "WM_NCCALCSIZE" },
    { WM_NCHITTEST, "WM_NCHITTEST" },
    { WM_NCPAINT, "WM_NCPAINT" },
    { WM_NCACTIVATE, "WM_NCACTIVATE" },
    { WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE" },
    { WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN" },
    { WM_NCLBUTTONUP, "WM_NCLBUTTONUP" },
    { WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK" },
    { WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN" },
    { WM_NCRBUTTONUP, "WM_NCRBUTTONUP" },
    { WM_NCRBUTTONDBLCLK, "WM_NCRBUTTONDBLCLK" },
    { WM_NCMBUTTONDOWN, "WM_NCMBUTTONDOWN" },
    { WM_NCMBUTTONUP, "WM_NCMBUTTONUP" },
    { WM_NCMBUTTONDBLCLK, "WM_NCMBUTTONDBLCLK" },
    { WM_KEYDOWN, "WM_KEYDOWN" },
    { WM_KEYUP, "WM_KEYUP" },
    { WM_CHAR, "WM_CHAR" },
    { WM_DEADCHAR, "WM_DEADCHAR" },
    { WM_SYSKEYDOWN, "WM_SYSKEYDOWN" },
    { WM_SYSKEYUP, "WM_SYSKEYUP" },
    { WM_SYSCHAR, "WM_SYSCHAR" },
    { WM_SYSDEADCHAR, "WM_SYSDEADCHAR" },
    { WM_INITDIALOG, "WM_INITDIALOG" },
    { WM_COMMAND, "WM_COMMAND" },
    { WM_SYSCOMMAND, "WM_SYSCOMMAND" },
    { WM_TIMER, "WM_TIMER" },
    { WM_HSCROLL, "WM_HSCROLL" },
    { WM_VSCROLL, "WM_VSCROLL" },
    { WM_INITMENUPOPUP, "WM_INITMENUPOPUP" },
    { WM_MENUSELECT, "WM_MENUSELECT" },
    { WM_ENTERIDLE, "WM_ENTERIDLE" },
    { WM_CTLCOLORDLG, "WM_CTLCOLORDLG" },
    { WM_MOUSEMOVE, "WM_MOUSEMOVE" },
    { WM_LBUTTONDOWN, "WM_LBUTTONDOWN" },
    { WM_LBUTTONUP, "WM_LBUTTONUP" },
    { WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK" },
    { WM_RBUTTONDOWN, "WM_RBUTTONDOWN" },
    { WM_RBUTTONUP, "WM_RBUTTONUP" },
    { WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK" },
    { WM_MBUTTONDOWN, "WM_MBUTTONDOWN" },
    { WM_MBUTTONUP, "WM_MBUTTONUP" },
    { WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK" },
    { WM_MOUSEWHEEL, "WM_MOUSEWHEEL" },
    { WM_MOUSEHWHEEL, "WM_MOUSEHWHEEL" },
    { WM_PARENTNOTIFY, "WM_PARENTNOTIFY" },
    { WM_SIZING, "WM_SIZING" },
    { WM_CAPTURECHANGED, "WM_CAPTURECHANGED" },
    { WM_MOVING, "WM_MOVING" },
    { WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE" },
    { WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE" },
};

// Compares each row with the one before it. Equal numbers fail as well as falling ones, so one
// number cannot have two rows: WM_WININICHANGE, which shares its number with WM_SETTINGCHANGE,
// could not be added beside it.
constexpr bool sortedByNumber()
{
    for (std::size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i - 1].message >= kNames[i].message)
            return false;
    return true;
}
// A row put in the wrong place stops the build here; without this check the search could miss
// names that are in the table.
static_assert(sortedByNumber(), "the lookup halves the table");

} // namespace

const char* messageName(UINT message)
{
    // Finds the first row whose number is not below the message. That row may belong to a larger
    // number, so it still has to be compared: for 4 the search stops at WM_SIZE, which is 5, and
    // the answer is null.
    auto it = std::lower_bound(
        std::begin(kNames), std::end(kNames), message, [](const Name& row, UINT m) { return row.message < m; });
    // The end is tested first because a number above the last row leaves no row to read. The
    // returned name is a string literal, so callers may keep the pointer.
    return (it != std::end(kNames) && it->message == message) ? it->name : nullptr;
}

// Tries the sources in a fixed order, the table, then the registered names, then the plain number.
std::string messageText(UINT message)
{
    if (const char* name = messageName(message))
        return name;
    // RegisterWindowMessage hands out numbers from 0xC000 to 0xFFFF, so only these are worth
    // asking about. One without a name falls through to the number below.
    if (message >= 0xC000 && message <= 0xFFFF) {
        const std::u16string registered = dzt::win::RegisteredMessages::instance().nameOf(message);
        if (!registered.empty())
            return dzt::toUtf8(registered);
    }
    // The longest result, 0xFFFFFFFF, takes eleven characters with its terminator. Shorter numbers
    // are filled up to four digits, so 0x401 prints as 0x0401.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", message);
    return buffer;
}

} // namespace dzt::drive
