#pragma once
// "SysTabControl32": one row of tabs at the top, TCN_SELCHANGING and TCN_SELCHANGE on a user's change.
#include "platform/win/WinUser.h"

namespace dzt::controls {
LRESULT tabControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The plain look: a tab is its text's width and this much, as high as the font and this much; the row starts 2 pixels
// in.
constexpr int kTabPadding = 12, kTabExtraHeight = 6, kTabIndent = 2;
// Read without a message; -1 for another window.
int tabCurrent(HWND h);
} // namespace dzt::controls
