/*
 * Collects the state registrations of the ui parts into the caller's list; a new process-wide
 * store needs its line here.
 */
#include "ui/UiState.h"

#include "ui/CdorVisualManager.h"
#include "ui/CAdvMsgBox.h"
#include "ui/ContextMenuHooks.h"
#include "ui/CDblComboBox.h"
#include "ui/SubclassStandardControls.h"

void registerUiState(dzt::StateRegistrations& into)
{
    into.add(kContextMenuHooksState);
    into.add(kVisualStyleState);
    into.add(kAdvMsgBoxState);
    into.add(kComboDropPlacedState);
    into.add(kStandardControlSkinState);
}
