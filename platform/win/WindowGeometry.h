#pragma once
// Window geometry: the non-client layout (ours, in docs/architecture.md: frame,
// caption, edges and scroll bars from the styles and the system metrics),
// window and client rectangles, coordinate mapping, SetWindowPos with its
// messages and the z-order, and what lies under a point.

#include "platform/win/WinUser.h"

namespace dzt::win {

// The thickness of the non-client area on each side (frame, caption, menu bar
// when asked, client and static edges; not the scroll bars).
RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu);
// The client area that default processing of WM_NCCALCSIZE gives a window
// rectangle: inside the insets and the scroll bars, never negative; empty at
// the top-left corner for a minimized window.
RECT defaultClientRect(const RECT& window, DWORD style, DWORD exStyle);
// The hit code default processing of WM_NCHITTEST answers for a screen point.
LRESULT defaultHitTest(HWND h, POINT screen);

} // namespace dzt::win

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// The window rectangle for a client rectangle (the menu bar adds SM_CYMENU;
// scroll bars are not counted, as on the system). FALSE for a null rectangle.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
// Screen coordinates.
BOOL GetWindowRect(HWND h, LPRECT rect);
// (0, 0, width, height) of the client area.
BOOL GetClientRect(HWND h, LPRECT rect);
BOOL ScreenToClient(HWND h, LPPOINT p);
BOOL ClientToScreen(HWND h, LPPOINT p);
// Null stands for the screen. The horizontal shift in the low word, the
// vertical one in the high word; 0 with ERROR_INVALID_WINDOW_HANDLE for a stale window.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND h);
HWND WindowFromPoint(POINT screen);
// The child under a point of the parent's client coordinates, the parent
// itself when no child is there, null outside the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags);
HWND ChildWindowFromPoint(HWND parent, POINT p);
// Every descendant, each before its own children, in z-order; a null parent
// walks the top-level windows. Stops when the procedure answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL SetWindowContextHelpId(HWND h, DWORD id);
DWORD GetWindowContextHelpId(HWND h);
