#pragma once
// The heating (or cooling) riser under the heat-generator root: its own flow
// and return temperatures, which fall back to two project-wide defaults when
// they are 0, the link to a control, the cooling-design flag its distributors
// report, and a CAD label with NR, NAME, VLT and RLT. Its children are the
// floor-heating distributors and the host's elements of type 5002.

#include "elements/CadLabels.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"
#include "platform/core/StateRegistration.h"

// The host's children of risers and distributors (heating circuits and the like).
constexpr enProType PT_HOST_STRANGCHILD = static_cast<enProType>(5002);

// A riser's check, shared by the heating risers and the drinking-water and gas
// risers: nothing while unmodified; at level 3 the children's problems are added
// on top of what the base check counted, then the icon and the modified flag follow.
bool checkRiserElement(CProElement& riser, int level);

class CStrang : public CProElement {
    DECLARE_DYNCREATE(CStrang)
    DZT_ELEMENT_ROW(CStrang)
    DZT_ELEMENT_FIELDS
public:
    CStrang();
    ~CStrang() override;

    // With the CAD link and an open bracket: the own label when it is in the active
    // drawing, then the distributors'; 5100, else 0.
    int updateCadLabels() override;
    // Inside an open bracket slot 9 on every child; 5100, else 0.
    int syncCadObjects() override;
    // Gives a riser without a distributor one ("Unbenannt", number 1), then the base.
    void afterLoad() override;
    // Type-5002 children in the order of their templates, numbered 1, 2, ...; a copy
    // becomes a new distributor; others in number order.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // "FETX", "STRS", "STAN", "REGN".
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    // "REGN".
    bool setProperty(DWORD code, DWORD_PTR value) override;
    // The temperatures and the two number values; any other code the caller's default.
    double getDoubleValue(DWORD code, double defaultValue) override;
    // "STRR", "STRV".
    bool setDoubleValue(DWORD code, double value) override;
    // Refuses every code.
    bool setStringValue(DWORD code, const CString& value) override;
    // Level 3 adds the children's problem counts on top of the base's.
    bool checkElement(int level) override;

    // The own value, or the default when it is 0.
    double getFlowTemperature() const;
    double getReturnTemperature() const;
    // Marks the riser modified.
    void setFlowTemperature(double value);
    // Marks nothing.
    void setReturnTemperature(double value);
    double getCoolingFlowTemperature() const;
    void setCoolingFlowTemperature(double value);
    bool zielauslegungKuehlen() const { return coolingDesign; }

    // The project-wide defaults, from library load to unload (the generator root's "GD").
    static double getDefaultFlowTemperature();
    static double getDefaultReturnTemperature();
    static void setDefaultFlowTemperature(double value);
    static void setDefaultReturnTemperature(double value);
    static void resetDefaultTemperatures();

    // With a first placement value of 0 the user picks the point; ask is passed on.
    void insertRiserLabel(double x, double y, double z, bool ask);
    void getRiserLabelAttributes(dzt::elements::LabelAttributes& list);

    int numberValue1 = 8;
    int numberValue2 = 0;
    CztTemperatur flowTemperature { 0 };
    CztTemperatur coolingFlowTemperature { 18 };
    bool coolingDesign = false;
    double reserveValue = 0;
    CString text;
    double returnTemperature = 0;
    bool fixedLabelTemperatures = false;
    int controlId = 0;

private:
    int fixedLabelField() const { return fixedLabelTemperatures ? 1 : 0; }
    void setFixedLabelField(int value) { fixedLabelTemperatures = value != 0; }
    int coolingDesignField() const { return coolingDesign ? 1 : 0; }
    void setCoolingDesignField(int value) { coolingDesign = value != 0; }
    CProElement* addTemplatedChild(CProElement* child);
};

extern const dzt::StateRegistration kRiserDefaultsState;
