#pragma once
// What a standard control shows, read from its records (no message is sent):
// its kind by class and style, and the parts of its state it has.

#include "platform/win/WinUser.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dzt::controls {

struct ControlReading {
    std::string kind; // empty for a window that is no standard control
    std::optional<LRESULT> check; // check boxes and radio buttons: BST_...
    std::optional<std::pair<int, int>> selection; // edits: start and end
    std::optional<int> current; // list boxes, combo boxes, tabs: -1 for none
    std::optional<int> pos; // progress bars, track bars, scroll bars
    std::optional<std::u16string> text; // where the text shown is not the window's own: a combo box's edit part
    std::optional<std::u16string> path; // trees: the texts from the root down to the caret item, joined by "/"
    std::optional<std::vector<int>> rows; // list views: the selected rows
    std::optional<int> focused; // list views: the focused row, -1 for none
    std::optional<std::string> date; // date pickers: YYYY-MM-DD, or "none"
};

ControlReading readControl(HWND h);

} // namespace dzt::controls
