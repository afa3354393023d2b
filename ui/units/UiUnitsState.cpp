/*
 * Adds this directory's single store, the unit-control list, to the registrations.
 */
#include "ui/units/UiUnitsState.h"

#include "ui/units/CUnitLableButton.h"

void registerUiUnitsState(dzt::StateRegistrations& into)
{
    into.add(kUnitCtrlDataListState);
}
