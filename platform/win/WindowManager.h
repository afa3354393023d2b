#pragma once
// The window manager: every window is a record in its table, looked up by
// handle on every call, so a handle of a destroyed window answers none and a
// window destroyed inside its own message never dangles. Window classes are
// registered per module instance; system classes have a null instance.
// Windows are used on the thread that made them (a send runs the procedure on
// the caller's thread); only posting works from any thread.

#include "platform/core/Region.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace dzt::win {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCTSTR menuName = nullptr; // an id (IS_INTRESOURCE) or points into menuNameText
    std::u16string menuNameText;
    std::vector<unsigned char> extra;
    bool registered = true;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect; // window rectangle: screen coordinates, or the parent's client coordinates for a child
    RECT client; // client area, in the same coordinates as rect
    HWND parent = nullptr; // child windows only
    HWND owner = nullptr; // top-level windows only
    std::vector<HWND> children; // z-order, topmost first (creation order unless changed)
    std::u16string text;
    HFONT font = nullptr;
    LONG_PTR id = 0; // control id of a child window
    LONG_PTR userData = 0;
    DWORD contextHelpId = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra; // cbWndExtra bytes
    Region update; // what waits to be painted, client coordinates
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;
    RECT restore; // the normal rectangle while minimized or maximized
    bool restoreToMaximized = false; // minimized from maximized
    DWORD threadId = 0;
    bool closing = false; // DestroyWindow has begun; no longer a window to activate or focus
    bool destroying = false;
};

class WindowManager {
public:
    // The process-wide window manager.
    static WindowManager& instance();
    // Forgets every window and class without sending messages.
    static void resetForTests();

    // The live window of a handle; null for a stale or foreign handle. The
    // pointer is valid until the next call that may run a window procedure.
    Window* find(HWND h);
    // The class registered under (instance, name or atom), falling back to
    // global and then to system classes as CreateWindowEx looks them up.
    std::shared_ptr<WindowClass> findClass(HINSTANCE instance, LPCTSTR name, bool exactInstanceOnly = false);

    ATOM registerClass(const WNDCLASSEX& wc);
    bool unregisterClass(LPCTSTR name, HINSTANCE instance);

    // The window rectangle and the client area in screen coordinates.
    RECT screenRect(const Window& w);
    RECT screenClient(const Window& w);
    // SetWindowPos for a live window.
    bool setWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
    // The deepest visible window under a screen point whose hit test is not
    // HTTRANSPARENT (disabled children give way to their parent), with that hit code.
    HWND windowFromPoint(POINT screen, LRESULT* hit = nullptr);

    // Makes a top-level window the active one (null: none), with the
    // activation messages to the old and the new window.
    void activate(HWND h, WORD how);
    // Activates the window that follows one that stops being active: its
    // owner, else the topmost other top-level window that can take it, else none.
    void activateNext(HWND leaving);
    HWND activeWindow() const { return m_active; }
    HWND focusWindow() const { return m_focus; }
    HWND captureWindow() const { return m_capture; }
    HWND setFocus(HWND h);
    HWND setCapture(HWND h);
    // The ShowWindow command for a live window.
    bool showWindow(HWND h, int cmd);
    // The window the focus goes to when its top-level window is activated by SetFocus.
    HWND focusAfterActivation() const { return m_focusAfterActivation; }

    HWND create(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int w, int h,
        HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
    bool destroy(HWND h);
    // Moves a window under a new parent (null: to the top level); false for a
    // stale handle or a move under itself or its own descendant.
    bool reparent(HWND child, HWND newParent);

    // Top-level windows in z-order, topmost first.
    const std::vector<HWND>& topLevelWindows() const { return m_topLevel; }
    std::size_t windowCount() const { return m_windows.size(); }

    // The thread that owns the window; 0 for none.
    DWORD windowThread(HWND h);

    POINT cursorPos() const { return m_cursor; }
    void setCursorPos(POINT p) { m_cursor = p; }

    // Delivers as sent (platform/win/Dispatch.h); 0 for a stale handle.
    LRESULT send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    WindowManager() = default;
    void destroyTree(HWND h);
    void unlink(Window& w);
    std::vector<HWND>& siblingsOf(const Window& w);
    // Moves the window in its siblings' z-order (HWND_TOP, HWND_BOTTOM,
    // HWND_TOPMOST, HWND_NOTOPMOST or a sibling to go below); top-level
    // windows keep the topmost ones above the others.
    void placeInZOrder(Window& w, HWND after);
    HWND searchPoint(const std::vector<HWND>& siblings, POINT screen, LRESULT& hit);
    bool atTopOfGroup(const Window& w);
    enum class Placement { Normal, Minimized, Maximized };
    // Moves the window into the state (style bits and rectangle), showing it when asked.
    void place(HWND h, Placement placement, bool show);
    // What a move, size, show or hide leaves to repaint.
    void afterPositionChange(Window& w, bool wasVisible, const RECT& oldClient, UINT flags);

    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> m_windows;
    std::vector<std::shared_ptr<WindowClass>> m_classes;
    std::vector<HWND> m_topLevel;
    std::uintptr_t m_nextKey = 0x10010;
    ATOM m_nextAtom = 0xC000;
    POINT m_cursor;
    HWND m_active = nullptr;
    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
    HWND m_focusAfterActivation = nullptr;
    std::mutex m_threadLock; // guards windowThread for posts from other threads
};

} // namespace dzt::win

// Win32 window functions over the window manager.
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(LPCTSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* wc);
BOOL GetClassInfoEx(HINSTANCE instance, LPCTSTR className, WNDCLASSEX* wc);
int GetClassName(HWND h, LPTSTR buffer, int size);
ULONG_PTR GetClassLongPtr(HWND h, int index);
ULONG_PTR SetClassLongPtr(HWND h, int index, LONG_PTR value);

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND h);
BOOL IsWindow(HWND h);

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtr(HWND h, int index);
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value);
LONG GetWindowLong(HWND h, int index);
LONG SetWindowLong(HWND h, int index, LONG value);

HWND GetParent(HWND h);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND h, UINT cmd);
HWND GetAncestor(HWND h, UINT flags);
BOOL IsChild(HWND parent, HWND h);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND h);

BOOL SetWindowText(HWND h, LPCTSTR text);
int GetWindowText(HWND h, LPTSTR buffer, int size);
int GetWindowTextLength(HWND h);

BOOL IsWindowVisible(HWND h);
BOOL EnableWindow(HWND h, BOOL enable);
BOOL IsWindowEnabled(HWND h);
DWORD GetWindowThreadProcessId(HWND h, DWORD* processId);

BOOL GetCursorPos(LPPOINT p);
BOOL SetCursorPos(int x, int y);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kWindowManagerState;
