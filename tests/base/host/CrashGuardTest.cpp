#include "base/host/CrashGuard.h"
#include "tests/testkit/Faults.h"

#include "base/host/CHostState.h"
#include "entry/DllMain.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace dzt::test;

HINSTANCE libraryHandle()
{
    return dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&DllMain));
}

LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, m, w, l);
}

HWND makeMainWindow()
{
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = u"CrashMain";
    RegisterClass(&wc);
    HWND h = CreateWindowEx(0, u"CrashMain", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    dzt::win::setThreadMainWindow(h);
    return h;
}

int countNotices(HWND main, std::vector<MSG>* out = nullptr)
{
    int n = 0;
    MSG m;
    while (PeekMessage(&m, main, UM_CRASH_NOTICE, UM_CRASH_NOTICE, PM_REMOVE)) {
        ++n;
        if (out)
            out->push_back(m);
    }
    return n;
}

// Each case runs in a child process: the guard installs process-wide signal handlers.
class CrashGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef DZT_SANITIZE
        GTEST_SKIP() << "signal handlers are not tested under the sanitizers";
#endif
    }
    static void attach()
    {
        ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    }
};

// A fault inside a bracket resumes at its pop; the depth is back and one notice
// names the faulting instruction and the access violation.
TEST_F(CrashGuardTest, AccessViolationResumesAtThePopAndPostsTheNotice)
{
    EXPECT_EXIT(([] {
        attach();
        HWND main = makeMainWindow();
        volatile int reached = 0;
        DZT_CRASH_GUARDED(accessViolation(); reached = 1);
        std::vector<MSG> notices;
        const bool ok = reached == 0 && getHostState()->guardDepth == 0 && countNotices(main, &notices) == 1
            && notices[0].wParam != 0 && notices[0].lParam == 0xC0000005;
        _exit(ok ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(CrashGuardTest, NestedFaultResumesAtTheInnerPop)
{
    EXPECT_EXIT(([] {
        attach();
        volatile int innerDone = 0, outerDone = 0, depthInside = -1;
        DZT_CRASH_GUARDED({
            DZT_CRASH_GUARDED(accessViolation(); innerDone = 1);
            depthInside = getHostState()->guardDepth;
            outerDone = 1;
        });
        _exit(innerDone == 0 && outerDone == 1 && depthInside == 1 && getHostState()->guardDepth == 0 ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(CrashGuardTest, IntegerDivisionByZeroIsHandled)
{
    EXPECT_EXIT(([] {
        attach();
        HWND main = makeMainWindow();
        volatile int result = 7;
        DZT_CRASH_GUARDED(result = divideByZero());
        std::vector<MSG> notices;
        const int n = countNotices(main, &notices);
        _exit(result != 7 ? 1 : n != 1 ? 2 : notices[0].lParam != 0xC0000094 ? 3 : 0);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(CrashGuardTest, FaultOutsideAnyBracketIsNotIntercepted)
{
    EXPECT_EXIT(([] {
        attach();
        accessViolation();
        _exit(0);
    })(),
        testing::KilledBySignal(SIGSEGV), "");
}

// Two faults in one process: both are resumed from, one notice is posted.
TEST_F(CrashGuardTest, OneNoticePerProcess)
{
    EXPECT_EXIT(([] {
        attach();
        HWND main = makeMainWindow();
        volatile int resumed = 0;
        DZT_CRASH_GUARDED(accessViolation());
        resumed = resumed + 1;
        DZT_CRASH_GUARDED(accessViolation());
        resumed = resumed + 1;
        _exit(resumed == 2 && countNotices(main) == 1 && dzt::host::crashNoticePosted() ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

// Without a main window the fault is resumed from silently, and a later fault is announced.
TEST_F(CrashGuardTest, FaultWithoutMainWindowLeavesTheNoticeForLater)
{
    EXPECT_EXIT(([] {
        attach();
        DZT_CRASH_GUARDED(accessViolation());
        const bool silent = !dzt::host::crashNoticePosted();
        HWND main = makeMainWindow();
        DZT_CRASH_GUARDED(accessViolation());
        _exit(silent && countNotices(main) == 1 ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(CrashGuardTest, CxxExceptionPassesThroughAndClosesTheBracket)
{
    EXPECT_EXIT(([] {
        attach();
        HWND main = makeMainWindow();
        bool caught = false;
        try {
            DZT_CRASH_GUARDED(throw std::runtime_error("x"));
        } catch (const std::runtime_error&) {
            caught = true;
        }
        _exit(caught && getHostState()->guardDepth == 0 && countNotices(main) == 0 ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

void previousFpeHandler(int)
{
    _exit(42);
}

// A floating-point fault is not the guard's: it reaches the handler installed before.
TEST_F(CrashGuardTest, FloatingPointFaultPassesToThePreviousHandler)
{
    EXPECT_EXIT(([] {
        std::signal(SIGFPE, previousFpeHandler);
        attach();
        feenableexcept(FE_DIVBYZERO);
        volatile double zero = 0.0;
        volatile double r = 0;
        DZT_CRASH_GUARDED(r = 1.0 / zero);
        (void)r;
        _exit(0);
    })(),
        testing::ExitedWithCode(42), "");
}

// Integer overflow is not among the faults the guard takes: the overflow
// report goes on to the handler installed before, like a floating-point one.
TEST_F(CrashGuardTest, IntegerOverflowPassesToThePreviousHandler)
{
    EXPECT_EXIT(([] {
        std::signal(SIGFPE, previousFpeHandler);
        attach();
        siginfo_t info {};
        info.si_signo = SIGFPE;
        info.si_code = FPE_INTOVF;
        DZT_CRASH_GUARDED(dzt::sys::handleFaultSignal(SIGFPE, &info, nullptr));
        _exit(0);
    })(),
        testing::ExitedWithCode(42), "");
}

void previousSegvHandler(int)
{
    _exit(42);
}

// A fault signal that another process or the program itself sends is no
// processor fault: it goes on to the handler installed before.
TEST_F(CrashGuardTest, SentFaultSignalPassesToThePreviousHandler)
{
    EXPECT_EXIT(([] {
        std::signal(SIGSEGV, previousSegvHandler);
        attach();
        DZT_CRASH_GUARDED(std::raise(SIGSEGV));
        _exit(0);
    })(),
        testing::ExitedWithCode(42), "");
}

TEST_F(CrashGuardTest, NoInterceptionAfterDetach)
{
    EXPECT_EXIT(([] {
        attach();
        DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
        DZT_CRASH_GUARDED(accessViolation());
        _exit(0);
    })(),
        testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashGuardTest, DetachRestoresThePreviousHandler)
{
    EXPECT_EXIT(([] {
        std::signal(SIGSEGV, [](int) { _exit(43); });
        attach();
        DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
        accessViolation();
        _exit(0);
    })(),
        testing::ExitedWithCode(43), "");
}

// A resume point belongs to the thread that pushed it: another thread's fault passes on.
TEST_F(CrashGuardTest, FaultOnAnotherThreadPassesOn)
{
    EXPECT_EXIT(([] {
        attach();
        DZT_CRASH_GUARDED({
            std::thread t(accessViolation);
            t.join();
        });
        _exit(0);
    })(),
        testing::KilledBySignal(SIGSEGV), "");
}

std::vector<int> g_returned;

void nest(int level, int deepest, bool fault)
{
    DZT_CRASH_GUARDED({
        if (level < deepest)
            nest(level + 1, deepest, fault);
        else if (fault)
            accessViolation();
    });
    g_returned.push_back(level * 100 + getHostState()->guardDepth);
}

// Regression: brackets past the thirtieth are counted, not stored; a fault among
// them resumes at the thirtieth with the depth set back to 30.
TEST_F(CrashGuardTest, FaultBeyondThirtyBracketsResumesAtTheThirtieth)
{
    EXPECT_EXIT(([] {
        attach();
        nest(1, 35, true);
        std::vector<int> expected;
        for (int level = 30; level >= 1; --level)
            expected.push_back(level * 100 + level - 1);
        _exit(g_returned == expected && getHostState()->guardDepth == 0 ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

TEST_F(CrashGuardTest, BracketsBeyondThirtyWithoutFaultOnlyCount)
{
    EXPECT_EXIT(([] {
        attach();
        nest(1, 34, false);
        bool ok = g_returned.size() == 34 && getHostState()->guardDepth == 0;
        // The stored entries still work afterwards.
        volatile int after = 0;
        DZT_CRASH_GUARDED(accessViolation());
        after = 1;
        _exit(ok && after == 1 ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

// Regression: a stack overflow was reported as an access violation. It is
// handled on the alternate stack, resumed from, and its notice carries the
// overflow code, on the main thread (a stack that grows) as on a thread of its own.
bool overflowResumedWithItsCode()
{
    HWND main = makeMainWindow();
    volatile int result = -1;
    DZT_CRASH_GUARDED(result = recurseForever(0));
    std::vector<MSG> notices;
    return result == -1 && getHostState()->guardDepth == 0 && countNotices(main, &notices) == 1
        && notices[0].lParam == 0xC00000FD;
}

TEST_F(CrashGuardTest, StackOverflowInsideABracketIsResumedFrom)
{
    EXPECT_EXIT(([] {
        attach();
        _exit(overflowResumedWithItsCode() ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(([] {
        attach();
        bool ok = false;
        std::thread t([&ok] { ok = overflowResumedWithItsCode(); });
        t.join();
        _exit(ok ? 0 : 1);
    })(),
        testing::ExitedWithCode(0), "");
}

// Regression: a pop with nothing pushed leaves the depth at 0.
TEST(CrashGuardStateTest, PopAtDepthZeroDoesNothing)
{
    getHostState()->guardDepth = 0;
    popCrashGuard();
    EXPECT_EQ(getHostState()->guardDepth, 0);
    pushCrashGuard();
    EXPECT_EQ(getHostState()->guardDepth, 1);
    popCrashGuard();
    popCrashGuard();
    EXPECT_EQ(getHostState()->guardDepth, 0);
}

} // namespace
