/*
 * Keeps the project's material groups in a record and shows them below a catalogue root that
 * stores none itself. The record owns the groups and loads, saves, merges and prints them, while
 * the groups name the root as their parent. The root fetches the record through materialRecord
 * whenever it needs the groups and has to cope with null. The destructors of both clear parent
 * links, so that no group is left pointing at a dead root.
 */
#include "elements/CBaustoffListe.h"

#include "base/host/HostRequests.h"
#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "base/services/PrintServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "elements/CBaustoffElementGruppe.h"
#include "model/element/ProElFields.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/element/ChildPositions.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CBaustoffListe, CObject)
IMPLEMENT_DYNCREATE(CBaustoffTreeItem, CObject)

namespace {

CString lowered(LPCTSTR text)
{
    CString out(text ? text : u"");
    out.MakeLower();
    return out;
}

} // namespace

namespace dzt::elements {

CBaustoffListe* materialRecord()
{
    // A project being made or destroyed is not asked.
    if (dzt::model::projektExists() && !dzt::model::projektReady())
        return nullptr;
    // The cast yields null when the project has no such record or one of another class, so callers
    // test the result.
    return dynamic_cast<CBaustoffListe*>(getCurrentProjekt()->getElex(u"BAUSTOFFTAB2"));
}

} // namespace dzt::elements

// --- the record ---

CBaustoffListe::CBaustoffListe()
{
    m_tag = u"BAUSTOFFTAB2";
    m_extensionId = kExtensionId;
}

CBaustoffListe::~CBaustoffListe()
{
    // The catalogue root may be gone already: the groups leave no list on their way.
    for (auto& group : m_groups)
        group->setParentField(nullptr);
    m_groups.clear();
}

void CBaustoffListe::insertSorted(std::unique_ptr<CProElement> group)
{
    const CString name = lowered(group->getName());
    auto at = m_groups.begin();
    // Stopping only at a greater name keeps equal names in order of arrival: "holz" goes after
    // "Holz", since case is ignored. Groups put in by append stand where they are, sorted or not.
    while (at != m_groups.end() && !(lowered((*at)->getName()) > name))
        ++at;
    m_groups.insert(at, std::move(group));
}

void CBaustoffListe::append(std::unique_ptr<CProElement> group)
{
    m_groups.push_back(std::move(group));
}

std::unique_ptr<CProElement> CBaustoffListe::take(CProElement* group)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->get() == group) {
            std::unique_ptr<CProElement> taken = std::move(*it);
            m_groups.erase(it);
            return taken;
        }
    }
    return nullptr;
}

bool CBaustoffListe::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    CProElement* root = dzt::model::projektExists() ? getCurrentProjekt()->getBaustoffTreeItem() : nullptr;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        CRuntimeClass* runtimeClass = getClassByTag(PT_STAMMDATEN, child->getName().c_str());
        CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
        std::unique_ptr<CProElement> group(dynamic_cast<CProElement*>(object));
        // A tag without a fitting class is not lost: its node is kept in m_foreign and written
        // again by getProNode.
        if (!group) {
            delete object;
            m_foreign.emplace_back(child);
            continue;
        }
        group->setParentField(root);
        group->setProNode(child, loading);
        if (group->getId() == CProElement::kUnregisteredId) {
            group->setIdField(CProElement::kNoId);
            registerElementId(group.get());
        }
        // The group's name is known only after setProNode has read it, so sorting in has to come
        // last.
        insertSorted(std::move(group));
    }
    // The loop has detached all children by now, so only the empty node is deleted.
    delete node;
    return true;
}

CProNodeBase* CBaustoffListe::getProNode()
{
    auto* node = new CProNodeBase(u"BAUSTOFFTAB2");
    for (const auto& group : m_groups) {
        if (CProNodeBase* child = group->getProNode())
            node->addChild(child);
    }
    for (const auto& foreign : m_foreign) {
        // Copies go out because m_foreign keeps its own nodes for the next save.
        auto* copy = new CProNodeBase();
        copy->copyFrom(*foreign);
        node->addChild(copy);
    }
    return node;
}

void CBaustoffListe::afterLoad()
{
    for (const auto& group : m_groups)
        group->afterLoad();
}

bool CBaustoffListe::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    for (CProNodeBase* child = node->getFirstChild(); child;) {
        // The next sibling is fetched first, as a matched child is detached and handed away below.
        // Only BauTab children with a group of the same name are taken; the rest stay in the node.
        CProNodeBase* next = child->getNextSibling();
        if (dzt::model::tagEqualsNoCase(child->getName().c_str(), u"BauTab")) {
            const CString name = dzt::model::proElName(*child);
            for (const auto& group : m_groups) {
                if (CString(group->getName()) == name) {
                    node->removeChild(child, true);
                    group->mergeProNode(child, argument); // takes the node
                    break;
                }
            }
        }
        child = next;
    }
    return true;
}

bool CBaustoffListe::printMaterialTable(dzt::IPrintEngine* engine)
{
    if (!m_table)
        m_table = dzt::printServices().createDataTree();
    if (!m_table)
        return false;
    // The table is reused from one print to the next, so the old rows must go first. The engine is
    // given the table before it is filled; without an engine the rows are still built.
    m_table->clear();
    if (engine)
        engine->addDataTree(m_table.get());
    dzt::IPrintDataTree* row = m_table->addChild();
    if (!row)
        return false;
    bool printed = false;
    for (const auto& group : m_groups) {
        if (auto* g = dynamic_cast<CBaustoffElementGruppe*>(group.get()))
            printed = g->printRows(*row) || printed;
    }
    return printed;
}

// --- the catalogue root ---

CBaustoffTreeItem::CBaustoffTreeItem()
    : CProElement(PT_STAMMDATEN)
{
    m_flags |= kSortedChildren | kUnnumbered;
}

CBaustoffTreeItem::~CBaustoffTreeItem()
{
    // The record is asked for only while the project is ready, since the project may itself be
    // coming down. The groups belong to the record and live on, so just the links to this root are
    // cut.
    CBaustoffListe* record = dzt::model::projektReady() ? dzt::elements::materialRecord() : nullptr;
    if (record) {
        for (const auto& group : record->groups()) {
            if (group->getParent() == this)
                group->setParentField(nullptr);
        }
    }
}

CProElement* CBaustoffTreeItem::addChild(CProElement* child, int, int)
{
    CBaustoffListe* record = dzt::elements::materialRecord();
    if (!record)
        return nullptr;
    // A null child asks for a new group, and only then is the project marked as modified here. The
    // record is checked first, so no group is made that no list would own. The group goes to the
    // end of the list.
    const bool made = !child;
    if (made)
        child = new CBaustoffElementGruppe();
    child->setParentField(this);
    record->append(std::unique_ptr<CProElement>(child));
    if (dzt::ElementTree* tree = dzt::treeUiServices().getTreeCtrl(*child))
        dzt::treeUiServices().insertElementItem(*tree, *child);
    if (made)
        setProjektModified();
    return child;
}

bool CBaustoffTreeItem::removeChild(CProElement* child, bool destroy)
{
    CBaustoffListe* record = dzt::elements::materialRecord();
    // The group is out of the record from here on. With destroy it dies when this method returns;
    // otherwise release leaves it to the caller.
    std::unique_ptr<CProElement> taken = record ? record->take(child) : nullptr;
    if (!taken)
        return false;
    if (!destroy) {
        taken->setParentField(nullptr);
        taken.release();
    }
    return true;
}

LPCTSTR CBaustoffTreeItem::getName()
{
    m_displayName = translateText("Baustoffe");
    return m_displayName;
}

int CBaustoffTreeItem::getIconIndex()
{
    return dzt::model::baseTreeImages().variables;
}

POSITION CBaustoffTreeItem::getFirstChildPosition(enProType filter)
{
    auto* record = dzt::elements::materialRecord();
    return record ? dzt::model::firstMatchPosition(record->groups(), 0, dzt::model::ofType(filter)) : nullptr;
}

CProElement* CBaustoffTreeItem::getNextChild(POSITION& position, enProType filter)
{
    auto* record = dzt::elements::materialRecord();
    if (!record) {
        position = nullptr;
        return nullptr;
    }
    return dzt::model::stepMatchPosition(record->groups(), position, dzt::model::ofType(filter));
}

bool CBaustoffTreeItem::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    CBaustoffListe* record = dzt::elements::materialRecord();
    std::vector<CProNodeBase*> unmatched;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        const CString name = dzt::model::proElName(*child);
        CProElement* match = nullptr;
        // Without a record each child counts as unmatched and goes to the element base with the
        // node.
        if (record) {
            for (const auto& group : record->groups()) {
                if (CString(group->getName()) == name) {
                    match = group.get();
                    break;
                }
            }
        }
        if (match)
            match->mergeProNode(child, argument); // takes the node
        else
            unmatched.push_back(child);
    }
    // The children are put back only now, for the loop above runs until the node has none left.
    for (CProNodeBase* child : unmatched)
        node->addChild(child);
    return CProElement::setProNode(node, true);
}
