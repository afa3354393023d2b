#include "platform/testing/ControlActions.h"

#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/core/Utf.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowInspector.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

namespace dzt::drive {

namespace {

Error actionError(const std::string& message, int line, const std::string& name)
{
    return Error(CString(dzt::fromUtf8(message)), name, line);
}

bool isClass(HWND h, std::u16string_view name)
{
    const auto* w = dzt::win::WindowManager::instance().find(h);
    return w && dzt::equalNoCase(w->windowClass->name, name);
}

// Clicks an item of a list: scrolled to first when it lies outside.
bool clickListItem(HWND list, int index)
{
    if (index < 0 || index >= SendMessage(list, LB_GETCOUNT, 0, 0))
        return false;
    RECT r;
    RECT client;
    GetClientRect(list, &client);
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    if (r.top < 0 || r.bottom > client.bottom) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    }
    POINT p { (r.left + r.right) / 2, (r.top + std::min(r.bottom, client.bottom)) / 2 };
    ClientToScreen(list, &p);
    click(p);
    return true;
}

} // namespace

bool chooseItem(HWND control, int index)
{
    if (isClass(control, u"ListBox"))
        return clickListItem(control, index);
    if (!isClass(control, u"ComboBox"))
        return false;
    HWND list = dzt::controls::comboList(control);
    if (!list || index < 0 || index >= SendMessage(list, LB_GETCOUNT, 0, 0))
        return false;
    if ((GetWindowLong(control, GWL_STYLE) & 3) != CBS_SIMPLE && !SendMessage(control, CB_GETDROPPEDSTATE, 0, 0)) {
        // The drop button at the right end of the field.
        RECT w;
        GetWindowRect(control, &w);
        const int button = GetSystemMetrics(SM_CXVSCROLL);
        click(POINT { w.right - button / 2 - 1, (w.top + w.bottom) / 2 });
    }
    return clickListItem(list, index);
}

bool hoverUntilTip(HWND control)
{
    mouseMove(centreOf(control));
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
    HWND control = findDescendant(GetAncestor(active, GA_ROOT), a.id);
    if (!control)
        return actionError("the active window has no control with the id " + std::to_string(a.id), a.line, name);
    switch (a.kind) {
    case Action::Kind::Click:
        click(control);
        return {};
    case Action::Kind::Set:
        SetWindowText(control, a.text.c_str());
        pump();
        return {};
    case Action::Kind::Choose: {
        int index = a.index;
        if (index < 0) {
            const bool combo = isClass(control, u"ComboBox");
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
    case Action::Kind::Hover:
        if (!hoverUntilTip(control))
            return actionError("no tooltip shows for control " + std::to_string(a.id), a.line, name);
        return {};
    default:
        return actionError("not a control action", a.line, name);
    }
}

} // namespace dzt::drive
