#pragma once
// The construction section: between the building and its floors. Its check
// computes the floors' levels above ground from its base level and sums the
// areas and volumes below it; a change of its orientation turns the room
// components of all its rooms after a question.

#include "elements/CAllgProdaten.h"
#include "elements/CadLabels.h"
#include "elements/Structure.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"

class Geschoss;

class CBauabschnitt : public CProElement,
                      public dzt::elements::StructureSums,
                      public dzt::elements::SectionHeightSource {
    DECLARE_DYNCREATE(CBauabschnitt)
    DZT_ELEMENT_ROW(CBauabschnitt)
    DZT_ELEMENT_FIELDS
public:
    CBauabschnitt();
    ~CBauabschnitt() override;

    // With the CAD link and an open bracket: the own label, then the children's; 1, else 0.
    int updateCadLabels() override;
    int syncCadObjects() override;
    void afterLoad() override;
    CProNodeBase* getProNode() override;
    // Only onto the buildings root.
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    // Without a child a new floor through the new-floor dialog; a copied floor (mode not
    // 0) is offered the surface exchange.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // Empty while the project's section mode is off, else the own number text.
    CString getFullNumber() override;
    bool canDelete(CProElement* deleting) override;
    // All children, whatever the filter (they are floors).
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    bool checkElement(int level) override;

    // The sum of the storey heights of the floors numbered 0 and up, plus the level of floor 0.
    double getSectionHeight() override;
    // The first floor with the number; made (appended without tree update) when asked.
    Geschoss* getOrCreateGeschoss(int number, bool create);
    // Stores the orientation (1..8) and, after asking, turns the section's room components.
    void rotateSectionComponents(int newOrientation);

    // The label with BNR and NAME, inserted in the print language on the layers of floor 0.
    void insertSectionLabel();
    void getSectionLabelAttributes(dzt::elements::LabelAttributes& list);

    int getOrientation() const { return orientation; }
    void setOrientation(int value) { orientation = value; }
    CztHoehe baseLevel;

private:
    // Sets every floor's level above ground from the base level and the storey heights.
    void computeFloorLevels();
    // Offers the surface exchange for a copied floor and rewrites its surfaces on OK.
    void exchangeSurfaces(CProElement* floor);

    int orientation = 0;
};

// The rotation text of a change of orientation by delta steps of 45 degrees (-3..4), untranslated.
const char16_t* sectionRotationKey(int delta);
