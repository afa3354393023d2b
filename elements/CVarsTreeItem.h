#pragma once
// The variables root of the master data and the variables folder below it,
// which holds the variable tables. Both read only their "VarTabelle" child
// nodes; their own attributes carry nothing.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CVarTabelle;

class CVarsTreeItem : public CProElement {
    DECLARE_DYNCREATE(CVarsTreeItem)
    DZT_ELEMENT_ROW(CVarsTreeItem)
public:
    CVarsTreeItem();
    ~CVarsTreeItem() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Appends a table per "VarTabelle" node; other nodes are passed over. Deletes the node.
    bool setProNode(CProNodeBase* node, bool loading) override;
    LPCTSTR getName() override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
};

class CVarsTreeFolder : public CProElement {
    DECLARE_DYNCREATE(CVarsTreeFolder)
    DZT_ELEMENT_ROW(CVarsTreeFolder)
public:
    CVarsTreeFolder();
    ~CVarsTreeFolder() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Adds a table per "VarTabelle" node; other nodes are passed over. Deletes the node.
    bool setProNode(CProNodeBase* node, bool loading) override;
    LPCTSTR getName() override;
    int getIconIndex() override;
};

namespace dzt::elements {

// The host's product variant that shows most master data only through a tree filter.
bool filteredMasterData();

} // namespace dzt::elements
