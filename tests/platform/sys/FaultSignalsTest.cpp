/*
 * Checks how processor faults that arrive as signals become Win32 exception codes, and what the
 * installed handler does with them. faultCode is tested directly on made-up siginfo_t values,
 * including addresses in a stack guard, for which prepareThreadForFaults runs first on the same
 * thread. The handler tests raise real faults in child processes. There decide receives a
 * FaultReport, keeps it in g_report, and gives back g_resume, where execution goes on, or nullptr,
 * which hands the fault to the handler that was set before.
 */
#include "platform/sys/FaultSignals.h"
#include "tests/testkit/Faults.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace dzt::test;

struct CodeRow {
    const char* what;
    int signal;
    int code; // si_code
    DWORD expected;
};

// si_code splits one signal into several codes: SIGBUS is a misalignment with BUS_ADRALN but an
// in-page error with BUS_ADRERR. SI_USER, SI_QUEUE and SI_TKILL mark signals that a process sent,
// so even a SIGSEGV gives 0 with them. The SIGABRT row has a positive code, which leaves its
// signal number as the reason for the 0.
const CodeRow kCodeRows[] = {
    { "access violation", SIGSEGV, SEGV_MAPERR, EXCEPTION_ACCESS_VIOLATION },
    { "protected page", SIGSEGV, SEGV_ACCERR, EXCEPTION_ACCESS_VIOLATION },
    { "misaligned", SIGBUS, BUS_ADRALN, EXCEPTION_DATATYPE_MISALIGNMENT },
    { "no page behind a mapping", SIGBUS, BUS_ADRERR, EXCEPTION_IN_PAGE_ERROR },
    { "illegal opcode", SIGILL, ILL_ILLOPC, EXCEPTION_ILLEGAL_INSTRUCTION },
    { "privileged opcode", SIGILL, ILL_PRVOPC, EXCEPTION_PRIV_INSTRUCTION },
    { "privileged register", SIGILL, ILL_PRVREG, EXCEPTION_PRIV_INSTRUCTION },
    { "breakpoint", SIGTRAP, TRAP_BRKPT, EXCEPTION_BREAKPOINT },
    { "single step", SIGTRAP, TRAP_TRACE, EXCEPTION_SINGLE_STEP },
    { "integer division", SIGFPE, FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO },
    { "integer overflow", SIGFPE, FPE_INTOVF, 0 },
    { "floating-point division", SIGFPE, FPE_FLTDIV, 0 },
    { "sent by kill", SIGSEGV, SI_USER, 0 },
    { "sent by sigqueue", SIGSEGV, SI_QUEUE, 0 },
    { "sent by tgkill", SIGBUS, SI_TKILL, 0 },
    { "no fault signal", SIGABRT, 1, 0 },
};

siginfo_t report(int signal, int code, std::uintptr_t address)
{
    siginfo_t info {};
    info.si_signo = signal;
    info.si_code = code;
    info.si_addr = reinterpret_cast<void*>(address);
    return info;
}

// low is the lowest address of the stack and high is one past its end. Both stay 0 when the
// thread's attributes can't be read, which the caller checks for.
struct Bounds {
    std::uintptr_t low = 0, high = 0;
    std::size_t guard = 0;
};

Bounds threadBounds()
{
    Bounds b;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return b;
    void* low = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_getguardsize(&attr, &b.guard);
    // pthread_getattr_np may allocate memory inside attr, so it is destroyed once the values have
    // been copied out.
    pthread_attr_destroy(&attr);
    b.low = reinterpret_cast<std::uintptr_t>(low);
    b.high = b.low + size;
    return b;
}

} // namespace

// Processor faults get their Win32 codes; a sent signal, floating-point faults
// and integer overflow get none, so they are passed on.
TEST(FaultSignalsTest, CodesOfSignals)
{
    for (const auto& row : kCodeRows) {
        SCOPED_TRACE(row.what);
        // Address 0x10 lies in the null page, far from any stack, so the SIGSEGV rows can't be
        // taken for overflows.
        const siginfo_t info = report(row.signal, row.code, 0x10);
        EXPECT_EQ(dzt::sys::faultCode(row.signal, &info), row.expected);
    }
    EXPECT_EQ(dzt::sys::faultCode(SIGSEGV, nullptr), 0u);
}

// An address in the prepared thread's stack guard is an overflow; one beside it is not.
TEST(FaultSignalsTest, FaultInTheStackGuardIsAnOverflow)
{
    // The same checks run on the main thread and on a new one, since the two get their stacks in
    // different ways. The thread prepares itself inside the lambda because the bounds belong to
    // the thread that is running.
    auto check = [] {
        dzt::sys::prepareThreadForFaults();
        const Bounds b = threadBounds();
        ASSERT_NE(b.low, 0u);
        const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        // A reported guard size of 0 is replaced by one page, which keeps the low-end row below
        // the stack. With a guard of 4096 the two overflow rows lie 8 and 4096 bytes under b.low.
        const std::uintptr_t guard = b.guard ? b.guard : page;
        int local = 0;
        const struct {
            const char* what;
            std::uintptr_t address;
            DWORD expected;
        } rows[] = {
            { "just below the stack", b.low - 8, EXCEPTION_STACK_OVERFLOW },
            { "at the guard's low end", b.low - guard, EXCEPTION_STACK_OVERFLOW },
            { "a variable on the stack", reinterpret_cast<std::uintptr_t>(&local), EXCEPTION_ACCESS_VIOLATION },
            { "null page", 0x10, EXCEPTION_ACCESS_VIOLATION },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what);
            // Both codes must give the same answer, so the address alone decides between overflow
            // and access violation.
            for (int code : { SEGV_MAPERR, SEGV_ACCERR }) {
                const siginfo_t info = report(SIGSEGV, code, row.address);
                EXPECT_EQ(dzt::sys::faultCode(SIGSEGV, &info), row.expected);
            }
        }
    };
    {
        SCOPED_TRACE("main thread");
        check();
    }
    {
        SCOPED_TRACE("thread of its own");
        std::thread t(check);
        t.join();
    }
}

namespace {

// These are globals because decide gets nothing but the report. A test that lets decide take the
// fault has to set g_resume before it faults.
dzt::sys::FaultResumePoint g_resume;
dzt::sys::FaultReport g_report;
bool g_take = true;

dzt::sys::FaultResumePoint* decide(const dzt::sys::FaultReport& fault)
{
    // Stored before the choice is made, so the code that resumes can look at the report.
    g_report = fault;
    return g_take ? &g_resume : nullptr;
}

void previousSegvHandler(int)
{
    // Returning would run the faulting instruction again and fault without end. _exit may be
    // called in a signal handler, and 42 differs from the other exit codes used by the tests.
    _exit(42);
}

// Each case runs in a child process: the handler is process-wide.
class FaultHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef DZT_SANITIZE
        GTEST_SKIP() << "signal handlers are not tested under the sanitizers";
#endif
    }
};

} // namespace

// A fault the decider takes resumes at its point, with the code, the
// instruction and the thread in the report.
TEST_F(FaultHandlerTest, TakenFaultResumesAtTheDecidersPoint)
{
    // The exit status is all the parent sees: 2 when installing goes wrong, 1 when the report is
    // wrong, 0 when everything held.
    EXPECT_EXIT(([] {
        if (!dzt::sys::installFaultHandler(&decide) || dzt::sys::installFaultHandler(&decide))
            _exit(2); // the second install must be refused
        volatile int resumed = 0;
        // The macro yields 0 when the point is set and something else when a fault resumes there,
        // so the else branch runs after the fault and not before.
        if (DZT_SET_FAULT_RESUME_POINT(g_resume) == 0)
            accessViolation();
        else
            resumed = 1;
        const bool ok = resumed == 1 && g_report.code == EXCEPTION_ACCESS_VIOLATION && g_report.address != 0
            && g_report.thread == static_cast<DWORD>(syscall(SYS_gettid));
        _exit(ok ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(FaultHandlerTest, DeclinedFaultGoesToThePreviousHandler)
{
    EXPECT_EXIT(([] {
        // Set before installing, so that the fault handler finds it as the previous one and can
        // pass the fault on.
        std::signal(SIGSEGV, previousSegvHandler);
        dzt::sys::installFaultHandler(&decide);
        g_take = false;
        accessViolation();
        // Reached if accessViolation returns; status 0 then fails the test, which wants 42.
        _exit(0);
    })(),
        testing::ExitedWithCode(42), "");
}

TEST_F(FaultHandlerTest, UninstallPutsThePreviousHandlerBack)
{
    EXPECT_EXIT(([] {
        std::signal(SIGSEGV, previousSegvHandler);
        dzt::sys::installFaultHandler(&decide);
        dzt::sys::uninstallFaultHandler();
        if (dzt::sys::faultHandlerInstalled())
            _exit(1);
        // g_take is still true here, so 42 shows that decide was no longer asked.
        accessViolation();
        _exit(0);
    })(),
        testing::ExitedWithCode(42), "");
}

// The main thread's stack grows until the kernel's gap to the next mapping:
// a mapping placed below it stops it early, and the fault there (inside the
// stack's bounds, below its lowest mapped page) is an overflow all the same.
TEST_F(FaultHandlerTest, OverflowStoppedByAnotherMappingIsAnOverflow)
{
    EXPECT_EXIT(([] {
        dzt::sys::prepareThreadForFaults();
        dzt::sys::installFaultHandler(&decide);
        const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        int local = 0;
        // Three MiB below a local variable, rounded down to a page start. Since a page size is a
        // power of two, the mask clears the low bits: 12 of them for 4096.
        const std::uintptr_t below = (reinterpret_cast<std::uintptr_t>(&local) - 3 * 1024 * 1024) & ~(page - 1);
        // MAP_FIXED_NOREPLACE fails where something is already mapped, instead of replacing it. A
        // kernel that doesn't know the flag may choose another address, so the result is compared
        // with the wanted one.
        void* blocker = mmap(
            reinterpret_cast<void*>(below), page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (blocker != reinterpret_cast<void*>(below))
            _exit(3); // the space below the stack is taken: nothing to show
        // Stays -1 unless recurseForever returns, so the exit test tells a resumed overflow from a
        // recursion that ended.
        volatile int result = -1;
        if (DZT_SET_FAULT_RESUME_POINT(g_resume) == 0)
            result = recurseForever(0);
        _exit(result == -1 && g_report.code == EXCEPTION_STACK_OVERFLOW ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}
