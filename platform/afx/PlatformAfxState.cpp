#include "platform/afx/PlatformAfxState.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/CMFCVisualManager.h"

void registerPlatformAfxState(dzt::StateRegistrations& into)
{
    into.add(kExtensionModulesState);
    into.add(kDefaultVisualManagerState);
}
