#pragma once
// What the window system keeps per thread: the thread's id as Win32 numbers
// it, and the thread's main window (the application object's main window on
// the user-interface thread), which the host sets.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

// The calling thread's id (the kernel's thread id); never 0.
DWORD GetCurrentThreadId();

namespace dzt::win {

// The main window of the calling thread; null until the host sets one.
HWND threadMainWindow();
// Sets the calling thread's main window (null clears it).
void setThreadMainWindow(HWND window);

} // namespace dzt::win
