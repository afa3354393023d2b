#pragma once
// The one place every delivery to a window or timer procedure passes, with
// how it came:
// - sent: SendMessage and the window system's own messages;
// - posted: DispatchMessage of a record the queue's posted part gave;
// - dispatched: DispatchMessage of any other record (input and paint
//   messages of the queue, records a caller built);
// - timer: WM_TIMER from the pump, to a window or to a timer procedure.
// Observers (the message log, later the class library's handle map) see each
// delivery before it is made.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

namespace dzt::win {

enum class DeliveryKind { Sent, Posted, Dispatched, Timer };

struct Delivery {
    DeliveryKind kind = DeliveryKind::Sent;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Called instead of the window procedure when set (a timer with a procedure).
    TIMERPROC timerProc = nullptr;
    DWORD time = 0;
};

// Runs the timer procedure, or the window's procedure (DefWindowProc when it
// has none), after the observers; 0 with ERROR_INVALID_WINDOW_HANDLE for a
// stale window.
LRESULT deliver(const Delivery& delivery);

using DeliveryObserver = void (*)(const Delivery& delivery, void* context);
// Adding a pair that is there already changes nothing.
void addDeliveryObserver(DeliveryObserver observer, void* context);
void removeDeliveryObserver(DeliveryObserver observer, void* context);
// Drops every observer.
void resetDeliveryObserversForTests();

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kDeliveryObserversState;
