/*
 * Adds the registrations of the three unit stores to the collection the caller passes in.
 */
#include "base/units/BaseUnitsState.h"

#include "base/units/CEinheiten.h"
#include "base/units/ResultRing.h"
#include "base/units/dorUnitSetting.h"

void registerBaseUnitsState(dzt::StateRegistrations& into)
{
    into.add(kUnitSettingsState);
    into.add(kUnitSystemState);
    into.add(kUnitTextRingsState);
}
