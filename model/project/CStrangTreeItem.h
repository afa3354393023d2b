#pragma once
// The trade-roots folder embedded in the project: the tree folder whose
// children are the building's trade roots.

#include "model/element/CProElement.h"

class CStrangTreeItem : public CProElement {
    DECLARE_DYNAMIC(CStrangTreeItem)
public:
    CStrangTreeItem();
    ~CStrangTreeItem() override;

    LPCTSTR getNodeName() override;
};
