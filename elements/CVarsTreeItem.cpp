/*
 * Reads the variable tables of the master data from project nodes into two tree elements, a root
 * and a folder below it. Both readers detach one child node after another, build a CVarTabelle
 * from each table node, delete the rest and finally delete the node they were given. The root puts
 * its tables straight into its child list, while the folder goes through addChild and so has to
 * settle each table's id beforehand. When the host reports the filtered product, the folder starts
 * hidden and hides the tables that are neither R nor T.
 */
#include "elements/CVarsTreeItem.h"

#include "base/host/HostRequests.h"
#include "base/locale/Translate.h"
#include "elements/CVarTabelle.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"

IMPLEMENT_DYNCREATE(CVarsTreeItem, CObject)
IMPLEMENT_DYNCREATE(CVarsTreeFolder, CObject)

namespace dzt::elements {

bool filteredMasterData()
{
    return hostHasProductFlags(0x8000000, 0) != 0;
}

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;

bool isTableNode(const CProNodeBase& node)
{
    return dzt::model::tagEqualsNoCase(node.getName().c_str(), CVarTabelle::kNodeTag);
}

} // namespace

} // namespace dzt::elements

using dzt::elements::isTableNode;
using dzt::elements::kNoPlaceholderRow;

// --- the variables root ---

CVarsTreeItem::CVarsTreeItem()
    : CProElement(PT_VARIABLEN)
{
    m_flags |= kNoPlaceholderRow | kUnnumbered | kExpandByDefault | kSeparateId | kExpanded;
}

CVarsTreeItem::~CVarsTreeItem() = default;

bool CVarsTreeItem::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    // The base reader is not called, so no attribute can change this element.
    return true;
}

bool CVarsTreeItem::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    while (CProNodeBase* child = node->getFirstChild()) {
        // The child is used after this call, so removal only detaches it. It also moves the next
        // sibling to the front, which is what brings the loop to its end.
        node->removeChild(child, true);
        if (!isTableNode(*child)) {
            delete child;
            continue;
        }
        auto table = std::make_unique<CVarTabelle>();
        // The plain pointer is taken before the move below, which leaves the smart pointer empty.
        CVarTabelle* added = table.get();
        table->setParentField(this);
        m_children.push_back(std::move(table));
        added->setProNode(child, loading);
    }
    delete node;
    return true;
}

LPCTSTR CVarsTreeItem::getName()
{
    // A root nested in another element of the same type shows its stored name; otherwise the title
    // is the fixed one.
    if (m_parent && m_parent->getType() == PT_VARIABLEN)
        return m_name;
    return translateTextW(u"Variablen, Standardflächen");
}

bool CVarsTreeItem::canDelete(CProElement*)
{
    return false;
}

int CVarsTreeItem::getIconIndex()
{
    return varsFolderTreeImage;
}

// --- the variables folder ---

CVarsTreeFolder::CVarsTreeFolder()
    : CProElement(PT_VARSRAUMLISTE)
{
    m_flags |= kNoPlaceholderRow | kUnnumbered;
    if (dzt::elements::filteredMasterData())
        m_flags |= kHidden;
    m_name = translateTextW(u"Variablen");
}

CVarsTreeFolder::~CVarsTreeFolder() = default;

bool CVarsTreeFolder::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    return true;
}

bool CVarsTreeFolder::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    const bool filtered = dzt::elements::filteredMasterData();
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        if (!isTableNode(*child)) {
            delete child;
            continue;
        }
        auto* table = new CVarTabelle;
        // The file's id is taken before the table joins, as the base reads a child: a fresh id
        // given first and dropped again would raise the next id on every load.
        table->setParentField(this);
        // The qualified call reads the id with the base reader, whatever the table itself
        // overrides. Once taken, the attribute is removed so that setProNode further down does not
        // apply it a second time.
        if (CProAttBase* proEl = child->findAttribute(u"ProEl")) {
            if (table->CProElement::setProNodeAttribut(proEl->getName().c_str(), proEl->getValue().c_str(), loading))
                child->removeAttribute(proEl);
        }
        // Any other result means the table did not join the folder, so table and node are both
        // still held here and must be deleted.
        if (addChild(table, kInsert, -1) != table) {
            delete table;
            delete child;
            continue;
        }
        table->setProNode(child, loading);
        // Only the R and T tables stay in view without a tree filter.
        if (filtered && table->prefix() != u"R" && table->prefix() != u"T")
            table->setFlag(kHidden, true);
    }
    delete node;
    return true;
}

LPCTSTR CVarsTreeFolder::getName()
{
    return m_name;
}

int CVarsTreeFolder::getIconIndex()
{
    return varsFolderTreeImage;
}
