/*
 * Keeps the active, focus and capture windows and each window's normal, minimized or maximized
 * placement, behind the Win32 functions at the end. showWindow turns an SW_ command into a
 * placement, lets place change style and rectangle, then activates the window or hands activation
 * on. activate and setFocus call each other: focus in an inactive window first activates its root,
 * and clearing the activation clears the focus. Window procedures run during these calls and may
 * destroy windows or move the state again, so the state is set before its messages go out and
 * handles are looked up again afterwards.
 */
#include "platform/win/WindowState.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

namespace dzt::win {

namespace {

// Minimized windows and windows of other threads are passed over, as is the window that is giving
// up activation.
bool canTakeActivation(const Window& w, HWND leaving)
{
    return w.handle != leaving && !w.closing && !w.destroying && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED)
        && !(w.style & WS_MINIMIZE) && w.threadId == GetCurrentThreadId();
}

WPARAM iconic(WindowManager& m, HWND h)
{
    Window* w = m.find(h);
    return (w && (w->style & WS_MINIMIZE)) ? 1 : 0;
}

} // namespace

// Walks the top-level list from the front. With T topmost in the order T, A, B, both T and A are
// at the top of their groups, while B is not because A stands before it.
bool WindowManager::atTopOfGroup(const Window& w)
{
    for (HWND t : m_topLevel) {
        if (t == w.handle)
            return true;
        Window* o = find(t);
        // Only topmost windows may stand above a window that is not one.
        if (!o || (w.exStyle & WS_EX_TOPMOST) || !(o->exStyle & WS_EX_TOPMOST))
            return false;
    }
    return false;
}

void WindowManager::activate(HWND h, WORD how)
{
    if (h) {
        Window* w = find(h);
        if (!w)
            return;
        h = GetAncestor(h, GA_ROOT);
    }
    // A stored handle whose window is gone counts as no active window, so no deactivation is sent
    // to it.
    HWND old = find(m_active) ? m_active : nullptr;
    if (old == h)
        return;
    // SWP_NOACTIVATE keeps the raise from asking for activation again while this call is still at
    // work.
    if (Window* w = h ? find(h) : nullptr; w && !atTopOfGroup(*w))
        setWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The raise may have ended the window; m_active must not take a dead handle.
    if (h && !find(h))
        return;
    m_active = h;
    if (old && find(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<int>(iconic(*this, old))),
            reinterpret_cast<LPARAM>(h));
    }
    // A procedure of the old window may have activated another one.
    if (m_active != h)
        return;
    if (h && find(h)) {
        send(h, WM_NCACTIVATE, TRUE, 0);
        send(h, WM_ACTIVATE, MAKEWPARAM(how, static_cast<int>(iconic(*this, h))), reinterpret_cast<LPARAM>(old));
    } else if (!h && m_focus) {
        setFocus(nullptr);
    }
}

// The owner comes first, so closing a dialog returns to the window it belongs to; otherwise the
// first suitable window in top-level order is taken. If none qualifies, activation is cleared, and
// the focus with it.
void WindowManager::activateNext(HWND leaving)
{
    Window* w = find(leaving);
    if (Window* owner = w && w->owner ? find(w->owner) : nullptr; owner && canTakeActivation(*owner, leaving)) {
        activate(owner->handle, WA_ACTIVE);
        return;
    }
    const std::vector<HWND> order = m_topLevel;
    for (HWND t : order)
        if (Window* o = find(t); o && canTakeActivation(*o, leaving)) {
            activate(t, WA_ACTIVE);
            return;
        }
    activate(nullptr, WA_INACTIVE);
}

HWND WindowManager::setFocus(HWND h)
{
    // Read before any activation, so the caller gets the focus as it was when the call began.
    HWND old = find(m_focus) ? m_focus : nullptr;
    if (h) {
        Window* w = find(h);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (w->closing || w->destroying)
            return nullptr;
        HWND root = GetAncestor(h, GA_ROOT);
        if (root != m_active) {
            // The activation's default processing sets this focus instead of the top-level window.
            HWND before = m_focusAfterActivation;
            m_focusAfterActivation = h;
            activate(root, WA_ACTIVE);
            // Put back rather than cleared, because a window procedure may call setFocus again
            // while an outer call still waits for its own target.
            m_focusAfterActivation = before;
            if (!find(h))
                return old;
        }
    }
    // The activation may already have set this focus, and its messages must not be sent twice.
    if (h == m_focus)
        return old;
    // Read again because the activation may have moved the focus since old was taken.
    HWND previous = find(m_focus) ? m_focus : nullptr;
    m_focus = h;
    if (previous)
        send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window; then WM_SETFOCUS
    // would be untrue.
    if (h && m_focus == h && find(h))
        send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return old;
}

HWND WindowManager::setCapture(HWND h)
{
    HWND old = find(m_capture) ? m_capture : nullptr;
    if (h && !find(h)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Stored before the message, so the losing window already sees the new capture. Capturing the
    // same window again sends nothing.
    m_capture = h;
    if (old && old != h)
        send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    return old;
}

void WindowManager::place(HWND h, Placement placement, bool show)
{
    Window* w = find(h);
    if (!w)
        return;
    const Placement current = (w->style & WS_MINIMIZE) ? Placement::Minimized
        : (w->style & WS_MAXIMIZE)                     ? Placement::Maximized
                                                       : Placement::Normal;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0);
    if (placement == current) {
        if (show)
            setWindowPos(h, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    // Saved only when leaving the normal state. Going from minimized to maximized keeps the
    // earlier normal rectangle instead of storing the off-screen one.
    if (current == Placement::Normal)
        w->restore = w->rect;
    RECT target = w->restore;
    if (placement == Placement::Maximized) {
        // A top-level window fills its monitor's work area, a child its parent's client area.
        if (Window* p = w->parent ? find(w->parent) : nullptr) {
            // Child positions are relative to the parent's client area, so a client rectangle from
            // (10, 20) to (210, 120) gives 0, 0, 200, 100.
            target = RECT { 0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top };
        } else {
            MONITORINFO info;
            // The monitor is chosen by the restore rectangle, since a minimized window's own
            // rectangle lies near -32000 and says nothing about where it belongs.
            GetMonitorInfo(MonitorFromRect(&w->restore, MONITOR_DEFAULTTONEAREST), &info);
            target = info.rcWork;
        }
    } else if (placement == Placement::Minimized) {
        // Remembered for SW_RESTORE, which otherwise could not tell which state the window was
        // minimized from.
        w->restoreToMaximized = current == Placement::Maximized;
        target = RECT { -32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
            -32000 + GetSystemMetrics(SM_CYMINIMIZED) };
    }
    // The style changes before the move, so code run by setWindowPos already sees the new state;
    // both bits are cleared first to keep them exclusive.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (placement == Placement::Minimized)
        w->style |= WS_MINIMIZE;
    else if (placement == Placement::Maximized)
        w->style |= WS_MAXIMIZE;
    setWindowPos(h, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
        flags | SWP_FRAMECHANGED);
}

// Returns whether the window was visible before the call, not whether the command succeeded. The
// Window pointer is not used after the first message, as a handler may destroy the window.
bool WindowManager::showWindow(HWND h, int cmd)
{
    Window* w = find(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool topLevel = !w->parent;
    if (cmd == SW_HIDE) {
        if (!wasVisible)
            return false;
        send(h, WM_SHOWWINDOW, FALSE, 0);
        if (find(h))
            setWindowPos(
                h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (find(h) && m_active == h)
            activateNext(h);
        return true;
    }
    Placement placement;
    bool activates = true;
    switch (cmd) {
    case SW_SHOWMINIMIZED:
        placement = Placement::Minimized;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        placement = Placement::Minimized;
        activates = false;
        break;
    case SW_SHOWMAXIMIZED:
        placement = Placement::Maximized;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        placement = Placement::Normal;
        break;
    case SW_SHOWNOACTIVATE:
        placement = Placement::Normal;
        activates = false;
        break;
    case SW_RESTORE:
        // A window minimized from maximized returns to maximized; a second SW_RESTORE then finds
        // it not minimized and makes it normal.
        placement = ((w->style & WS_MINIMIZE) && w->restoreToMaximized) ? Placement::Maximized : Placement::Normal;
        break;
    case SW_SHOW:
    case SW_SHOWNA:
        placement = (w->style & WS_MINIMIZE) ? Placement::Minimized
            : (w->style & WS_MAXIMIZE)       ? Placement::Maximized
                                             : Placement::Normal;
        activates = cmd == SW_SHOW;
        break;
    default:
        return wasVisible;
    }
    if (!wasVisible) {
        // Sent only when visibility changes; minimizing a window that is already visible does not
        // send it.
        send(h, WM_SHOWWINDOW, TRUE, 0);
        if (!find(h))
            return false;
    }
    place(h, placement, true);
    if (!find(h))
        return wasVisible;
    // A child is shown but does not become active through this path.
    if (activates && topLevel)
        activate(h, WA_ACTIVE);
    // A window minimized without activation hands activation on.
    else if (placement == Placement::Minimized && m_active == h)
        activateNext(h);
    return wasVisible;
}

} // namespace dzt::win

using dzt::win::Window;
using dzt::win::WindowManager;

namespace {

// Hides handles owned by other threads, so a caller gets null even though the manager does hold
// such a window.
HWND ofThisThread(HWND h)
{
    return h && WindowManager::instance().windowThread(h) == GetCurrentThreadId() ? h : nullptr;
}

} // namespace

BOOL ShowWindow(HWND h, int cmd)
{
    return WindowManager::instance().showWindow(h, cmd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND h)
{
    auto& m = WindowManager::instance();
    if (h && !m.find(h)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Taken before activate replaces it.
    HWND old = ofThisThread(m.activeWindow());
    m.activate(h, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return ofThisThread(WindowManager::instance().activeWindow());
}

BOOL SetForegroundWindow(HWND h)
{
    auto& m = WindowManager::instance();
    if (!m.find(h)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // TRUE means that the handle was known; a window procedure may still have moved activation
    // elsewhere.
    m.activate(h, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return WindowManager::instance().activeWindow();
}

HWND SetFocus(HWND h)
{
    return ofThisThread(WindowManager::instance().setFocus(h));
}

HWND GetFocus()
{
    return ofThisThread(WindowManager::instance().focusWindow());
}

HWND SetCapture(HWND h)
{
    return ofThisThread(WindowManager::instance().setCapture(h));
}

BOOL ReleaseCapture()
{
    WindowManager::instance().setCapture(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    return ofThisThread(WindowManager::instance().captureWindow());
}
