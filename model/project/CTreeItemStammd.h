#pragma once
// The master-data folder embedded in the project: it holds the material,
// variables and component roots.

#include "model/element/CProElement.h"

class CTreeItemStammd : public CProElement {
    DECLARE_DYNAMIC(CTreeItemStammd)
public:
    CTreeItemStammd();
    ~CTreeItemStammd() override;

    LPCTSTR getNodeName() override;
};
