#pragma once
// Catalogue components: the abstract base every component of the component
// catalogue derives from, the base with a layer tree, and the layered
// component whose U-value is computed from its layers. Room components find
// a component by its code (B03) and ask it for its U-value.

#include "elements/CBauteilSchicht.h"
#include "elements/UValueCalculation.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"

#include <memory>
#include <vector>

namespace dzt {
class IPrintDataTree;
}
class CDC;

class CBauteilElement : public CProElement {
public:
    static constexpr int kComponentModule = 0x100A0;

    explicit CBauteilElement(enProType type = PT_BAUTEIL);
    ~CBauteilElement() override;

    LPCTSTR getNodeName() override { return u"Bauteil"; }
    void afterLoad() override { }
    bool setProNodeAttribut(LPCTSTR, LPCTSTR, bool) override { return false; }
    CProNodeBase* getProNode() override { return nullptr; }
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    int getIconIndex() override { return 0; }
    bool checkElement(int) override { return true; }

    // --- slots 50 to 57 ---
    virtual double calcUWert(double width, double height, int kind, const double* surfaceTable, int singleLayer) = 0;
    virtual double updateUWert(bool firstLambda, const double* surfaceTable, int singleLayer) = 0;
    virtual bool getHomogenizedLayers(std::vector<schicht>& layers);
    virtual bool getStoredValues(std::vector<double>& values);
    virtual void setStoredValues(const std::vector<double>& values);
    virtual bool printListRow(dzt::IPrintDataTree* tree);
    virtual bool fillPrintVariables(dzt::IPrintDataTree* tree, bool withGraphic);
    virtual CString getKindText() = 0;

    // Component codes over the project's map of unique display names.
    static CProElement* findByCode(LPCTSTR text);
    static CProElement* findByName(LPCTSTR pattern, LPCTSTR text);
    static void renumber(CProElement* element, int number);
    void setName(LPCTSTR text) { CProElement::setName(text); }

    bool isPredefined = false;
    double uValue = 0;
    double predefinedU = 0;
    double predefinedValue2 = 0;
};

class CBauteilElementForSchichtView : public CBauteilElement {
public:
    explicit CBauteilElementForSchichtView(enProType type = PT_BAUTEIL);
    ~CBauteilElementForSchichtView() override;

    // Rows of the layer table, the root's first sub-layer as row 0.
    CBauteilSchicht* getLayerAt(int index, int variantA = 0, int variantB = 0, bool fromTail = false);
    int getLayerIndex(const CBauteilSchicht* layer, int variantA = 0, int variantB = 0, bool fromTail = false) const;

    std::unique_ptr<CBauteilSchicht> rootLayer;
    bool layersVertical = true;
    bool layersReversed = false;
};

class CBauteilElementB : public CBauteilElementForSchichtView {
    DECLARE_DYNCREATE(CBauteilElementB)
    DZT_ELEMENT_ROW(CBauteilElementB)
    DZT_ELEMENT_FIELDS
public:
    CBauteilElementB();
    ~CBauteilElementB() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;
    void afterLoad() override;
    bool removeChild(CProElement*, bool) override { return false; }
    POSITION getFirstChildPosition(enProType) override { return nullptr; }
    CProElement* getNextChild(POSITION& position, enProType) override
    {
        position = nullptr;
        return nullptr;
    }
    int getIconIndex() override;
    bool checkElement(int level) override;

    double calcUWert(double width, double height, int kind, const double* surfaceTable, int singleLayer) override;
    double updateUWert(bool firstLambda, const double* surfaceTable, int singleLayer) override;
    bool getHomogenizedLayers(std::vector<schicht>& layers) override;
    bool getStoredValues(std::vector<double>& values) override;
    void setStoredValues(const std::vector<double>& values) override;
    CString getKindText() override;
    // --- slots 58 and 59 ---
    virtual double calcUWertSingleLayer(int kind, const double* surfaceTable);
    virtual void clearStoredValues() { storedValues.clear(); }

    void registerMaterialUsers();
    // The steady-state temperatures at the faces of the top-level layers for the inner and
    // outer surface resistances; the root's density is recalculated first.
    void calcTemperatureProfile(double rsi, double rse);
    // The summed thickness of the top-level layers; 0 without a root layer.
    double getTotalThickness() const;
    // Paints the profile into width x height of the DC (print sizes when it prints) and
    // keeps each top-level layer's left and right x.
    void drawTemperatureProfile(CDC* dc, int width, int height);
    // True when the component carries its flag record and the record's bit is set.
    bool checkEnabled();
    CBauteilSchicht& ensureRootLayer();

    double rLower = 0;
    double rUpper = 0;
    double massPerArea = 0;
    double rsi = 0.13;
    double rse = 0.04;
    int useSecondLambda = 1;
    double gdValue1 = 0;
    double tempInside = 20.0;
    double tempOutside = -12.0;
    double gdValue2 = 35.0;
    int gdInt = 1;
    double totalThickness = 0;
    double reservedValue = 0;
    std::vector<double> storedValues;

private:
    int verticalField() const { return layersVertical ? 1 : 0; }
    void setVerticalField(int v) { layersVertical = v != 0; }
    int predefinedField() const { return isPredefined ? 1 : 0; }
    void setPredefinedField(int v) { isPredefined = v != 0; }
    void checkConductivities(const CBauteilSchicht& layer);
};
