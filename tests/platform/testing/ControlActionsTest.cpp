/*
 * Runs script actions against real controls and checks what a user and the parent window would
 * notice: state, notifications and the one-line description of a control. The fixture builds a
 * frame with a list box, combo box, check box, edit field and tooltip for each test, and installs
 * a manual clock. Message logging starts once the windows have settled, and the tests filter that
 * log for WM_COMMAND. Trees, list views and date pickers are added by the one test that uses them.
 * The remaining tests cover error texts and writing actions back.
 */
#include "platform/testing/ControlActions.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ControlInspector.h"
#include "platform/testing/MessageLog.h"
#include "platform/testing/UserInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

namespace {

// Holds no line number, as its scripts have one line. The message is a part to be found in the
// full error text.
struct ScriptErrorRow {
    const char* script;
    const char* message;
};

class ControlActionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::sys::setClock(&clock);
        // On Windows a tooltip's default delay follows the double-click time, so a fixed value
        // keeps hovering independent of earlier changes to the setting.
        dzt::win::SystemSettings::instance().setDoubleClickTime(500);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"ActionsFrame";
        RegisterClass(&wc);
        // The frame stands away from the screen's origin, so frame and screen coordinates differ:
        // the button's centre is (60, 130) in the frame and (110, 180) on the screen. A click that
        // mixes them up misses the button.
        frame = CreateWindowEx(
            0, u"ActionsFrame", u"", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
        list = child(u"ListBox", u"", LBS_NOTIFY, 10, { 10, 10, 110, 60 });
        combo = child(u"ComboBox", u"", CBS_DROPDOWNLIST, 11, { 120, 10, 220, 110 });
        button = child(u"Button", u"Go", BS_AUTOCHECKBOX, 12, { 10, 120, 110, 140 });
        edit = child(u"Edit", u"", 0, 13, { 10, 150, 110, 170 });
        // List and combo box get the same five texts, so valid indexes run from 0 to 4 and "Vier"
        // has index 3.
        for (const char16_t* t : { u"Eins", u"Zwei", u"Drei", u"Vier", u"Fünf" }) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        }
        tip = CreateWindowEx(
            WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
        TOOLINFO info;
        // The first flag says that uId is a window handle. The second lets the tooltip watch that
        // window's mouse messages itself; otherwise somebody would have to relay them for the tip
        // to show.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = frame;
        info.uId = reinterpret_cast<UINT_PTR>(button);
        info.lpszText = const_cast<char16_t*>(u"Check it");
        SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
        dzt::win::pumpUntilIdle();
        // The scripts look for their controls in the active window, so a test is pointless if the
        // frame is not active.
        ASSERT_EQ(GetActiveWindow(), frame);
        // Logging starts after the pump, which keeps messages from building the windows out of the
        // log.
        dzt::drive::MessageLog::instance().start();
    }
    void TearDown() override { dzt::sys::setClock(nullptr); }
    // Takes a rectangle in frame coordinates and passes on its width and height, as window
    // creation expects: left 10 and right 110 become 100 wide. The id is widened to pointer size
    // before it is cast to a menu handle.
    HWND child(const char16_t* cls, const char16_t* text, DWORD style, int id, RECT r)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
            r.bottom - r.top, frame, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    // Collects the notification codes that one control sent to the frame, in order of arrival. In
    // WM_COMMAND the control's handle is in lParam and the code in the high word of wParam, so
    // other controls and messages fall out.
    std::vector<WORD> commands(HWND control) const
    {
        std::vector<WORD> codes;
        for (const auto& e : dzt::drive::MessageLog::instance().entries())
            if (e.window == frame && e.message == WM_COMMAND && reinterpret_cast<HWND>(e.lParam) == control)
                codes.push_back(HIWORD(e.wParam));
        return codes;
    }

    dzt::sys::ManualClock clock;
    HWND frame = nullptr, list = nullptr, combo = nullptr, button = nullptr, edit = nullptr, tip = nullptr;
};

} // namespace

// The control actions act as a user does: a click, a program's text, a pick with its notifications, a rest until the
// tip.
TEST_F(ControlActionsTest, RunAsAUserWould)
{
    ASSERT_FALSE(
        dzt::drive::runActionScript("click 12\nset 13 \"Hallo\"\nchoose 10 2\nchoose 11 \"Vier\"\n").isError());
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    char16_t text[16] = {};
    GetWindowText(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"Hallo");
    // The whole list is compared, so the text has to arrive as one change and not letter by
    // letter.
    EXPECT_EQ(commands(edit), (std::vector<WORD> { EN_UPDATE, EN_CHANGE }));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    const auto comboCodes = commands(combo);
    // Just the last three codes are compared, since opening the list may send others first. The
    // count is checked beforehand because the iterator arithmetic needs three elements.
    ASSERT_GE(comboCodes.size(), 3u);
    EXPECT_EQ(std::vector<WORD>(comboCodes.end() - 3, comboCodes.end()),
        (std::vector<WORD> { CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }));
    ASSERT_FALSE(dzt::drive::runActionScript("hover 12\n").isError());
    EXPECT_TRUE(IsWindowVisible(tip));
    // The state words, read from the records.
    EXPECT_EQ(dzt::drive::formatControlLine(button), "12 Button autocheckbox \"Go\" checked");
    EXPECT_EQ(dzt::drive::formatControlLine(list), "10 ListBox list \"\" cur=2");
    // The combo box was the last control picked from, so it holds the focus. Setting the edit's
    // text by program did not move it there.
    EXPECT_EQ(dzt::drive::formatControlLine(combo), "11 ComboBox dropdownlist \"Vier\" cur=3 focus");
    EXPECT_EQ(dzt::drive::formatControlLine(edit), "13 Edit singleline \"Hallo\" sel=0,0");
    EnableWindow(edit, FALSE);
    ShowWindow(combo, SW_HIDE);
    // Disabling and hiding add a word each and leave the others alone: the hidden combo box still
    // reports the focus.
    EXPECT_EQ(dzt::drive::controlStateWords(edit), (std::vector<std::string> { "sel=0,0", "disabled" }));
    EXPECT_EQ(dzt::drive::controlStateWords(combo), (std::vector<std::string> { "cur=3", "focus", "hidden" }));
}

namespace {

// Appends an item below the given parent and returns its handle, which can serve as parent in the
// next call. The mask tells the tree that just the text field is filled in.
HTREEITEM insertTreeItem(HWND tree, const char16_t* text, HTREEITEM parent)
{
    TVINSERTSTRUCT in {};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<char16_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
}

} // namespace

// choose reaches a tree's item by its path and a list view's row by index or text; date types a date into a
// picker field by field, a day the month before lacks included.
TEST_F(ControlActionsTest, CommonControlsAsAUserWould)
{
    // New tree items start collapsed, and the test does not expand them, so choosing the leaf by
    // its path has to work from there.
    HWND tree = child(WC_TREEVIEW, u"", TVS_HASBUTTONS | TVS_LINESATROOT, 20, { 230, 10, 390, 120 });
    HTREEITEM root = insertTreeItem(tree, u"Root", TVI_ROOT);
    insertTreeItem(tree, u"Child A", root);
    HTREEITEM b = insertTreeItem(tree, u"Child B", root);
    insertTreeItem(tree, u"Leaf", b);
    // The view is 70 pixels high for a header and eight rows, so choosing a late row may require
    // scrolling.
    HWND rows = child(WC_LISTVIEW, u"", LVS_REPORT | LVS_SINGLESEL, 21, { 230, 130, 390, 200 });
    LVCOLUMN col {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<char16_t*>(u"Name");
    col.cx = 100;
    SendMessage(rows, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 8; ++i) {
        std::u16string text = u"Row" + dzt::fromUtf8(std::to_string(i));
        LVITEM item {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessage(rows, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    HWND picker = child(DATETIMEPICK_CLASS, u"", DTS_SHOWNONE, 22, { 10, 240, 200, 262 });
    // The picker starts without a date, so the first date action has to cope with an empty field.
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    dzt::win::pumpUntilIdle();

    // Tree and list view are each chosen from twice, so the checks below also show that a later
    // choice replaces the earlier one.
    auto run = dzt::drive::runActionScript("choose 20 \"Root/Child B/Leaf\"\nchoose 20 \"Root/Child B\"\nchoose 21 2\n"
                                           "choose 21 \"Row7\"\ndate 22 2026-03-31\n");
    ASSERT_FALSE(run.isError()) << run.error().toString().toUtf8();
    EXPECT_EQ(dzt::controls::treeCaretPath(tree), std::u16string(u"Root/Child B"));
    EXPECT_EQ(dzt::controls::listViewSelection(rows), std::vector<int> { 7 });
    EXPECT_EQ(dzt::drive::formatControlLine(tree), "20 SysTreeView32 tree \"\" cur=\"Root/Child B\"");
    EXPECT_EQ(dzt::drive::formatControlLine(rows), "21 SysListView32 report \"\" sel=7 focused=7");
    // The picker shows the date as day, month and year, while the state word has the order that
    // scripts use. The date action came last and took the focus.
    EXPECT_EQ(dzt::drive::formatControlLine(picker), "22 SysDateTimePick32 shortdate \"31.03.2026\" date=2026-03-31 focus");
    // From 31 March, 29 February 2024 passes through 28 February of 2026 on the way.
    ASSERT_FALSE(dzt::drive::runActionScript("date 22 2024-02-29\n").isError());
    EXPECT_EQ(dzt::drive::controlStateWords(picker), (std::vector<std::string> { "date=2024-02-29", "focus" }));
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    EXPECT_EQ(dzt::drive::controlStateWords(picker), (std::vector<std::string> { "date=none", "focus" }));

    // These scripts name existing controls and fail on what they ask of them. The view has rows 0
    // to 7, so index 8 is the first without a row; the tree refuses an index altogether because it
    // needs a path.
    const ScriptErrorRow errors[] = {
        { "choose 20 0", "is a tree: its items are chosen by a path" },
        { "choose 20 \"Root/Child C\"", "has no item \"Root/Child C\"" },
        { "choose 21 \"Row9\"", "has no row \"Row9\"" },
        { "choose 21 8", "is no list or combo box with an item 8" },
        { "date 21 2026-01-01", "control 21 is no date picker" },
    };
    for (const auto& row : errors) {
        SCOPED_TRACE(row.script);
        auto result = dzt::drive::runActionScript(row.script, "s.txt");
        ASSERT_TRUE(result.isError());
        EXPECT_NE(result.error().toString().toUtf8().find(row.message), std::string::npos)
            << result.error().toString().toUtf8();
    }
}

// Unlike ScriptErrorRow this one carries the expected line, since one of the scripts has two.
struct ScriptError {
    const char* script;
    int line;
    const char* message;
};

// Some lines fail while being read, such as "click x", and others when carried out, such as "click
// 99". Both kinds must come back as the same sort of error. Hovering over the list fails because
// the tooltip was registered for the button alone.
const ScriptError kErrors[] = {
    { "click", 1, "click takes one control id" },
    { "click x", 1, "'x' is not a control id" },
    { "wait 1\nclick 99", 2, "no control with the id 99" },
    { "set 13 Hallo", 1, "set takes its text in double quotes" },
    { "choose 10", 1, "choose takes a control id and an index" },
    { "choose 10 -1", 1, "'-1' is not an item index" },
    { "choose 10 9", 1, "is no list or combo box with an item 9" },
    { "choose 10 \"Sechs\"", 1, "has no item \"Sechs\"" },
    { "choose 13 0", 1, "is no list or combo box" },
    { "hover 10", 1, "no tooltip shows for control 10" },
    { "click 12 \"x\"", 1, "a text in quotes is not allowed here" },
};

// A control action that cannot be read or carried out stops the script with its line.
TEST_F(ControlActionsTest, ErrorsNameTheLine)
{
    for (const ScriptError& row : kErrors) {
        SCOPED_TRACE(row.script);
        auto result = dzt::drive::runActionScript(row.script, "s.txt");
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().line(), row.line);
        EXPECT_NE(result.error().toString().toUtf8().find(row.message), std::string::npos)
            << result.error().toString().toUtf8();
    }
}

// Every control action is written back as a line that reads as the same action.
TEST_F(ControlActionsTest, WrittenBackReadsTheSame)
{
    // The lines are already in the form the writer uses, so the result must match them letter for
    // letter. Nothing is run, so the ids need no control behind them. Quotes keep a choice by text
    // or path apart from one by index.
    for (const char* line : { "click 7", "hover -3", "set 5 \"a \\\"b\\\"\"", "choose 5 0", "choose 5 \"Fünf\"",
             "choose 5 \"A/B\"", "date 5 2026-12-31" }) {
        SCOPED_TRACE(line);
        auto action = dzt::drive::readActionLine(line, 1);
        ASSERT_FALSE(action.isError());
        ASSERT_TRUE(action.value().has_value());
        const std::string written = dzt::drive::formatAction(*action.value());
        EXPECT_EQ(written, line);
        auto again = dzt::drive::readActionLine(written, 1);
        ASSERT_FALSE(again.isError());
        EXPECT_TRUE(*again.value() == *action.value());
    }
}
