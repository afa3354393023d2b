#include "platform/sys/FaultSignals.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace dzt::sys {

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGFPE };
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed { false };
std::atomic<FaultDecider> g_decider { nullptr };

// The main thread's stack has no guard pages of its own: the kernel keeps a
// gap of 256 pages below it free instead.
constexpr std::uintptr_t kMainStackGapPages = 256;

// What the handler knows of a prepared thread's stack; written before any
// fault of the thread can reach the handler, read only there.
struct StackBounds {
    std::uintptr_t low = 0; // lowest address of the usable stack
    std::uintptr_t high = 0;
    std::uintptr_t guard = 0; // bytes below low (and below the mapped stack) that count as its guard
    bool known = false;
};

// Initial-exec, so reading it in the handler (on any thread, prepared or
// not) never makes the run-time allocate the thread's block.
thread_local StackBounds t_stack __attribute__((tls_model("initial-exec")));

std::uintptr_t pageSize()
{
    static const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Each prepared thread gets an alternate stack, so a stack overflow can still
// be handled; a stack the thread already has (a sanitizer's, say) is kept.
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

void readStackBounds()
{
    pthread_attr_t attr;
    if (::pthread_getattr_np(::pthread_self(), &attr) != 0)
        return;
    void* low = nullptr;
    std::size_t size = 0, guard = 0;
    if (::pthread_attr_getstack(&attr, &low, &size) == 0 && ::pthread_attr_getguardsize(&attr, &guard) == 0) {
        t_stack.low = reinterpret_cast<std::uintptr_t>(low);
        t_stack.high = t_stack.low + size;
        t_stack.guard = guard ? guard : kMainStackGapPages * pageSize();
        t_stack.known = true;
    }
    ::pthread_attr_destroy(&attr);
}

bool pageMapped(std::uintptr_t page)
{
    unsigned char state = 0;
    return ::mincore(reinterpret_cast<void*>(page), 1, &state) == 0 || errno != ENOMEM;
}

// An address in the thread's stack guard: just below the stack, or (for a
// stack that grows, which another mapping may stop early) unmapped within
// the guard size below the lowest mapped stack page.
bool inStackGuard(std::uintptr_t address)
{
    const StackBounds& s = t_stack;
    if (!s.known)
        return false;
    if (address < s.low)
        return s.low - address <= s.guard;
    if (address >= s.high)
        return false;
    const std::uintptr_t page = pageSize();
    const std::uintptr_t first = address & ~(page - 1);
    const int savedErrno = errno;
    bool overflow = false;
    if (!pageMapped(first)) {
        for (std::uintptr_t p = first + page; p < s.high && p - first <= s.guard; p += page)
            if (pageMapped(p)) {
                overflow = true;
                break;
            }
    }
    errno = savedErrno;
    return overflow;
}

int signalIndex(int sig)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return -1;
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
    // happen as if the handler had never been there.
    struct sigaction dfl { };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

} // namespace

DWORD faultCode(int sig, const siginfo_t* info)
{
    const int code = info ? info->si_code : 0;
    // A signal sent by a process (kill, raise, sigqueue) is no processor fault.
    if (code <= 0)
        return 0;
    switch (sig) {
    case SIGSEGV:
        return inStackGuard(reinterpret_cast<std::uintptr_t>(info->si_addr)) ? EXCEPTION_STACK_OVERFLOW
                                                                             : EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    case SIGFPE:
        // Floating-point faults and integer overflow are not taken.
        return code == FPE_INTDIV ? EXCEPTION_INT_DIVIDE_BY_ZERO : 0;
    default:
        return 0;
    }
}

void handleFaultSignal(int sig, siginfo_t* info, void* context)
{
    FaultReport report;
    report.code = faultCode(sig, info);
    const FaultDecider decide = g_decider.load(std::memory_order_relaxed);
    if (report.code == 0 || !decide) {
        passOn(sig, info, context);
        return;
    }
    report.address = faultingInstruction(info, context);
    report.thread = static_cast<DWORD>(::syscall(SYS_gettid));
    FaultResumePoint* resume = decide(report);
    if (!resume) {
        passOn(sig, info, context);
        return;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    siglongjmp(*resume, 1);
}

void prepareThreadForFaults()
{
    t_altStack.ensure();
    if (!t_stack.known)
        readStackBounds();
}

bool installFaultHandler(FaultDecider decider)
{
    if (g_installed.exchange(true))
        return false;
    g_decider.store(decider);
    struct sigaction sa { };
    sa.sa_sigaction = &handleFaultSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    return true;
}

void uninstallFaultHandler()
{
    if (!g_installed.exchange(false))
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_decider.store(nullptr);
}

bool faultHandlerInstalled()
{
    return g_installed.load();
}

} // namespace dzt::sys
