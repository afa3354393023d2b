/*
 * Tests the combo box as a field, a separate popup list and, for CBS_DROPDOWN, an edit child,
 * driven by keys, mouse and messages. Each test fills a combo box through makeCombo, takes the
 * list from comboList or the edit from GetDlgItem, and checks that the parts agree on selection,
 * text and placement. Notifications are read from the shared message log and owner-draw requests
 * from ctltest::g_parent, so both are cleared just before the step whose effects are compared.
 */
#include "platform/controls/ComboBoxControl.h"

#include "ControlTestSupport.h"
#include "platform/win/SystemSettings.h"

namespace {

using ComboBoxTest = ctltest::ControlTest;

// Makes a combo box with five items. The height of r covers field and dropped list together: of
// the default 120 the field keeps 22, which leaves 98 for the list.
HWND makeCombo(ctltest::ControlTest&, HWND parent, DWORD style, int id, RECT r = { 10, 10, 110, 130 })
{
    HWND h = CreateWindowEx(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
        r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    // Without CBS_SORT the items keep this order, Eins at 0 to Fünf at 4; with it they are ordered
    // by text, Drei first and Zwei last.
    for (const char16_t* t : { u"Eins", u"Zwei", u"Drei", u"Vier", u"Fünf" })
        SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Handles what creation left pending, so it cannot slip into a log or drawing record the test
    // clears later.
    dzt::win::pumpUntilIdle();
    return h;
}

// Reads at most 63 characters; the last place of the buffer is for the terminating null.
std::u16string textOf(HWND h)
{
    char16_t buffer[64] = {};
    GetWindowText(h, buffer, 64);
    return buffer;
}

} // namespace

// The drop-down list is a "ComboLBox" popup shown below the combo box by F4, Alt+Down and the button,
// the combo box as high as its field; its owner may move it.
TEST_F(ComboBoxTest, DropDownPlacementAndKeys)
{
    HWND combo = makeCombo(*this, parent, CBS_DROPDOWNLIST, 400);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, 16 + dzt::controls::kComboFieldExtra);
    HWND list = dzt::controls::comboList(combo);
    char16_t cls[32] = {};
    GetClassName(list, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"ComboLBox");
    EXPECT_FALSE(IsWindowVisible(list));
    SetFocus(combo);
    clearLog();
    // The function keys have consecutive codes, so this is F4.
    dzt::drive::pressKey(VK_F1 + 3);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(list));
    RECT l;
    GetWindowRect(list, &l);
    EXPECT_EQ(l.left, r.left);
    EXPECT_EQ(l.top, r.bottom);
    EXPECT_EQ(l.right, r.right);
    // The list gets what the field leaves of the 120 pixels given at creation.
    EXPECT_EQ(l.bottom - l.top, 120 - (r.bottom - r.top));
    RECT dropped;
    // Covers field and list as one rectangle in screen coordinates, hence the combo box's top with
    // the list's bottom.
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.top, r.top);
    EXPECT_EQ(dropped.bottom, l.bottom);
    EXPECT_EQ(commands(combo), std::vector<WORD> { CBN_DROPDOWN });
    // The owner moves the list where it wants it.
    SetWindowPos(list, nullptr, l.left, r.top - 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(list, &l);
    EXPECT_EQ(l.top, r.top - 50);
    clearLog();
    dzt::drive::pressKey(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(commands(combo), (std::vector<WORD> { CBN_SELENDCANCEL, CBN_CLOSEUP }));
    // The third flag is Alt: with it Down opens the list, without it Down moves the selection, as
    // below.
    dzt::drive::pressKey(VK_DOWN, { false, false, true }, dzt::drive::Extended::Yes);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    // Arrows pick items while closed.
    clearLog();
    dzt::drive::pressKey(VK_DOWN, {}, dzt::drive::Extended::Yes);
    dzt::drive::pressKey(VK_DOWN, {}, dzt::drive::Extended::Yes);
    // Nothing was selected by opening and closing, so the two presses go from -1 to 0 and then to
    // 1, each with its own CBN_SELCHANGE.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(textOf(combo), u"Zwei");
    EXPECT_EQ(commands(combo), (std::vector<WORD> { CBN_SELCHANGE, CBN_SELCHANGE }));
}

// The button is pressed with the mouse captured while it is held; WM_CAPTURECHANGED ends it. A click
// on an item of the dropped list picks it: CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP.
TEST_F(ComboBoxTest, ButtonCaptureAndChoosingFromTheList)
{
    HWND combo = makeCombo(*this, parent, CBS_DROPDOWNLIST, 401);
    clearLog();
    const POINT centre = dzt::drive::centreOf(combo);
    // The centre is at x = 50 and the button starts at 83, so this also shows that a press on the
    // field of a CBS_DROPDOWNLIST works the button.
    dzt::drive::mouseDown(centre);
    EXPECT_EQ(GetCapture(), combo);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    const auto pressed = paintCalls(combo);
    EXPECT_TRUE(anyStartsWith(pressed, "DrawFrameControl 83, 0, 100, 22 4 0x0210")) << joined(pressed);
    // Released far outside: the button comes up, its frame value dropping from 0x0210 to 0x0010,
    // but the list stays open for a choice.
    dzt::drive::mouseUp(POINT { centre.x + 300, centre.y });
    EXPECT_EQ(GetCapture(), nullptr);
    const auto released = paintCalls(combo);
    EXPECT_TRUE(anyStartsWith(released, "DrawFrameControl 83, 0, 100, 22 4 0x0010")) << joined(released);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = dzt::controls::comboList(combo);
    // Rows are 16 pixels high, so y = 40 is the middle of the third one, index 2. The point is in
    // the list's own client coordinates, as the list is a popup and not part of the field.
    POINT item { 20, 2 * 16 + 8 };
    ClientToScreen(list, &item);
    clearLog();
    dzt::drive::click(item);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // The log was cleared after the list dropped, so CBN_DROPDOWN is absent.
    EXPECT_EQ(commands(combo), (std::vector<WORD> { CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(textOf(combo), u"Drei");
}

// The item messages mirror the list box's, CB_ERR for an index that names no item.
TEST_F(ComboBoxTest, ItemMessagesAndCbErr)
{
    HWND combo = makeCombo(*this, parent, CBS_DROPDOWNLIST | CBS_SORT, 402);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 5);
    char16_t buffer[16] = {};
    // Sorting puts Drei at 0; the answer is its length without the null.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"Drei");
    // A start of -1 searches from the first item, and the case of the letters is ignored.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"vier")), 3);
    // Each is sent with index 9, past the five items.
    const UINT bad[] = { CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_DELETESTRING, CB_SETCURSEL };
    for (UINT msg : bad) {
        SCOPED_TRACE(msg);
        EXPECT_EQ(SendMessage(combo, msg, 9, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    }
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Clearing the selection with -1 also answers CB_ERR, although it is no failure.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"x")), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 1, 5), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 5);
    // For the height messages -1 means the field and 0 the list's rows. The two are kept apart: a
    // field of 20 makes the window higher, while 18 for the rows changes only the list.
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 16);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, 20 + dzt::controls::kComboFieldExtra);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMHEIGHT, 0, 18), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 18);
    // Without an edit part, setting the text selects the item with that text, here Zwei at 4 in
    // the sorted order; a text that matches no item is refused.
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Zwei")), TRUE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"nichts")), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

// A drop-down combo box has an edit child with id 1001: its changes come as CBN_EDITUPDATE and
// CBN_EDITCHANGE, a selection fills it, and WM_CLEAR reaches it.
TEST_F(ComboBoxTest, EditPart)
{
    HWND combo = makeCombo(*this, parent, CBS_DROPDOWN, 403);
    HWND edit = GetDlgItem(combo, dzt::controls::kComboEditId);
    ASSERT_NE(edit, nullptr);
    clearLog();
    // The focus passes on to the edit child, yet the parent hears of it as CBN_SETFOCUS from the
    // combo box. The log is cleared before this, so that code leads the list below.
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    dzt::drive::typeText(u"ab");
    // Two characters give two pairs, the update before the change each time.
    EXPECT_EQ(commands(combo),
        (std::vector<WORD> { CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE }));
    SendMessage(combo, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(textOf(edit), u"Vier");
    // WM_CLEAR deletes only selected text, so an empty result also shows that CB_SETCURSEL
    // selected all it put in.
    SendMessage(combo, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(edit), u"");
    EXPECT_EQ(textOf(combo), u"");
}

// Owner draw: the field's height is asked with item -1, its painting has ODS_COMBOBOXEDIT; the list asks the
// combo box for its colours with WM_CTLCOLORLISTBOX while it paints.
TEST_F(ComboBoxTest, OwnerDrawFieldAndListColours)
{
    // Set before creation, because the parent is asked to measure while the combo box is being
    // made.
    ctltest::g_parent.measureHeight = 18;
    HWND combo = makeCombo(*this, parent, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 404);
    ASSERT_FALSE(ctltest::g_parent.measured.empty());
    EXPECT_EQ(ctltest::g_parent.measured[0].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(ctltest::g_parent.measured[0].CtlType, ODT_COMBOBOX);
    // Selection and focus come before the clearing, so the single draw expected below is the one
    // from paintCalls.
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    ctltest::g_parent.drawn.clear();
    paintCalls(combo);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 1u);
    // Refers into the vector, so it must not be used after the next clear of drawn.
    const DRAWITEMSTRUCT& d = ctltest::g_parent.drawn[0];
    EXPECT_EQ(d.itemState, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(d.itemID, 1u);
    EXPECT_EQ(d.hwndItem, combo);
    EXPECT_EQ(d.CtlID, 404u);

    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = dzt::controls::comboList(combo);
    // Cleared after the list has dropped, so the colour request found below comes from the redraw
    // forced here; RDW_UPDATENOW paints before the call returns.
    clearLog();
    ctltest::g_parent.drawn.clear();
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bool askedCombo = false;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        askedCombo = askedCombo || (e.window == combo && e.message == WM_CTLCOLORLISTBOX);
    EXPECT_TRUE(askedCombo);
    ASSERT_FALSE(ctltest::g_parent.drawn.empty());
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlType, ODT_COMBOBOX);
    // The list does the painting, but the parent sees the combo box as the item's owner.
    EXPECT_EQ(ctltest::g_parent.drawn[0].hwndItem, combo);
    // The dropped list starts at the current item.
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemID, 1u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemState & ODS_SELECTED, ODS_SELECTED);
    // With type and window the same for both, this bit is how a parent tells the field from a row
    // of the list.
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemState & ODS_COMBOBOXEDIT, 0u);
}
