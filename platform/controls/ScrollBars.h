#pragma once
// Scroll bars: the "ScrollBar" control and the WS_VSCROLL and WS_HSCROLL bars of
// a window, in the non-client layout's places. Both keep a SCROLLINFO and send
// WM_HSCROLL or WM_VSCROLL with the SB_ codes from clicks and drags (a control
// to its parent with its handle, a window's bar to the window).

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO info, BOOL redraw);
// FALSE for a stale window or a bar that has no information.
BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO info);
BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos);
// The position before.
int SetScrollPos(HWND h, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND h, int bar);
// A window's bars are its WS_VSCROLL and WS_HSCROLL bits (the frame changes); a control is shown or hidden.
BOOL ShowScrollBar(HWND h, int bar, BOOL show);
BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows);

namespace dzt::controls {

LRESULT scrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The position of a scroll-bar control, read without a message; -1 for another window.
int scrollBarPos(HWND h);

// The first row a list of `rows` rows shows after a WM_VSCROLL request: a line or a
// page of `page` rows up or down, the thumb's position, the top or the bottom. The
// caller keeps it in range.
int scrolledTopRow(WPARAM request, int top, int page, int rows);

// Makes default processing paint and track the WS_VSCROLL and WS_HSCROLL bars
// of every window (the library's entry does it at attach, the "window scroll
// bars" registration's reset before each test).
void installWindowScrollBars();

// The plain look: arrows are squares of the bar's thickness, a thumb is at least this long.
constexpr int kMinThumb = 8;

} // namespace dzt::controls

extern const dzt::StateRegistration kWindowScrollBarsState;
