#pragma once
// "tooltips_class32": tools (a window, or a rectangle of one) with texts or
// TTN_GETDISPINFO; the tip shows once the mouse has rested on a tool for the
// initial delay (the double-click time), 20 pixels below the cursor.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <string>

namespace dzt::controls {

LRESULT toolTipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The text a tooltip shows now; empty when it is hidden or not a tooltip.
std::u16string toolTipShownText(HWND tip);
// The tooltip that shows now for a tool window (a TTF_IDISHWND tool, or a tool of that window); null for none.
HWND toolTipShowingFor(HWND tool);
void resetWatchedForTests();

// The plain look: the tip's top is this far below the cursor; its text sits inside a margin.
constexpr int kTipBelowCursor = 20, kTipMarginX = 4, kTipMarginY = 2;

} // namespace dzt::controls

extern const dzt::StateRegistration kToolTipToolsState;
