#pragma once
// A building material of the project's material catalogue: dry and moist
// conductivity, density, heat capacity, hatch pattern and an optional article
// of the material library.

#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "platform/core/StateRegistration.h"

namespace dzt {
class IPrintDataTree;
}

class CBaustoffElement : public CProElement {
    DECLARE_DYNCREATE(CBaustoffElement)
    DZT_ELEMENT_ROW(CBaustoffElement)
    DZT_ELEMENT_FIELDS
public:
    CBaustoffElement();
    ~CBaustoffElement() override;

    void afterLoad() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    bool removeChild(CProElement* child, bool destroy) override;
    LPCTSTR getName() override;
    int getIconIndex() override;
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;

    double getDensity() const { return density; }
    // The moist conductivity while the calculation asks for the second one, else the dry one.
    double getLambda() const;
    double getResistance(double thickness) const;
    bool isEmpty() const;
    void setHatchPattern(const CString& pattern);
    void getHatchImagePath(CString& path, bool& flag1, bool& flag2, bool vertical);
    // Adds the material's row to the material table; true.
    bool printRow(dzt::IPrintDataTree& tree, int runningNumber);

    int articleHandle = 0;
    CString articleRef;
    double specificHeat = 0;
    CString hatchPattern;
    bool hatchFlag1 = false;
    bool hatchFlag2 = false;
    double libValue0 = 0;
    double density = 0;
    double lambda = 0;
    double lambdaMoist = 0;
    CString hatchImagePath;

private:
    // The display name; each material keeps its own, so one name stays valid while another is asked.
    CString m_displayName;
    int hatchFlag1Field() const { return hatchFlag1 ? 1 : 0; }
    void setHatchFlag1Field(int v) { hatchFlag1 = v != 0; }
    int hatchFlag2Field() const { return hatchFlag2 ? 1 : 0; }
    void setHatchFlag2Field(int v) { hatchFlag2 = v != 0; }
    CString hatchField() const { return hatchPattern; }
    void setHatchField(CString text);
    CString articleRefField() const;
    void setArticleRefField(CString text) { articleRef = text; }
};

namespace dzt::elements {

// While set, materials answer with their moist conductivity (one U-value calculation long).
bool secondLambdaActive();
void setSecondLambdaActive(bool on);

} // namespace dzt::elements

extern const dzt::StateRegistration kSecondLambdaState;
