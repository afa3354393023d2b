/*
 * Hands the state descriptors of the class library's process-wide stores, from the handle maps to
 * the default visual manager and the toolbar images, to the caller's registrations; a descriptor
 * left out of this list is not registered here, and the order carries no meaning.
 */
#include "platform/afx/PlatformAfxState.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMemDC.h"
#include "platform/afx/CMenuImages.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CImageList.h"
#include "platform/afx/CMFCToolBar.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"

void registerPlatformAfxState(dzt::StateRegistrations& into)
{
    into.add(kExtensionModulesState);
    into.add(kDefaultVisualManagerState);
    into.add(kWindowHandleMapState);
    into.add(kDcHandleMapState);
    into.add(kGdiObjectHandleMapState);
    into.add(kImageListHandleMapState);
    into.add(kMenuHandleMapState);
    into.add(kAfxGlobalDataState);
    into.add(kMenuImagesState);
    into.add(kMemDcState);
    into.add(kToolBarImagesState);
}
