#pragma once
// The workbench tree as the host shows it, until the library's own tree
// control exists: items are deleted and filtered through the host's requests.

#include "base/services/TreeUiServices.h"

namespace dzt::host {

class HostTreeServices : public TreeUiServices {
public:
    ~HostTreeServices() override;
    void deleteTreeItem(HTREEITEM item) override;
    void updateTreeFilter(CProElement& element) override;
};

} // namespace dzt::host
