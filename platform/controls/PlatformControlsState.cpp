/*
 * Gathers the state registrations that the control sources define, the window scroll bars' among
 * them, into the list its caller passes in, and keeps nothing itself.
 */
#include "platform/controls/PlatformControlsState.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/SystemClasses.h"
#include "platform/controls/ToolTipControl.h"

void registerPlatformControlsState(dzt::StateRegistrations& into)
{
    into.add(kSystemControlClassesState);
    into.add(kControlStatesState);
    into.add(kWindowScrollBarsState);
    into.add(kToolTipToolsState);
    into.add(kModalRunsState);
}
