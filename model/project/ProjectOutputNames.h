#pragma once
// The output pane's names, from the element and the current project's module items.

#include "base/services/OutputPaneNames.h"

namespace dzt::model {

class ProjectOutputNames : public OutputPaneNames {
public:
    ~ProjectOutputNames() override;
    CString elementName(CProElement& element) override;
    CString elementNumber(CProElement& element) override;
    DWORD elementId(CProElement& element) override;
    bool moduleTitle(int moduleId, bool last, CString& title) override;
};

} // namespace dzt::model
