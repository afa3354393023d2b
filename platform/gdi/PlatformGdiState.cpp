/*
 * Adds this folder's state registrations to the caller's collection; a store without a line here
 * is not registered by this call.
 */
#include "platform/gdi/PlatformGdiState.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTable.h"
#include "platform/gdi/ImageObjects.h"
#include "platform/gdi/TextLayout.h"

void registerPlatformGdiState(dzt::StateRegistrations& into)
{
    into.add(kGdiTableState);
    into.add(kTextMetricsModeState);
    into.add(kWindowSurfacesState);
    into.add(kDefaultPaintingState);
    into.add(kImageObjectsState);
}
