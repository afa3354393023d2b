#pragma once
// What the library needs of the host and of platform parts not built yet:
// its tree bitmaps and the shared fonts.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

class CFont;

namespace dzt {

class HostServices {
public:
    virtual ~HostServices();
    // The host's bitmap resource added to the host's tree image list: its index. The base:
    // 0, nothing added.
    virtual int addHostTreeBitmap(UINT resourceId);
    // Deletes a font of the shared record. The base does nothing.
    virtual void deleteFont(CFont* font);
};

} // namespace dzt
