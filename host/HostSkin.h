#pragma once
// The skinned look of dzthost controls and dzthost dialog (--skin): which
// controls a skin painter painted at their last paint.

#include "platform/win/WinUser.h"

#include <map>

namespace dzthost {

// Paints the window again with its children, each child's DCs recorded, and
// answers per child whether one of the skin painters painted it.
std::map<HWND, bool> paintedBySkin(HWND window);

} // namespace dzthost
