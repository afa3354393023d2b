#pragma once
// Stopwatches for finding where time goes: 256 process-wide watches summing
// milliseconds of the tick count, and a text report of them.

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>

class CStringList;

// A watch started at construction; stop adds the time since then to the
// watch's total, whatever its start/stop depth.
class CStopWatch {
public:
    explicit CStopWatch(BYTE index);
    // Milliseconds since construction, also added to the watch's total.
    DWORD stop();

private:
    BYTE m_index;
    DWORD m_start;
};

// Starts watch i unless it runs already; nested starts need as many stops.
void startStopWatch(BYTE index);
// Ends the outermost start of watch i: answers the milliseconds added, or 0
// for an inner stop or a watch that was not started.
DWORD stopStopWatch(BYTE index);
void resetStopWatch(BYTE index);
// Restarts the report's time and resets watches 0 to 254.
void resetAllStopWatches();
// The report of watches 0 to 254 with a total, named by the list's entries in
// order ("(no Name)" past its end or without a list); also sent to the debug output.
CString reportStopWatches(const CStringList* names);

// The process-wide watches.
struct StopWatchTable {
    struct Watch {
        DWORD total = 0;
        DWORD depth = 0;
        DWORD start = 0;
    };
    std::array<Watch, 256> watches {};
    DWORD reportStart = 0;

    static StopWatchTable& instance();
    // Every watch and the report start back to zero, as at load.
    static void resetForTests();
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kStopWatchesState;
