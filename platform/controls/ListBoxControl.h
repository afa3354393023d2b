#pragma once
// The "ListBox" class, also the list of a combo box ("ComboLBox"): items with
// texts or data, single, multiple and extended selection, owner draw with
// WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM, a vertical
// scroll position when the items do not fit.

#include "platform/win/WinUser.h"

namespace dzt::controls {

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT comboListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// A combo box's list tells its combo box of a user's choice: wParam the item, lParam 1 for a click that ends the
// choice.
constexpr UINT kComboListChosen = WM_USER + 0x7F01;
// Makes a list the list of a combo box: owner draw and notifications go through the combo box.
void attachListToCombo(HWND list, HWND combo);
// The current item of a list box (single selection) or its caret item; -1 for none or another window.
int listCurrent(HWND h);

// The plain look: item texts start 2 pixels from the left.
constexpr int kListTextIndent = 2;

} // namespace dzt::controls
