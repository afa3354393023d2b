#pragma once
// Processor faults as the original platform reports them; the one place that
// knows about signals. A fault the processor raises (SIGSEGV, SIGBUS, SIGILL,
// SIGTRAP, integer division SIGFPE) gets its Win32 exception code and is
// offered to one decider, which answers the resume point to continue at or
// null. A fault the decider declines, a fault signal sent by a process, and
// floating-point faults and integer overflow go to the handler installed before.
//
// A resume point is filled in the caller's own frame by
// DZT_SET_FAULT_RESUME_POINT, which answers 0 when it records and non-zero
// when execution comes back to it after a fault (sigsetjmp with the signal mask).

#include "platform/core/WinTypes.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>

// Exception codes as the original platform numbers them.
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;

namespace dzt::sys {

using FaultResumePoint = sigjmp_buf;

struct FaultReport {
    DWORD code = 0; // one of the EXCEPTION_ codes above
    std::uintptr_t address = 0; // the faulting instruction
    DWORD thread = 0; // the faulting thread, as GetCurrentThreadId numbers it
};

// Runs inside the signal handler on the faulting thread, so it may only touch
// lock-free atomics and plain data. Answers where to resume, or null to pass on.
using FaultDecider = FaultResumePoint* (*)(const FaultReport& fault);

// Installs the handler with its decider; false (nothing changed) when one is installed.
bool installFaultHandler(FaultDecider decider);
// Puts back the handlers that were there before; nothing when none is installed.
void uninstallFaultHandler();
bool faultHandlerInstalled();

// Readies the calling thread for faults: an alternate signal stack, so an
// overflow of its own stack can still be handled (a stack the thread already
// has is kept), and its stack bounds, so an overflow is told apart. Only the
// first call on a thread does work.
void prepareThreadForFaults();

// The code of a signal as the handler reports it; 0 for one it passes on.
// A SIGSEGV is a stack overflow when its address lies in the calling thread's
// stack guard (known once the thread is prepared with prepareThreadForFaults).
DWORD faultCode(int signal, const siginfo_t* info);

// The installed signal handler; tests hand it reports the processor cannot
// easily be made to raise.
void handleFaultSignal(int signal, siginfo_t* info, void* context);

} // namespace dzt::sys

#define DZT_SET_FAULT_RESUME_POINT(point) sigsetjmp((point), 1)
