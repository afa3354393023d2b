#pragma once
// The floor-heating distributor of a riser: its own heating and cooling flow
// temperatures (the building's defaults when it is made), the floor it stands
// on, and the counts and sums its check collects from its circuits, which
// "Exp" writes for other programs.

#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"

class CVerteiler : public CProElement {
    DECLARE_DYNCREATE(CVerteiler)
    DZT_ELEMENT_ROW(CVerteiler)
public:
    CVerteiler();
    ~CVerteiler() override;

    // True when an extension answers true for this element.
    bool testChildren() override;
    // "GD2", compared exactly; others to the base.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // The base node with "GD2" and "Exp".
    CProNodeBase* getProNode() override;
    // Only under a riser.
    bool canMoveTo(CProElement* target) override;
    // "ANZL" 1, 0x4B485349 0, "FETX" handled with nothing written.
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    // "GEBD" sets the flag.
    bool setProperty(DWORD code, DWORD_PTR value) override;
    // "MS__", "HUEB" of the floor and the two flow temperatures; others the base.
    double getDoubleValue(DWORD code, double defaultValue) override;
    // The base icon, 2 further while the flag is set.
    int getIconIndex() override;
    // Level 0 counts the circuits, level 3 sums them; always true.
    bool checkElement(int level) override;

    double getVorlaufTemperatur() const { return static_cast<double>(flowTemperature); }
    double getVorlaufTemperaturKuehlen() const { return static_cast<double>(coolingFlowTemperature); }
    void setVorlaufTemperatur(double value) { flowTemperature = value; }
    void setVorlaufTemperaturKuehlen(double value) { coolingFlowTemperature = value; }
    // The parent riser's cooling design; false under anything else.
    bool zielauslegungKuehlen();

    CztTemperatur flowTemperature { 50 };
    CztTemperatur coolingFlowTemperature { 20 };
    int floorId = 0;
    int secondValue = 0;
    double msSum = 0;
    double mskSum = 0;
    int circuitCount = 0;
    int hostCircuitCount = 0; // of the type-5002 children only
    bool flag = false;

    static const dzt::model::ElementField kGd2Fields[];
    static const dzt::model::FieldTable kGd2Table;

private:
    int flagField() const { return flag ? 1 : 0; }
    void setFlagField(int value) { flag = value != 0; }
    // "Exp": the sums, the counts and the extensions' answers; never read back.
    void writeExport(CProNodeBase& node);
};
