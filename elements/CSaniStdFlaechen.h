#pragma once
// The standard-fixture table: one group per fixture kind, each holding the
// standard fixtures that fixtures in rooms name as their templates. The
// library neither makes nor saves it: the host makes it, places it under the
// variables root, lets it read its node and completes it with
// ensureFixtureGroups.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"
#include "platform/core/ErrorOr.h"

#include <memory>
#include <string_view>

class CSaniElem;
class CSaniStdFlGruppe;

class CSaniStdFlaechen : public CProElement {
    DECLARE_DYNCREATE(CSaniStdFlaechen)
    DZT_ELEMENT_ROW(CSaniStdFlaechen)
public:
    CSaniStdFlaechen();
    ~CSaniStdFlaechen() override;

    // Every attribute the base hands on is accepted and dropped.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Reads its "SaniFlGruppe" nodes into groups and drops other child nodes.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // Does nothing: the groups stay as long as the table.
    void clearChildren() override;
    // The translated "Sanitäreinrichtungen".
    LPCTSTR getName() override;
    // The parent's icon under a parent, else the base's.
    int getIconIndex() override;

    // Appends a group for each kind 1 to 19 that has none, in kind order.
    void ensureFixtureGroups();
    // The first group of the kind, or null.
    CSaniStdFlGruppe* findFixtureGroup(int kind);
    // The first fixture numbered so in the groups of the kind, in their order; null when none.
    CSaniElem* findStandardFixture(int kind, int number);

private:
    CString m_displayName;
};

class CSaniStdFlGruppe : public CProElement {
    DECLARE_DYNCREATE(CSaniStdFlGruppe)
    DZT_ELEMENT_ROW(CSaniStdFlGruppe)
public:
    CSaniStdFlGruppe();
    // Deletes its fixtures first.
    ~CSaniStdFlGruppe() override;

    // Reads its "SaniElem" nodes into standard fixtures and drops other child nodes; the last
    // fixture read decides the kind.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // False: a group cannot be deleted.
    bool canDelete(CProElement* deleting) override;
    // 4 under a parent, else 2.
    int getIconIndex() override;

    int kind = 0;
};

namespace dzt::elements {

// A table file's "SaniTempl" node: the file's one top node. The error names the file (or,
// for bytes, the offset or line) where the parser gave up, or says the top node is another.
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadFixtureTableFile(LPCTSTR path);
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadFixtureTableBytes(std::string_view bytes);

} // namespace dzt::elements
