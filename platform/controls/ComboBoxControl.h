#pragma once
// The "ComboBox" class: a selection field (an edit child with id 1001 for the
// simple and drop-down styles, painted or owner-drawn for the drop-down list)
// and a list of class "ComboLBox", a child for CBS_SIMPLE, else a popup shown
// below the combo box by F4, Alt+Down, the button or CB_SHOWDROPDOWN.

#include "platform/win/WinUser.h"

namespace dzt::controls {

LRESULT comboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The list of a combo box; null for any other window.
HWND comboList(HWND combo);
// The current item of a combo box; -1 for none.
int comboCurrent(HWND combo);

// The plain look: the selection field is the font's height and this much; the drop button is SM_CXVSCROLL wide.
constexpr int kComboFieldExtra = 6;
constexpr int kComboEditId = 1001;

} // namespace dzt::controls
