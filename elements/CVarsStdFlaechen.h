#pragma once
// The standard-area folder and its groups, one per component kind. A group
// reads every child node as a standard area (a room component).

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CVarsStdFlGruppe : public CProElement {
    DECLARE_DYNCREATE(CVarsStdFlGruppe)
    DZT_ELEMENT_ROW(CVarsStdFlGruppe)
public:
    // Component kinds 1 to 13; 0 is not yet known.
    static constexpr int kKindCount = 13;
    static constexpr int kKindWithoutGroup = 10;
    static constexpr int kWinterGarden = 11;

    CVarsStdFlGruppe();
    ~CVarsStdFlGruppe() override;

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

    // The kind from the name pattern and the default name; no pass over the children.
    void afterLoad() override;
    // Drops "GD", hands the rest to the base.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    // The kind's code.
    CString getNumberText() override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;

private:
    int m_kind = 0;
};

// Creatable by its runtime class, so a load makes the folder when the file has one.
class CVarsStdFlaechen : public CProElement {
    DECLARE_DYNCREATE(CVarsStdFlaechen)
    DZT_ELEMENT_ROW(CVarsStdFlaechen)
public:
    CVarsStdFlaechen();
    ~CVarsStdFlaechen() override;

    // The base pass, then a group for every kind that has none.
    void afterLoad() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    int getIconIndex() override;
};

namespace dzt::elements {

// The untranslated code of a kind 1 to 13, else null.
const char16_t* standardAreaCode(int kind);
// The translated default group name of a kind, else null (kind 10 has none).
const char16_t* standardAreaGroupName(int kind);

} // namespace dzt::elements
