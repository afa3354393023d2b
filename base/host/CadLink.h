#pragma once
// The host interface's use of the CAD connection: whether it can be used now,
// and the synchronisation with the check pass that the host triggers. The CAD
// library is bound on first call; when it is missing its operations answer
// 0, so the connection reads as unusable.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/module/DelayLoad.h"

#include <cstdint>

class CProElement;

// The CAD library's interaction bracket, on the caller's stack; opened is 0
// when the bracket did not open.
struct DorCadInteraction {
    std::int32_t opened;
    std::int32_t mode;
    std::int32_t flags;
    std::int32_t reserved;
};

// True when the product has the CAD connection, the CAD library has its
// connection and a live main window, and (unless busyAllowed) the CAD program
// is not busy; without idleAllowed only a busy CAD program counts.
bool isCadLinkUsable(BYTE idleAllowed, BYTE busyAllowed);
// In a product with the CAD connection: inside the CAD interaction bracket the
// element (or the whole project) synchronises its CAD objects, the project runs
// its check pass and the labels are updated; then the user is told when the
// host has just saved the project automatically.
void syncCadAndCheckProjekt(CProElement* element);

namespace dzt::host::cad {

std::int32_t connectionAvailable(std::int32_t purpose);
HWND mainWindow();
std::int32_t isBusy();
void beginInteraction(DorCadInteraction* bracket, std::int32_t mode, std::int32_t flags);
void endInteraction(DorCadInteraction* bracket);
void finish();

} // namespace dzt::host::cad
