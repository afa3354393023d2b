#pragma once
// The window component, whose U-value follows from glazing, frame and the
// glazing edge for the size of the window that uses it, and the predefined
// component of older data, a layered component with a given U-value that
// writes itself as a layered component.

#include "elements/CBauteilElement.h"

class CBauteilElementFV : public CBauteilElement {
    DECLARE_DYNCREATE(CBauteilElementFV)
    DZT_ELEMENT_ROW(CBauteilElementFV)
    DZT_ELEMENT_FIELDS
public:
    // Windows whose glazing or frame names a window again are followed this deep.
    static constexpr int kMaxCodeDepth = 16;

    CBauteilElementFV();
    ~CBauteilElementFV() override;

    void afterLoad() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    int getIconIndex() override;
    bool checkElement(int level) override;

    double calcUWert(double width, double height, int kind, const double* surfaceTable, int singleLayer) override;
    double updateUWert(bool firstLambda, const double* surfaceTable, int singleLayer) override;
    bool getHomogenizedLayers(std::vector<schicht>& layers) override;
    bool getStoredValues(std::vector<double>&) override { return false; }
    void setStoredValues(const std::vector<double>&) override { }
    bool printListRow(dzt::IPrintDataTree* tree) override;
    bool fillPrintVariables(dzt::IPrintDataTree*, bool) override { return false; }
    CString getKindText() override;

    // The glazing-edge length in m.
    double calcFrameDimension(double width, double height) const;

    int frameLayout = 0;
    CString glazingUText = u"1.00";
    CString frameUText = u"1.00";
    double glazingFraction = 0.9;
    CString psiText = u"0.02";
    double edgeLengthManual = 0;
    double windowWidth = 1.0;
    double windowHeight = 2.0;

private:
    int predefinedField() const { return isPredefined ? 1 : 0; }
    void setPredefinedField(int v) { isPredefined = v != 0; }
    void readOldAttribute(LPCTSTR value, bool loading);
};

class CBauteilElementBV : public CBauteilElementB {
    DECLARE_DYNCREATE(CBauteilElementBV)
    DZT_ELEMENT_ROW(CBauteilElementBV)
public:
    CBauteilElementBV();
    ~CBauteilElementBV() override;

    void afterLoad() override;
    // "GD": the given U-value and the second value; everything else goes to the element base.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // The element base's reading: a predefined component has no layers.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // Written as a layered component.
    CProNodeBase* getProNode() override;
    CString getKindText() override;
};
