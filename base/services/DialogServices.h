#pragma once
// The choosers the data model runs.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CProElement;

namespace dzt {

class DialogServices {
public:
    virtual ~DialogServices();
    // Runs the child-type chooser modally for the parent: the element it created for
    // the chosen class (owned by the caller), or null when cancelled (the base).
    virtual CProElement* chooseChild(CProElement& parent);
    // Runs the riser and distributor chooser: the chosen element's id, 0 when cancelled (the base).
    virtual DWORD chooseStrangVerteiler(BYTE mode);
    // Runs the new-element dialog under the parent with the default name: 1 (OK) with the
    // number and name the user gave, 2 when cancelled (the base).
    virtual int runNewElementDialog(CProElement* parent, const CString& defaultName, int& number, CString& name);
};

} // namespace dzt
