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
    // Runs the new-construction-section dialog: true on OK with the name and number the
    // user gave, false when cancelled (the base: nothing is made).
    virtual bool runNewBauabschnittDialog(CString& name, int& number);
};

} // namespace dzt
