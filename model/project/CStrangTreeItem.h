#pragma once
// The trade-roots folder embedded in the project: the tree folder whose
// children are the building's trade roots.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CStrangTreeItem : public CProElement {
    DECLARE_DYNAMIC(CStrangTreeItem)
    DZT_ELEMENT_ROW(CStrangTreeItem)
public:
    CStrangTreeItem();
    ~CStrangTreeItem() override;

    // With a child and mode 0: the child's parent becomes the folder and it is appended to
    // the folder's own list; a root already under the folder (a building holds it) is
    // answered as it is. Otherwise none.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // Takes the child out of the folder's own list, deleting it when asked; true.
    bool removeChild(CProElement* child, bool destroy) override;
};
