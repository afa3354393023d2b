/*
 * Drives buttons of each style with simulated mouse, keys and messages, and compares what the
 * parent is told, the check and pushed states, the dialog codes and the recorded drawing. The
 * table-driven tests make a fresh window for each row, act on it, compare and destroy it before
 * the next row. Results are read back from shared records: the message log behind commands() and
 * the lists in ctltest::g_parent. A test therefore does its setup first, then clears the record,
 * then acts, so that only the step under test is counted.
 */
#include "platform/controls/ButtonControl.h"

#include "ControlTestSupport.h"
#include "platform/gdi/FrameControl.h"
#include "platform/win/SystemSettings.h"

namespace {

using ctltest::ControlTest;
using ButtonTest = ControlTest;

enum class Action { Click, ReleaseOutside, Space, BmClick };

// One row of the click test: the button starts with checkBefore, receives one action and must end
// with checkAfter.
struct ClickCase {
    const char* what;
    DWORD style;
    LRESULT checkBefore;
    Action action;
    // Compared as a whole and in order, so an extra code fails as surely as a missing one; an
    // empty list demands silence.
    std::vector<WORD> notifications;
    LRESULT checkAfter;
};

// The two three-state rows with the automatic box's first step make up its cycle: unchecked 0,
// checked 1, indeterminate 2, then 0 again. Plain check boxes and radio buttons still report
// BN_CLICKED but leave the change of check to their owner.
const ClickCase kClicks[] = {
    { "push: click", BS_PUSHBUTTON, 0, Action::Click, { BN_CLICKED }, 0 },
    { "push: released outside", BS_PUSHBUTTON, 0, Action::ReleaseOutside, {}, 0 },
    { "push: Space", BS_PUSHBUTTON, 0, Action::Space, { BN_CLICKED }, 0 },
    { "push: BM_CLICK", BS_DEFPUSHBUTTON, 0, Action::BmClick, { BN_CLICKED }, 0 },
    { "push with BS_NOTIFY: focus told", BS_PUSHBUTTON | BS_NOTIFY, 0, Action::Click, { BN_SETFOCUS, BN_CLICKED }, 0 },
    { "check box: stays as it is", BS_CHECKBOX, BST_UNCHECKED, Action::Click, { BN_CLICKED }, BST_UNCHECKED },
    { "automatic check box checks", BS_AUTOCHECKBOX, BST_UNCHECKED, Action::Click, { BN_CLICKED }, BST_CHECKED },
    { "automatic check box unchecks", BS_AUTOCHECKBOX, BST_CHECKED, Action::Space, { BN_CLICKED }, BST_UNCHECKED },
    { "automatic check box released outside", BS_AUTOCHECKBOX, BST_UNCHECKED, Action::ReleaseOutside, {},
        BST_UNCHECKED },
    { "three-state: checked to indeterminate", BS_AUTO3STATE, BST_CHECKED, Action::Click, { BN_CLICKED },
        BST_INDETERMINATE },
    { "three-state: indeterminate to unchecked", BS_AUTO3STATE, BST_INDETERMINATE, Action::BmClick, { BN_CLICKED },
        BST_UNCHECKED },
    { "automatic radio button", BS_AUTORADIOBUTTON, BST_UNCHECKED, Action::Click, { BN_CLICKED }, BST_CHECKED },
    { "radio button: stays as it is", BS_RADIOBUTTON, BST_UNCHECKED, Action::Space, { BN_CLICKED }, BST_UNCHECKED },
};

} // namespace

// BN_CLICKED comes on a release inside and on Space only; automatic boxes change their check first.
TEST_F(ButtonTest, ClickNotificationsAndChecks)
{
    int id = 100;
    for (const ClickCase& row : kClicks) {
        SCOPED_TRACE(row.what);
        HWND b = make(u"Button", u"Go", row.style, ++id);
        SendMessage(b, BM_SETCHECK, static_cast<WPARAM>(row.checkBefore), 0);
        // Keys go to the window with the focus, so Space needs it beforehand. Mouse rows get the
        // focus from the press itself, after the log is cleared, which is why the BS_NOTIFY row
        // sees BN_SETFOCUS ahead of BN_CLICKED.
        if (row.action == Action::Space)
            SetFocus(b);
        // Must follow the setup: a focus change made above would otherwise count among the row's
        // notifications.
        clearLog();
        const POINT centre = dzt::drive::centreOf(b);
        switch (row.action) {
        case Action::Click:
            dzt::drive::click(b);
            break;
        case Action::ReleaseOutside:
            dzt::drive::mouseDown(centre);
            // The button is 100 pixels wide, so 200 right of its centre is 150 beyond its right
            // edge.
            dzt::drive::mouseUp(POINT { centre.x + 200, centre.y });
            break;
        case Action::Space:
            dzt::drive::pressKey(VK_SPACE);
            break;
        case Action::BmClick:
            SendMessage(b, BM_CLICK, 0, 0);
            break;
        }
        EXPECT_EQ(commands(b), row.notifications);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), row.checkAfter);
        // Masked, because the focus and check bits of the same answer may rightly be set after the
        // action.
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
        DestroyWindow(b);
    }
}

// An automatic radio button unchecks the others of its WS_GROUP group, and only those.
TEST_F(ButtonTest, AutomaticRadioGroups)
{
    // WS_GROUP opens a group that runs in creation order up to the next control with the style:
    // r1, r2, plain and r3 are one group, other begins the next.
    HWND r1 = make(u"Button", u"1", BS_AUTORADIOBUTTON | WS_GROUP, 1, { 10, 10, 90, 30 });
    HWND r2 = make(u"Button", u"2", BS_AUTORADIOBUTTON, 2, { 10, 40, 90, 60 });
    HWND plain = make(u"Button", u"p", BS_RADIOBUTTON, 3, { 10, 70, 90, 90 });
    HWND r3 = make(u"Button", u"3", BS_AUTORADIOBUTTON, 4, { 10, 100, 90, 120 });
    HWND other = make(u"Button", u"4", BS_AUTORADIOBUTTON | WS_GROUP, 5, { 100, 10, 190, 30 });
    // Two automatic buttons of one group start checked together, so a single click has to clear
    // both. r2 is left out, so its check can come only from the click.
    for (HWND h : { r1, plain, r3, other })
        SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
    dzt::drive::click(r2);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    // It sits in the middle of the group but is not automatic, so the sweep passes over it and
    // still reaches r3 behind it.
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(commands(r2), std::vector<WORD> { BN_CLICKED });
    // Losing the check is silent; only the clicked button reports to the parent.
    EXPECT_TRUE(commands(r1).empty());
}

// The pushed look lasts while the left button is held inside with the mouse captured.
TEST_F(ButtonTest, PushedWhileHeldInsideWithCapture)
{
    HWND b = make(u"Button", u"Hold", BS_PUSHBUTTON, 7);
    const POINT centre = dzt::drive::centreOf(b);
    dzt::drive::mouseDown(centre);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b);
    // Compared unmasked: pushed and focused, with no check bits for a push button.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    // The point is outside the button, and the move still reaches it only because it holds the
    // capture. Leaving lifts the pushed look but does not end the press.
    dzt::drive::mouseMove(POINT { centre.x + 300, centre.y });
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), b);
    // Coming back inside pushes it again, so a release here still counts as a click.
    dzt::drive::mouseMove(centre);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    dzt::drive::mouseUp(centre);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The whole press, out and back in, makes one click; the focus it took goes unreported without
    // BS_NOTIFY.
    EXPECT_EQ(commands(b), std::vector<WORD> { BN_CLICKED });

    // Capture taken away ends the press: the release that follows is no click.
    clearLog();
    dzt::drive::mouseDown(centre);
    // The mouse has not moved from the centre, so the release below is inside; only the lost
    // capture keeps it from being a click.
    ReleaseCapture();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    dzt::drive::mouseUp(centre);
    EXPECT_TRUE(commands(b).empty());
}

// A style and the exact WM_GETDLGCODE answer expected for it.
struct CodeCase {
    DWORD style;
    LRESULT code;
};

// Only the push kinds say whether they are the default; an owner-drawn button answers as a push
// button that is not. A group box answers as static text, since it takes no input.
constexpr CodeCase kCodes[] = {
    { BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
    { BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON },
    { BS_CHECKBOX, DLGC_BUTTON },
    { BS_AUTO3STATE, DLGC_BUTTON },
    { BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
    { BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
    { BS_GROUPBOX, DLGC_STATIC },
    { BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
};

// The dialog codes tell the dialog manager what kind of button it has; BM_SETSTYLE changes the low word.
TEST_F(ButtonTest, DialogCodesAndStyle)
{
    for (const CodeCase& row : kCodes) {
        SCOPED_TRACE(row.style);
        // The id can be reused for every row because the row's window is destroyed before the next
        // is made.
        HWND b = make(u"Button", u"", row.style | WS_TABSTOP, 9);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), row.code);
        DestroyWindow(b);
    }
    HWND b = make(u"Button", u"", BS_PUSHBUTTON | WS_TABSTOP, 9);
    // Empties the update region, so that the region found at the end of the style checks can come
    // only from the redraw BM_SETSTYLE was asked for with TRUE.
    ValidateRect(b, nullptr);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(b, GWL_STYLE)) & 0xFFFF, BS_DEFPUSHBUTTON);
    // WS_TABSTOP is 0x00010000, just above the low word, so this catches a BM_SETSTYLE that
    // overwrites the whole style.
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(dzt::win::updateRegion(b)->isEmpty());
    // Check states only for the kinds that have them; a two-state box takes indeterminate as checked.
    EXPECT_EQ(SendMessage(b, BM_SETCHECK, BST_CHECKED, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    HWND box = make(u"Button", u"", BS_AUTOCHECKBOX, 10);
    SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// An owner-drawn button hands its painting to the parent with its state.
TEST_F(ButtonTest, OwnerDrawStates)
{
    HWND b = make(u"Button", u"", BS_OWNERDRAW, 12);
    // Drops draws recorded earlier, so the count of one below belongs to this paint alone.
    ctltest::g_parent.drawn.clear();
    paintCalls(b);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 1u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlType, ODT_BUTTON);
    EXPECT_EQ(ctltest::g_parent.drawn[0].CtlID, 12u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemState, 0u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].hwndItem, b);
    EXPECT_EQ(ctltest::g_parent.drawn[0].rcItem.right, 100);
    // Focus and pushed state are set before the list is cleared: a repaint they cause must not be
    // counted. BM_SETSTATE pushes the button without mouse or capture.
    SetFocus(b);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    ctltest::g_parent.drawn.clear();
    paintCalls(b);
    ASSERT_EQ(ctltest::g_parent.drawn.size(), 1u);
    EXPECT_EQ(ctltest::g_parent.drawn[0].itemState, ODS_SELECTED | ODS_FOCUS);
    // Both states are taken back before disabling, so that the last draw carries ODS_DISABLED and
    // nothing else.
    SetFocus(nullptr);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EnableWindow(b, FALSE);
    ctltest::g_parent.drawn.clear();
    paintCalls(b);
    ASSERT_FALSE(ctltest::g_parent.drawn.empty());
    EXPECT_EQ(ctltest::g_parent.drawn.back().itemState, ODS_DISABLED);
}

// One row of the painting test. The places follow from the 13-pixel box: centred in 20 pixels it
// starts at (20 - 13) / 2 = 3 and ends at 16, and the text begins 4 pixels after it, at 17. With
// BS_LEFTTEXT this is mirrored: box from 87 to 100, text ending at 83. States add bits to the
// frame value: a disabled push button has 0x0010 + 0x0100 = 0x0110.
struct PaintCase {
    const char* what;
    DWORD style;
    LRESULT check;
    bool enabled;
    std::vector<std::string> expected; // prefixes of recorded lines, in order
};

// Recorded in the 100 x 20 button's client coordinates; text 8 pixels a character.
const PaintCase kPaints[] = {
    { "push", BS_PUSHBUTTON, 0, true,
        { "DrawFrameControl 0, 0, 100, 20 4 0x0010", "DrawText 0, 0, 100, 20 \"Go\" format 37" } },
    { "default push: outlined", BS_DEFPUSHBUTTON, 0, true,
        { "FrameRect 0, 0, 100, 20 solid 100, 100, 100", "DrawFrameControl 1, 1, 99, 19 4 0x0010" } },
    { "flat push", BS_PUSHBUTTON | BS_FLAT, 0, true, { "DrawFrameControl 0, 0, 100, 20 4 0x4010" } },
    { "disabled push", BS_PUSHBUTTON, 0, false, { "DrawFrameControl 0, 0, 100, 20 4 0x0110" } },
    { "check box", BS_AUTOCHECKBOX, BST_CHECKED, true,
        { "FillRect 0, 0, 100, 20", "DrawFrameControl 0, 3, 13, 16 4 0x0400",
            "DrawText 17, 0, 100, 20 \"Go\" format 36" } },
    { "check box, text left", BS_CHECKBOX | BS_LEFTTEXT, BST_UNCHECKED, true,
        { "FillRect", "DrawFrameControl 87, 3, 100, 16 4 0x0000", "DrawText 0, 0, 83, 20" } },
    { "three-state, indeterminate", BS_3STATE, BST_INDETERMINATE, true,
        { "FillRect", "DrawFrameControl 0, 3, 13, 16 4 0x0408" } },
    { "radio, disabled", BS_RADIOBUTTON, BST_CHECKED, false, { "FillRect", "DrawFrameControl 0, 3, 13, 16 4 0x0504" } },
    { "group box", BS_GROUPBOX, 0, true,
        { "FrameRect 1, 9, 100, 20", "FrameRect 0, 8, 99, 19", "FillRect 6, 0, 26, 16",
            "DrawText 8, 0, 92, 16 \"Go\"" } },
};

// Each kind paints plainly: frame controls for the frames and boxes, the text beside or inside.
TEST_F(ButtonTest, PlainPaintingOfEachKind)
{
    for (const PaintCase& row : kPaints) {
        SCOPED_TRACE(row.what);
        HWND b = make(u"Button", u"Go", row.style, 20);
        SendMessage(b, BM_SETCHECK, static_cast<WPARAM>(row.check), 0);
        EnableWindow(b, row.enabled);
        const auto calls = paintCalls(b);
        // Not reset between prefixes: each search goes on from the last match, so other lines may
        // lie between but the order must hold.
        std::size_t at = 0;
        for (const std::string& prefix : row.expected) {
            while (at < calls.size() && calls[at].rfind(prefix, 0) != 0)
                ++at;
            // A missing prefix leaves at past the end, so the later ones of the row fail too.
            // EXPECT rather than ASSERT lets the window be destroyed and the other rows run.
            EXPECT_LT(at, calls.size()) << "missing " << prefix << " in\n" << joined(calls);
        }
        DestroyWindow(b);
    }
}

// A button asks its parent for its colours with WM_CTLCOLORBTN; a check box fills with the answered brush.
TEST_F(ButtonTest, AsksTheParentForColours)
{
    // Set before the button exists, and deleted only after the button is gone, because painting
    // uses the brush the parent answers with.
    ctltest::g_parent.answer = CreateSolidBrush(RGB(1, 2, 3));
    HWND b = make(u"Button", u"x", BS_CHECKBOX, 30);
    ctltest::g_parent.colorRequests.clear();
    const auto calls = paintCalls(b);
    // The whole list is compared: one paint asks exactly once, and with the button's own message.
    EXPECT_EQ(ctltest::g_parent.colorRequests, std::vector<UINT> { WM_CTLCOLORBTN });
    EXPECT_TRUE(anyStartsWith(calls, "FillRect 0, 0, 100, 20 solid 1, 2, 3")) << joined(calls);
    DestroyWindow(b);
    DeleteObject(ctltest::g_parent.answer);
}
