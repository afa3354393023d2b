#pragma once
// The room: temperatures, dimensions, heights that fall back to its floor's,
// areas, volumes and its own loads; the calculating modules attach their
// results through extensions, and its room components are its children. The
// same class is a room template (type 4507) in the room-template folder.

#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"

#include <vector>

class CStringList;
class CZtBauteil;
class Geschoss;

class Raum : public CProElement {
    DECLARE_DYNCREATE(Raum)
    DZT_ELEMENT_ROW(Raum)
    DZT_ELEMENT_FIELDS
public:
    Raum();
    ~Raum() override;

    // Answers whether a CAD bracket opens (with the CAD link); not passed to the children.
    int syncCadObjects() override;
    // Makes a manual enclosing area that equals the formula automatic, then the base.
    void afterLoad() override;
    // "GD" (exact name) read; others to the base.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    CString getNumberText() override;
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    bool setProperty(DWORD code, DWORD_PTR value) override;
    double getDoubleValue(DWORD code, double defaultValue) override;
    int getIconIndex() override;
    bool isComplete() override;
    // "RTI_": the room temperature truncated toward zero; other codes the base's getIntValue.
    virtual int getIntValueByCode(DWORD code, int defaultValue);

    bool isTemplate() const { return m_type == PT_RAUMVORLAGE; }
    // The floor (the apartment's parent) of a room of type 5, or null.
    Geschoss* getFloor() const;

    // Temperatures: value or text into the caller's value (its precisions stay).
    void getRoomTemp(CEinheiten& out) const;
    void setRoomTemp(const CEinheiten& value);
    void getCoolingTemp(CEinheiten& out) const;
    void setCoolingTemp(const CEinheiten& value);

    // Heights in m: the own value when set, else the floor's, else 0.
    double getRoomHeight() const;
    double getCeilingThickness() const;
    double getClearHeight() const;
    double getSillHeight() const;
    CEinheiten& getSillHeightValue(CEinheiten& out) const;
    void setSillHeight(const CEinheiten& value);
    int applySillHeight(const CEinheiten& value);
    bool hasOwnSillHeight() const { return sillHeight.isValid(); }
    // The floor's level above ground plus the floor's sill height.
    double getSillLevel() const;

    // Areas in m2, volumes in m3.
    double getFloorArea() const;
    double getNetFloorArea() const;
    double getRoomVolume() const;
    double getNetRoomVolume() const;
    // The manual value unless computed is asked for or none is set; else
    // 2LW + 2hL + 2hW with the clear height h (a missing length or width counts as 0).
    double getEnclosingArea(bool computed) const;

    void initNetLength(const CEinheiten& value);
    void initNetWidth(const CEinheiten& value);

    // Index 0 the heat load, 1 the cooling load, in W; other indices read 0 and set nothing.
    double getLoadValue(unsigned char index) const;
    void setLoadValue(double value, unsigned char index);

    bool isBathroom() const { return roomType == 4 || roomType == 26; }
    bool isSanitaryRoom() const { return isBathroom() || roomType == 5; }

    // From the floor: a new own room height (the walls of the same height follow with
    // components); the number of changed values.
    int applyRoomHeightChange(const CEinheiten& height, bool withComponents);
    int applyCeilingThicknessChange(const CEinheiten& thickness);

    // Appends "GD" and, for a room of type 5, "Exp".
    void writeAttributes(CProNodeBase& node);

    // --- components, items and checks (RoomComponents.cpp) ---
    // The flat order: each direct component, with its nested components after it while
    // the project's componentInsertionFlag is 1, before it while it is 0. Positions from 0;
    // null or -1 past the end.
    CZtBauteil* getRoomComponent(int position);
    int getRoomComponentIndex(const CZtBauteil* component);
    int countRoomComponents() const;
    // A new component at the position of the flat order (appended past the end); the
    // project is marked modified.
    CZtBauteil* insertRoomComponent(int position);
    // 1 when a nested component is an exterior window (AF).
    int hasNestedExteriorWindow() const;
    // Over the floor components (FB): their gross areas times counts, and those of their
    // nested components.
    void getFloorComponentAreas(double& gross, double& nested) const;
    // Splits the item (every item without one) of type 5000 with a count above 1 into
    // items of count 1 standing together; an item of another parent is refused. Answers 1.
    int expandMultipleItems(CProElement* item);
    // True when an item of type 5000 answers true.
    bool testChildren() override;
    // Level 0 numbers the components, level 3 warns about the heat-load coverage; a room
    // template passes untouched.
    bool checkElement(int level) override;

    // --- the ASCII data interface (AsciiRecords.cpp) ---
    // Appends the room record "1500 ", its components' "1510 " lines and their "1050 "
    // type lines.
    void writeAsciiRoomRecord(CStringList& lines);

    CztTemperatur roomTemp { 20 };
    CztTemperatur coolingTemp { 24 };
    CMFtFt length;
    CMFtFt width;
    CztHoehe roomHeight;
    double floorAreaManual = 0;
    CztHoehe sillHeight;
    CM2Ft2Ft2 enclosingArea;
    CztDeDicke ceilingThickness;
    double netLength = 0;
    double netWidth = 0;
    double netFloorAreaManual = 0;
    double netVolumeManual = 0;
    int roomType = 0;
    double loads[2] = { 0, 0 };
    CString volumeFormula;
    double specHeatLoad = 0;
    double specCoolingLoad = 0;

private:
    double heatLoadField() const { return loads[0]; }
    void setHeatLoadField(double value) { loads[0] = value; }
    double coolingLoadField() const { return loads[1]; }
    void setCoolingLoadField(double value) { loads[1] = value; }
    // The enclosing-area formula with a clear height.
    double enclosingFormula(double clearHeight) const;
    // "Exp" for readers outside the system (rooms of type 5 only); never read back.
    void writeExport(CProNodeBase& node);
    // The number of doors in the room's walls.
    int doorCount() const;
    // The direct components (children of type 6 of the component class), in order.
    std::vector<CZtBauteil*> directComponents() const;
    void numberComponents();
    void checkHeatLoadCoverage();
};
