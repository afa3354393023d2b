#include "base/host/CrashGuard.h"

#include "base/host/CHostState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace dzt::host {

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGFPE };
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed { false };

// The notice the handler recorded; posted on the resume path. Only
// lock-free atomics are touched inside the handler.
std::atomic<bool> g_noticePending { false };
std::atomic<std::uintptr_t> g_noticeAddress { 0 };
std::atomic<DWORD> g_noticeCode { 0 };
std::atomic<bool> g_noticePosted { false };

thread_local sigjmp_buf t_overflowSlot;

pid_t currentThread()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Each pushing thread gets an alternate stack, so a stack overflow can still be
// handled; a stack the thread already has (a sanitizer's, say) is kept.
class AltStack {
public:
    void ensure()
    {
        if (m_checked)
            return;
        m_checked = true;
        stack_t current {};
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
            return;
        m_memory = std::malloc(kSize);
        if (!m_memory)
            return;
        stack_t st {};
        st.ss_sp = m_memory;
        st.ss_size = kSize;
        if (::sigaltstack(&st, nullptr) != 0) {
            std::free(m_memory);
            m_memory = nullptr;
        }
    }
    ~AltStack()
    {
        if (!m_memory)
            return;
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        std::free(m_memory);
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    void* m_memory = nullptr;
    bool m_checked = false;
};

thread_local AltStack t_altStack;

int signalIndex(int sig)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return -1;
}

// The Win32 code of a fault the guard handles; 0 for one it passes on.
DWORD exceptionCode(int sig, const siginfo_t* info)
{
    const int code = info ? info->si_code : 0;
    // A signal sent by a process (kill, raise, sigqueue) is no processor fault.
    if (code <= 0)
        return 0;
    switch (sig) {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    case SIGFPE:
        // Floating-point faults and integer overflow are not the guard's business.
        return code == FPE_INTDIV ? EXCEPTION_INT_DIVIDE_BY_ZERO : 0;
    default:
        return 0;
    }
}

std::uintptr_t faultingInstruction(const siginfo_t* info, void* context)
{
#if defined(__x86_64__)
    if (context)
        return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (context)
        return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#endif
    return info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
}

void passOn(int sig, siginfo_t* info, void* context)
{
    const int i = signalIndex(sig);
    if (i < 0)
        return;
    const struct sigaction& prev = g_previous[i];
    if (prev.sa_flags & SA_SIGINFO) {
        if (prev.sa_sigaction) {
            prev.sa_sigaction(sig, info, context);
            return;
        }
    } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
        prev.sa_handler(sig);
        return;
    }
    const bool fromKernel = info && info->si_code > 0;
    if (prev.sa_handler == SIG_IGN && !fromKernel)
        return;
    // Default action (an ignored processor fault cannot be ignored either): let it
    // happen as if the guard had never been there.
    struct sigaction dfl { };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

} // namespace

sigjmp_buf& crashGuardSlot()
{
    CHostState* s = getHostState();
    if (s->guardDepth >= 0 && s->guardDepth < kCrashGuardCapacity)
        return s->guardStack[s->guardDepth].context;
    return t_overflowSlot;
}

void crashGuardHandler(int sig, siginfo_t* info, void* context)
{
    CHostState* s = hostStateIfConstructed();
    const DWORD code = exceptionCode(sig, info);
    if (!s || s->guardDepth <= 0 || code == 0) {
        passOn(sig, info, context);
        return;
    }
    const int top = (s->guardDepth > kCrashGuardCapacity ? kCrashGuardCapacity : s->guardDepth) - 1;
    CCrashResumePoint& point = s->guardStack[top];
    // A resume point is valid only on the thread that pushed it.
    if (point.thread != currentThread()) {
        passOn(sig, info, context);
        return;
    }
    if (!g_noticePending.load(std::memory_order_relaxed)) {
        g_noticeAddress.store(faultingInstruction(info, context), std::memory_order_relaxed);
        g_noticeCode.store(code, std::memory_order_relaxed);
        g_noticePending.store(true, std::memory_order_relaxed);
    }
    // Brackets past the stored ones are abandoned with their frames.
    if (s->guardDepth > kCrashGuardCapacity)
        s->guardDepth = kCrashGuardCapacity;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    siglongjmp(point.context, 1);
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
    if (g_installed.exchange(true))
        return false;
    struct sigaction sa { };
    sa.sa_sigaction = &crashGuardHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    return true;
}

void removeCrashGuard()
{
    if (!g_installed.exchange(false))
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool crashGuardInstalled()
{
    return g_installed.load();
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
    dzt::host::t_altStack.ensure();
    if (s->guardDepth >= 0 && s->guardDepth < kCrashGuardCapacity)
        s->guardStack[s->guardDepth].thread = dzt::host::currentThread();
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
