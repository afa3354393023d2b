/*
 * Answers the calling thread's kernel id and keeps one main-window handle in thread-local storage,
 * so neither needs a lock.
 */
#include "platform/win/ThreadState.h"

#include <sys/syscall.h>
#include <unistd.h>

DWORD GetCurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

namespace dzt::win {

namespace {
thread_local HWND t_mainWindow = nullptr;
} // namespace

HWND threadMainWindow()
{
    return t_mainWindow;
}

void setThreadMainWindow(HWND window)
{
    t_mainWindow = window;
}

} // namespace dzt::win
