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

    // Its own attributes carry nothing.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // The base; in the host's filtered product variant the child shows only through a tree filter.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // None: the folder is a root of the tree.
    CProElement* getParent() override;
    int getIconIndex() override;
};
