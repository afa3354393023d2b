#pragma once
// What the library needs of the host and of platform parts not built yet:
// its tree bitmaps.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"


namespace dzt {

class HostServices {
public:
    virtual ~HostServices();
    // The host's bitmap resource added to the host's tree image list: its index. The base:
    // 0, nothing added.
    virtual int addHostTreeBitmap(UINT resourceId);
};

} // namespace dzt
