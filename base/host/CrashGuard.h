#pragma once
// The crash guard: code that may fault runs inside a bracket; a fatal
// processor fault (access violation, bus error, illegal instruction, trap,
// integer division by zero) inside it resumes at the innermost bracket's pop
// instead of ending the process, and the thread's main window gets one
// UM_CRASH_NOTICE per process.
//
// A resume point is recorded with sigsetjmp in the caller's own frame, so the
// bracket is a macro: DZT_CRASH_GUARDED(statement) records the point in the
// slot the push will use, pushes, runs the statement and pops; after a fault
// it goes straight to the pop. Locals changed inside the statement and read
// after it must be volatile; destructors of objects inside the statement do
// not run after a fault. A C++ exception leaves the bracket popped.
//
// The handler works on signals (SIGSEGV, SIGBUS, SIGILL, SIGTRAP, and SIGFPE
// for integer division) on an alternate stack that each pushing thread gets;
// what it does not handle goes to the handler that was installed before.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <csetjmp>
#include <csignal>

constexpr UINT UM_CRASH_NOTICE = 0x59A; // WM_USER + 410

// Exception codes the notice carries, as the original platform numbers them.
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;

// Commits the resume point recorded in dzt::host::crashGuardSlot() and counts
// it. Past 30 open brackets the point is counted but not stored.
void pushCrashGuard();
// Takes the innermost resume point off; does nothing when none is open.
void popCrashGuard();

namespace dzt::host {

// Where the next push's resume point is recorded: the top free entry of the
// guard stack, or a per-thread scratch slot once the stack is full.
sigjmp_buf& crashGuardSlot();
// Called on the resume path: posts the recorded notice to the thread's main
// window unless one was posted before in this process.
void crashGuardResumed();

// Installs the handler (attach); false when it was installed already.
bool installCrashGuard();
// Restores the handlers that were there before (detach).
void removeCrashGuard();
bool crashGuardInstalled();
// True once a notice was posted in this process.
bool crashNoticePosted();
// Clears the notice flag and pending notice (tests only).
void resetCrashGuardForTests();

// The signal handler itself, installed by installCrashGuard.
void crashGuardHandler(int signal, siginfo_t* info, void* context);

} // namespace dzt::host

#define DZT_CRASH_GUARDED(...)                                                                                         \
    do {                                                                                                               \
        if (sigsetjmp(::dzt::host::crashGuardSlot(), 1) == 0) {                                                        \
            ::pushCrashGuard();                                                                                        \
            try {                                                                                                      \
                __VA_ARGS__;                                                                                           \
            } catch (...) {                                                                                            \
                ::popCrashGuard();                                                                                     \
                throw;                                                                                                 \
            }                                                                                                          \
        } else {                                                                                                       \
            ::dzt::host::crashGuardResumed();                                                                          \
        }                                                                                                              \
        ::popCrashGuard();                                                                                             \
    } while (0)

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kCrashGuardState;
