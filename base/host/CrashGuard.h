#pragma once
// The crash guard: code that may fault runs inside a bracket; a fatal
// processor fault (access violation, stack overflow, bus error, illegal
// instruction, trap, integer division by zero) inside it resumes at the
// innermost bracket's pop instead of ending the process, and the thread's main
// window gets one UM_CRASH_NOTICE per process.
//
// A resume point is recorded in the caller's own frame, so the bracket is a
// macro: DZT_CRASH_GUARDED(statement) records the point in the slot the push
// will use, pushes, runs the statement and pops; after a fault it goes
// straight to the pop. Locals changed inside the statement and read
// after it must be volatile; destructors of objects inside the statement do
// not run after a fault. A C++ exception leaves the bracket popped.
//
// The faults themselves are taken by platform/sys/FaultSignals; the guard
// only decides whether a bracket is open on the faulting thread and where it
// resumes.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"
#include "platform/sys/FaultSignals.h"

constexpr UINT UM_CRASH_NOTICE = 0x59A; // WM_USER + 410

// Commits the resume point recorded in dzt::host::crashGuardSlot() and counts
// it. Past 30 open brackets the point is counted but not stored.
void pushCrashGuard();
// Takes the innermost resume point off; does nothing when none is open.
void popCrashGuard();

namespace dzt::host {

// Where the next push's resume point is recorded: the top free entry of the
// guard stack, or a per-thread scratch slot once the stack is full.
dzt::sys::FaultResumePoint& crashGuardSlot();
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

// Where a fault resumes: the innermost bracket pushed on the faulting thread,
// or null when there is none. Called by the fault handler.
dzt::sys::FaultResumePoint* crashGuardResumePoint(const dzt::sys::FaultReport& fault);

} // namespace dzt::host

#define DZT_CRASH_GUARDED(...)                                                                                         \
    do {                                                                                                               \
        if (DZT_SET_FAULT_RESUME_POINT(::dzt::host::crashGuardSlot()) == 0) {                                          \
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
