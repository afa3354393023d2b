#pragma once
// A material group of the material catalogue: materials in the ordinary
// child list, sub-groups in a list of its own. A group can be filled from
// the material library's table "Baustoffe".

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

#include <memory>
#include <vector>

namespace dzt {
class IPrintDataTree;
}

class CBaustoffElementGruppe : public CProElement {
    DECLARE_DYNCREATE(CBaustoffElementGruppe)
    DZT_ELEMENT_ROW(CBaustoffElementGruppe)
public:
    CBaustoffElementGruppe();
    ~CBaustoffElementGruppe() override;

    void afterLoad() override;
    // The older "GD" with the group name.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // The base's node plus the sub-groups' nodes.
    CProNodeBase* getProNode() override;
    bool canBeChildOf(CProElement*) override { return false; }
    bool canMoveTo(CProElement*) override { return false; }
    // A group joins the sub-groups; anything else goes to the element base.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool removeChild(CProElement* child, bool destroy) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    // The sub-groups, then the materials; no type filter.
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;

    // The id of the material linked to the article, searched through the sub-groups; 0 when none.
    DWORD findMaterialIdByArticle(int articleHandle);
    // Adds a material per article of the library's table that the group does not hold yet.
    void ImportMaterialsFromLibrary();
    // The group's rows of the material table; true when a material row was added.
    bool printRows(dzt::IPrintDataTree& parentRow);

    const std::vector<std::unique_ptr<CProElement>>& subGroups() const { return m_subGroups; }

private:
    std::vector<std::unique_ptr<CProElement>> m_subGroups;
};

// The group's name preceded by each ancestor's that itself has a parent, each followed by " \ ".
CString materialGroupPathName(CProElement& group);
