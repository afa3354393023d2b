/*
 * Keeps one state object per control in a table keyed by window handle and gives the controls
 * their shared plumbing. A window procedure calls commonMessage first; at WM_NCDESTROY that drops
 * the state, so nothing should ask for it afterwards. Notifications and colour requests go through
 * notifyTarget by SendMessage, which means the parent's code runs before they return and may even
 * destroy the control.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowManager.h"

#include <unordered_map>

namespace dzt::controls {

namespace {

// Handles are never given out again, so a state can never pass to another window.
std::unordered_map<HWND, std::unique_ptr<ControlState>>& states()
{
    // Allocated once and not deleted, so the table still exists when other static objects are
    // destroyed at exit.
    static auto* s = new std::unordered_map<HWND, std::unique_ptr<ControlState>>;
    return *s;
}

} // namespace

ControlState::~ControlState() = default;

ControlState* findState(HWND h)
{
    auto it = states().find(h);
    return it == states().end() ? nullptr : it->second.get();
}

void setState(HWND h, std::unique_ptr<ControlState> state)
{
    // A state already there is destroyed by the assignment, and references to it go stale.
    states()[h] = std::move(state);
}

void dropState(HWND h)
{
    // Moved out first: a state's destructor may reach the table again.
    auto it = states().find(h);
    if (it == states().end())
        return;
    auto gone = std::move(it->second);
    states().erase(it);
}

void resetStatesForTests()
{
    // The states die with old at the end of the function, when the table is already empty. clear()
    // is needed because a moved-from map has no guaranteed content.
    auto old = std::move(states());
    states().clear();
}

HWND notifyTarget(HWND h)
{
    if (GetWindowLong(h, GWL_STYLE) & WS_CHILD)
        return GetParent(h);
    return GetWindow(h, GW_OWNER);
}

void notifyParent(HWND h, WORD code)
{
    if (HWND to = notifyTarget(h))
        SendMessage(to, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

LRESULT notifyParent(HWND h, NMHDR& header)
{
    // The caller sets code; sender and id are filled in here. For a larger record the header must
    // be its first member, since the receiver casts lParam back to the whole record.
    header.hwndFrom = h;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    HWND to = notifyTarget(h);
    return to ? SendMessage(to, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

HBRUSH askColors(HWND h, HDC dc, UINT msg)
{
    HWND to = notifyTarget(h);
    LRESULT brush = to ? SendMessage(to, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)) : 0;
    // The parent may have been destroyed while answering, so default processing gets the control
    // itself when the parent is gone.
    if (!brush)
        brush = DefWindowProc(IsWindow(to) ? to : h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h));
    return reinterpret_cast<HBRUSH>(brush);
}

HFONT fontOf(HWND h)
{
    const auto* w = dzt::win::WindowManager::instance().find(h);
    if (w && w->font)
        return w->font;
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::u16string textOf(HWND h)
{
    const auto* w = dzt::win::WindowManager::instance().find(h);
    return w ? w->text : std::u16string();
}

int fontHeightOf(HWND h)
{
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The old font goes back before the DC is released, so the control's font is not left selected
    // in it.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // A height of zero or less becomes 1, so callers can divide by the result.
    return tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 1;
}

int textWidthOf(HWND h, std::u16string_view text)
{
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    SIZE size {};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return static_cast<int>(size.cx);
}

DWORD styleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

bool hasStyle(HWND h, DWORD bits)
{
    // True only when all the given bits are set: a style of 1 does not satisfy bits 3.
    return (styleOf(h) & bits) == bits;
}

bool isEnabled(HWND h)
{
    return IsWindowEnabled(h) != FALSE;
}

bool commonMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_SETFONT:
        // Default processing stores the font first, so the redraw already uses it.
        DefWindowProc(h, msg, wParam, lParam);
        if (LOWORD(lParam))
            InvalidateRect(h, nullptr, TRUE);
        result = 0;
        return true;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        result = 0;
        return true;
    case WM_NCDESTROY:
        // The state goes before default processing ends the window; a later stateOf for this
        // handle would make a new one.
        dropState(h);
        result = DefWindowProc(h, msg, wParam, lParam);
        return true;
    default:
        return false;
    }
}

} // namespace dzt::controls

// constinit demands constant initialisation, so the record is complete before any dynamic
// initialiser runs.
constinit const dzt::StateRegistration kControlStatesState { "control states", nullptr, nullptr,
    &dzt::controls::resetStatesForTests };
