#pragma once
// Invalidation: each window keeps an update region (client coordinates) and
// whether its background and frame wait to be drawn. RedrawWindow and its
// shorter forms send WM_NCPAINT, WM_ERASEBKGND and WM_PAINT synchronously in
// that order when told to; otherwise the pump makes WM_PAINT for a visible
// window of the thread that has something to paint, parents before their
// children, once nothing else is queued. Until device contexts exist, default
// processing of WM_PAINT sends what is pending and validates the window.
//
// Without RDW_ALLCHILDREN or RDW_NOCHILDREN, children share their parent's
// invalidation unless the parent has WS_CLIPCHILDREN, as on the system.

#include "platform/core/Region.h"
#include "platform/win/WinUser.h"

#include <optional>

// A null rectangle stands for the whole client area; a null window for every
// top-level window of the thread with its children.
BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase);
// FALSE for a stale region handle.
BOOL InvalidateRgn(HWND h, HRGN region, BOOL erase);
BOOL ValidateRect(HWND h, const RECT* rect);
// The bounds of the update region (client coordinates); nonzero when it is not
// empty. With erase, what waits to be erased is erased first.
BOOL GetUpdateRect(HWND h, LPRECT rect, BOOL erase);
// Sends WM_PAINT now when the update region is not empty.
BOOL UpdateWindow(HWND h);
BOOL RedrawWindow(HWND h, const RECT* update, HRGN region, UINT flags);

namespace dzt::win {

// The update region of a live window; null for a stale one.
const Region* updateRegion(HWND h);
// Sends WM_NCPAINT and WM_ERASEBKGND when they are pending (as painting begins).
void sendPendingErase(HWND h);
// Empties the update region and drops what is pending.
void validateWindow(HWND h);
// WM_PAINT for the first window of the thread that needs painting and passes
// the window filter; taking it drops a paint that was only asked for (RDW_INTERNALPAINT).
std::optional<MSG> takePaintMessage(DWORD threadId, HWND filter, bool remove);

// Default processing of WM_PAINT and WM_ERASEBKGND as the drawing layer
// provides it; without one, painting sends what is pending and validates, and
// erasing only answers whether the class names a background.
class DefaultPainting {
public:
    virtual ~DefaultPainting();
    virtual void paint(HWND h);
    // Nonzero when the background was erased; `background` is the class brush
    // (a brush or a COLOR_ index plus 1), null when the class has none.
    virtual LRESULT eraseBackground(HWND h, HDC dc, HBRUSH background);
    // Draws the frame and the caption; the plain one draws nothing.
    virtual void paintFrame(HWND h);
    // A DC clipped to the update region for an erase sent before painting
    // (RDW_ERASENOW, RDW_UPDATENOW); the plain one has none.
    virtual HDC eraseDc(HWND h);
    virtual void releaseEraseDc(HWND h, HDC dc);
    // WM_CTLCOLOR...: the system colours for the control's DC and the brush
    // of its background; the plain one only answers the brush.
    virtual LRESULT controlColors(UINT msg, HDC dc);
};
// Null puts back the plain one.
void installDefaultPainting(DefaultPainting* painting);
DefaultPainting& defaultPainting();

} // namespace dzt::win
