#pragma once
// The building's electrical, drinking-water and gas roots. The building holds
// them beside its heat-generator root; their parent is the trade-roots folder.
// None of them can be deleted or dropped under another element.

#include "elements/SanitaryValues.h"
#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CRootElektro : public CProElement {
    DECLARE_DYNCREATE(CRootElektro)
    DZT_ELEMENT_ROW(CRootElektro)
public:
    CRootElektro();
    ~CRootElektro() override;

    // Does nothing; 0.
    int updateCadLabels() override;
    // 5100 with the CAD-link product flag, else 0.
    int syncCadObjects() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool canBeChildOf(CProElement* parent) override;
    // Always the caller's default.
    double getDoubleValue(DWORD code, double defaultValue) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    bool checkElement(int level) override;
};

// The drinking-water and gas roots share everything but type, name and icon.
class CSanitaryTradeRoot : public CProElement, public dzt::elements::SanitaryValueSource {
public:
    ~CSanitaryTradeRoot() override;

    // A fresh id when it has none, then the base pass.
    void afterLoad() override;
    // "GD" (any case) is dropped.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool canBeChildOf(CProElement* parent) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    // As the control's: level 0 clears the count and the two sums, level 3 the icon.
    bool checkElement(int level) override;
    // Always 0.0.
    double getSanitaryValue(DWORD code) override;

    double firstSum = 0;
    double secondSum = 0;

protected:
    CSanitaryTradeRoot(enProType type, const char16_t* nameKey, int iconOffset);

private:
    int m_iconOffset;
};

class CRootTrinkwasser : public CSanitaryTradeRoot {
    DECLARE_DYNCREATE(CRootTrinkwasser)
    DZT_ELEMENT_ROW(CRootTrinkwasser)
public:
    CRootTrinkwasser();
    ~CRootTrinkwasser() override;
};

class CRootGas : public CSanitaryTradeRoot {
    DECLARE_DYNCREATE(CRootGas)
    DZT_ELEMENT_ROW(CRootGas)
public:
    CRootGas();
    ~CRootGas() override;
};
