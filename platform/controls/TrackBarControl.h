#pragma once
// "msctls_trackbar32": a range, a position, line and page sizes and tick marks;
// keys and the mouse tell the parent with WM_HSCROLL or WM_VSCROLL and the TB_ codes.
#include "platform/win/WinUser.h"

namespace dzt::controls {
LRESULT trackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The plain look: the thumb's size across and along the channel, the channel's thickness.
constexpr int kTrackThumbLength = 11, kTrackThumbWidth = 21, kTrackChannel = 4;
// Read without a message; -1 for another window.
int trackBarPos(HWND h);
} // namespace dzt::controls
