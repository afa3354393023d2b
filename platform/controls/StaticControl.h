#pragma once
// The "Static" class: texts, rectangles, frames, etched lines, owner-drawn
// statics, bitmaps and icons. A picture static named "#N", by name, or by an
// ordinal title (0xFFFF, N) loads its picture from the instance it was made with.

#include "platform/win/WinUser.h"

namespace dzt::controls {

LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace dzt::controls
