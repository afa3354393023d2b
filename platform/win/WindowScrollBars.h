#pragma once
// The WS_VSCROLL and WS_HSCROLL bars of default processing, as the controls
// layer provides them: WM_NCPAINT paints them after the frame, a press on
// HTVSCROLL or HTHSCROLL and the mouse messages of its drag go to them. Without
// one installed the bars are only room in the non-client layout.

#include "platform/win/WinUser.h"

namespace dzt::win {

class WindowScrollBars {
public:
    virtual ~WindowScrollBars();
    virtual void paint(HWND h);
    // True when the message was the bars' (a press on one, or the drag that follows).
    virtual bool mouse(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
};

// Null puts back the plain one.
void installWindowScrollBars(WindowScrollBars* bars);
WindowScrollBars& windowScrollBars();

} // namespace dzt::win
