#pragma once
// The heat and cold generator root of a building and its controls. The root
// groups the heating risers and the controls and saves the two project-wide
// riser defaults in its "GD"; a control answers sums over its children. The
// building holds the root as a member; its parent is the trade-roots folder.

#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"

class CKessel : public CProElement {
    DECLARE_DYNCREATE(CKessel)
    DZT_ELEMENT_ROW(CKessel)
    DZT_ELEMENT_FIELDS
public:
    CKessel();
    ~CKessel() override;

    // With the CAD link and an open bracket the base pass (the risers' labels); 1, else 0.
    int updateCadLabels() override;
    // With the CAD link and an open bracket slot 9 on every child; 5100, else 0.
    int syncCadObjects() override;
    // An id, the base pass, and a control when it has none.
    void afterLoad() override;
    // Never dropped under another element.
    bool canBeChildOf(CProElement* parent) override;
    // Always the caller's default.
    double getDoubleValue(DWORD code, double defaultValue) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    // Levels 2 and 3 add the children's problem counts on top of the base's.
    bool checkElement(int level) override;

    double firstSum = 0;
    double secondSum = 0;

private:
    bool hasKeptControlNode();
    double defaultFlowField() const;
    void setDefaultFlowField(double value);
    double defaultReturnField() const;
    void setDefaultReturnField(double value);
};

class CRegelung : public CProElement {
    DECLARE_DYNCREATE(CRegelung)
    DZT_ELEMENT_ROW(CRegelung)
public:
    CRegelung();
    ~CRegelung() override;

    // An id when it has none, then the base pass.
    void afterLoad() override;
    // "GD" (any case) is dropped.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool canBeChildOf(CProElement* parent) override;
    // "MS__" and 0x7A7A7AA3: the sum of the children's answers; others the base.
    double getDoubleValue(DWORD code, double defaultValue) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    bool checkElement(int level) override;

    double firstSum = 0;
    double secondSum = 0;
};
