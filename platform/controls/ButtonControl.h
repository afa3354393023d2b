#pragma once
// The "Button" class: push and default push buttons, check boxes, three-state
// boxes, radio buttons, group boxes and owner-drawn buttons. BS_ICON and
// BM_SETIMAGE with an icon keep the handle but draw no icon yet.

#include "platform/win/WinUser.h"

namespace dzt::controls {

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The check state of a live button (BST_UNCHECKED for another window), read without a message.
LRESULT buttonCheck(HWND h);

// The plain look: the box of a check box or radio button, and the gap to its text.
constexpr int kCheckBoxSize = 13, kCheckTextGap = 4;

} // namespace dzt::controls
