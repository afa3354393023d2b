#pragma once
// The window of a tracked popup menu, class "#32768": it measures itself from
// its menu when it is made (lpCreateParams is the HMENU) and paints plainly
// in the system's menu colours: items, separators, check marks, greyed items,
// bitmaps, owner-drawn items (WM_MEASUREITEM and WM_DRAWITEM to the owner),
// the sub-menu arrow, and the item whose sub-menu is open highlighted.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace dzt::controls {

LRESULT popupMenuProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// Paints the popup into the DC at its origin (the client area's top-left
// corner); nothing for a window that is not a popup menu.
void paintPopupMenu(HWND popup, HDC dc);
// The client rectangle of each item of the popup, in order; empty for another window.
std::vector<RECT> popupItemRects(HWND popup);

} // namespace dzt::controls
