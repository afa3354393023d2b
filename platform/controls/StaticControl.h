#pragma once
// The "Static" class: texts, rectangles, frames, etched lines, owner-drawn
// statics and bitmaps. Icons are kept (STM_SETICON, STM_GETICON) but not drawn yet.

#include "platform/win/WinUser.h"

namespace dzt::controls {

LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The image kinds of STM_SETIMAGE and BM_SETIMAGE.
constexpr WPARAM kImageBitmap = 0, kImageIcon = 1;

} // namespace dzt::controls
