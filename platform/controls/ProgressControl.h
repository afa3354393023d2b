#pragma once
// "msctls_progress32": a range, a position and a step, painted as a plain bar.
#include "platform/win/WinUser.h"

namespace dzt::controls {
LRESULT progressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// Read without a message; -1 for another window.
int progressPos(HWND h);
} // namespace dzt::controls
