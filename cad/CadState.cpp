/*
 * Adds the store of drawing handle maps to the registrations passed in.
 */
#include "cad/CadState.h"

#include "cad/CDwgHdlMap.h"

void registerCadState(dzt::StateRegistrations& into)
{
    into.add(kDwgHdlMapsState);
}
