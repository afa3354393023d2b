/*
 * Passes a change on to the host's document and project, to the undo service and, while a project
 * is open, to the output pane. Beside that it keeps a change count, a 64-bit time stamp and a flag
 * as plain process-wide values without a lock.
 */
#include "base/host/ProjectModified.h"

#include "base/host/CHostState.h"
#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"
#include "base/host/OutputPane.h"
#include "base/services/ServiceRecord.h"
#include "base/services/UndoServices.h"
#include "platform/core/CString.h"

namespace {

DWORD g_modificationCount = 0;
ULONGLONG g_programTimestamp = 0;
BYTE g_snipMode = 0;

} // namespace

void setProjektModified()
{
    if (IHostProject* project = dzt::host::currentHostProject()) {
        if (IHostDocument* document = project->hostDocument())
            document->SetModifiedFlag(TRUE);
        project->clearDateSet();
    }
    dzt::undoServices().scheduleSnapshot();
    if (!getHostState()->projectOpen)
        return;
    // Counted only past the open-project test, so changes made without an open project leave no
    // gap in the logged numbers.
    ++g_modificationCount;
    CString line;
    line.Format(u"MODIFIED %d %s", static_cast<int>(g_modificationCount), u"");
    appendOutputText(line.GetString());
}

void setProgramTimestamp(DWORD low, DWORD high)
{
    // The cast must come before the shift, because a 32-bit value cannot be shifted by 32; high 1
    // and low 2 give 0x100000002.
    g_programTimestamp = (static_cast<ULONGLONG>(high) << 32) | low;
}

void getProgramTimestamp(ULONGLONG* value)
{
    if (value)
        *value = g_programTimestamp;
}

void setSnipMode()
{
    g_snipMode = 1;
}

BYTE isSnipMode()
{
    return g_snipMode;
}

namespace dzt::host {

DWORD modificationCount()
{
    return g_modificationCount;
}

void resetProjectModifiedForTests()
{
    g_modificationCount = 0;
    g_programTimestamp = 0;
    g_snipMode = 0;
}

} // namespace dzt::host

constinit const dzt::StateRegistration kProjectModifiedState { "project modified", nullptr, nullptr, &dzt::host::resetProjectModifiedForTests };
