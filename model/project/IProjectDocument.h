#pragma once
// The host's document of the project as the project reads it: besides what
// the host-facing code needs, its title and path name.

#include "base/host/IHostDocument.h"
#include "platform/core/CString.h"

class IProjectDocument : public IHostDocument {
public:
    ~IProjectDocument() override;
    virtual CString GetTitle() = 0;
    virtual CString GetPathName() = 0;
};
