/*
 * Drives list box controls through window messages and simulated mouse and key input, then checks
 * return values, notifications to the parent and recorded paint calls. Each test makes its own
 * windows with make, giving class, text, style, id and rectangle, and fills them before it acts.
 * What the parent hears is kept in shared records (the command log, ctltest::g_parent and the
 * message log), so tests empty a record just before the step they want to observe. Expected pixel
 * positions rest on items 16 high unless the parent measures them otherwise.
 */
#include "platform/controls/ListBoxControl.h"

#include "ControlTestSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/gdi/GdiTable.h"
#include "platform/win/SystemSettings.h"

namespace {

using ListBoxTest = ctltest::ControlTest;

// Returns the index at which the item landed. In a sorted list that is its sorted place, not the
// end.
LRESULT add(HWND list, const char16_t* text)
{
    return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// LB_GETTEXT is given no buffer size, so texts read here must be shorter than 64 characters with
// their terminator. The zeroed buffer yields an empty string if nothing is written.
std::u16string itemText(HWND list, int i)
{
    char16_t buffer[64] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// Counts the WM_COMPAREITEM messages. As a global it outlives a test, so it is set to 0 before
// use.
int g_compares = 0;
// Takes the place of the parent's window procedure where items have no text to sort by. Other
// messages still go to ctltest::parentProc, so the shared records keep working.
LRESULT compareProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_COMPAREITEM) {
        ++g_compares;
        auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
        // The data is unsigned, so it is compared and not subtracted: 10 - 20 would wrap to a huge
        // positive number. For 10 and 20 the answer is -1, for 30 and 20 it is 1.
        return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    return ctltest::parentProc(h, msg, w, l);
}

struct ErrCase {
    const char* what;
    UINT msg;
    // An index for most rows, but the array's capacity for LB_GETSELITEMS and the on/off flag for
    // LB_SETSEL.
    WPARAM wParam;
};

// A list of three items, single selection.
constexpr ErrCase kErrors[] = {
    { "GETTEXT past the end", LB_GETTEXT, 3 },
    { "GETTEXTLEN past the end", LB_GETTEXTLEN, 3 },
    { "GETITEMDATA of -1", LB_GETITEMDATA, static_cast<WPARAM>(-1) },
    { "SETITEMDATA past the end", LB_SETITEMDATA, 7 },
    { "DELETESTRING past the end", LB_DELETESTRING, 3 },
    { "SETCURSEL past the end", LB_SETCURSEL, 3 },
    { "GETSEL past the end", LB_GETSEL, 3 },
    { "GETSELCOUNT of a single selection", LB_GETSELCOUNT, 0 },
    { "GETSELITEMS of a single selection", LB_GETSELITEMS, 3 },
    { "SETSEL of a single selection", LB_SETSEL, 1 },
    { "SETTOPINDEX past the end", LB_SETTOPINDEX, 3 },
    { "GETITEMRECT past the end", LB_GETITEMRECT, 3 },
    { "INSERTSTRING past the end", LB_INSERTSTRING, 4 },
};

} // namespace

// An index that names no item answers LB_ERR, and changes nothing.
TEST_F(ListBoxTest, IndicesThatNameNoItemAnswerLbErr)
{
    HWND list = make(u"ListBox", u"", LBS_NOTIFY, 300, { 10, 10, 110, 110 });
    for (const char16_t* t : { u"a", u"b", u"c" })
        add(list, t);
    RECT r;
    char16_t buffer[8];
    for (const ErrCase& row : kErrors) {
        SCOPED_TRACE(row.what);
        // The lParam must suit the message: a rectangle to fill, a string to read, or else the
        // text buffer. LB_SETITEMDATA takes it as a plain number, which must not be stored.
        const LPARAM l = row.msg == LB_GETITEMRECT ? reinterpret_cast<LPARAM>(&r)
            : row.msg == LB_INSERTSTRING           ? reinterpret_cast<LPARAM>(u"x")
                                                   : reinterpret_cast<LPARAM>(buffer);
        EXPECT_EQ(SendMessage(list, row.msg, row.wParam, l), LB_ERR);
        // Checked after each row, because a wrongly accepted insert or delete would move the end
        // of the list and spoil the rows after it. This is also why inserting is tried at 4: index
        // 3 is the place just behind the last item.
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    }
    // The refused LB_SETCURSEL must not have left a selection; LB_ERR here means that none exists.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"z")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"z")), LB_ERR);
}

// Items: sorted without case, inserted, found by prefix and whole, with data, deleted and reset.
TEST_F(ListBoxTest, ItemsTextsAndData)
{
    HWND list = make(u"ListBox", u"", LBS_SORT, 301, { 10, 10, 110, 110 });
    // Each result is the place at the time of adding: "Alpha" goes before "delta" at 0, "charlie"
    // between them at 1, and "bravo" between "Alpha" and "charlie", again at 1.
    EXPECT_EQ(add(list, u"delta"), 0);
    EXPECT_EQ(add(list, u"Alpha"), 0);
    EXPECT_EQ(add(list, u"charlie"), 1);
    EXPECT_EQ(add(list, u"bravo"), 1);
    // LB_INSERTSTRING ignores the sort order and uses the index as given. An index of -1 appends,
    // here as item 5 behind the five present.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"zulu")), 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"end")), 5);
    const std::u16string expected[] = { u"Alpha", u"zulu", u"bravo", u"charlie", u"delta", u"end" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(itemText(list, i), expected[i]);
    // Item 3 is "charlie"; the length leaves out the terminator.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), 7);
    // A search starts behind the given index and wraps round. From 3 it passes 4, 5, 0, 1 and 2
    // and finds "charlie" last, at 3 itself; from 4 it tries "end" and then reaches "Alpha" at 0.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"CH")), 3);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>(u"CH")), 3);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 4, reinterpret_cast<LPARAM>(u"a")), 0);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"DELTA")), 4);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"del")), LB_ERR);
    // Marks "bravo" with 77, so that the item can be followed when its index changes below.
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 2, 77), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"br")), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The result is the number of items left. Removing "zulu" moves "bravo" from 2 to 1, and both
    // the selection and the 77 must move with it.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessage(list, LB_RESETCONTENT, 0, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

// Selection by mouse and keys tells the parent LBN_SELCHANGE (with LBS_NOTIFY) and LBN_DBLCLK;
// LB_SETCURSEL does not notify.
TEST_F(ListBoxTest, SelectionByMouseAndKeys)
{
    HWND list = make(u"ListBox", u"", LBS_NOTIFY, 302, { 10, 10, 110, 110 });
    for (const char16_t* t : { u"a", u"b", u"c", u"d" })
        add(list, t);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    // Neither adding the items nor LB_SETCURSEL may have sent a command.
    EXPECT_TRUE(commands(list).empty());
    POINT p { 20, 16 + 8 }; // item 1 (items are 16 high)
    ClientToScreen(list, &p);
    dzt::drive::click(p);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), list);
    // The click first brings the focus and then changes the selection. The parentheses round the
    // vector are needed, as the macro would otherwise split its arguments at the comma in the
    // braces.
    EXPECT_EQ(commands(list), (std::vector<WORD> { LBN_SETFOCUS, LBN_SELCHANGE }));
    clearLog();
    // Arrow and End keys carry the extended-key flag, which tells them from the numeric keypad.
    dzt::drive::pressKey(VK_DOWN, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    dzt::drive::pressKey(VK_END, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    dzt::drive::pressKey(VK_DOWN, {}, dzt::drive::Extended::Yes);
    // Three keys but two notifications: the last Down finds item 3 already selected at the end of
    // the list and changes nothing.
    EXPECT_EQ(commands(list), (std::vector<WORD> { LBN_SELCHANGE, LBN_SELCHANGE }));
    clearLog();
    POINT q { 20, 8 };
    ClientToScreen(list, &q);
    dzt::drive::doubleClick(q);
    // The first press selects item 0, the second reports the double click. There is no
    // LBN_SETFOCUS, since the list already has the focus.
    EXPECT_EQ(commands(list), (std::vector<WORD> { LBN_SELCHANGE, LBN_DBLCLK }));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // The low word is the item and the high word tells whether the point is outside. 40 / 16 gives
    // item 2. The 100-pixel height is cut to six rows, 96 pixels, so y 99 lies outside and the
    // nearest item is the last, 3.
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 40)), MAKELONG(2, 0));
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 99)), MAKELONG(3, 1));
}

// Multiple and extended selection: toggles, ranges with Shift, the selected items and their count.
TEST_F(ListBoxTest, MultipleAndExtendedSelection)
{
    HWND multi = make(u"ListBox", u"", LBS_MULTIPLESEL, 303, { 10, 10, 110, 110 });
    HWND ext = make(u"ListBox", u"", LBS_EXTENDEDSEL, 304, { 120, 10, 220, 110 });
    for (HWND h : { multi, ext })
        for (const char16_t* t : { u"a", u"b", u"c", u"d" })
            add(h, t);
    // Gives the middle of an item's row in screen coordinates. It holds only while the list is not
    // scrolled and items are 16 high.
    auto at = [](HWND h, int item) {
        POINT p { 20, item * 16 + 8 };
        ClientToScreen(h, &p);
        return p;
    };
    // With LBS_MULTIPLESEL a plain click toggles: 1 on, 3 on, 1 off, which leaves item 3 alone.
    dzt::drive::click(at(multi, 1));
    dzt::drive::click(at(multi, 3));
    dzt::drive::click(at(multi, 1));
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 3, 0), 1);
    // An lParam of -1 applies the flag to the whole list.
    EXPECT_EQ(SendMessage(multi, LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);

    dzt::drive::click(at(ext, 0));
    // The first modifier flag is Shift, the second, used below, Control. Shift selects from the
    // anchor 0 to 2.
    dzt::drive::click(at(ext, 2), dzt::win::MouseButton::Left, { true, false, false });
    int items[4] = {};
    // The wParam is the array's capacity and the result the number of indices written. The check
    // is fatal because the entries are read next.
    ASSERT_EQ(SendMessage(ext, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[2], 2);
    dzt::drive::click(at(ext, 1), dzt::win::MouseButton::Left, { false, true, false });
    EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 2);
    // A plain click drops the remaining 0 and 2, selects 3 and moves the caret there.
    dzt::drive::click(at(ext, 3));
    EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(ext, LB_GETCARETINDEX, 0, 0), 3);
}

// Owner draw: WM_MEASUREITEM once for the fixed style and per item for the variable one, the heights
// used for the item rectangles; WM_DRAWITEM with id, action, state, rectangle and data; WM_DELETEITEM.
TEST_F(ListBoxTest, OwnerDrawRecords)
{
    // Must be set before the window is made, since the fixed style asks for its height during
    // creation.
    ctltest::g_parent.measureHeight = 20;
    HWND fixed = make(u"ListBox", u"", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 305, { 10, 10, 110, 110 });
    ASSERT_EQ(ctltest::g_parent.measured.size(), 1u);
    EXPECT_EQ(ctltest::g_parent.measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(ctltest::g_parent.measured[0].CtlID, 305u);
    add(fixed, u"x");
    add(fixed, u"y");
    EXPECT_EQ(ctltest::g_parent.measured.size(), 1u);
    EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 20);
    RECT r;
    SendMessage(fixed, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 40);

    ctltest::g_parent.measured.clear();
    // Without LBS_HASSTRINGS the lParam of LB_ADDSTRING is kept as the item's data and is not read
    // as a pointer to text.
    HWND variable = make(u"ListBox", u"", LBS_OWNERDRAWVARIABLE, 306, { 120, 10, 220, 110 });
    for (ULONG_PTR data : { 11u, 12u, 13u })
        SendMessage(variable, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    ASSERT_EQ(ctltest::g_parent.measured.size(), 3u);
    EXPECT_EQ(ctltest::g_parent.measured[2].itemID, 2u);
    EXPECT_EQ(ctltest::g_parent.measured[2].itemData, 13u);
    // The heights expected grow by one per item, 20, 21 and 22, so a mix-up of items shows. Item 2
    // therefore starts at 20 + 21 = 41 and ends at 63.
    EXPECT_EQ(SendMessage(variable, LB_GETITEMHEIGHT, 1, 0), 21);
    SendMessage(variable, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 20 + 21);
    EXPECT_EQ(r.bottom, 20 + 21 + 22);
    EXPECT_EQ(SendMessage(variable, LB_GETITEMDATA, 1, 0), 12);

    SendMessage(variable, LB_SETCURSEL, 1, 0);
    SetFocus(variable);
    // Emptied after the selection and focus are set, so that only the records of the full paint
    // below are counted.
    ctltest::g_parent.drawn.clear();
    paintCalls(variable);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 3u);
    const DRAWITEMSTRUCT& d = ctltest::g_parent.drawn[1];
    EXPECT_EQ(d.CtlType, ODT_LISTBOX);
    EXPECT_EQ(d.CtlID, 306u);
    EXPECT_EQ(d.itemID, 1u);
    EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(d.itemState, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(d.itemData, 12u);
    EXPECT_EQ(d.rcItem.top, 20);
    EXPECT_EQ(d.rcItem.bottom, 41);
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemState, 0u);

    clearLog();
    SendMessage(variable, LB_DELETESTRING, 0, 0);
    // Serves as a counter only: one zero is added for each WM_DELETEITEM logged for the parent.
    std::vector<ULONG_PTR> deleted;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        if (e.message == WM_DELETEITEM && e.window == parent)
            deleted.push_back(0);
    EXPECT_EQ(deleted.size(), 1u);
}

// A sorted list without strings asks its parent to compare the items' data.
TEST_F(ListBoxTest, SortedWithoutStringsAsksToCompare)
{
    // The procedure must be in place before items are added, because the comparing happens as each
    // one is sorted in.
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&compareProc));
    g_compares = 0;
    HWND list = make(u"ListBox", u"", LBS_OWNERDRAWFIXED | LBS_SORT, 307, { 10, 10, 110, 110 });
    for (ULONG_PTR data : { 30u, 10u, 20u })
        SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_GT(g_compares, 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 20);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 30);
    // Here the lParam is the data value to look for, not a string; 20 stands at index 1 after
    // sorting.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
}

// Plain painting: each item's text 2 pixels in, the selected one on the highlight; a vertical scroll
// bar's range follows the items when they do not fit.
TEST_F(ListBoxTest, PlainPaintingAndScrollRange)
{
    HWND list = make(u"ListBox", u"", WS_VSCROLL, 308, { 10, 10, 110, 58 });
    for (const char16_t* t : { u"Eins", u"Zwei", u"Drei", u"Vier", u"Fünf" })
        add(list, t);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    const auto calls = paintCalls(list);
    // The window is 100 wide and the scroll bar takes 17, which leaves 83 for the items.
    EXPECT_TRUE(anyStartsWith(calls, "DrawText 2, 0, 83, 16 \"Eins\"")) << joined(calls);
    EXPECT_TRUE(
        anyStartsWith(calls, "FillRect 0, 16, 83, 32 solid " + dzt::gdi::colorText(GetSysColor(COLOR_HIGHLIGHT))))
        << joined(calls);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    // The range ends at the last index, 4 for five items, and the page is the 48 / 16 = 3 rows
    // that fit.
    EXPECT_EQ(si.nMax, 4);
    EXPECT_EQ(si.nPage, 3u);
    SendMessage(list, LB_SETTOPINDEX, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 2);
    // A press on the bar's lower arrow scrolls a line.
    RECT w;
    // The bar lies outside the client area, so the point is taken from the window rectangle, three
    // pixels in from its lower right corner.
    GetWindowRect(list, &w);
    dzt::drive::click(POINT { w.right - 3, w.bottom - 3 });
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
}

// A list box shows whole items: made lower to fit them unless it has LBS_NOINTEGRALHEIGHT.
TEST_F(ListBoxTest, IntegralHeight)
{
    HWND whole = make(u"ListBox", u"", 0, 309, { 10, 10, 110, 60 });
    HWND free = make(u"ListBox", u"", LBS_NOINTEGRALHEIGHT, 310, { 120, 10, 220, 60 });
    RECT r;
    GetClientRect(whole, &r);
    // Three whole rows of 16 fit into 50 pixels, so the height drops to 48; the other list keeps
    // all 50.
    EXPECT_EQ(r.bottom, 48);
    GetClientRect(free, &r);
    EXPECT_EQ(r.bottom, 50);
}
