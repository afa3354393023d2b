#pragma once
// Reading a window's state as a test or dzthost's spy sees it, from the window
// manager's records alone (no message is sent, so reading changes nothing).

#include "platform/win/WinUser.h"

#include <optional>
#include <string>
#include <vector>

namespace dzt::drive {

struct WindowInfo {
    HWND handle = nullptr;
    HWND parent = nullptr;
    std::u16string className;
    bool child = false;
    int controlId = 0;
    std::u16string text;
    RECT windowRect; // screen coordinates
    RECT clientRect; // (0, 0, width, height)
    DWORD style = 0;
    DWORD exStyle = 0;
    bool visible = false; // through the ancestors
    bool enabled = false;
    bool focus = false;
    bool capture = false;
    bool active = false;
    bool minimized = false;
    bool maximized = false;
};

// None for a stale handle.
std::optional<WindowInfo> inspectWindow(HWND window);
// The first descendant (each before its children, in z-order) with the control id; null when none has it.
HWND findDescendant(HWND parent, int controlId);

// One line per window, indented two blanks per depth: handle, class, id, text
// in quotes, window rectangle, styles and extended styles in hexadecimal, and
// the words visible, disabled, focus, capture, active where they apply.
std::string formatWindowLine(const WindowInfo& info, int depth);
// Every top-level window in z-order, each followed by its children.
std::vector<std::string> windowTreeLines();

} // namespace dzt::drive
