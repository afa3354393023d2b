#pragma once
// The room-template folder of the master data. It reads its "RAUM" nodes as
// template rooms, keeps any other node, and turns a room added to it into a
// template.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CVarsRaumliste : public CProElement {
    DECLARE_DYNCREATE(CVarsRaumliste)
    DZT_ELEMENT_ROW(CVarsRaumliste)
public:
    CVarsRaumliste();
    ~CVarsRaumliste() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    // Without a child a new template room; an ordinary room becomes a template.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
};
