#pragma once
// Reading a standard control's state as words, from the records alone (no
// message is sent), for dzthost's lines and tests: checked, unchecked,
// indeterminate, sel=A,B, cur=N, pos=N, focus, disabled, hidden; a tree's
// cur="PATH", a list view's sel=I,... and focused=I, a date picker's
// date=YYYY-MM-DD or date=none.

#include "platform/win/WinUser.h"

#include <string>
#include <vector>

namespace dzt::drive {

// The words that apply to the window, in that order; empty for a stale handle.
std::vector<std::string> controlStateWords(HWND window);
// "ID CLASS KIND "TEXT" WORDS...", the kind "-" for a window that is no standard control.
std::string formatControlLine(HWND window);

} // namespace dzt::drive
