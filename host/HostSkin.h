#pragma once
// The skinned look of dzthost controls and dzthost dialog (--skin, --style):
// which controls a skin painter painted at their last paint.

#include "platform/win/WinUser.h"

#include <map>
#include <string>

namespace dzthost {

// Paints the window again with its children, each child's DCs recorded, and
// answers per child whether one of the skin painters painted it.
std::map<HWND, bool> paintedBySkin(HWND window);

// --style FILE: the file becomes the current visual manager's style file (a
// file that cannot be read is reported in the manager's message box).
void applyStyleFile(const std::string& file);

} // namespace dzthost
