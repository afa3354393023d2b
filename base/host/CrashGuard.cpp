#include "base/host/CrashGuard.h"

#include "base/host/CHostState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <atomic>

namespace dzt::host {

namespace {

// The notice the fault handler recorded; posted on the resume path. Only
// lock-free atomics are touched while the handler runs.
std::atomic<bool> g_noticePending { false };
std::atomic<std::uintptr_t> g_noticeAddress { 0 };
std::atomic<DWORD> g_noticeCode { 0 };
std::atomic<bool> g_noticePosted { false };

thread_local dzt::sys::FaultResumePoint t_overflowSlot;

} // namespace

dzt::sys::FaultResumePoint& crashGuardSlot()
{
    CHostState* s = getHostState();
    if (s->guardDepth >= 0 && s->guardDepth < kCrashGuardCapacity)
        return s->guardStack[s->guardDepth].context;
    return t_overflowSlot;
}

dzt::sys::FaultResumePoint* crashGuardResumePoint(const dzt::sys::FaultReport& fault)
{
    CHostState* s = hostStateIfConstructed();
    if (!s || s->guardDepth <= 0)
        return nullptr;
    const int top = (s->guardDepth > kCrashGuardCapacity ? kCrashGuardCapacity : s->guardDepth) - 1;
    CCrashResumePoint& point = s->guardStack[top];
    // A resume point is valid only on the thread that pushed it.
    if (point.thread != fault.thread)
        return nullptr;
    if (!g_noticePending.load(std::memory_order_relaxed)) {
        g_noticeAddress.store(fault.address, std::memory_order_relaxed);
        g_noticeCode.store(fault.code, std::memory_order_relaxed);
        g_noticePending.store(true, std::memory_order_relaxed);
    }
    // Brackets past the stored ones are abandoned with their frames.
    if (s->guardDepth > kCrashGuardCapacity)
        s->guardDepth = kCrashGuardCapacity;
    return &point.context;
}

void crashGuardResumed()
{
    if (!g_noticePending.exchange(false))
        return;
    if (g_noticePosted.load())
        return;
    // Without a main window the fault is resumed from silently; a later one is announced.
    HWND main = dzt::win::threadMainWindow();
    if (!main || !IsWindow(main))
        return;
    if (PostMessage(main, UM_CRASH_NOTICE, static_cast<WPARAM>(g_noticeAddress.load()),
            static_cast<LPARAM>(g_noticeCode.load())))
        g_noticePosted.store(true);
}

bool installCrashGuard()
{
    return dzt::sys::installFaultHandler(&crashGuardResumePoint);
}

void removeCrashGuard()
{
    dzt::sys::uninstallFaultHandler();
}

bool crashGuardInstalled()
{
    return dzt::sys::faultHandlerInstalled();
}

bool crashNoticePosted()
{
    return g_noticePosted.load();
}

void resetCrashGuardForTests()
{
    g_noticePending.store(false);
    g_noticePosted.store(false);
}

} // namespace dzt::host

void pushCrashGuard()
{
    CHostState* s = getHostState();
    dzt::sys::prepareThreadForFaults();
    if (s->guardDepth >= 0 && s->guardDepth < kCrashGuardCapacity)
        s->guardStack[s->guardDepth].thread = GetCurrentThreadId();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ++s->guardDepth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void popCrashGuard()
{
    CHostState* s = getHostState();
    if (s->guardDepth <= 0)
        return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    --s->guardDepth;
}

constinit const dzt::StateRegistration kCrashGuardState { "crash guard", nullptr, nullptr, &dzt::host::resetCrashGuardForTests };
