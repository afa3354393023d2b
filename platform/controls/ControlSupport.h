#pragma once
// What every standard control shares: its state kept by window handle (never
// in GWLP_USERDATA, which the library uses), dropped at WM_NCDESTROY; the
// notifications to the parent; the colours it asks of its parent; its font.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <memory>
#include <string>
#include <string_view>

namespace dzt::controls {

struct ControlState {
    virtual ~ControlState();
};

// The state of a live control; null when it has none.
ControlState* findState(HWND h);
void setState(HWND h, std::unique_ptr<ControlState> state);
void dropState(HWND h);
// The control's state of its kind, made when it has none yet.
template<class T> T& stateOf(HWND h)
{
    if (auto* s = dynamic_cast<T*>(findState(h)))
        return *s;
    auto made = std::make_unique<T>();
    T& ref = *made;
    setState(h, std::move(made));
    return ref;
}
void resetStatesForTests();

// WM_COMMAND with the control's id and the code to its parent (its owner for a popup).
void notifyParent(HWND h, WORD code);
// WM_NOTIFY with the record to the parent; the parent's answer.
LRESULT notifyParent(HWND h, NMHDR& header);
// The parent (or owner) that hears the control; null for none.
HWND notifyTarget(HWND h);

// Sends WM_CTLCOLOR... to the parent with the DC; its brush, or default
// processing's when the parent answers none.
HBRUSH askColors(HWND h, HDC dc, UINT msg);
// The control's font (WM_SETFONT's, in the window record); SYSTEM_FONT until one is set.
HFONT fontOf(HWND h);
std::u16string textOf(HWND h);
// The height of the control's font (at least 1) and the width of a text in it, measured on the control's DC.
int fontHeightOf(HWND h);
int textWidthOf(HWND h, std::u16string_view text);
bool hasStyle(HWND h, DWORD bits);
DWORD styleOf(HWND h);
bool isEnabled(HWND h);

// Messages every control answers alike: WM_SETFONT (kept, redrawn when
// asked), WM_ENABLE (redrawn), WM_NCDESTROY (state dropped). True when handled.
bool commonMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace dzt::controls

extern const dzt::StateRegistration kControlStatesState;
