#pragma once
// Scripts and popup menus: a tracked popup that has no queued choice runs the
// next lines of the script being run inside its loop (installed at start-up
// and at every reset), and a window's picture shows the open popups over it.

#include "platform/core/ErrorOr.h"
#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/PopupTracking.h"

#include <string>

namespace dzt::drive {

// Makes the popup tracking run the script's next lines while it waits.
void installMenuScripts();
// The window's top-level window as PNG with every open popup painted over it.
ErrorOr<void> writeWindowPngWithPopups(HWND window, const std::string& path);
// One line per item of a recorded tree ("  ID "TEXT" flags"), children indented.
std::string formatTrackedTree(const std::vector<dzt::win::TrackedItem>& tree, int indent = 0);

} // namespace dzt::drive

extern const dzt::StateRegistration kMenuScriptsState;
