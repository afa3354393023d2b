/*
 * Carries out one script action on a control. runControlAction finds the control by id below the
 * root of the active window, then branches on the action's kind, and a failure comes back as an
 * error with the script's line. A choice by text or path is first turned into an index or a tree
 * item, and then ends in a mouse click inside the item's rectangle. Dates are typed key by key and
 * read back, and a hover moves the clock on until a tooltip shows. The helpers work in client
 * coordinates and change to screen coordinates just before the click.
 */
#include "platform/testing/ControlActions.h"

#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/controls/TreeView.h"
#include "platform/core/Utf.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowInspector.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <cstring>

namespace dzt::drive {

namespace {

Error actionError(const std::string& message, int line, const std::string& name)
{
    return Error(CString(dzt::fromUtf8(message)), name, line);
}

// A handle the window manager does not know gives false, so a class test also rejects a stale
// window. The case of the name does not matter.
bool isClass(HWND h, std::u16string_view name)
{
    const auto* w = dzt::win::WindowManager::instance().find(h);
    return w && dzt::equalNoCase(w->windowClass->name, name);
}

// Clicks an item of a list: scrolled to first when it lies outside.
bool clickListItem(HWND list, int index)
{
    // A count of LB_ERR (-1) fails here too, since any index from 0 up is not below it.
    if (index < 0 || index >= SendMessage(list, LB_GETCOUNT, 0, 0))
        return false;
    RECT r;
    RECT client;
    GetClientRect(list, &client);
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // A row that is only partly visible counts as outside. Scrolling moves the rows, so the
    // rectangle has to be read again afterwards.
    if (r.top < 0 || r.bottom > client.bottom) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    }
    // The bottom is cut to the client area for a row taller than the list: with top 0, bottom 40
    // and a client height of 30 the click lands at y 15, not 20.
    POINT p { (r.left + r.right) / 2, (r.top + std::min(r.bottom, client.bottom)) / 2 };
    ClientToScreen(list, &p);
    click(p);
    return true;
}

// Clicks a list view's row on its label: scrolled into view first.
bool clickListViewRow(HWND list, int index)
{
    if (index < 0 || index >= SendMessage(list, LVM_GETITEMCOUNT, 0, 0))
        return false;
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    RECT r {};
    // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then overwrites
    // the whole rectangle with the answer. The field must be set again before another such call.
    r.left = LVIR_LABEL;
    if (!SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
        return false;
    // A row's label starts at the left edge of the first column.
    POINT p { std::min<LONG>(r.left + 2, (r.left + r.right) / 2), (r.top + r.bottom) / 2 };
    ClientToScreen(list, &p);
    click(p);
    return true;
}

// The first row whose first column shows the text; -1 for none.
int listViewRowWithText(HWND list, const std::u16string& text)
{
    const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // One place is for the terminator and one for a further character, so a longer row text
        // cannot be cut down to a match: looking for "ab", a row "abcd" reads as "abc" and
        // differs.
        std::u16string buffer(text.size() + 2, u'\0');
        LVITEM item {};
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (std::u16string(buffer.c_str()) == text)
            return i;
    }
    return -1;
}

// Clicks a tree's item on its label, its parents expanded and the item scrolled into view first.
bool clickTreeItem(HWND tree, HTREEITEM item)
{
    // A null item, from a path that leads nowhere, ends here before any message is sent.
    if (!item || !SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)))
        return false;
    pump();
    RECT r {};
    // TVM_GETITEMRECT takes the item's handle in the first bytes of the rectangle it fills. memcpy
    // puts it there without writing through a pointer of another type. TRUE in the next call asks
    // for the label alone, not the whole row.
    std::memcpy(static_cast<void*>(&r), &item, sizeof item);
    if (!SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
        return false;
    POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    ClientToScreen(tree, &p);
    click(p);
    return true;
}

} // namespace

bool typeDate(HWND picker, int year, int month, int day)
{
    if (!isClass(picker, u"SysDateTimePick32"))
        return false;
    // The keys below go to the window with the focus, so nothing is typed unless the picker really
    // got it.
    SetFocus(picker);
    pump();
    if (GetFocus() != picker)
        return false;
    // A picker without a date gets one first, with its check box's key.
    if (auto r = dzt::controls::readPicker(picker); r && r->none)
        pressKey(VK_SPACE);
    const auto fields = dzt::controls::pickerFields(picker);
    // Reads the picker afresh on each call, so it decides whether a pass is needed and also gives
    // the result. With 10 February of a common year shown, 31 March wanted and the day field
    // first, pass one ends at 28 March and pass two makes it 31 March.
    auto matches = [&] {
        const auto r = dzt::controls::readPicker(picker);
        return r && !r->none && r->st.wYear == year && r->st.wMonth == month && r->st.wDay == day;
    };
    // Twice at most: a day past the end of the month before comes back to its end the first time.
    for (int pass = 0; pass < 2 && !matches(); ++pass) {
        // One Left per field is to bring the picker to its first field, because the loop below
        // goes through the fields in order from there.
        for (std::size_t i = 0; i < fields.size(); ++i)
            pressKey(VK_LEFT, {}, Extended::Yes);
        for (const auto& f : fields) {
            // Stays -1 for a field that is not day, month or year. A year field not four digits
            // wide gets the last two digits, 2024 as 24.
            int value = -1;
            if (f.kind == 'd')
                value = day;
            else if (f.kind == 'M')
                value = month;
            else if (f.kind == 'y')
                value = f.digits == 4 ? year : year % 100;
            // A field with nothing to type is stepped over with Right, which keeps the picker's
            // field in step with the loop.
            if (value < 0) {
                pressKey(VK_RIGHT, {}, Extended::Yes);
                continue;
            }
            // Zeros fill the number up to the field's width, 7 as "07" in a field of two. No Right
            // follows the digits, so the loop counts on a full field passing on to the next by
            // itself.
            std::string digits = std::to_string(value);
            digits.insert(0, static_cast<std::size_t>(std::max(0, f.digits - static_cast<int>(digits.size()))), '0');
            typeText(dzt::fromUtf8(digits));
        }
    }
    return matches();
}

bool chooseItem(HWND control, int index)
{
    if (isClass(control, u"SysListView32"))
        return clickListViewRow(control, index);
    if (isClass(control, u"ListBox"))
        return clickListItem(control, index);
    if (!isClass(control, u"ComboBox"))
        return false;
    HWND list = dzt::controls::comboList(control);
    // Checked before the button is clicked, so that a bad index does not leave the list dropped
    // down.
    if (!list || index < 0 || index >= SendMessage(list, LB_GETCOUNT, 0, 0))
        return false;
    // The low two bits of the style hold the combo box's type. A simple one shows its list all the
    // time, and a click on the button of an open one would close it.
    if ((GetWindowLong(control, GWL_STYLE) & 3) != CBS_SIMPLE && !SendMessage(control, CB_GETDROPPEDSTATE, 0, 0)) {
        // The drop button at the right end of the field.
        RECT w;
        GetWindowRect(control, &w);
        // The button is taken to be as wide as a vertical scroll bar: with a right edge of 200 and
        // a width of 17 the click is at x 191.
        const int button = GetSystemMetrics(SM_CXVSCROLL);
        click(POINT { w.right - button / 2 - 1, (w.top + w.bottom) / 2 });
    }
    return clickListItem(list, index);
}

bool hoverUntilTip(HWND control)
{
    mouseMove(centreOf(control));
    // The tooltip is looked for before each step of 50 ms, so one that already shows costs no
    // time. The check after the loop covers the last step.
    for (int waited = 0; waited <= 10000; waited += 50) {
        if (dzt::controls::toolTipShowingFor(control))
            return true;
        if (!advanceTime(50))
            return false;
    }
    return dzt::controls::toolTipShowingFor(control) != nullptr;
}

ErrorOr<void> runControlAction(const Action& a, const std::string& name)
{
    HWND active = GetActiveWindow();
    if (!active)
        return actionError("there is no active window", a.line, name);
    // The search starts at the root, so it also finds controls outside the active window when that
    // is itself a child.
    HWND control = findDescendant(GetAncestor(active, GA_ROOT), a.id);
    if (!control)
        return actionError("the active window has no control with the id " + std::to_string(a.id), a.line, name);
    switch (a.kind) {
    case Action::Kind::Click:
        click(control);
        return {};
    case Action::Kind::Set:
        SetWindowText(control, a.text.c_str());
        // Lets messages the new text has queued be handled before the next action runs.
        pump();
        return {};
    case Action::Kind::Choose: {
        int index = a.index;
        if (isClass(control, u"SysTreeView32")) {
            // A tree has no use for an index, so only the path form goes on. Trees return within
            // this block and never reach chooseItem.
            if (index >= 0)
                return actionError(
                    "control " + std::to_string(a.id) + " is a tree: its items are chosen by a path", a.line, name);
            if (!clickTreeItem(control, dzt::controls::treeItemAtPath(control, a.text)))
                return actionError(
                    "control " + std::to_string(a.id) + " has no item \"" + dzt::toUtf8(a.text) + "\"", a.line, name);
            return {};
        }
        // The list view's text is compared exactly, case included, while the find messages below
        // ignore case.
        if (index < 0 && isClass(control, u"SysListView32")) {
            index = listViewRowWithText(control, a.text);
            if (index < 0)
                return actionError(
                    "control " + std::to_string(a.id) + " has no row \"" + dzt::toUtf8(a.text) + "\"", a.line, name);
        }
        if (index < 0) {
            const bool combo = isClass(control, u"ComboBox");
            // A start of -1 searches the whole list from its first item. The message goes out
            // before the class is known, so the test below must also throw away an answer from a
            // window that is neither a combo box nor a list box.
            const LRESULT found = SendMessage(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(a.text.c_str()));
            if (found < 0 || (!combo && !isClass(control, u"ListBox")))
                return actionError(
                    "control " + std::to_string(a.id) + " has no item \"" + dzt::toUtf8(a.text) + "\"", a.line, name);
            index = static_cast<int>(found);
        }
        if (!chooseItem(control, index))
            return actionError(
                "control " + std::to_string(a.id) + " is no list or combo box with an item " + std::to_string(index),
                a.line, name);
        return {};
    }
    case Action::Kind::Date: {
        // The fixed positions need the form YYYY-MM-DD: "2024-03-07" gives 2024, 3 and 7.
        // std::stoi throws on a part that does not start with a number.
        const std::string d = dzt::toUtf8(a.text);
        if (!isClass(control, u"SysDateTimePick32"))
            return actionError("control " + std::to_string(a.id) + " is no date picker", a.line, name);
        if (!typeDate(control, std::stoi(d.substr(0, 4)), std::stoi(d.substr(5, 2)), std::stoi(d.substr(8, 2))))
            return actionError("date picker " + std::to_string(a.id) + " did not take the date " + d, a.line, name);
        return {};
    }
    case Action::Kind::Hover:
        if (!hoverUntilTip(control))
            return actionError("no tooltip shows for control " + std::to_string(a.id), a.line, name);
        return {};
    default:
        return actionError("not a control action", a.line, name);
    }
}

} // namespace dzt::drive
