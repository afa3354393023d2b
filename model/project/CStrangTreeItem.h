#pragma once
// The trade-roots folder embedded in the project: the tree folder whose
// children are the building's trade roots. It is never saved.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"
#include "platform/core/StateRegistration.h"

#include <vector>

class CStrangTreeItem : public CProElement {
    DECLARE_DYNAMIC(CStrangTreeItem)
    DZT_ELEMENT_ROW(CStrangTreeItem)
public:
    CStrangTreeItem();
    ~CStrangTreeItem() override;

    // Nothing: the folder holds no data of its own.
    void afterLoad() override;
    // Every attribute is accepted.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Reads nothing.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // No node: the folder is not saved.
    CProNodeBase* getProNode() override;
    // With a child and mode 0: the child's parent becomes the folder and it is appended to
    // the folder's own list; a root already under the folder (a building holds it) is
    // answered as it is. Otherwise none.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // Takes the child out of the folder's own list, deleting it when asked; true.
    bool removeChild(CProElement* child, bool destroy) override;
    // 4 under a parent, else 2.
    int getIconIndex() override;
    // The first building's roots (heat generator, electrical, drinking water, gas) whose type
    // is the filter (0: any), in one list shared by every enumeration; empty when the first
    // building has no heat-generator root. The folder's own list is not walked.
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    // The base's pass, then the enumerated roots: the building owns them, so they are not in
    // the folder's own list.
    bool checkElement(int level) override;

    // The enumeration's roots for the filter, walked through slots 40 and 41.
    std::vector<CProElement*> enumerateRoots(enProType filter = static_cast<enProType>(0));
};

extern const dzt::StateRegistration kTradeRootListState;
