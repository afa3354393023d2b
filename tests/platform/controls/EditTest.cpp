/*
 * Exercises the edit control from outside: a test makes one, acts on it with injected keys, mouse
 * input or messages, and compares its text, selection and the notifications its parent received.
 * Typing is driven by a table whose rows are played one by one on a fresh control; the remaining
 * behaviour has tests of its own. The parent's log grows as things happen, so it is cleared right
 * before the action whose notifications are to be compared. Text positions count UTF-16 units,
 * with a line end taking two. Painting is checked through the recorded drawing calls rather than
 * pixels.
 */
#include "platform/controls/EditControl.h"

#include "ControlTestSupport.h"
#include "platform/gdi/GdiTable.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/SystemSettings.h"

#include <functional>

namespace {

using EditTest = ctltest::ControlTest;
using dzt::drive::Modifiers;

// Returns at most 255 characters, as the buffer includes the terminating null; the texts used here
// are far shorter.
std::u16string textOf(HWND h)
{
    char16_t buffer[256] = {};
    GetWindowText(h, buffer, 256);
    return buffer;
}

// Uses the pointer form of EM_GETSEL, which gives both ends in full width and in ascending order,
// whichever way the selection was made.
std::pair<DWORD, DWORD> selection(HWND h)
{
    DWORD a = 0, b = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return { a, b };
}

// Gives an empty string when the clipboard cannot be opened or holds no such text. The text is
// copied before the clipboard is closed, because the memory belongs to the clipboard and not to
// the caller.
std::u16string clipboardText()
{
    std::u16string s;
    if (!OpenClipboard(nullptr))
        return s;
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
        s = static_cast<const char16_t*>(GlobalLock(mem));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return s;
}

void putOnClipboard(std::u16string_view text)
{
    // Room for the terminating null, at two bytes a character. The clipboard wants a movable
    // block.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    auto* p = static_cast<char16_t*>(GlobalLock(mem));
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    GlobalUnlock(mem);
    OpenClipboard(nullptr);
    EmptyClipboard();
    // From here on the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
}

// Short names for the table. A change of the text sends the pair in this order.
constexpr WORD U = EN_UPDATE, C = EN_CHANGE;

// One row: the control's style and text, the selection to begin with, the keys, and what must hold
// afterwards.
struct TypingCase {
    const char* what;
    DWORD style;
    const char16_t* text;
    // Passed to EM_SETSEL as they are, so 0 and -1 select the whole text.
    int selStart, selEnd;
    std::function<void()> keys;
    const char16_t* expected;
    std::pair<DWORD, DWORD> sel;
    // The exact sequence; an empty list demands that the keys send nothing.
    std::vector<WORD> notifications;
};

void type(const char16_t* s)
{
    dzt::drive::typeText(s);
}
// Marks the keys from Page Up to Down (a contiguous range of codes that includes End, Home and the
// arrows) and Delete as extended, as the separate keys of a keyboard report them; without the mark
// they would be those of the numeric pad.
void key(WPARAM vk, Modifiers m = {})
{
    dzt::drive::pressKey(vk, m,
        (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_DELETE ? dzt::drive::Extended::Yes : dzt::drive::Extended::No);
}
const Modifiers kShift { true, false, false }, kCtrl { false, true, false };

// A line end counts as two positions but is crossed or removed as one. In "abc\r\nde" position 7
// is column 2 of the second line, so Up arrives at 2; Enter at 1 in "ab" puts the caret at 3 with
// a single pair of notifications. A refused character sends nothing: "1a2" with ES_NUMBER gives
// two pairs, not three.
const TypingCase kTyping[] = {
    { "typing into an empty edit", 0, u"", 0, 0, [] { type(u"abc"); }, u"abc", { 3, 3 }, { U, C, U, C, U, C } },
    { "typing replaces the selection", 0, u"hello", 0, -1, [] { type(u"x"); }, u"x", { 1, 1 }, { U, C } },
    { "Backspace", 0, u"hello", 5, 5, [] { key(VK_BACK); }, u"hell", { 4, 4 }, { U, C } },
    { "Backspace at the start does nothing", 0, u"hello", 0, 0, [] { key(VK_BACK); }, u"hello", { 0, 0 }, {} },
    { "Delete", 0, u"hello", 0, 0, [] { key(VK_DELETE); }, u"ello", { 0, 0 }, { U, C } },
    { "Shift+Left selects, typing replaces", 0, u"hello", 5, 5,
        [] {
            // The caret goes from 5 to 3, so "lo" is selected; X replaces it at 3 and leaves the
            // caret at 4.
            key(VK_LEFT, kShift);
            key(VK_LEFT, kShift);
            type(u"X");
        },
        u"helX", { 4, 4 }, { U, C } },
    { "Left collapses a selection to its start", 0, u"hello", 1, 4, [] { key(VK_LEFT); }, u"hello", { 1, 1 }, {} },
    { "Home and Shift+End", 0, u"abc", 3, 3,
        [] {
            // Home sets the anchor at 0 and Shift+End extends from there, so the selection is 0 to
            // 3.
            key(VK_HOME);
            key(VK_END, kShift);
        },
        u"abc", { 0, 3 }, {} },
    { "Ctrl+A selects all", 0, u"hello", 2, 2, [] { key('A', kCtrl); }, u"hello", { 0, 5 }, {} },
    { "Enter in a single line does nothing", 0, u"ab", 2, 2, [] { key(VK_RETURN); }, u"ab", { 2, 2 }, {} },
    { "Enter in a multi-line edit breaks the line", ES_MULTILINE, u"ab", 1, 1, [] { key(VK_RETURN); }, u"a\r\nb",
        { 3, 3 }, { U, C } },
    { "Up keeps the column", ES_MULTILINE, u"abc\r\nde", 7, 7, [] { key(VK_UP); }, u"abc\r\nde", { 2, 2 }, {} },
    { "Left steps over a line end at once", ES_MULTILINE, u"a\r\nb", 3, 3, [] { key(VK_LEFT); }, u"a\r\nb", { 1, 1 },
        {} },
    { "Backspace removes a whole line end", ES_MULTILINE, u"a\r\nb", 3, 3, [] { key(VK_BACK); }, u"ab", { 1, 1 },
        { U, C } },
    { "read-only takes no typing", ES_READONLY, u"ro", 2, 2,
        [] {
            type(u"x");
            key(VK_BACK);
            key(VK_DELETE);
        },
        u"ro", { 2, 2 }, {} },
    { "digits only", ES_NUMBER, u"", 0, 0, [] { type(u"1a2"); }, u"12", { 2, 2 }, { U, C, U, C } },
};

} // namespace

// Typing at the caret: the text, the selection after it and the notifications of each change.
TEST_F(EditTest, TypingAndSelection)
{
    int id = 200;
    for (const TypingCase& row : kTyping) {
        SCOPED_TRACE(row.what);
        HWND e = make(u"Edit", row.text, row.style, ++id);
        // Selection and focus come before clearLog, since gaining the focus sends EN_SETFOCUS,
        // which would otherwise appear in front of the expected notifications.
        SendMessage(e, EM_SETSEL, static_cast<WPARAM>(row.selStart), row.selEnd);
        SetFocus(e);
        clearLog();
        row.keys();
        EXPECT_EQ(textOf(e), std::u16string(row.expected));
        EXPECT_EQ(selection(e), row.sel);
        EXPECT_EQ(commands(e), row.notifications);
        DestroyWindow(e);
    }
}

// EN_CHANGE (after EN_UPDATE) also follows WM_SETTEXT, which puts the caret at the start and clears the modified flag.
TEST_F(EditTest, SetTextNotifiesAndResets)
{
    HWND e = make(u"Edit", u"", 0, 210);
    SetFocus(e);
    type(u"ab");
    // Typing has set the flag, so its absence after SetWindowText shows a real reset.
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    clearLog();
    SetWindowText(e, u"new text");
    EXPECT_EQ(commands(e), (std::vector<WORD> { U, C }));
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 0, 0 }));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

// The limit cuts what is typed or pasted, with EN_MAXTEXT; WM_SETTEXT is not limited.
TEST_F(EditTest, TextLimit)
{
    HWND e = make(u"Edit", u"", 0, 211);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), dzt::controls::kEditDefaultLimit);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(e);
    clearLog();
    type(u"abcd");
    EXPECT_EQ(textOf(e), u"abc");
    // Three characters fit, with a pair each; the fourth is refused with EN_MAXTEXT alone.
    EXPECT_EQ(commands(e), (std::vector<WORD> { U, C, U, C, U, C, EN_MAXTEXT }));
    SendMessage(e, EM_SETSEL, 1, 1);
    putOnClipboard(u"XYZ");
    clearLog();
    // The text is already full and nothing is selected, so not one character of the paste fits.
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(e), u"abc");
    EXPECT_EQ(commands(e), std::vector<WORD> { EN_MAXTEXT });
    // The selected character will be replaced, which leaves room for one: "XYZ" is cut to "X",
    // giving "aXc".
    SendMessage(e, EM_SETSEL, 1, 2);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(e), u"aXc");
    SetWindowText(e, u"longer than three");
    EXPECT_EQ(textOf(e), u"longer than three");
    // A limit of 0 stands for the largest possible one, not for an edit that takes nothing.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), dzt::controls::kEditMaxLimit);
}

// Copy, cut, paste and clear go through CF_UNICODETEXT, from keys and messages; a single line takes
// a pasted text up to its first line end; a read-only edit copies but does not change.
TEST_F(EditTest, ClipboardKeysAndMessages)
{
    HWND e = make(u"Edit", u"hello", 0, 212);
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 1, 3);
    key('C', kCtrl);
    EXPECT_EQ(clipboardText(), u"el");
    // Copying has left the selection at 1 to 3, so the cut takes the same "el", and the paste at
    // the caret puts it back.
    key('X', kCtrl);
    EXPECT_EQ(textOf(e), u"hlo");
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 1, 1 }));
    key('V', kCtrl);
    EXPECT_EQ(textOf(e), u"hello");
    SendMessage(e, EM_SETSEL, 0, 1);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(e), u"ello");
    SendMessage(e, EM_SETSEL, 0, 2);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(e), u"lo");
    EXPECT_EQ(clipboardText(), u"el");
    putOnClipboard(u"x\r\ny");
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(e), u"x");

    // Pasting does not use up the clipboard: the text that the single line cut at its line end
    // arrives here whole.
    HWND multi = make(u"Edit", u"", ES_MULTILINE, 213, { 10, 40, 110, 90 });
    SendMessage(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(multi), u"x\r\ny");

    HWND ro = make(u"Edit", u"fixed", ES_READONLY, 214, { 10, 100, 110, 120 });
    SendMessage(ro, EM_SETSEL, 0, 2);
    SendMessage(ro, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), u"fi");
    // The three messages that would change the text do nothing, and the clipboard still holds what
    // was copied.
    SendMessage(ro, WM_CUT, 0, 0);
    SendMessage(ro, WM_CLEAR, 0, 0);
    SendMessage(ro, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(ro), u"fixed");
    EXPECT_EQ(clipboardText(), u"fi");
}

// The selection messages: -1 removes the selection, (0, -1) takes all, EM_REPLACESEL replaces it.
TEST_F(EditTest, SelectionMessages)
{
    HWND e = make(u"Edit", u"abcdef", 0, 215);
    SendMessage(e, EM_SETSEL, 2, 4);
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(2, 4));
    // A start beyond the end is allowed. EM_GETSEL reports the ends in order, while editSelection
    // keeps the direction as it was given.
    SendMessage(e, EM_SETSEL, 4, 2);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 2, 4 }));
    EXPECT_EQ(dzt::controls::editSelection(e), (std::pair<int, int> { 4, 2 }));
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 2, 2 }));
    SendMessage(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 0, 6 }));
    // An end beyond the text is brought back to its length, 6.
    SendMessage(e, EM_SETSEL, 3, 99);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 3, 6 }));
    clearLog();
    // Replaces "def" (3 to 6) with "XY" and puts the caret behind it, at 5. FALSE says that the
    // change need not be undoable.
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XY"));
    EXPECT_EQ(textOf(e), u"abcXY");
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 5, 5 }));
    EXPECT_EQ(commands(e), (std::vector<WORD> { U, C }));
    EXPECT_EQ(SendMessage(e, EM_SCROLLCARET, 0, 0), TRUE);
    EXPECT_EQ(SendMessage(e, EM_SETREADONLY, TRUE, 0), TRUE);
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
}

// The line messages of a multi-line edit; a single line is one line.
TEST_F(EditTest, LineMessages)
{
    // The lines start at 0, 4 and 9: "ab" and "cde" with two units of line end each, and an empty
    // third line after the last one.
    HWND e = make(u"Edit", u"ab\r\ncde\r\n", ES_MULTILINE, 216, { 10, 10, 110, 90 });
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 9);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
    // EM_LINELENGTH takes a character position, not a line number: 5 lies in "cde", so the answer
    // is 3, without the line end.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 5, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 0, 0), 2);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 9, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 5, 0), 1);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 9, 0), 2);
    SendMessage(e, EM_SETSEL, 5, 5);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    char16_t buffer[8] = {};
    // The first word of the buffer tells the control its capacity in characters. The copied line
    // is not terminated, so the string below is built with its length.
    buffer[0] = 8;
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer, 3), u"cde");
    // The copied text has overwritten the capacity, so it has to be set again; 2 now cuts "cde"
    // short.
    buffer[0] = 2;
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 7, reinterpret_cast<LPARAM>(buffer)), 0);

    // Without ES_MULTILINE a line end is ordinary text: all 6 units belong to the one line.
    HWND single = make(u"Edit", u"ab\r\ncd", 0, 217);
    EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(single, EM_LINELENGTH, 0, 0), 6);
}

// Focus changes are told with EN_SETFOCUS and EN_KILLFOCUS; the dialog codes include DLGC_HASSETSEL,
// and a multi-line edit leaves Enter to the dialog unless it has ES_WANTRETURN.
TEST_F(EditTest, FocusAndDialogCodes)
{
    HWND e = make(u"Edit", u"", 0, 218);
    HWND other = make(u"Edit", u"", 0, 219, { 10, 40, 110, 60 });
    clearLog();
    SetFocus(e);
    SetFocus(other);
    // The log is read for the first edit alone: it gains the focus and then loses it to the other.
    EXPECT_EQ(commands(e), (std::vector<WORD> { EN_SETFOCUS, EN_KILLFOCUS }));
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    HWND multi = make(u"Edit", u"", ES_MULTILINE, 220, { 10, 70, 110, 120 });
    HWND wants = make(u"Edit", u"", ES_MULTILINE | ES_WANTRETURN, 221, { 10, 130, 110, 180 });
    // The dialog manager hands over the message in question through lParam, so that a control can
    // decide by the key.
    MSG enter;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(SendMessage(multi, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    // Asked in general the multi-line edit wants all keys, but for Enter it declines, so that the
    // dialog's default button can get it.
    EXPECT_FALSE(SendMessage(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
    EXPECT_TRUE(SendMessage(wants, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
}

// A press puts the caret at the nearest character; a drag selects (text from x = 1, 8 pixels a character).
TEST_F(EditTest, MouseSetsTheCaretAndSelects)
{
    HWND e = make(u"Edit", u"abcdef", 0, 222);
    // Character 2 begins at 1 + 2 * 8 = 17. The press at 20 is 3 pixels into it, less than half
    // its width, so the caret goes before it.
    POINT at { 1 + 2 * 8 + 3, 5 };
    ClientToScreen(e, &at);
    dzt::drive::click(at);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 2, 2 }));
    // From 9, the boundary before character 1, to 34, one pixel past the boundary at 33 before
    // character 4.
    POINT from { 1 + 8, 5 }, to { 1 + 4 * 8 + 1, 5 };
    ClientToScreen(e, &from);
    ClientToScreen(e, &to);
    dzt::drive::mouseDown(from);
    // The capture lasts from press to release, so the moves of a drag reach the edit even outside
    // its window.
    EXPECT_EQ(GetCapture(), e);
    dzt::drive::mouseMove(to);
    dzt::drive::mouseUp(to);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD> { 1, 4 }));
}

// An edit asks for WM_CTLCOLOREDIT, a read-only or disabled one for WM_CTLCOLORSTATIC; the focused
// selection is marked in the highlight colour.
TEST_F(EditTest, ColoursAndSelectionPainting)
{
    HWND e = make(u"Edit", u"hello", 0, 223);
    // The parent collects the requests of all paints, so they are cleared before each one that is
    // checked.
    ctltest::g_parent.colorRequests.clear();
    paintCalls(e);
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLOREDIT });
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    ctltest::g_parent.colorRequests.clear();
    paintCalls(e);
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLORSTATIC });
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EnableWindow(e, FALSE);
    ctltest::g_parent.colorRequests.clear();
    paintCalls(e);
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLORSTATIC });
    EnableWindow(e, TRUE);

    SetFocus(e);
    SendMessage(e, EM_SETSEL, 1, 3);
    // Characters 1 and 2 are selected: from 1 + 1 * 8 = 9 to 1 + 3 * 8 = 25. The background is
    // filled first and the whole text drawn; the marked part is filled in the highlight colour and
    // "el" drawn at 9.
    const auto calls = paintCalls(e);
    const std::string highlight = "solid " + dzt::gdi::colorText(GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(anyStartsWith(calls, "FillRect 0, 0, 100, 20 solid 255, 255, 255")) << joined(calls);
    EXPECT_TRUE(anyStartsWith(calls, "FillRect 9, 0, 25, 16 " + highlight)) << joined(calls);
    EXPECT_TRUE(anyStartsWith(calls, "ExtTextOut 1, 0 \"hello\"")) << joined(calls);
    EXPECT_TRUE(anyStartsWith(calls, "ExtTextOut 9, 0 \"el\"")) << joined(calls);
    // Without the focus the selection is not shown.
    SetFocus(parent);
    EXPECT_FALSE(anyStartsWith(paintCalls(e), "FillRect 9, 0, 25, 16"));
}
