#pragma once
// What the host-facing code needs of the host's document of the project. The
// host's document class implements it.

#include "platform/core/WinTypes.h"

class IHostDocument {
public:
    virtual ~IHostDocument();
    // Marks the document modified (or not), as CDocument::SetModifiedFlag.
    virtual void SetModifiedFlag(BOOL modified = TRUE) = 0;
    // True when the host has just saved the project automatically.
    virtual bool hasJustAutoSaved() = 0;
};
