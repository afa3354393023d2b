#pragma once
// The one record the library shares with the host: the host finds it through
// getHostState and reads and fills its fields in this order. It lives in
// static storage, so its address never changes while the process runs; the
// start-up list constructs it at load and destroys it at unload.

#include "platform/afx/CGdiObject.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/CList.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/CImage.h"
#include "platform/sys/FaultSignals.h"

// One resume point of the crash guard. context holds the caller's stack
// pointer, frame pointer and resume address; thread names the thread that
// pushed it (as GetCurrentThreadId numbers it), the only one it is valid on.
struct CCrashResumePoint {
    dzt::sys::FaultResumePoint context;
    DWORD thread;
};

constexpr int kCrashGuardCapacity = 30;
constexpr int kHostTreeImageCount = 9;

struct CHostState {
    CHostState();
    ~CHostState();
    CHostState(const CHostState&) = delete;
    CHostState& operator=(const CHostState&) = delete;

    BYTE projectOpen;
    LONG undoSuppressCount;
    HWND hostMainWnd;
    CFont* boldFont; // owned; deleted at unload
    CFont* guiFont; // owned; deleted at unload
    UINT msgCanDropProElementType;
    UINT msgCanDropProElement;
    UINT msgClipboardDropProElement;
    UINT msgDropProElement;
    // The project tree's expand and line images; empty until the tree loads them.
    CImage treeImages[kHostTreeImageCount];
    LONG guardDepth;
    CCrashResumePoint guardStack[kCrashGuardCapacity];
    CStringList hostTexts;
};

// The shared record; made on first use when the entry routine has not run yet.
CHostState* getHostState();

namespace dzt::host {

// The record when it is constructed, else null; safe inside a signal handler.
CHostState* hostStateIfConstructed();
// Start-up list entry points: construct (when not yet) and destroy (when constructed).
void constructHostState();
void destroyHostState();
// Sets every field back to its constructor value (ids and lists included).
void resetHostStateForTests();

} // namespace dzt::host

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kHostStateState;
