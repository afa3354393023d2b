/*
 * Turns a window handle into a description of the control behind it. readControl looks up the
 * window record, picks a branch by class name, derives the kind from style bits and fills just the
 * optional members that suit the class, asking the control's own reader function for its state.
 * Members that do not apply stay unset, so a caller can tell "no such property" from an empty or
 * -1 value.
 */
#include "platform/controls/ControlReading.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TrackBarControl.h"
#include "platform/controls/TreeView.h"
#include "platform/core/Utf.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <cstdio>

namespace dzt::controls {

namespace {

std::string staticKind(DWORD style)
{
    static const char* const kKinds[] = { "left", "center", "right", "icon", "blackrect", "grayrect", "whiterect",
        "blackframe", "grayframe", "whiteframe", "useritem", "simple", "leftnowordwrap", "ownerdraw", "bitmap",
        "enhmetafile", "etchedhorz", "etchedvert", "etchedframe" };
    // The mask leaves 0 to 31 but the table has 19 names, so the bound check below is needed. Type
    // 18 gives "etchedframe", 19 and above the general "static".
    const DWORD k = style & SS_TYPEMASK;
    return k < std::size(kKinds) ? kKinds[k] : "static";
}

std::string buttonKind(DWORD style)
{
    static const char* const kKinds[] = { "push", "defpush", "checkbox", "autocheckbox", "radio", "3state",
        "auto3state", "groupbox", "userbutton", "autoradio", "pushbox", "ownerdraw" };
    // The type is a number in the low four bits, not a set of flags; 12 to 15 have no name here
    // and give "button".
    const DWORD k = style & BS_TYPEMASK;
    return k < std::size(kKinds) ? kKinds[k] : "button";
}

std::string ownerDrawSuffix(DWORD style, DWORD fixed, DWORD variable)
{
    // The variable bit is looked at first, so it wins when both are set.
    return (style & variable) ? "-ownerdrawvariable" : (style & fixed) ? "-ownerdrawfixed" : "";
}

} // namespace

ControlReading readControl(HWND h)
{
    ControlReading r;
    const auto* w = dzt::win::WindowManager::instance().find(h);
    // An unknown handle gives a reading with an empty kind and no members set.
    if (!w)
        return r;
    const std::u16string& cls = w->windowClass->name;
    const DWORD style = w->style;
    // Window class names are compared without regard to case, as Windows does.
    auto is = [&](std::u16string_view name) { return dzt::equalNoCase(cls, name); };
    if (is(u"Static")) {
        r.kind = staticKind(style);
    } else if (is(u"Button")) {
        r.kind = buttonKind(style);
        const DWORD k = style & BS_TYPEMASK;
        if (k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE || k == BS_RADIOBUTTON
            || k == BS_AUTORADIOBUTTON)
            r.check = buttonCheck(h);
    } else if (is(u"Edit")) {
        r.kind = std::string((style & ES_MULTILINE) ? "multiline" : "singleline")
            + ((style & ES_READONLY) ? "-readonly" : "");
        const auto [anchor, caret] = editSelection(h);
        // The anchor may lie behind the caret after selecting backwards; anchor 7 and caret 3 are
        // reported as 3 to 7.
        r.selection = std::pair { std::min(anchor, caret), std::max(anchor, caret) };
    } else if (is(u"ListBox")) {
        r.kind = "list" + ownerDrawSuffix(style, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE);
        r.current = listCurrent(h);
    } else if (is(u"ComboBox")) {
        static const char* const kKinds[] = { "combo", "simple", "dropdown", "dropdownlist" };
        // The two low style bits hold the combo type: 1 simple, 2 drop-down, 3 drop-down list. The
        // mask keeps the index inside the four names.
        r.kind = kKinds[style & 3] + ownerDrawSuffix(style, CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE);
        r.current = comboCurrent(h);
        // The typed text lives in the child window's record, not in the combo box's. When no edit
        // child is found, text stays unset.
        if (const auto* edit = dzt::win::WindowManager::instance().find(GetDlgItem(h, kComboEditId)))
            r.text = edit->text;
    } else if (is(u"msctls_progress32")) {
        r.kind = "progress";
        r.pos = progressPos(h);
    } else if (is(u"SysTabControl32")) {
        r.kind = "tabs";
        r.current = tabCurrent(h);
    } else if (is(u"msctls_trackbar32")) {
        r.kind = "trackbar";
        r.pos = trackBarPos(h);
    } else if (is(u"ScrollBar")) {
        r.kind = (style & SBS_VERT) ? "vertical" : "horizontal";
        r.pos = scrollBarPos(h);
    } else if (is(u"tooltips_class32")) {
        r.kind = "tooltip";
    } else if (is(u"SysTreeView32")) {
        r.kind = "tree";
        // A tree without a caret item gives an empty path, which differs from the unset path of
        // other controls.
        r.path = treeCaretPath(h).value_or(u"");
    } else if (is(u"SysListView32")) {
        static const char* const kViews[] = { "icons", "report", "smallicons", "list" };
        // LVS_TYPEMASK keeps two bits, so the index fits the four view names.
        r.kind = std::string(kViews[style & LVS_TYPEMASK]) + ((style & LVS_OWNERDRAWFIXED) ? "-ownerdrawfixed" : "");
        r.rows = listViewSelection(h);
        r.focused = listViewFocused(h);
    } else if (is(u"SysHeader32")) {
        r.kind = "header";
    } else if (is(u"SysDateTimePick32")) {
        // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole value
        // is compared; a plain & would take a date picker with up-down arrows for a time picker.
        r.kind = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? "time"
            : (style & DTS_LONGDATEFORMAT)                  ? "longdate"
                                                            : "shortdate";
        if (const auto picker = readPicker(h)) {
            char text[32];
            // Even three 16-bit values of five digits need just 17 characters and the terminator,
            // so 32 is enough.
            std::snprintf(text, sizeof text, "%04u-%02u-%02u", picker->st.wYear, picker->st.wMonth, picker->st.wDay);
            // With no date chosen, date says "none", while text still gives what the picker
            // displays.
            r.date = picker->none ? std::string("none") : std::string(text);
            r.text = picker->text;
        }
    }
    return r;
}

} // namespace dzt::controls
