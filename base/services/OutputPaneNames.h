#pragma once
// What the output pane shows of an element and a module: the data model fills it.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CProElement;

namespace dzt {

class OutputPaneNames {
public:
    virtual ~OutputPaneNames();
    // The element's name and full number text. The base: empty texts.
    virtual CString elementName(CProElement& element);
    virtual CString elementNumber(CProElement& element);
    // The element's id; 0 (the base) when unknown.
    virtual DWORD elementId(CProElement& element);
    // The title of the project's module item with the id: the first such item, or the
    // last when asked; false (the base) when there is none.
    virtual bool moduleTitle(int moduleId, bool last, CString& title);
};

} // namespace dzt
