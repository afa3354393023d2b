#pragma once
// Operations of other parts of the library that the entry routine, the host
// requests and setProjektModified call. The part that provides one sets its
// hook; an empty hook does nothing.

#include "platform/core/WinTypes.h"

#include <functional>

class CFont;
class CProElement;
class CWBTreeCtrl;

namespace dzt::host {

struct HostHooks {
    // Attach: the base module's entry in the project (module item 16, "Allgemein").
    std::function<void()> prepareBaseModuleEntry;
    // Detach: releases the region-map manager.
    std::function<void()> releaseRegionManager;
    // Detach: deletes one font of the shared record (the bold one first).
    std::function<void(CFont*)> deleteFont;

    // Restarts the undo snapshot timer.
    std::function<void()> scheduleUndoSnapshot;

    // The element's CAD passes and its modified marking.
    std::function<void(CProElement*)> syncCadObjects;
    std::function<void(CProElement*, int, int)> setElementModified;
    std::function<void(CProElement*)> updateCadLabels;

    // Recomputes the filter visibility of a tree's items from its root.
    std::function<void(CWBTreeCtrl*)> updateFilterVisibility;
};

HostHooks& hostHooks();
// Empties every hook and forgets the current project.
void resetHostHooksForTests();

} // namespace dzt::host
