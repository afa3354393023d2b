// "SysListView32" in report mode with its "SysHeader32": columns, sub-item texts, selection and focus, rectangles,
// hit tests, owner-drawn rows and scrolling.
#include "platform/controls/ListView.h"

#include "ControlTestSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/gdi/WinImages.h"

#include <cstddef>

// The records keep their Win32 layouts (64-bit).
static_assert(sizeof(LVITEM) == 88 && offsetof(LVITEM, pszText) == 24 && offsetof(LVITEM, lParam) == 40
    && offsetof(LVITEM, iGroup) == 80);
static_assert(sizeof(LVCOLUMN) == 56 && offsetof(LVCOLUMN, pszText) == 16 && offsetof(LVCOLUMN, iSubItem) == 28);
// ptAction takes bytes 44 to 51, and four bytes of padding follow so that the 8-byte lParam starts
// at 56.
static_assert(sizeof(NMLISTVIEW) == 64 && offsetof(NMLISTVIEW, iItem) == 24 && offsetof(NMLISTVIEW, uChanged) == 40
    && offsetof(NMLISTVIEW, ptAction) == 44 && offsetof(NMLISTVIEW, lParam) == 56);
// The key flags begin at 64, exactly where an NMLISTVIEW ends.
static_assert(sizeof(NMITEMACTIVATE) == 72 && offsetof(NMITEMACTIVATE, uKeyFlags) == 64);
// A size of 30 is possible only with packing: the flags follow the two-byte key directly at 26,
// with no padding.
static_assert(sizeof(NMLVKEYDOWN) == 30 && offsetof(NMLVKEYDOWN, wVKey) == 24);
static_assert(sizeof(LVHITTESTINFO) == 24);
static_assert(sizeof(HDITEM) == 72 && offsetof(HDITEM, lParam) == 32 && offsetof(HDITEM, pvFilter) == 56);
static_assert(sizeof(NMHEADER) == 40 && offsetof(NMHEADER, pitem) == 32);
// Notification codes are negative numbers held in a UINT, so they are written as unsigned
// subtractions that wrap on purpose.
static_assert(LVN_ITEMCHANGING == 0u - 100u && LVN_ITEMCHANGED == 0u - 101u && LVN_COLUMNCLICK == 0u - 108u
    && LVN_KEYDOWN == 0u - 155u && HDN_ITEMCLICKW == 0u - 322u);
static_assert(LVM_INSERTITEMW == 0x104D && LVM_SETITEMTEXTW == 0x1074 && LVM_INSERTCOLUMNW == 0x1061
    && LVM_GETSUBITEMRECT == 0x1038 && LVM_SETEXTENDEDLISTVIEWSTYLE == 0x1036 && HDM_INSERTITEMW == 0x120A);

namespace {

// One WM_NOTIFY as the parent received it. The records are copied by value, because the pointer in
// lParam is good only while the message is handled. Which member is filled depends on the code;
// the others stay zero.
struct Heard {
    UINT code;
    NMLISTVIEW list;
    NMITEMACTIVATE activate;
    WORD key;
};
// Kept in order of arrival, which the tests rely on to check that one notification follows
// another.
std::vector<Heard> g_heard;
// Refuses LVN_ITEMCHANGING for this item when its new state has these bits.
int g_refuseItem = -1;
// Zero refuses nothing, whatever the item, because the test is a bitwise AND.
UINT g_refuseBits = 0;

// Window procedure of the parent in these tests. It records each WM_NOTIFY and may veto a state
// change; other messages keep the shared behaviour of ctltest::parentProc.
LRESULT listParent(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        Heard heard { header->code, {}, {}, 0 };
        // The code must be checked before the cast, since it decides which record lParam points
        // to. Copying a larger record than was sent would read past its end.
        if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED || header->code == LVN_COLUMNCLICK)
            heard.list = *reinterpret_cast<const NMLISTVIEW*>(l);
        if (header->code == NM_CLICK || header->code == NM_DBLCLK)
            heard.activate = *reinterpret_cast<const NMITEMACTIVATE*>(l);
        if (header->code == LVN_KEYDOWN)
            heard.key = reinterpret_cast<const NMLVKEYDOWN*>(l)->wVKey;
        // Recorded before the veto is decided, so a refused LVN_ITEMCHANGING still appears in
        // g_heard, only without an LVN_ITEMCHANGED after it.
        g_heard.push_back(heard);
        // Returning TRUE to LVN_ITEMCHANGING forbids the change; 0 lets it happen.
        if (header->code == LVN_ITEMCHANGING && heard.list.iItem == g_refuseItem
            && (heard.list.uNewState & g_refuseBits))
            return TRUE;
        return 0;
    }
    return ctltest::parentProc(h, msg, w, l);
}

// Reduces g_heard to its codes, so that a whole sequence can be compared at once.
std::vector<UINT> codes()
{
    std::vector<UINT> out;
    for (const Heard& h : g_heard)
        out.push_back(h.code);
    return out;
}

// Gives each test a parent that listens through listParent, and helpers that build a filled list
// and read its state back through messages alone.
class ListViewTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        // The base class must run first, as the parent window it provides is changed below. The
        // globals are reset because they keep their values from the test before.
        ControlTest::SetUp();
        g_heard.clear();
        g_refuseItem = -1;
        g_refuseBits = 0;
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&listParent));
    }

    // Builds a report list with id 700 and predictable contents: row i has the text "Row" and i,
    // the data 100 + i, and i * 10 in sub-item 1, while sub-item 2 stays empty. The columns take
    // 80 + 60 + 50 = 190 of the 240 pixels of the default width, which leaves a free strip on the
    // right for hit tests.
    HWND makeList(DWORD style, int rows = 5, RECT r = { 10, 10, 250, 150 })
    {
        HWND list = make(WC_LISTVIEW, u"", LVS_REPORT | style, 700, r);
        const struct {
            const char16_t* text;
            int fmt;
            int width;
        } columns[]
            = { { u"Name", LVCFMT_LEFT, 80 }, { u"Wert", LVCFMT_RIGHT, 60 }, { u"Einheit", LVCFMT_CENTER, 50 } };
        for (int c = 0; c < 3; ++c) {
            LVCOLUMN col {};
            // No sub-item is given, so the control has to choose it; the column test expects it to
            // equal the column's index.
            col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            col.pszText = const_cast<char16_t*>(columns[c].text);
            col.fmt = columns[c].fmt;
            col.cx = columns[c].width;
            EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)), c);
        }
        for (int i = 0; i < rows; ++i) {
            // The string must live until the insert message returns, because the record holds only
            // a pointer to it.
            std::u16string name = u"Row" + dzt::fromUtf8(std::to_string(i));
            LVITEM item {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = name.data();
            item.lParam = 100 + i;
            EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), i);
            std::u16string value = dzt::fromUtf8(std::to_string(i * 10));
            // The same record is used again for the second cell. LVM_SETITEMTEXT takes the row
            // from wParam and the sub-item and text from the record.
            item.iSubItem = 1;
            item.pszText = value.data();
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        // Drops what was heard while filling, so that tests see only the effects of their own
        // actions.
        g_heard.clear();
        return list;
    }

    // An empty result can mean an empty cell or a failed message, since the buffer starts zeroed
    // and the return value is not looked at.
    std::u16string textOf(HWND list, int item, int sub)
    {
        char16_t buffer[64] = {};
        LVITEM it {};
        it.iSubItem = sub;
        it.pszText = buffer;
        it.cchTextMax = 64;
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
    // LVM_GETNEXTITEM searches behind the given row, so -1 starts at row 0 and each hit is the
    // next start. With rows 1 and 3 selected, i runs -1, 1, 3 and then -1, which ends the loop.
    // The rows come out in ascending order.
    std::vector<int> selection(HWND list)
    {
        std::vector<int> out;
        for (int i = -1;
             (i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
            out.push_back(i);
        return out;
    }
    // Gives -1 when no row has the focus.
    int focused(HWND list)
    {
        return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    RECT itemRect(HWND list, int item, int code)
    {
        RECT r {};
        // The message reads the wanted part from left and then overwrites the rectangle with its
        // answer, so left must be set before each call.
        r.left = code;
        EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    POINT screen(HWND list, POINT p)
    {
        ClientToScreen(list, &p);
        return p;
    }
    // The middle of a row at a client x, in screen coordinates as the input driver needs them. The
    // default x of 10 is in the first column. The row is asked for its present position, so
    // scrolling is allowed for.
    POINT rowPoint(HWND list, int item, int x = 10)
    {
        const RECT r = itemRect(list, item, LVIR_BOUNDS);
        return screen(list, POINT { x, (r.top + r.bottom) / 2 });
    }
    // The text height of 16 plus padding. It does not hold for owner-drawn rows or for rows with
    // higher images, whose tests work out their own heights.
    static int rowHeight() { return 16 + dzt::controls::kListRowPadding; }
    static int headerHeight() { return 16 + dzt::controls::kHeaderExtraHeight; }
};

} // namespace

// Columns keep their headings, formats, widths and sub-items in the header; texts live by sub-item.
TEST_F(ListViewTest, ColumnsAndSubItemTexts)
{
    HWND list = makeList(LVS_SINGLESEL);
    // The header is a window of its own and is asked with HDM messages.
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
    struct ColumnRow {
        int column;
        const char16_t* text;
        int fmt;
        int width;
    };
    const ColumnRow columnRows[]
        = { { 0, u"Name", LVCFMT_LEFT, 80 }, { 1, u"Wert", LVCFMT_RIGHT, 60 }, { 2, u"Einheit", LVCFMT_CENTER, 50 } };
    for (const ColumnRow& row : columnRows) {
        SCOPED_TRACE(row.column);
        char16_t buffer[32] = {};
        LVCOLUMN col {};
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        col.pszText = buffer;
        col.cchTextMax = 32;
        ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(row.column), reinterpret_cast<LPARAM>(&col)));
        EXPECT_EQ(std::u16string(buffer), row.text);
        EXPECT_EQ(col.fmt, row.fmt);
        EXPECT_EQ(col.cx, row.width);
        EXPECT_EQ(col.iSubItem, row.column);
        EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(row.column), 0), row.width);
    }
    // Column 3 is one past the last.
    LVCOLUMN none {};
    EXPECT_FALSE(SendMessage(list, LVM_GETCOLUMN, 3, reinterpret_cast<LPARAM>(&none)));

    LVITEM item {};
    item.iSubItem = 2;
    // The record's pointer is not const because it also serves for reading back; here the text is
    // only an input. The superscript two checks that characters outside ASCII survive.
    item.pszText = const_cast<char16_t*>(u"W/m\u00b2");
    ASSERT_TRUE(SendMessage(list, LVM_SETITEMTEXT, 3, reinterpret_cast<LPARAM>(&item)));
    struct TextRow {
        int item, sub;
        const char16_t* text;
    };
    // The last row is a cell that was never written, which must read as empty and not fail.
    const TextRow textRows[]
        = { { 0, 0, u"Row0" }, { 4, 0, u"Row4" }, { 2, 1, u"20" }, { 3, 2, u"W/m\u00b2" }, { 2, 2, u"" } };
    for (const TextRow& row : textRows) {
        // Names the cell in a failure message: row 3, sub-item 2 shows as 32.
        SCOPED_TRACE(row.item * 10 + row.sub);
        EXPECT_EQ(dzt::toUtf8(textOf(list, row.item, row.sub)), dzt::toUtf8(row.text));
        // The same cell is read by LVM_GETITEM, which takes the row from the record and not from
        // wParam. Both ways must agree.
        char16_t buffer[32] = {};
        LVITEM got {};
        got.mask = LVIF_TEXT;
        got.iItem = row.item;
        got.iSubItem = row.sub;
        got.pszText = buffer;
        got.cchTextMax = 32;
        ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));
        EXPECT_EQ(dzt::toUtf8(buffer), dzt::toUtf8(row.text));
    }
    // A sub-item has no state, a sub-item without a column has no text, and a row past the end is none.
    LVITEM bad {};
    bad.mask = LVIF_STATE;
    bad.iItem = 1;
    bad.iSubItem = 1;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&bad)));
    // One record is used for all three refusals, with just the offending member changed each time:
    // sub-item 7 of three columns, then row 9 of five.
    bad.mask = LVIF_TEXT;
    bad.iSubItem = 7;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEMTEXT, 1, reinterpret_cast<LPARAM>(&bad)));
    bad.iSubItem = 0;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEMTEXT, 9, reinterpret_cast<LPARAM>(&bad)));
    LVITEM param {};
    param.mask = LVIF_PARAM;
    param.iItem = 3;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&param)));
    EXPECT_EQ(param.lParam, 103);

    // Changing, sizing and deleting columns; the widest text and heading set an automatic width.
    LVCOLUMN rename {};
    // The mask names the text alone, so the other zero members of the record must not be taken as
    // new values.
    rename.mask = LVCF_TEXT;
    rename.pszText = const_cast<char16_t*>(u"Bezeichnung");
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMN, 0, reinterpret_cast<LPARAM>(&rename)));
    EXPECT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(33, 0)));
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 33);
    // LVSCW_AUTOSIZE is negative and travels in the low word, so the control must read that word
    // as signed to recognise it.
    EXPECT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0)));
    // The longest row text, such as "Row0", has 4 characters of 8 pixels, with a margin on both
    // sides. The longer heading does not count here.
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 4 * 8 + 2 * dzt::controls::kListCellMargin);
    EXPECT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER), 0)));
    // Now the heading counts: "Bezeichnung" has 11 characters, so 88 pixels plus the margins.
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 11 * 8 + 2 * dzt::controls::kListCellMargin);
    ASSERT_TRUE(SendMessage(list, LVM_DELETECOLUMN, 1, 0));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    LVCOLUMN second {};
    second.mask = LVCF_SUBITEM;
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&second)));
    // Deleting column 1 moves the third column to index 1, but it keeps its sub-item 2. Column
    // index and sub-item differ from here on, and texts are still found by sub-item.
    EXPECT_EQ(second.iSubItem, 2);
    EXPECT_EQ(textOf(list, 3, 2), u"W/m\u00b2");
    EXPECT_FALSE(SendMessage(list, LVM_DELETECOLUMN, 5, 0));

    ASSERT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    // The rows behind the deleted one move up, so the former row 1 is now row 0.
    EXPECT_EQ(textOf(list, 0, 0), u"Row1");
    ASSERT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

namespace {

enum class Op { Click, CtrlClick, ShiftClick, Key, SetState, ClickNowhere };
// One action and the state expected after it. The steps of a table run on the same list, so each
// starts from what the step before left, and their order matters.
struct SelectionStep {
    const char* name;
    Op op;
    int item; // the row, the key or the item of a state change (-1: all)
    // The mask says which state bits to change and bits gives their new values; bits of 0 under a
    // mask of LVIS_SELECTED therefore clear the selection.
    UINT bits = 0, mask = 0;
    int refuseItem = -1;
    UINT refuseBits = 0;
    // Compared with selection(), so the rows must be in ascending order.
    std::vector<int> selected;
    int focused;
};

} // namespace

// Selection and focus follow clicks, keys and state changes as Win32 keeps them: one focused row, one selected
// row with LVS_SINGLESEL; a refused LVN_ITEMCHANGING keeps the row as it was.
TEST_F(ListViewTest, SelectionAndFocusStates)
{
    // Focus and selection can part. After Home both are at 0; selecting row 4 by state leaves the
    // focus at 0, and focusing row 2 by state leaves row 4 selected. Refusing the focus on a click
    // also stops its selection, so both stay at 0.
    const SelectionStep single[] = {
        { "click", Op::Click, 1, 0, 0, -1, 0, { 1 }, 1 },
        { "click another", Op::Click, 3, 0, 0, -1, 0, { 3 }, 3 },
        { "down arrow", Op::Key, VK_DOWN, 0, 0, -1, 0, { 4 }, 4 },
        { "home", Op::Key, VK_HOME, 0, 0, -1, 0, { 0 }, 0 },
        { "a refused focus keeps the rows", Op::Click, 2, 0, 0, 2, LVIS_FOCUSED, { 0 }, 0 },
        { "select by state moves the single selection", Op::SetState, 4, LVIS_SELECTED, LVIS_SELECTED, -1, 0, { 4 },
            0 },
        { "focus by state moves the focus", Op::SetState, 2, LVIS_FOCUSED, LVIS_FOCUSED, -1, 0, { 4 }, 2 },
        { "a refused state change", Op::SetState, 1, LVIS_SELECTED, LVIS_SELECTED, 1, LVIS_SELECTED, { 4 }, 2 },
        { "a click on no row clears the selection", Op::ClickNowhere, 0, 0, 0, -1, 0, {}, 2 },
    };
    // The Control click that takes row 1 away still moves the focus and the anchor there. The
    // Shift click on 4 therefore spans 1 to 4 and not 3 to 4.
    const SelectionStep multiple[] = {
        { "click", Op::Click, 1, 0, 0, -1, 0, { 1 }, 1 },
        { "ctrl adds", Op::CtrlClick, 3, 0, 0, -1, 0, { 1, 3 }, 3 },
        { "ctrl takes away", Op::CtrlClick, 1, 0, 0, -1, 0, { 3 }, 1 },
        { "shift spans from the anchor", Op::ShiftClick, 4, 0, 0, -1, 0, { 1, 2, 3, 4 }, 4 },
        { "all by state", Op::SetState, -1, LVIS_SELECTED, LVIS_SELECTED, -1, 0, { 0, 1, 2, 3, 4 }, 4 },
        { "none by state", Op::SetState, -1, 0, LVIS_SELECTED, -1, 0, {}, 4 },
        { "click selects one", Op::Click, 0, 0, 0, -1, 0, { 0 }, 0 },
    };
    for (const bool isSingle : { true, false }) {
        HWND list = makeList(isSingle ? LVS_SINGLESEL : 0);
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        // The reference keeps the temporary vector alive for the rest of the loop body.
        const auto& steps = isSingle ? std::vector<SelectionStep>(std::begin(single), std::end(single))
                                     : std::vector<SelectionStep>(std::begin(multiple), std::end(multiple));
        for (const SelectionStep& step : steps) {
            SCOPED_TRACE(std::string(isSingle ? "single: " : "multiple: ") + step.name);
            // Set before the action, because the veto is asked for while the action runs.
            g_refuseItem = step.refuseItem;
            g_refuseBits = step.refuseBits;
            g_heard.clear();
            switch (step.op) {
            case Op::Click:
                dzt::drive::click(rowPoint(list, step.item));
                break;
            case Op::CtrlClick:
            case Op::ShiftClick: {
                // Both clicks share this code; the conditional picks the flag that is set to true.
                dzt::drive::Modifiers m;
                (step.op == Op::CtrlClick ? m.control : m.shift) = true;
                dzt::drive::click(rowPoint(list, step.item), dzt::drive::MouseButton::Left, m);
                break;
            }
            case Op::Key:
                // For this operation the item member holds the virtual key, not a row.
                dzt::drive::pressKey(static_cast<WPARAM>(step.item), {}, dzt::drive::Extended::Yes);
                break;
            case Op::SetState: {
                LVITEM it {};
                it.state = step.bits;
                it.stateMask = step.mask;
                // An item of -1 reaches the control as wParam and means all rows.
                SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(step.item), reinterpret_cast<LPARAM>(&it));
                break;
            }
            case Op::ClickNowhere: {
                RECT client;
                GetClientRect(list, &client);
                // Three pixels above the lower edge, where the five rows no longer reach.
                dzt::drive::click(screen(list, POINT { 10, client.bottom - 3 }));
                break;
            }
            }
            // Ends the veto before the results are read and the next step starts.
            g_refuseItem = -1;
            EXPECT_EQ(selection(list), step.selected);
            EXPECT_EQ(focused(list), step.focused);
            // The direct helper functions must give the same answer as the messages.
            EXPECT_EQ(dzt::controls::listViewSelection(list), selection(list));
            EXPECT_EQ(dzt::controls::listViewFocused(list), focused(list));
            // Every change told is told before and after, with the row's data and the old and new states.
            for (std::size_t i = 0; i < g_heard.size(); ++i) {
                const Heard& h = g_heard[i];
                // Only the announcements are examined; clicks, keys and other codes stand between
                // the pairs.
                if (h.code != LVN_ITEMCHANGING)
                    continue;
                EXPECT_EQ(h.list.uChanged, LVIF_STATE);
                // The row's own data shows that a change to all rows is told row by row, not once
                // for item -1.
                EXPECT_EQ(h.list.lParam, 100 + h.list.iItem);
                EXPECT_NE(h.list.uNewState, h.list.uOldState);
                // The same condition as in listParent, so the test knows which announcements were
                // vetoed.
                const bool refused = h.list.iItem == step.refuseItem && (h.list.uNewState & step.refuseBits);
                if (!refused) {
                    // Fatal, because the next entry is read right after it. The completed change
                    // must follow its announcement directly.
                    ASSERT_LT(i + 1, g_heard.size());
                    EXPECT_EQ(g_heard[i + 1].code, LVN_ITEMCHANGED);
                    EXPECT_EQ(g_heard[i + 1].list.uNewState, h.list.uNewState);
                }
            }
        }
        // The next list uses the same parent, id and rectangle, so this one has to go first.
        DestroyWindow(list);
    }
}

// The rectangles of rows and cells follow the column widths under the header; hit tests name the row, the cell
// and the part.
TEST_F(ListViewTest, ItemAndSubItemRectanglesAndHitTests)
{
    HWND list = makeList(LVS_SINGLESEL);
    // Upper edge of row 2, the row measured here: the header and two rows lie above it.
    const int top = headerHeight() + 2 * rowHeight();
    struct RectRow {
        const char* name;
        int sub;
        int code;
        RECT expected;
    };
    // For sub-item 0 the bounds are the whole row, 80 + 60 + 50 = 190 wide, while the label is
    // only the first column. For other sub-items the bounds are the cell itself, so sub-item 1
    // runs from 80 to 140. Without images the icon has no width.
    const RectRow rows[] = {
        { "bounds", 0, LVIR_BOUNDS, { 0, top, 190, top + rowHeight() } },
        { "label", 0, LVIR_LABEL, { 0, top, 80, top + rowHeight() } },
        { "icon without images", 0, LVIR_ICON, { 0, top, 0, top + rowHeight() } },
        { "second cell", 1, LVIR_BOUNDS, { 80, top, 140, top + rowHeight() } },
        { "third cell label", 2, LVIR_LABEL, { 140, top, 190, top + rowHeight() } },
    };
    for (const RectRow& row : rows) {
        SCOPED_TRACE(row.name);
        RECT r {};
        // LVM_GETSUBITEMRECT takes the sub-item in top and the part in left, and then returns the
        // rectangle in the same members.
        r.top = row.sub;
        r.left = row.code;
        ASSERT_TRUE(SendMessage(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
        EXPECT_EQ(r.left, row.expected.left);
        EXPECT_EQ(r.top, row.expected.top);
        EXPECT_EQ(r.right, row.expected.right);
        EXPECT_EQ(r.bottom, row.expected.bottom);
        if (row.sub == 0) {
            const RECT same = itemRect(list, 2, row.code);
            EXPECT_EQ(same.right, row.expected.right);
        }
    }
    RECT bad {};
    // No rectangle part has the code 9.
    bad.left = 9;
    EXPECT_FALSE(SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&bad)));
    bad.left = LVIR_BOUNDS;
    EXPECT_FALSE(SendMessage(list, LVM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&bad)));
    bad.top = 7;
    EXPECT_FALSE(SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&bad)));

    const int y = top + 3;
    // One point and the answers of both hit tests. The item is what LVM_HITTEST returns; a sub of
    // -1 means that LVM_SUBITEMHITTEST finds no cell either, any other value is a cell of row 2.
    struct HitRow {
        const char* name;
        POINT pt;
        bool full;
        int item;
        int sub;
        UINT flags;
    };
    RECT client;
    GetClientRect(list, &client);
    // The two rows at x 100 differ only in the full-row style. Without it LVM_HITTEST finds no row
    // there, yet LVM_SUBITEMHITTEST still names row 2, sub-item 1.
    const HitRow hits[] = {
        { "label", { 20, y }, false, 2, 0, LVHT_ONITEMLABEL },
        { "second cell without full-row select", { 100, y }, false, -1, 1, LVHT_NOWHERE },
        { "second cell with full-row select", { 100, y }, true, 2, 1, LVHT_ONITEMLABEL },
        { "right of the columns", { 200, y }, true, -1, -1, LVHT_NOWHERE },
        { "on the header", { 20, 3 }, true, -1, -1, LVHT_NOWHERE },
        { "below the rows", { 20, headerHeight() + 5 * rowHeight() + 2 }, true, -1, -1, LVHT_NOWHERE },
        { "above", { 20, -2 }, true, -1, -1, LVHT_ABOVE },
        { "below and left", { -2, client.bottom }, true, -1, -1, LVHT_BELOW | LVHT_TOLEFT },
    };
    for (const HitRow& row : hits) {
        SCOPED_TRACE(row.name);
        // The wParam is a mask that limits the change to this one style, so an lParam of 0
        // switches it off.
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, row.full ? LVS_EX_FULLROWSELECT : 0);
        LVHITTESTINFO info {};
        info.pt = row.pt;
        EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), row.item);
        EXPECT_EQ(info.flags, row.flags);
        LVHITTESTINFO sub {};
        sub.pt = row.pt;
        const LRESULT subItem = SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&sub));
        if (row.sub >= 0) {
            EXPECT_EQ(subItem, 2);
            EXPECT_EQ(sub.iSubItem, row.sub);
        } else {
            EXPECT_EQ(subItem, -1);
        }
    }
    // The last point was tested with full-row select on, so that style is what remains.
    EXPECT_EQ(SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}

// Owner-drawn rows reach the parent through WM_DRAWITEM with ODT_LISTVIEW, the row's bounds, data and states;
// the parent's WM_MEASUREITEM sets their height.
TEST_F(ListViewTest, OwnerDrawnRowsWithTheirStates)
{
    // Set before the list is made, so that the parent already answers 20 when the height is asked
    // for.
    ctltest::g_parent.measureHeight = 20;
    HWND list = makeList(LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS);
    ASSERT_FALSE(ctltest::g_parent.measured.empty());
    EXPECT_EQ(ctltest::g_parent.measured.front().CtlType, ODT_LISTVIEW);
    EXPECT_EQ(ctltest::g_parent.measured.front().CtlID, 700u);
    // Row 1 gets both states and row 3 only the selection, which is possible because the list is
    // made without LVS_SINGLESEL.
    LVITEM it {};
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&it));
    it.state = LVIS_SELECTED;
    it.stateMask = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&it));
    // The focus state is drawn only while the window has the keyboard focus. The records are
    // emptied after this, so that just the full paint counts.
    SetFocus(list);
    ctltest::g_parent.drawn.clear();
    paintCalls(list);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 5u);
    struct Row {
        int item;
        UINT state;
    };
    const Row rows[] = { { 0, 0 }, { 1, ODS_SELECTED | ODS_FOCUS }, { 2, 0 }, { 3, ODS_SELECTED }, { 4, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Rows are expected in ascending order, which the itemID check confirms.
        const DRAWITEMSTRUCT& d = ctltest::g_parent.drawn[static_cast<std::size_t>(row.item)];
        EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(d.CtlID, 700u);
        EXPECT_EQ(d.itemID, static_cast<UINT>(row.item));
        EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(d.itemState, row.state);
        EXPECT_EQ(d.hwndItem, list);
        EXPECT_EQ(d.itemData, static_cast<ULONG_PTR>(100 + row.item));
        // Each row is exactly the measured 20 high, without the usual padding: row 3 starts 60
        // pixels below the header.
        EXPECT_EQ(d.rcItem.top, headerHeight() + 20 * row.item);
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
        // The row ends with its last column at 190, not at the edge of the client area.
        EXPECT_EQ(d.rcItem.right, 190);
    }
    // Without the focus the focused row draws without ODS_FOCUS.
    SetFocus(parent);
    ctltest::g_parent.drawn.clear();
    paintCalls(list);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 5u);
    // Row 1 is still drawn as selected without the focus, because the list has LVS_SHOWSELALWAYS.
    EXPECT_EQ(ctltest::g_parent.drawn[1].itemState, static_cast<UINT>(ODS_SELECTED));
}

// A click on a heading is LVN_COLUMNCLICK with the column's sub-item, unless the header has no buttons; clicks,
// double clicks and keys tell NM_CLICK, NM_DBLCLK and LVN_KEYDOWN.
TEST_F(ListViewTest, ColumnClicksAndActivation)
{
    for (const bool sortHeader : { true, false }) {
        SCOPED_TRACE(sortHeader ? "with buttons" : "LVS_NOSORTHEADER");
        HWND list = makeList(LVS_SINGLESEL | (sortHeader ? 0 : LVS_NOSORTHEADER));
        HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
        RECT second;
        ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
        EXPECT_EQ(second.left, 80);
        // The rectangle is in the header's own coordinates, so the header and not the list must
        // convert the point. Five pixels in lies inside the second heading.
        POINT p { second.left + 5, 5 };
        ClientToScreen(header, &p);
        dzt::drive::click(p);
        if (sortHeader) {
            // Exactly one notification is expected, and fatally so, since the entry is read next.
            ASSERT_EQ(codes(), std::vector<UINT> { LVN_COLUMNCLICK });
            EXPECT_EQ(g_heard[0].list.iSubItem, 1);
            // No row is concerned, so the item is -1. The sender is the list, although the click
            // fell on its header.
            EXPECT_EQ(g_heard[0].list.iItem, -1);
            EXPECT_EQ(g_heard[0].list.hdr.hwndFrom, list);
        } else {
            EXPECT_TRUE(codes().empty());
        }
        DestroyWindow(list);
    }
    HWND list = makeList(LVS_SINGLESEL);
    // A mask of 0 means that the whole lParam applies, so both styles are set at once.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // x 150 lies in the third column, which runs from 140 to 190; full-row select makes it count
    // as a click on the row.
    dzt::drive::click(rowPoint(list, 2, 150));
    ASSERT_FALSE(g_heard.empty());
    // Looked for at the end, because the changes of selection and focus are told before the click.
    EXPECT_EQ(g_heard.back().code, NM_CLICK);
    EXPECT_EQ(g_heard.back().activate.iItem, 2);
    EXPECT_EQ(g_heard.back().activate.iSubItem, 2);
    EXPECT_EQ(g_heard.back().activate.lParam, 102);
    g_heard.clear();
    dzt::drive::doubleClick(rowPoint(list, 4));
    // The double click is searched for and not expected at a fixed place, as the first press sends
    // notifications of its own.
    bool dbl = false;
    for (const Heard& h : g_heard)
        if (h.code == NM_DBLCLK) {
            dbl = true;
            EXPECT_EQ(h.activate.iItem, 4);
        }
    EXPECT_TRUE(dbl);
    g_heard.clear();
    dzt::drive::pressKey(VK_UP, {}, dzt::drive::Extended::Yes);
    ASSERT_FALSE(g_heard.empty());
    // The key is told before it moves anything, so it comes first. From row 4, focused by the
    // double click, Up leads to row 3.
    EXPECT_EQ(g_heard.front().code, LVN_KEYDOWN);
    EXPECT_EQ(g_heard.front().key, VK_UP);
    EXPECT_EQ(focused(list), 3);
    // Grid lines are drawn below the rows.
    const auto calls = paintCalls(list);
    // The line takes the last pixel row of the first list row, hence the - 1.
    EXPECT_TRUE(anyStartsWith(calls, "FillRect 0, " + std::to_string(headerHeight() + rowHeight() - 1)))
        << joined(calls);
}

// More rows than fit show the vertical scroll bar; ensuring a row visible scrolls it into view and the keys follow.
TEST_F(ListViewTest, ScrollsWhenTheRowsDoNotFit)
{
    HWND few = makeList(LVS_SINGLESEL, 3);
    EXPECT_FALSE(GetWindowLong(few, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(few);
    HWND list = makeList(LVS_SINGLESEL, 20);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    const int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    // Only whole rows below the header count; the integer division drops a partly visible one.
    EXPECT_EQ(page, (client.bottom - headerHeight()) / rowHeight());
    // FALSE demands the row in full, not just a part of it.
    ASSERT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 15, FALSE));
    // Scrolling down goes only as far as needed, so row 15 becomes the last whole row. With a page
    // of 6 the top would be 10 and rows 10 to 15 would show.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 15 - page + 1);
    const RECT r = itemRect(list, 15, LVIR_BOUNDS);
    EXPECT_LE(r.bottom, client.bottom);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    // The range is counted in rows and ends at the last index, 19 for 20 rows.
    EXPECT_EQ(si.nMax, 19);
    EXPECT_EQ(si.nPos, 15 - page + 1);
    SetFocus(list);
    dzt::drive::pressKey(VK_END, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(focused(list), 19);
    // End puts the last row at the bottom of the page. With a page of 6 the top would be 14.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 20 - page);
    // Sent straight to the list, as its scroll bar would do, to return to the first row.
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 0);
}

// A small image list puts each row's image at the start of the first column, the label after it, and sets the rows'
// height when it is higher than the font.
TEST_F(ListViewTest, SmallImagesTakeTheStartOfTheFirstColumn)
{
    HWND list = makeList(LVS_SINGLESEL, 2);
    // Images of 20 pixels are higher than the 16-pixel font, so they must decide the row height.
    // None is added, since the layout depends on the list's image size alone.
    HIMAGELIST images = ImageList_Create(20, 20, ILC_COLOR32, 1, 0);
    // The result is the image list set before, and 0 shows that there was none.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(images));
    const RECT icon = itemRect(list, 1, LVIR_ICON);
    const RECT label = itemRect(list, 1, LVIR_LABEL);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.right, 20);
    // The label gives up the image's 20 pixels at its left, while the column still ends at 80.
    EXPECT_EQ(label.left, 20);
    EXPECT_EQ(label.right, 80);
    // Row 1 starts below the header and one row, which is now 20 plus the padding high.
    EXPECT_EQ(icon.top, headerHeight() + 20 + dzt::controls::kListRowPadding);
    LVHITTESTINFO info {};
    info.pt = POINT { 5, icon.top + 3 };
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.flags, LVHT_ONITEMICON);
    // Passing 0 takes the image list off and returns it. This comes before ImageList_Destroy, so
    // that the control does not go on using a destroyed list; the test itself frees what it
    // created.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(images));
    ImageList_Destroy(images);
}
