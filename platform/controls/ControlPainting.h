#pragma once
// Drawing pieces the plain controls share.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"

namespace dzt::controls {

// Two pixels: COLOR_3DSHADOW then COLOR_3DHILIGHT (top to bottom, or left to right).
void etchedLine(HDC dc, const RECT& r, bool horizontal);
// A shadow frame with a highlight frame one pixel right and down.
void etchedFrame(HDC dc, const RECT& r);
// The bitmap at its own size at the rectangle's top-left, or centred; clipped to the rectangle.
void drawBitmap(HDC dc, HBITMAP bitmap, const RECT& r, bool centred);
// The icon at its own size, the same way (DrawIconEx).
void drawIcon(HDC dc, HICON icon, const RECT& r, bool centred);

} // namespace dzt::controls
