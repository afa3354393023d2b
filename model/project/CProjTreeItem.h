#pragma once
// The buildings root: the project's node in the workbench tree. Its only
// child is the project's first building, which the project's building list
// owns.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CProjTreeItem : public CProElement {
    DECLARE_DYNAMIC(CProjTreeItem)
    DZT_ELEMENT_ROW(CProjTreeItem)
public:
    CProjTreeItem();
    ~CProjTreeItem() override;

    // No child: a new section from the new-section dialog (sections in use) or a new
    // element of the first section; a floor goes to the first building, another element
    // into its child list (mode 0) or, copied, into a new section.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // A building of the project's list leaves it (deleted when asked); any other child as the base.
    bool removeChild(CProElement* child, bool destroy) override;
    // Non-empty exactly when the project has a building.
    POSITION getFirstChildPosition(enProType filter) override;
    // The project's first building (made when missing); the position becomes empty.
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    bool isComplete() override;
    // Its child lives in the project's building list, which the base walks do not see:
    // marking and checking reach the buildings too.
    void setModifiedDown(int code) override;
    bool checkElement(int level) override;
};

namespace dzt::model {

// A new construction section of the class registered for type 2 with that name and
// number, or null when none is registered.
CProElement* newSection(LPCTSTR name, int number);

} // namespace dzt::model
