/*
 * Forwards calls to the CAD library through delay-bound imports and builds two operations on them:
 * a test whether the link can be used, and a synchronisation run. The run opens an interaction
 * bracket, lets runPasses work on one element or the whole project, then finishes and closes the
 * bracket. Both give up early when the product lacks the CAD flag.
 */
#include "base/host/CadLink.h"

#include "base/host/CHostState.h"
#include "base/host/HostRequests.h"
#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"
#include "base/locale/SiblingLibraries.h"
#include "base/locale/Translate.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowManager.h"

namespace {

using dzt::module::DelayImport;
using dzt::siblings::cadCon;

DelayImport<std::int32_t(std::int32_t)> g_connectionAvailable { cadCon, "cadConnectionAvailable" };
DelayImport<HWND()> g_mainWindow { cadCon, "cadGetMainWindow" };
DelayImport<std::int32_t()> g_isBusy { cadCon, "cadIsBusy" };
DelayImport<void(DorCadInteraction*, std::int32_t, std::int32_t)> g_beginInteraction { cadCon, "cadBeginInteraction" };
DelayImport<void(DorCadInteraction*)> g_endInteraction { cadCon, "cadEndInteraction" };
DelayImport<void()> g_finish { cadCon, "cadFinish" };

bool productHasCad()
{
    return hostHasProductFlags(0, 1) != 0;
}

void runPasses(CProElement* element, bool markModified)
{
    IHostProject* project = dzt::host::currentHostProject();
    if (!project)
        return;
    project->syncElementCad(element);
    if (markModified)
        project->markElementModified(element, 0, false);
    project->checkProjekt();
    project->updateElementLabels(element);
}

} // namespace

namespace dzt::host::cad {

std::int32_t connectionAvailable(std::int32_t purpose)
{
    return g_connectionAvailable(purpose);
}

HWND mainWindow()
{
    return g_mainWindow();
}

std::int32_t isBusy()
{
    return g_isBusy();
}

void beginInteraction(DorCadInteraction* bracket, std::int32_t mode, std::int32_t flags)
{
    g_beginInteraction(bracket, mode, flags);
}

void endInteraction(DorCadInteraction* bracket)
{
    g_endInteraction(bracket);
}

void finish()
{
    g_finish();
}

} // namespace dzt::host::cad

bool isCadLinkUsable(BYTE idleAllowed, BYTE busyAllowed)
{
    namespace cad = dzt::host::cad;
    if (!productHasCad() || !cad::connectionAvailable(4))
        return false;
    HWND main = cad::mainWindow();
    if (!main || !IsWindow(main))
        return false;
    if (!busyAllowed && cad::isBusy())
        return false;
    if (idleAllowed)
        return true;
    // With both flags 0, a busy program is refused above and an idle one here.
    return cad::isBusy() != 0;
}

void syncCadAndCheckProjekt(CProElement* element)
{
    namespace cad = dzt::host::cad;
    if (!productHasCad())
        return;
    // Zeroed first, so opened reads 0 when the library is missing and nothing fills the bracket.
    DorCadInteraction bracket {};
    cad::beginInteraction(&bracket, 1, 1);
    if (!bracket.opened) {
        cad::endInteraction(&bracket);
        return;
    }
    IHostProject* project = dzt::host::currentHostProject();
    // A given element is marked modified after its sync; the whole-project run skips that marking.
    // Without a project no pass runs, but the bracket is still finished and closed.
    if (element)
        runPasses(element, true);
    else if (project)
        runPasses(project->asElement(), false);
    cad::finish();
    cad::endInteraction(&bracket);

    // Asked only after the bracket is closed, so the message box does not hold the CAD interaction
    // open while it waits for the user.
    IHostDocument* document = project ? project->hostDocument() : nullptr;
    if (document && document->hasJustAutoSaved())
        MessageBox(getHostState()->hostMainWnd, translateText("Das Projekt wurde automatisch gesichert."), nullptr,
            MB_OK | MB_ICONINFORMATION);
}
