#pragma once
// Window state: shown, minimized, maximized and restored through ShowWindow
// and default processing of the system commands; the active window, the
// focus and the mouse capture, each with its messages in the system's order.
// The active, focus and capture windows answer only on the thread that owns
// them; the foreground window answers on any thread.

#include "platform/win/WinUser.h"

// The SW_ commands; the previous visibility.
BOOL ShowWindow(HWND h, int cmd);
BOOL IsIconic(HWND h);
BOOL IsZoomed(HWND h);

// The previous active window of the thread. A child stands for its top-level window.
HWND SetActiveWindow(HWND h);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND h);
HWND GetForegroundWindow();
// WM_KILLFOCUS to the old window (with the new focus already current), then
// WM_SETFOCUS; a window in an inactive top-level window activates it first.
// The previous focus; null with ERROR_INVALID_WINDOW_HANDLE for a stale window.
HWND SetFocus(HWND h);
HWND GetFocus();
// WM_CAPTURECHANGED goes to the window that loses the capture.
HWND SetCapture(HWND h);
BOOL ReleaseCapture();
HWND GetCapture();
