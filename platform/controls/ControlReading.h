#pragma once
// What a standard control shows, read from its records (no message is sent):
// its kind by class and style, and the parts of its state it has.

#include "platform/win/WinUser.h"

#include <optional>
#include <string>
#include <utility>

namespace dzt::controls {

struct ControlReading {
    std::string kind; // empty for a window that is no standard control
    std::optional<LRESULT> check; // check boxes and radio buttons: BST_...
    std::optional<std::pair<int, int>> selection; // edits: start and end
    std::optional<int> current; // list boxes, combo boxes, tabs: -1 for none
    std::optional<int> pos; // progress bars, track bars, scroll bars
    std::optional<std::u16string> text; // where the text shown is not the window's own: a combo box's edit part
};

ControlReading readControl(HWND h);

} // namespace dzt::controls
