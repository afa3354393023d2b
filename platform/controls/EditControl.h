#pragma once
// The "Edit" class: single- and multi-line text with a selection, typing at
// the caret, the clipboard and the EM_ messages. Lines end at CR LF (a lone LF
// too); lines are not wrapped. The caret is a position, not a blinking timer.

#include "platform/win/WinUser.h"

#include <utility>

namespace dzt::controls {

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The anchor and the caret of a live edit (the caret is the moving end); {0, 0} for any other window.
std::pair<int, int> editSelection(HWND h);

// The plain look: the text starts this many pixels inside the client area.
constexpr int kEditMargin = 1;
// EM_GETLIMITTEXT before EM_LIMITTEXT, and after EM_LIMITTEXT 0.
constexpr int kEditDefaultLimit = 30000, kEditMaxLimit = 0x7FFFFFFE;

} // namespace dzt::controls
