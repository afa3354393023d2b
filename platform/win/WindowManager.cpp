/*
 * Keeps the windows and window classes in one process-wide object and builds the Win32 window
 * calls on it. The map owns the window records, while the top-level and child lists hold just
 * handles, in z-order. Creation and destruction are fixed sequences of messages passed through
 * send, and because a procedure may destroy windows at any of them, code looks the handle up again
 * before touching a record. DefWindowProc supplies the standard answers and turns low-level
 * messages into higher ones. The lock covers changes to the window map and windowThread's lookup;
 * find takes no lock.
 */
#include "platform/win/WindowManager.h"

#include "platform/win/Menus.h"
#include "platform/win/Painting.h"

#include "platform/core/Utf.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Cursors.h"
#include "platform/win/Dispatch.h"
#include "platform/win/Input.h"
#include "platform/win/ThreadState.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowScrollBars.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace dzt::win {

namespace {

// Made on first use. Tests empty it instead of replacing it, so references from instance() stay
// good.
WindowManager* g_manager = nullptr;

bool isAtom(LPCTSTR name)
{
    // Null also passes as a small integer, so it is ruled out first.
    return name != nullptr && IS_INTRESOURCE(name);
}

ATOM atomOf(LPCTSTR name)
{
    // The pointer's value is the atom. This is for names that passed isAtom, and nothing is read
    // through the pointer.
    return static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
}

bool classMatches(const WindowClass& c, LPCTSTR name)
{
    // An unregistered class may still be held by someone through its shared pointer, but it can no
    // longer be found by name.
    if (!c.registered || name == nullptr)
        return false;
    if (isAtom(name))
        return c.atom == atomOf(name);
    // Names compare without regard to case, so "Button" and "BUTTON" are the same class.
    return dzt::upperCase(c.name) == dzt::upperCase(name);
}

// The index is a byte offset, and memcpy allows any alignment. With 12 bytes stored, an 8-byte
// value fits at index 4 but not at 5. The sign is checked before the cast, since a negative index
// would turn into a huge one. Out of range gives zero and ok false.
template<class T> T readExtra(const std::vector<unsigned char>& bytes, int index, bool& ok)
{
    T v {};
    ok = index >= 0 && static_cast<std::size_t>(index) + sizeof(T) <= bytes.size();
    if (ok)
        std::memcpy(&v, bytes.data() + index, sizeof(T));
    return v;
}

template<class T> T writeExtra(std::vector<unsigned char>& bytes, int index, T value, bool& ok)
{
    T old = readExtra<T>(bytes, index, ok);
    // Nothing is written unless the whole value fits, so a failed call leaves the bytes as they
    // were.
    if (ok)
        std::memcpy(bytes.data() + index, &value, sizeof(T));
    return old;
}

} // namespace

WindowManager& WindowManager::instance()
{
    if (!g_manager)
        g_manager = new WindowManager();
    return *g_manager;
}

// Drops the records without sending any messages. The counters for handles and atoms keep running,
// so a handle left over from an earlier test does not match a new window.
void WindowManager::resetForTests()
{
    auto& m = instance();
    std::lock_guard lock(m.m_threadLock);
    m.m_windows.clear();
    m.m_classes.clear();
    m.m_topLevel.clear();
    m.m_cursor = POINT {};
    m.m_active = m.m_focus = m.m_capture = m.m_focusAfterActivation = nullptr;
    setThreadMainWindow(nullptr);
}

// The pointer is borrowed from the map and holds until destroyTree removes the record. Null and
// stale handles both give null.
Window* WindowManager::find(HWND h)
{
    if (!h)
        return nullptr;
    auto it = m_windows.find(keyFromHandle(h));
    return it == m_windows.end() ? nullptr : it->second.get();
}

// Copies the thread id out while holding the lock instead of handing out a record that could
// vanish afterwards.
DWORD WindowManager::windowThread(HWND h)
{
    std::lock_guard lock(m_threadLock);
    auto it = m_windows.find(keyFromHandle(h));
    return it == m_windows.end() ? 0 : it->second->threadId;
}

// Searches in three passes: the caller's own classes, global classes of any instance, then classes
// without an instance. Registering and unregistering ask for the first pass alone, so an instance
// can register a name another one already uses, and its own class is then found first.
std::shared_ptr<WindowClass> WindowManager::findClass(HINSTANCE instance, LPCTSTR name, bool exactInstanceOnly)
{
    for (auto& c : m_classes)
        if (c->instance == instance && classMatches(*c, name))
            return c;
    if (exactInstanceOnly)
        return nullptr;
    // System classes carry CS_GLOBALCLASS too; they come last, so a class
    // registered again from their attributes is found before them.
    for (auto& c : m_classes)
        if (c->instance && (c->style & CS_GLOBALCLASS) && classMatches(*c, name))
            return c;
    for (auto& c : m_classes)
        if (c->instance == nullptr && classMatches(*c, name))
            return c;
    return nullptr;
}

ATOM WindowManager::registerClass(const WNDCLASSEX& wc)
{
    // The name must be real text; an atom is accepted for looking a class up but not for
    // registering one.
    if (!wc.lpszClassName || isAtom(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0
        || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (findClass(wc.hInstance, wc.lpszClassName, true)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->atom = m_nextAtom++;
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A textual menu name is copied, and the pointer aims into the record's own string, so the
    // record must stay where it is in memory. A resource number, or null, is kept as it stands.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        c->menuNameText = wc.lpszMenuName;
        c->menuName = c->menuNameText.c_str();
    } else {
        c->menuName = wc.lpszMenuName;
    }
    // Class extra bytes start as zeros, and their count is fixed from here on.
    c->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    m_classes.push_back(c);
    return c->atom;
}

bool WindowManager::unregisterClass(LPCTSTR name, HINSTANCE instance)
{
    auto c = findClass(instance, name, true);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    // A class stays registered as long as one window uses it, whichever thread made that window.
    for (auto& [key, w] : m_windows)
        if (w->windowClass == c) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return false;
        }
    c->registered = false;
    m_classes.erase(std::remove(m_classes.begin(), m_classes.end(), c), m_classes.end());
    return true;
}

// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE in that order and applies the
// show state last. The result is null if the window refuses or is destroyed along the way, even by
// its own procedure.
HWND WindowManager::create(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int w,
    int h, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto cls = findClass(instance, className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent && !find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // A default x replaces y as well, and a default width replaces the height: x as CW_USEDEFAULT
    // with y 50 gives (0, 0).
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (w == CW_USEDEFAULT) {
        w = child ? 0 : 800;
        h = child ? 0 : 600;
    }

    auto rec = std::make_unique<Window>();
    HWND handle = handleFromKey<HWND>(m_nextKey);
    // Keys only count up, so the handle of a destroyed window is not handed to a later one.
    m_nextKey += 2;
    rec->handle = handle;
    rec->windowClass = cls;
    rec->proc = cls->proc;
    // Shown (and minimized or maximized) only once created, as the system does.
    const DWORD placementStyle = style & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    rec->style = style & ~placementStyle;
    rec->exStyle = exStyle;
    rec->rect = RECT { x, y, x + w, y + h };
    // Until WM_NCCALCSIZE has been answered, the client area equals the whole window; that is what
    // WM_NCCREATE sees.
    rec->client = rec->rect;
    rec->instance = instance;
    rec->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    rec->threadId = GetCurrentThreadId();
    if (child) {
        rec->parent = parent;
        // For a child the menu argument carries its control id, which GetDlgItem searches for.
        rec->id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parent) {
        // The owner is always a top-level window: if a child is passed as the parent, its root is
        // used.
        rec->owner = GetAncestor(parent, GA_ROOT);
    }
    {
        // The lock covers just the insertion and is released before the first message. The record
        // now belongs to the map, so it is reached through the handle from here on.
        std::lock_guard lock(m_threadLock);
        m_windows.emplace(keyFromHandle(handle), std::move(rec));
    }
    // A child goes below its siblings (so the first made comes first, as dialog controls do);
    // a top-level window goes on top of its group.
    if (child)
        find(parent)->children.push_back(handle);
    else
        placeInZOrder(*find(handle), (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = h;
    cs.cx = w;
    cs.y = y;
    cs.x = x;
    // The structure reports the style as asked for, visible bit included, although the record does
    // not have that bit yet.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Zero refuses the window. The procedure may already have destroyed it, hence the check before
    // destroying.
    if (!send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (find(handle))
            destroy(handle);
        return nullptr;
    }
    if (!find(handle))
        return nullptr;
    // Read from the record again because WM_NCCREATE may have changed it. The window rectangle
    // goes in and the client area comes back in the same variable.
    RECT client = find(handle)->rect;
    send(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (Window* made = find(handle))
        made->client = client;
    else
        return nullptr;
    // Here -1 is the refusal and 0 means success, the reverse of WM_NCCREATE.
    if (send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (find(handle))
            destroy(handle);
        return nullptr;
    }
    if (!find(handle))
        return nullptr;
    const RECT c = find(handle)->client;
    // Reports the restored state because minimizing or maximizing has not been applied yet; this
    // happens further down.
    send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if (!find(handle))
        return nullptr;
    send(handle, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
    if (find(handle) && placementStyle) {
        const bool visible = (placementStyle & WS_VISIBLE) != 0;
        // Maximized wins if both styles are given.
        const Placement placement = (placementStyle & WS_MAXIMIZE) ? Placement::Maximized
            : (placementStyle & WS_MINIMIZE)                           ? Placement::Minimized
                                                                       : Placement::Normal;
        // A window created hidden still gets its minimized or maximized placement, just without
        // being shown.
        if (!visible)
            place(handle, placement, false);
        else
            showWindow(handle, placement == Placement::Maximized ? SW_SHOWMAXIMIZED
                    : placement == Placement::Minimized          ? SW_SHOWMINIMIZED
                                                                 : SW_SHOW);
    }
    return find(handle) ? handle : nullptr;
}

// Closes down in stages: owned windows, visibility, activation, focus and capture, then the tree
// itself. The handle is checked at each stage because the one before may have ended the window.
bool WindowManager::destroy(HWND h)
{
    Window* w = find(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // A procedure that calls this again during its own destruction gets success and nothing is
    // repeated. The closing flag covers the stages in this function, the destroying flag those in
    // destroyTree.
    if (w->destroying || w->closing)
        return true;
    w->closing = true;
    // Windows it owns go first, as Win32 destroys owned popups before their owner.
    if (!(w->style & WS_CHILD)) {
        // Collected first because each destruction changes the top-level list. Windows owned by
        // the owned ones go the same way through the recursion.
        std::vector<HWND> owned;
        for (HWND t : m_topLevel)
            if (Window* o = find(t); o && o->owner == h)
                owned.push_back(t);
        for (HWND o : owned)
            destroy(o);
    }
    // It is hidden and gives up activation, focus and capture while it can still hear about it.
    if ((w = find(h)) && (w->style & WS_VISIBLE))
        setWindowPos(h, nullptr, 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (find(h) && m_active == h)
        activateNext(h);
    // The focus may sit in a control deep inside, so descendants count too; the same goes for the
    // capture below.
    if (find(h) && m_focus && (m_focus == h || IsChild(h, m_focus)))
        setFocus(nullptr);
    if (find(h) && m_capture && (m_capture == h || IsChild(h, m_capture)))
        setCapture(nullptr);
    destroyTree(h);
    return true;
}

// A parent hears WM_DESTROY before its children and WM_NCDESTROY after them. For a window P with a
// child C the order is P destroy, C destroy, C final, P final. Each record stays findable until
// its own last message has returned.
void WindowManager::destroyTree(HWND h)
{
    Window* w = find(h);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    send(h, WM_DESTROY, 0, 0);
    // The procedure may have destroyed children (or asked for more); walk a copy.
    std::vector<HWND> kids;
    if ((w = find(h)))
        kids = w->children;
    for (HWND k : kids)
        destroyTree(k);
    send(h, WM_NCDESTROY, 0, 0);
    if ((w = find(h))) {
        // Comes before the record is erased, since it needs the record's parent and handle, and it
        // keeps dead handles out of the sibling lists.
        unlink(*w);
        // A procedure may have made it active, focused or captured while it was dying.
        for (HWND* slot : { &m_active, &m_focus, &m_capture })
            if (*slot == h)
                *slot = nullptr;
        // Declared outside the locked block, so the record is removed from the map under the lock
        // but freed after the lock is released.
        std::unique_ptr<Window> dead;
        {
            std::lock_guard lock(m_threadLock);
            auto it = m_windows.find(keyFromHandle(h));
            dead = std::move(it->second);
            m_windows.erase(it);
        }
        TimerTable::instance().killWindowTimers(h);
    }
}

// Puts the window at the bottom of the new parent's list and leaves its style and rectangle alone,
// so the same numbers now count from the new parent's client origin.
bool WindowManager::reparent(HWND child, HWND newParent)
{
    Window* w = find(child);
    Window* np = newParent ? find(newParent) : nullptr;
    // A window may not go under itself or a descendant. Such a loop would keep the walks up the
    // parent chain, as in GetAncestor, from ending.
    if (!w || (newParent && !np) || child == newParent || (newParent && IsChild(child, newParent)))
        return false;
    // Must come before the parent changes, because it uses the old parent to find the list to
    // leave.
    unlink(*w);
    w->parent = newParent;
    if (np)
        np->children.push_back(child);
    else
        m_topLevel.push_back(child);
    return true;
}

// Removes the handle from its list but does not touch the parent field; a caller that keeps the
// window must set that itself.
void WindowManager::unlink(Window& w)
{
    auto drop = [&](std::vector<HWND>& v) { v.erase(std::remove(v.begin(), v.end(), w.handle), v.end()); };
    if (w.parent) {
        if (Window* p = find(w.parent))
            drop(p->children);
    } else {
        drop(m_topLevel);
    }
}

// SendMessage and the manager's own messages both leave through here, marked as sent.
LRESULT WindowManager::send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return deliver(Delivery { DeliveryKind::Sent, h, msg, wParam, lParam });
}

} // namespace dzt::win

using dzt::win::Window;
using dzt::win::WindowManager;

namespace {

// For calls that must report a stale handle. Plain questions such as IsWindow and IsChild use find
// and leave the last error alone.
Window* live(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// The size field is not filled in because registerClass does not read it; RegisterClassEx alone
// checks it.
WNDCLASSEX toEx(const WNDCLASS& wc)
{
    WNDCLASSEX ex;
    ex.style = wc.style;
    ex.lpfnWndProc = wc.lpfnWndProc;
    ex.cbClsExtra = wc.cbClsExtra;
    ex.cbWndExtra = wc.cbWndExtra;
    ex.hInstance = wc.hInstance;
    ex.hIcon = wc.hIcon;
    ex.hCursor = wc.hCursor;
    ex.hbrBackground = wc.hbrBackground;
    ex.lpszMenuName = wc.lpszMenuName;
    ex.lpszClassName = wc.lpszClassName;
    return ex;
}

void fillEx(const dzt::win::WindowClass& c, WNDCLASSEX& wc)
{
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.cbClsExtra = c.clsExtra;
    wc.cbWndExtra = c.wndExtra;
    wc.hInstance = c.instance;
    wc.hIcon = c.icon;
    wc.hCursor = c.cursor;
    wc.hbrBackground = c.background;
    wc.lpszMenuName = c.menuName;
    // The name and a textual menu name point into the class record and are not copies, so they
    // hold only while the class exists.
    wc.lpszClassName = c.name.c_str();
    wc.hIconSm = c.smallIcon;
}

} // namespace

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowManager::instance().registerClass(toEx(*wc));
}

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowManager::instance().registerClass(*wc);
}

BOOL UnregisterClass(LPCTSTR className, HINSTANCE instance)
{
    return WindowManager::instance().unregisterClass(className, instance) ? TRUE : FALSE;
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCTSTR className, WNDCLASSEX* wc)
{
    auto c = WindowManager::instance().findClass(instance, className);
    // A missing class and a missing buffer report the same error.
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    fillEx(*c, *wc);
    // The atom serves as the TRUE value.
    return c->atom;
}

BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* wc)
{
    WNDCLASSEX ex;
    BOOL atom = GetClassInfoEx(instance, className, &ex);
    if (!atom || !wc)
        return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return atom;
}

int GetClassName(HWND h, LPTSTR buffer, int size)
{
    Window* w = live(h);
    if (!w || !buffer || size <= 0)
        return 0;
    const auto& name = w->windowClass->name;
    // Leaves room for the terminator. "Button" into a buffer of 4 gives "But" and a result of 3.
    int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

// The named indexes are negative, so an index of zero or more falls to the default case and reads
// the class extra bytes at that offset. Zero is also the answer on failure, and the last error
// tells the two apart.
ULONG_PTR GetClassLongPtr(HWND h, int index)
{
    Window* w = live(h);
    if (!w)
        return 0;
    auto& c = *w->windowClass;
    switch (index) {
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
        return c.style;
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c.menuName);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c.clsExtra);
    case GCW_ATOM:
        return c.atom;
    default: {
        bool ok = false;
        auto v = dzt::win::readExtra<ULONG_PTR>(c.extra, index, ok);
        if (!ok)
            SetLastError(ERROR_INVALID_INDEX);
        return v;
    }
    }
}

// Changes the class record, which all windows of the class share, and returns the previous value.
ULONG_PTR SetClassLongPtr(HWND h, int index, LONG_PTR value)
{
    Window* w = live(h);
    if (!w)
        return 0;
    auto& c = *w->windowClass;
    ULONG_PTR old = GetClassLongPtr(h, index);
    switch (index) {
    case GCLP_WNDPROC:
        // Each window copied its procedure at creation, so this reaches windows made later, not
        // those that exist.
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HMODULE:
        c.instance = reinterpret_cast<HINSTANCE>(value);
        break;
    // These can be read but not changed. The byte counts describe storage that already has its
    // size.
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCW_ATOM:
    case GCLP_MENUNAME:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    default: {
        bool ok = false;
        old = dzt::win::writeExtra<ULONG_PTR>(c.extra, index, static_cast<ULONG_PTR>(value), ok);
        if (!ok) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    }
    return old;
}

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return WindowManager::instance().create(
        exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND h)
{
    return WindowManager::instance().destroy(h) ? TRUE : FALSE;
}

BOOL IsWindow(HWND h)
{
    return WindowManager::instance().find(h) ? TRUE : FALSE;
}

// Answers what a window procedure leaves unhandled; messages without a case give 0. The record
// pointer is good until something is sent or called that may destroy the window, so cases that
// still need it afterwards look it up again.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowManager::instance().find(h);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // An ordinal title (0xFFFF, N) is a picture's name, not text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] != 0xFFFF)
            w->text = cs->lpszName;
        // Creation stops on zero, so a procedure that passes this message on depends on this
        // answer.
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"";
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        // Counts UTF-16 units and keeps one for the terminator, which is not part of the result.
        int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
        std::copy_n(w->text.data(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_NCCALCSIZE: {
        // wParam FALSE: a RECT; TRUE: NCCALCSIZE_PARAMS, whose first rectangle is the same place.
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = dzt::win::defaultClientRect(*r, w->style, w->exStyle);
        return 0;
    }
    case WM_NCHITTEST:
        return dzt::win::defaultHitTest(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    // WM_MOVE and WM_SIZE come from here after a position change. A procedure that handles this
    // message without passing it on gets neither.
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        // Copied because the WM_MOVE handler may move or destroy the window before the size is
        // sent.
        const RECT c = w->client;
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
        if (!(wp->flags & SWP_NOCLIENTSIZE) && (w = WindowManager::instance().find(h))) {
            const WPARAM state = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                : (w->style & WS_MAXIMIZE)                 ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
            SendMessage(h, WM_SIZE, state, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The activated window takes the focus (or the window SetFocus is giving it to).
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            // The waiting focus target is used only if it is this window or lies inside it;
            // otherwise the window takes the focus itself.
            HWND target = WindowManager::instance().focusAfterActivation();
            SetFocus(target && (target == h || IsChild(h, target)) ? target : h);
        }
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_PAINT:
        dzt::win::defaultPainting().paint(h);
        return 0;
    case WM_NCPAINT:
        dzt::win::defaultPainting().paintFrame(h);
        // Painting the frame may have ended the window, so it is looked up again. The bars are
        // painted after the frame.
        if (Window* again = WindowManager::instance().find(h); again && (again->style & (WS_VSCROLL | WS_HSCROLL)))
            dzt::win::windowScrollBars().paint(h);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        dzt::win::windowScrollBars().mouse(h, msg, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return dzt::win::defaultPainting().controlColors(msg, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return dzt::win::defaultPainting().eraseBackground(h, reinterpret_cast<HDC>(wParam), w->windowClass->background);
    case WM_SYSCOMMAND:
        // The low four bits carry where the mouse was, so they are masked off before comparing:
        // 0xF012 is SC_MOVE with HTCAPTION and becomes 0xF010.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            return 0;
        case SC_CLOSE:
            // Without an enabled Close in its system menu a window does not close this way.
            if (!(w->windowClass->style & CS_NOCLOSE) && dzt::win::systemCloseEnabled(h))
                SendMessage(h, WM_CLOSE, 0, 0);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // From the mouse only (the low bits name the caption or the edge); the moves that follow carry it out.
            if (wParam & 0x000F)
                dzt::win::beginMoveSize(h, (wParam & 0xFFF0) == SC_MOVE ? 0 : (wParam & 0x000F),
                    POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        default:
            return 0;
        }
    case WM_NCLBUTTONDOWN: {
        // Presses on the caption, the close button and the edges become system commands, so a
        // program can step in at WM_SYSCOMMAND. Hit codes and WMSZ values run in the same order:
        // HTTOPLEFT is 13, HTLEFT 10 and WMSZ_LEFT 1, which gives 4, WMSZ_TOPLEFT.
        const auto hit = static_cast<LRESULT>(wParam);
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
            dzt::win::windowScrollBars().mouse(h, msg, wParam, lParam);
            return 0;
        }
        if (hit == HTCAPTION)
            SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (hit == HTCLOSE)
            SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            SendMessage(h, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), lParam);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // The parent decides for its children.
        if (w->parent && (w->style & WS_CHILD))
            if (LRESULT parent = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam))
                return parent;
        // Reached by a top-level window, or by a child whose parent answered 0.
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return dzt::win::defaultSetCursor(h, wParam, lParam) ? TRUE : FALSE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Passed on to the parent until one takes it.
        if (w->parent && (w->style & WS_CHILD))
            return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        // Button messages carry client coordinates and WM_CONTEXTMENU carries screen ones, hence
        // the conversion. The non-client variant below is already in screen coordinates and passes
        // them on as they are.
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(h, &p);
        SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), lParam);
        return 0;
    // The position (-1, -1) marks a request from the keyboard. VK_F1 + 3 is F4, and its close
    // command goes to the root, so it works while a child has the focus.
    case WM_SYSKEYDOWN:
        // Shift+F10 asks for the context menu from the keyboard.
        if (wParam == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
            SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(-1, -1));
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F1 + 3 && (HIWORD(lParam) & KF_ALTDOWN))
            SendMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wParam == VK_APPS)
            SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(-1, -1));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL)) {
            dzt::win::windowScrollBars().mouse(h, msg, wParam, lParam);
            return 0;
        }
        // A double click on the caption maximizes, or restores what is maximized or minimized.
        if (wParam == static_cast<WPARAM>(HTCAPTION)) {
            if (w->style & (WS_MAXIMIZE | WS_MINIMIZE))
                SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (w->style & WS_MAXIMIZEBOX)
                SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
        }
        return 0;
    case WM_SETICON: {
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        // Any other kind returns before the slot is written, so the reference chosen above does no
        // harm.
        if (wParam != ICON_BIG && wParam != ICON_SMALL)
            return 0;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        // The old icon is handed back and not destroyed here.
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        switch (wParam) {
        case ICON_BIG:
            return reinterpret_cast<LRESULT>(w->bigIcon);
        case ICON_SMALL:
            return reinterpret_cast<LRESULT>(w->smallIcon);
        case ICON_SMALL2:
            // The small icon, else the big one, as the system would shrink it.
            return reinterpret_cast<LRESULT>(w->smallIcon ? w->smallIcon : w->bigIcon);
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Lets a replacement procedure pass messages to the one it got from SetWindowLongPtr. Without a
// procedure the answer is 0.
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(h, msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return WindowManager::instance().send(h, msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND h, int index)
{
    Window* w = live(h);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A window with a parent reports it; any other reports its owner, which may be null.
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default: {
        bool ok = false;
        auto v = dzt::win::readExtra<LONG_PTR>(w->extra, index, ok);
        if (!ok)
            SetLastError(ERROR_INVALID_INDEX);
        return v;
    }
    }
}

// Stores the value and returns the old one without sending messages. New frame styles change the
// client area only after a SetWindowPos with SWP_FRAMECHANGED, and a changed topmost bit does not
// move the window in the z-order.
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value)
{
    Window* w = live(h);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        // Sets the owner of a top-level window, as Win32 does.
        old = reinterpret_cast<LONG_PTR>(w->owner);
        // A child keeps its owner field as it is; its parent is changed through SetParent.
        if (!(w->style & WS_CHILD))
            w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(w->style);
        w->style = static_cast<DWORD>(value);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    default: {
        bool ok = false;
        // Extra bytes are private to the window, zero at creation, and reached by byte offset.
        old = dzt::win::writeExtra<LONG_PTR>(w->extra, index, value, ok);
        if (!ok) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        return old;
    }
    }
}

LONG GetWindowLong(HWND h, int index)
{
    // Extra bytes are read at the size of a LONG here, so a value near the end still fits where a
    // pointer-sized read would not. Named indexes take the other path, and their result is cut to
    // a LONG.
    if (index >= 0) {
        Window* w = live(h);
        if (!w)
            return 0;
        bool ok = false;
        auto v = dzt::win::readExtra<LONG>(w->extra, index, ok);
        if (!ok)
            SetLastError(ERROR_INVALID_INDEX);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtr(h, index));
}

LONG SetWindowLong(HWND h, int index, LONG value)
{
    if (index >= 0) {
        Window* w = live(h);
        if (!w)
            return 0;
        bool ok = false;
        // Writing just a LONG leaves the neighbouring extra bytes untouched.
        auto old = dzt::win::writeExtra<LONG>(w->extra, index, value, ok);
        if (!ok)
            SetLastError(ERROR_INVALID_INDEX);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtr(h, index, value));
}

HWND GetParent(HWND h)
{
    Window* w = live(h);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    // A popup's "parent" is its owner; an overlapped window has none.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent)
{
    Window* w = live(child);
    if (!w)
        return nullptr;
    HWND old = w->parent;
    // Null means failure, but also success for a window that had no parent before.
    return WindowManager::instance().reparent(child, newParent) ? old : nullptr;
}

HWND GetWindow(HWND h, UINT cmd)
{
    auto& m = WindowManager::instance();
    Window* w = live(h);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    if (cmd == GW_ENABLEDPOPUP) {
        // The first visible, enabled popup it owns, in z-order; the window itself when it owns none.
        for (HWND t : m.topLevelWindows())
            if (Window* o = m.find(t);
                o && o->owner == h && (o->style & WS_POPUP) && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
                return t;
        return h;
    }
    // The live list can be used without a copy because nothing below sends a message.
    const std::vector<HWND>* siblings = &m.topLevelWindows();
    if (w->parent)
        siblings = &m.find(w->parent)->children;
    if (siblings->empty())
        return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), h);
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    case GW_HWNDNEXT:
        // The last window has no next one, and an unlisted window has neither neighbour.
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// GA_ROOT follows parents alone, while GA_ROOTOWNER goes on through owners. For a button in a
// dialog owned by a main window, the first gives the dialog and the second the main window.
HWND GetAncestor(HWND h, UINT flags)
{
    auto& m = WindowManager::instance();
    Window* w = live(h);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        while (w->parent)
            w = m.find(w->parent);
        return w->handle;
    case GA_ROOTOWNER:
        for (;;) {
            while (w->parent)
                w = m.find(w->parent);
            Window* o = w->owner ? m.find(w->owner) : nullptr;
            // An owner that no longer exists ends the walk, just like having none.
            if (!o)
                return w->handle;
            w = o;
        }
    default:
        return nullptr;
    }
}

// Climbs from the window upwards, so the cost is its depth in the tree. A window is not its own
// child, which is why callers test for equality separately.
BOOL IsChild(HWND parent, HWND h)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = m.find(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    auto& m = WindowManager::instance();
    Window* d = live(dialog);
    if (!d)
        return nullptr;
    // Searches direct children only. If two share an id, the one higher in the z-order is found.
    for (HWND c : d->children)
        if (Window* cw = m.find(c); cw && cw->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND h)
{
    Window* w = live(h);
    return (w && (w->style & WS_CHILD)) ? static_cast<int>(w->id) : 0;
}

BOOL SetWindowText(HWND h, LPCTSTR text)
{
    if (!live(h))
        return FALSE;
    // Goes through a message so that a class which keeps its text elsewhere can answer for itself;
    // the two functions below do the same.
    return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND h, LPTSTR buffer, int size)
{
    // Emptied first, so the caller has a valid string even if the handle is stale or the procedure
    // writes nothing.
    if (buffer && size > 0)
        buffer[0] = 0;
    if (!live(h))
        return 0;
    return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND h)
{
    if (!live(h))
        return 0;
    return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

// A window counts as visible only if its whole chain of parents is. Owners are not asked.
BOOL IsWindowVisible(HWND h)
{
    auto& m = WindowManager::instance();
    for (Window* w = m.find(h); w; w = w->parent ? m.find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    // For a stale handle the loop never runs, so existence is checked here.
    return m.find(h) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable)
{
    Window* w = live(h);
    if (!w)
        return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The two values are equal exactly when the state changes: disabled and asked to enable, or
    // enabled and asked to disable. A repeated call sends no WM_ENABLE.
    if (wasDisabled == static_cast<bool>(enable)) {
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    // Reports the state before the call, not whether the call worked.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND h, DWORD* processId)
{
    DWORD thread = WindowManager::instance().windowThread(h);
    // The windows all belong to this process, so a known thread implies its id; a stale handle
    // gives 0 for both.
    if (processId)
        *processId = thread ? static_cast<DWORD>(::getpid()) : 0;
    return thread;
}

BOOL GetCursorPos(LPPOINT p)
{
    if (!p)
        return FALSE;
    *p = WindowManager::instance().cursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    WindowManager::instance().setCursorPos(POINT { x, y });
    return TRUE;
}

// Makes resetForTests known to the state registry. Being constinit, it is ready before any dynamic
// initialization runs, so the start-up order of other objects does not matter.
constinit const dzt::StateRegistration kWindowManagerState { "window manager", nullptr, nullptr, &dzt::win::WindowManager::resetForTests };
