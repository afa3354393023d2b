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
};
