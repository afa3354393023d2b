#pragma once
// The small host-facing operations beside the requests: marking the project
// modified, the program time stamp and the norm-variant flag.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

// Marks the host document modified, clears the date-set flag, restarts the
// undo timer and, while a project is open, logs "MODIFIED <n> " to the
// output pane.
void setProjektModified();

void setProgramTimestamp(DWORD low, DWORD high);
// Copies the time stamp to *value; nothing for null.
void getProgramTimestamp(ULONGLONG* value);

// The SNiP norm variant: set by the host, never cleared by the library.
void setSnipMode();
BYTE isSnipMode();

namespace dzt::host {

// The logged modifications so far.
DWORD modificationCount();
// Counter, time stamp and norm-variant flag back to their start values.
void resetProjectModifiedForTests();

} // namespace dzt::host

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kProjectModifiedState;
