#pragma once
// DrawFrameControl: the plain look of caption buttons and of push buttons,
// check boxes and radio buttons, in the system colours as they are now.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

constexpr UINT DFC_CAPTION = 1, DFC_BUTTON = 4;
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000, DFCS_CAPTIONMIN = 0x0001, DFCS_CAPTIONMAX = 0x0002,
               DFCS_CAPTIONRESTORE = 0x0003, DFCS_CAPTIONHELP = 0x0004;
constexpr UINT DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIO = 0x0004, DFCS_BUTTON3STATE = 0x0008,
               DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200, DFCS_CHECKED = 0x0400, DFCS_HOT = 0x1000,
               DFCS_FLAT = 0x4000;

// FALSE for a stale DC, a null rectangle, or a type or kind it does not draw.
// A check box or radio button is drawn as a square of the rectangle's smaller
// side at its top-left; push and caption buttons fill the rectangle.
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
