#pragma once
// The material catalogue: the project's record "BAUSTOFFTAB2" holds the
// top-level material groups (sorted by name), keeps the child nodes it does
// not know and prints the material table; the catalogue root in the
// master-data folder only mediates access to the record's groups.

#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "model/element/ElementTypeTable.h"

#include <memory>
#include <vector>

class CBaustoffElementGruppe;

namespace dzt {
class IPrintDataTree;
class IPrintEngine;
} // namespace dzt

class CBaustoffListe : public CProElex {
    DECLARE_DYNCREATE(CBaustoffListe)
public:
    static constexpr DWORD kExtensionId = 0x100A0;

    CBaustoffListe();
    ~CBaustoffListe() override;

    bool setAttribute(LPCTSTR, LPCTSTR, bool) override { return false; }
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    void afterLoad() override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;

    // The material table; true when a material row was printed.
    bool printMaterialTable(dzt::IPrintEngine* engine);

    // Inserts a group before the first whose name compares greater without regard to case.
    void insertSorted(std::unique_ptr<CProElement> group);
    void append(std::unique_ptr<CProElement> group);
    // Takes the group out of the list; null when it is not there.
    std::unique_ptr<CProElement> take(CProElement* group);
    const std::vector<std::unique_ptr<CProElement>>& groups() const { return m_groups; }
    const std::vector<std::unique_ptr<CProNodeBase>>& foreignNodes() const { return m_foreign; }

    int intField = 0;

private:
    std::vector<std::unique_ptr<CProElement>> m_groups;
    std::vector<std::unique_ptr<CProNodeBase>> m_foreign;
    std::unique_ptr<dzt::IPrintDataTree> m_table;
};

class CBaustoffTreeItem : public CProElement {
    DECLARE_DYNCREATE(CBaustoffTreeItem)
    DZT_ELEMENT_ROW(CBaustoffTreeItem)
public:
    CBaustoffTreeItem();
    ~CBaustoffTreeItem() override;

    bool setProNodeAttribut(LPCTSTR, LPCTSTR, bool) override { return true; }
    bool canMoveTo(CProElement*) override { return false; }
    // Appends the group (a new one without a child) to the record's list.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool removeChild(CProElement* child, bool destroy) override;
    LPCTSTR getName() override;
    int getIconIndex() override;
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;

private:
    CString m_displayName;
};

namespace dzt::elements {

// The current project's material record, or null.
CBaustoffListe* materialRecord();

} // namespace dzt::elements
