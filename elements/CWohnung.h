#pragma once
// The apartment: the level between a floor and its rooms, hidden while the
// project's apartment mode is off. It creates new rooms through the new-room
// dialogs, sums its rooms and passes height questions on to its floor.

#include "elements/CadLabels.h"
#include "elements/Structure.h"
#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CWohnung : public CProElement, public dzt::elements::StructureSums {
    DECLARE_DYNCREATE(CWohnung)
    DZT_ELEMENT_ROW(CWohnung)
public:
    CWohnung();
    ~CWohnung() override;

    // With the CAD link and an open bracket: the own label, then the rooms'; 1, else 0.
    int updateCadLabels() override;
    int syncCadObjects() override;
    // Shows the apartment when the project's apartment mode is on.
    void afterLoad() override;
    // "GD" (exact name) is consumed unread.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    // Deletes the children; the kept foreign items stay.
    void clearChildren() override;
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    // Without a child a new room through the new-room dialog.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    CString getFullNumber() override;
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    bool setProperty(DWORD code, DWORD_PTR value) override;
    // "HUEB" and the sill height are the floor's; every other code answers the default.
    double getDoubleValue(DWORD code, double defaultValue) override;
    bool checkElement(int level) override;

    // The label with WNR and NAME, in the print language on the layers of its floor.
    void insertApartmentLabel();
    void getApartmentLabelAttributes(dzt::elements::LabelAttributes& list);

    // Parent, number and name of the source, and a clone of each of its children.
    void copyApartment(CWohnung* source);
};
