#pragma once
// The component catalogue: groups that may nest and hold the catalogue
// components, the catalogue root in the master-data folder, and the project's
// record "BAUTEILTAB" that holds the top-level groups (sorted by name) and
// prints the U-value table.

#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "model/element/ElementTypeTable.h"

#include <memory>
#include <vector>

namespace dzt {
class IPrintDataTree;
class IPrintEngine;
} // namespace dzt

class CBauteilElementGruppe : public CProElement {
    DECLARE_DYNCREATE(CBauteilElementGruppe)
    DZT_ELEMENT_ROW(CBauteilElementGruppe)
public:
    CBauteilElementGruppe();
    ~CBauteilElementGruppe() override;

    bool canMoveTo(CProElement*) override { return false; }
    // Without a child: the component chooser.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    int getIconIndex() override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;
    // The smallest number whose number text no component holds yet.
    int assignNumber(CProElement* child) override;

    // Adds the group's rows of the U-value table below the parent row; true when one was added.
    bool printUwertRows(dzt::IPrintDataTree& parentRow, bool& printed, bool testOnly);
};

class CBauteilTreeItem : public CProElement {
    DECLARE_DYNCREATE(CBauteilTreeItem)
    DZT_ELEMENT_ROW(CBauteilTreeItem)
public:
    CBauteilTreeItem();
    ~CBauteilTreeItem() override;

    bool setProNodeAttribut(LPCTSTR, LPCTSTR, bool) override { return true; }
    bool canMoveTo(CProElement*) override { return false; }
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool removeChild(CProElement* child, bool destroy) override;
    LPCTSTR getName() override;
    int getIconIndex() override;
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;

    // The component reports: each component taken fills its print variables (withGraphic is
    // handed on). With rows 0 no data tree is made and the call only tells whether anything
    // would be printed.
    bool printComponents(dzt::IPrintEngine* engine, bool withGraphic, int rows);

private:
    CString m_displayName;
    std::unique_ptr<dzt::IPrintDataTree> m_reports;
};

class CBauteilListe : public CProElex {
    DECLARE_DYNCREATE(CBauteilListe)
public:
    CBauteilListe();
    ~CBauteilListe() override;

    bool setAttribute(LPCTSTR, LPCTSTR, bool) override { return false; }
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    void afterLoad() override;
    bool check(int level) override;

    // The U-value table of the components in use; without an engine only whether one is in use.
    bool printUwertTable(dzt::IPrintEngine* engine);

    // Inserts before the first group whose name compares greater (ordinal).
    void insertSorted(std::unique_ptr<CProElement> group);
    std::unique_ptr<CProElement> take(CProElement* group);
    const std::vector<std::unique_ptr<CProElement>>& groups() const { return m_groups; }

private:
    std::vector<std::unique_ptr<CProElement>> m_groups;
    std::vector<std::unique_ptr<CProNodeBase>> m_foreign;
    std::unique_ptr<dzt::IPrintDataTree> m_table;
};

namespace dzt::elements {

// The current project's component record, or null.
CBauteilListe* componentRecord();

} // namespace dzt::elements
