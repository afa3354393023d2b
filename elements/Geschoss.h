#pragma once
// The floor: storey height, ceiling thickness and sill height that its rooms
// take over where they hold none of their own, its level above ground (the
// section's check computes it), the sums over its apartments, and the
// operations that push a changed height into all its rooms.

#include "elements/CadLabels.h"
#include "elements/Structure.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"
#include "platform/core/StateRegistration.h"

class Geschoss : public CProElement, public dzt::elements::StructureSums {
    DECLARE_DYNCREATE(Geschoss)
    DZT_ELEMENT_ROW(Geschoss)
    DZT_ELEMENT_FIELDS
public:
    Geschoss();
    ~Geschoss() override;

    // With the CAD link and an open bracket: the own label, then the apartments' and rooms'; 1, else 0.
    int updateCadLabels() override;
    int syncCadObjects() override;
    void afterLoad() override;
    CProNodeBase* getProNode() override;
    // Deletes the children; the kept foreign items stay.
    void clearChildren() override;
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    // A room goes into the first apartment (made when there is none); without a child a
    // new apartment (apartment mode on) or a new room of the hidden apartment.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    bool setProperty(DWORD code, DWORD_PTR value) override;
    double getDoubleValue(DWORD code, double defaultValue) override;
    bool checkElement(int level) override;

    double getHeightAboveGround() const { return static_cast<double>(heightAboveGround); }
    void setHeightAboveGround(double level) { heightAboveGround = level; }
    double getStoreyHeight() const { return static_cast<double>(storeyHeight); }
    double getCeilingThickness() const { return static_cast<double>(ceilingThickness); }
    double getSillHeight() const { return static_cast<double>(sillHeight); }
    CEinheiten& getSillHeightValue(CEinheiten& out) const;
    CztHoehe* storeyHeightRef() { return &storeyHeight; }
    CztDeDicke* ceilingThicknessRef() { return &ceilingThickness; }
    CztHoehe* sillHeightRef() { return &sillHeight; }

    static CztHoehe& setDefaultSillHeight(const CEinheiten& height);
    static void getDefaultSillHeight(CEinheiten& out);
    static void resetDefaultSillHeight();

    // Push the value into every room of the floor, then into the floor; the number of changes.
    int applyStoreyHeight(const CEinheiten& value);
    int applyCeilingThickness(const CEinheiten& value);
    int applySillHeight(const CEinheiten& value);

    // The label with GNR and NAME, in the print language on the floor's own layers.
    void insertFloorLabel();
    void getFloorLabelAttributes(dzt::elements::LabelAttributes& list);

    // Appends "GD" and "Exp".
    void writeAttributes(CProNodeBase& node);

    // The house characteristic and the floor's height and high-rise correction factors.
    bool getHeightCorrectionFactors(double* characteristic, double* heightFactor, double* highRise1,
        double* highRise2);

private:
    // "Exp": the number text and the three heights as plain numbers; never read back.
    void writeExport(CProNodeBase& node);

    CMFtFt heightAboveGround { 0.0 };
    CztHoehe storeyHeight;
    CztDeDicke ceilingThickness;
    CztHoehe sillHeight;
};

extern const dzt::StateRegistration kDefaultSillHeightState;
