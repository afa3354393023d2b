#pragma once
// The master-data folder embedded in the project: it holds the material,
// variables and component roots.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CTreeItemStammd : public CProElement {
    DECLARE_DYNAMIC(CTreeItemStammd)
    DZT_ELEMENT_ROW(CTreeItemStammd)
public:
    CTreeItemStammd();
    ~CTreeItemStammd() override;
};
