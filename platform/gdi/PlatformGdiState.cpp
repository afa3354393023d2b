#include "platform/gdi/PlatformGdiState.h"

#include "platform/gdi/GdiTable.h"

void registerPlatformGdiState(dzt::StateRegistrations& into) { into.add(kGdiTableState); }
