#include "platform/afx/PlatformAfxState.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CImageList.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/afx/CWnd.h"

void registerPlatformAfxState(dzt::StateRegistrations& into)
{
    into.add(kExtensionModulesState);
    into.add(kDefaultVisualManagerState);
    into.add(kWindowHandleMapState);
    into.add(kDcHandleMapState);
    into.add(kGdiObjectHandleMapState);
    into.add(kImageListHandleMapState);
}
