/*
 * Holds the component catalogue and prints it. The record owns the top-level groups, sorted by
 * name, while a group owns its components and sub-groups. The catalogue root owns no groups: it
 * fetches the record through componentRecord() for each operation and acts on the record's list,
 * and the groups point back to it as their parent. Those back pointers are cleared when either
 * side goes away. Merging reads nodes recursively into existing or new elements, and both prints
 * can also run as a mere test of whether there is anything to print.
 */
#include "elements/CBauteilListe.h"

#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/PrintServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/CBauteilElement.h"
#include "elements/CBauteilElementFV.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/AttValueCodec.h"
#include "model/element/ChildPositions.h"
#include "model/element/ProElFields.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <cstdint>

IMPLEMENT_DYNCREATE(CBauteilElementGruppe, CObject)
IMPLEMENT_DYNCREATE(CBauteilTreeItem, CObject)
IMPLEMENT_DYNCREATE(CBauteilListe, CObject)

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;
constexpr enProType kForeignGroupType = static_cast<enProType>(5513);

// Tests the type, not the class: an element of the second type counts as a group here, though a
// cast to CBauteilElementGruppe may still fail.
bool isGroupType(enProType type)
{
    return type == PT_BAUTEILGRUPPE || type == kForeignGroupType;
}

// Outermost first, each ancestor that has a parent itself followed by " \ ".
CString groupPathName(CProElement& group)
{
    CString path(group.getName());
    // The catalogue root is no part of the path.
    for (CProElement* ancestor = group.getParent();
         ancestor && ancestor->getParent() && isGroupType(ancestor->getType()); ancestor = ancestor->getParent())
        path = CString(ancestor->getName()) + u" \\ " + path;
    return path;
}

} // namespace

namespace dzt::elements {

// Gives null while a project exists but is not ready, and when the entry is no CBauteilListe, so
// callers have to test the result.
CBauteilListe* componentRecord()
{
    if (dzt::model::projektExists() && !dzt::model::projektReady())
        return nullptr;
    return dynamic_cast<CBauteilListe*>(getCurrentProjekt()->getElex(u"BAUTEILTAB"));
}

} // namespace dzt::elements

// --- groups ---

CBauteilElementGruppe::CBauteilElementGruppe()
    : CProElement(PT_BAUTEILGRUPPE)
{
    m_flags |= kSortedChildren | 0x8 | kUnnumbered | kExpandByDefault | kExpanded;
}

CBauteilElementGruppe::~CBauteilElementGruppe() = default;

// Works in two passes. Without a usable child the dialog chooses what to make, and the new element
// is handed to this same method with kInsert. That second pass lists it and registers components;
// groups get neither an id nor a display name here.
CProElement* CBauteilElementGruppe::addChild(CProElement* child, int mode, int position)
{
    if (!child || (mode != kInsert && mode != kClone)) {
        CRuntimeClass* runtimeClass = nullptr;
        CString name;
        if (!dzt::dialogServices().chooseBauteilGruppe(*this, runtimeClass, name))
            return nullptr;
        // No class chosen means a new sub-group with the entered name.
        if (!runtimeClass) {
            auto* group = new CBauteilElementGruppe();
            group->setName(name);
            return addChild(group, kInsert, -1);
        }
        CObject* object = runtimeClass->CreateObject();
        auto* made = dynamic_cast<CProElement*>(object);
        if (!made) {
            delete object;
            return nullptr;
        }
        // The parent is set before initNewElement() so that the element can already reach its
        // group while it is set up.
        made->setParentField(this);
        if (!made->initNewElement()) {
            // The element is not in the child list yet, so its link to this group is undone before
            // it is deleted.
            made->setParentField(nullptr);
            delete made;
            return nullptr;
        }
        made->setName(name);
        if (!isGroupType(made->getType())) {
            made->makeDisplayNameUnique();
            registerElementId(made);
        }
        return addChild(made, kInsert, -1);
    }
    CProElement* added = CProElement::addChild(child, mode, position);
    if (added && !isGroupType(added->getType())) {
        added->registerDisplayName();
        // An element that already carries an id keeps it; one still at kNoId is registered now.
        if (added->getId() == kNoId)
            registerElementId(added);
    }
    return added;
}

int CBauteilElementGruppe::getIconIndex()
{
    return dzt::model::baseTreeImages().variables;
}

// Finds the lowest number whose display name is free. With 1 and 2 held by other elements, the
// child gets 3. The child's own registered name counts as free, so asking again does not push it
// to a higher number.
int CBauteilElementGruppe::assignNumber(CProElement* child)
{
    if (!child)
        return 0;
    auto& naming = dzt::model::ElementNaming::instance();
    int number = 1;
    for (; number < 1000000; ++number) {
        // The trial number has to be in the child before the lookup, because getNumberText() takes
        // no number and works from the child's state.
        child->setNumberField(number);
        CProElement* holder = naming.findDisplayName(child->getNumberText());
        if (!holder || holder == child)
            break;
    }
    if (!isGroupType(child->getType())) {
        if (child->getId() == kNoId)
            registerElementId(child);
        child->registerDisplayName();
    }
    return number;
}

// Takes over the node and deletes it at the end. Attributes go to this group first; then each
// child node is merged into a matching element or becomes a new one.
bool CBauteilElementGruppe::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    while (CProAttBase* attribute = node->getFirstAttribute()) {
        // Name and value are copied before the attribute is removed from the node they are read
        // through.
        const CString name(attribute->getName().c_str());
        const CString value(attribute->getValue().c_str());
        node->removeAttribute(attribute);
        setProNodeAttribut(name, value, false);
    }
    while (CProNodeBase* child = node->getFirstChild()) {
        // Taken out of its parent before the unique_ptr owns it, so that deleting the parent node
        // cannot delete it a second time. Nodes skipped below are freed by that pointer.
        node->removeChild(child, true);
        std::unique_ptr<CProNodeBase> owned(child);
        const CString tag(child->getName().c_str());
        DWORD id = 0;
        CString name;
        if (!getClassByTag(PT_BAUTEILGRUPPE, tag) || !dzt::model::readProElIdAndName(*child, id, name))
            continue;
        // Only a catalogue element can take the node, never an element elsewhere with the id.
        CProElement* existing = id != 0 ? getElementById(id) : nullptr;
        if (existing && !dynamic_cast<CBauteilElement*>(existing) && !isGroupType(existing->getType()))
            existing = nullptr;
        // The search goes from the surest match to the weakest: the id, then the name among
        // components, then the name among this group's own children.
        if (!existing)
            existing = CBauteilElement::findByName(m_namePattern, name);
        if (!existing)
            existing = getChildByName(name);
        if (existing) {
            // The element found takes over the child node, hence the release().
            existing->mergeProNode(owned.release(), argument);
            continue;
        }
        std::unique_ptr<CProElement> made;
        bool keepIds = false;
        if (tag == u"BauteilGruppe") {
            made = std::make_unique<CBauteilElementGruppe>();
        } else if (tag == u"Bauteil" || tag == u"BauteilB" || tag == u"BauteilBV") {
            auto layered = std::make_unique<CBauteilElementB>();
            layered->isPredefined = tag == u"BauteilBV";
            made = std::move(layered);
        } else if (tag == u"BauteilFV") {
            made = std::make_unique<CBauteilElementFV>();
            // A window is read as if loading, so an older "GD" brings its own id. assignNumber()
            // below still looks for a free number.
            keepIds = true;
        } else {
            continue;
        }
        // The raw pointer stays valid after the move into the child list, which passes on
        // ownership without moving the element itself.
        CProElement* element = made.get();
        element->setParentField(this);
        m_children.push_back(std::move(made));
        // A new sub-group is filled by the same merge and needs none of the numbering and
        // registration below.
        if (isGroupType(element->getType())) {
            element->mergeProNode(owned.release(), argument);
            continue;
        }
        const bool predefined = tag == u"BauteilBV";
        if (predefined) {
            // The older node's "GD" holds the given U-value: read as the layered
            // component's "VorDef", it is kept instead of being taken for its "GD".
            if (CProAttBase* old = owned->findAttribute(u"GD")) {
                CString value(old->getValue().c_str());
                owned->removeAttribute(old);
                // A "VorDef" already in the node wins; the old attribute is removed in either
                // case.
                if (!owned->findAttribute(u"VorDef")) {
                    dzt::AttValueReader reader(value);
                    double u = 0;
                    double second = 0;
                    reader.getDouble(u, true);
                    reader.getDouble(second, true);
                    CString vorDef;
                    // Seventeen significant digits carry a double through text unchanged. Values
                    // 0.5 and 0 give "0.5:0:1:".
                    vorDef.Format(u"%.17g:%.17g:1:", u, second);
                    owned->addAttribute(u"VorDef", vorDef);
                }
            }
        }
        element->setProNode(owned.release(), keepIds);
        // Set once more after the reading, which may have changed the flag set at creation.
        if (predefined)
            static_cast<CBauteilElementB*>(element)->isPredefined = true;
        // A name registered during the reading belongs to the old number. It is released before
        // assignNumber() changes the number and registers the new name.
        element->unregisterDisplayName();
        assignNumber(element);
        registerElementId(element);
    }
    delete node;
    return true;
}

// Prints a row for this group with a line per component in use, then does the same for its
// sub-groups. The result tells whether this group itself added a line, while printed gathers the
// answer over the whole walk. With testOnly nothing is written, and the first component in use
// ends the walk with true.
bool CBauteilElementGruppe::printUwertRows(dzt::IPrintDataTree& parentRow, bool& printed, bool testOnly)
{
    dzt::IPrintDataTree* row = testOnly ? nullptr : parentRow.addChild();
    bool added = false;
    for (const auto& child : m_children) {
        auto* component = dynamic_cast<CBauteilElement*>(child.get());
        if (!component || isGroupType(child->getType()) || !getElementUser(component))
            continue;
        if (testOnly) {
            printed = true;
            return true;
        }
        // printListRow() stands before the "||" so that it still runs once an earlier line has
        // been added.
        if (dzt::IPrintDataTree* line = row ? row->addChild() : nullptr)
            added = component->printListRow(line) || added;
    }
    // The row was added before it was known whether the group has lines, so an empty one is taken
    // away again. This has to come before the sub-groups, which append to the same parent:
    // afterwards the last child could be one of theirs.
    if (row) {
        if (added)
            row->setValue(u"NAME_GRUPPE", groupPathName(*this));
        else
            parentRow.removeLastChild();
    }
    printed = printed || added;
    // Sub-groups get rows beside this one, not below it; the path in NAME_GRUPPE shows the
    // nesting.
    for (const auto& child : m_children) {
        if (auto* group = dynamic_cast<CBauteilElementGruppe*>(child.get())) {
            if (group->printUwertRows(parentRow, printed, testOnly) && testOnly)
                return true;
        }
    }
    return added;
}

namespace {

// Walks the group's components and sub-groups; true when one was printed (or, without
// a row and with the option, as soon as one would be).
bool printGroupComponents(CProElement& group, dzt::IPrintDataTree* row, bool onlyInUse, bool withGraphic, int depth)
{
    // Bounds the recursion: groups nested deeper than 200 levels count as having nothing to print.
    if (depth > 200)
        return false;
    bool printed = false;
    for (const auto& child : group.children()) {
        if (isGroupType(child->getType())) {
            if (printGroupComponents(*child, row, onlyInUse, withGraphic, depth + 1)) {
                printed = true;
                if (onlyInUse && !row)
                    return true;
            }
            continue;
        }
        auto* component = dynamic_cast<CBauteilElement*>(child.get());
        if (!component)
            continue;
        bool taken = false;
        if (onlyInUse) {
            std::vector<schicht> layers;
            // The layers are fetched just to learn whether there are any and are then dropped. A
            // component without layers, such as a window, is left out.
            taken = getElementUser(component) && component->getHomogenizedLayers(layers);
        } else {
            taken = component->isPrintSelected();
        }
        if (!taken)
            continue;
        // Without a row the question is answered by the first match, before anything is filled in.
        if (onlyInUse && !row)
            return true;
        printed = component->fillPrintVariables(row, withGraphic) || printed;
    }
    return printed;
}

} // namespace

// --- the catalogue root ---

CBauteilTreeItem::CBauteilTreeItem()
    : CProElement(PT_BAUTEILTAB)
{
    m_flags |= kSortedChildren | kUnnumbered | kSeparateId;
    m_number = 1;
}

CBauteilTreeItem::~CBauteilTreeItem()
{
    // projektReady() is asked first because componentRecord() goes on to getCurrentProjekt() even
    // when no project exists. The groups belong to the record and can outlive this root, so they
    // must not keep pointing to it.
    CBauteilListe* record = dzt::model::projektReady() ? dzt::elements::componentRecord() : nullptr;
    if (record) {
        for (const auto& group : record->groups()) {
            if (group->getParent() == this)
                group->setParentField(nullptr);
        }
    }
}

// Handles three cases. Without a child, the dialog names a new group. A mode other than kInsert
// makes a copy and leaves the child where it is. kInsert takes over the child itself: it is first
// taken out of the list, if present, and then put in by name, so a renamed group can be sorted
// again this way.
CProElement* CBauteilTreeItem::addChild(CProElement* child, int mode, int)
{
    CBauteilListe* record = dzt::elements::componentRecord();
    if (!record)
        return nullptr;
    if (!child) {
        CRuntimeClass* runtimeClass = nullptr;
        CString name;
        if (!dzt::dialogServices().chooseBauteilGruppe(*this, runtimeClass, name))
            return nullptr;
        auto group = std::make_unique<CBauteilElementGruppe>();
        group->setName(name);
        group->setParentField(this);
        // Remembered here because the move below leaves the unique_ptr empty.
        CProElement* made = group.get();
        record->insertSorted(std::move(group));
        setProjektModified();
        return made;
    }
    if (mode != kInsert) {
        CObject* object = child->GetRuntimeClass() ? child->GetRuntimeClass()->CreateObject() : nullptr;
        std::unique_ptr<CProElement> copy(dynamic_cast<CProElement*>(object));
        if (!copy) {
            delete object;
            return nullptr;
        }
        CProElement* made = copy.get();
        made->setParentField(this);
        record->insertSorted(std::move(copy));
        // The copy is made through the saved form: the original writes a node and the new element
        // reads it as not loading.
        made->setProNode(child->getProNode(), false);
        made->copyNaming();
        return made;
    }
    // Already listed: it is sorted in again.
    record->take(child).release();
    child->setParentField(this);
    record->insertSorted(std::unique_ptr<CProElement>(child));
    return child;
}

bool CBauteilTreeItem::removeChild(CProElement* child, bool destroy)
{
    CBauteilListe* record = dzt::elements::componentRecord();
    std::unique_ptr<CProElement> taken = record ? record->take(child) : nullptr;
    // Without destroy, ownership passes to whoever holds the pointer; otherwise the group is
    // deleted when taken goes out of scope. A child that is not listed changes nothing, and the
    // result is true all the same.
    if (taken && !destroy) {
        taken->setParentField(nullptr);
        taken.release();
    }
    return true;
}

// With rows set to 0 no report row is made, and row stays null. Without an engine the first group
// that prints something ends the loop; with one, the loop goes through all groups.
bool CBauteilTreeItem::printComponents(dzt::IPrintEngine* engine, bool withGraphic, int rows)
{
    CBauteilListe* record = dzt::elements::componentRecord();
    if (!record)
        return false;
    dzt::IPrintDataTree* row = nullptr;
    if (rows != 0) {
        // The tree is a member because the engine gets a bare pointer to it. Later runs clear and
        // reuse it.
        if (!m_reports)
            m_reports = dzt::printServices().createDataTree();
        if (m_reports) {
            m_reports->clear();
            if (engine)
                engine->addDataTree(m_reports.get());
            row = m_reports->addChild();
        }
    }
    const bool onlyInUse = engine && engine->onlyComponentsInUse();
    bool printed = false;
    for (const auto& group : record->groups()) {
        if (printGroupComponents(*group, row, onlyInUse, withGraphic, 0)) {
            printed = true;
            if (!engine)
                return true;
        }
    }
    return printed;
}

LPCTSTR CBauteilTreeItem::getName()
{
    // Kept in a member so that the returned pointer stays valid after the call.
    m_displayName = translateText("Bauteile, U-Wert Berechnung");
    return m_displayName;
}

int CBauteilTreeItem::getIconIndex()
{
    return dzt::model::baseTreeImages().variables;
}

// The children listed are the record's groups, since the root's own child list is not where they
// are kept. Without a record there is no position to start from.
POSITION CBauteilTreeItem::getFirstChildPosition(enProType filter)
{
    auto* record = dzt::elements::componentRecord();
    return record ? dzt::model::firstMatchPosition(record->groups(), 0, dzt::model::ofType(filter)) : nullptr;
}

CProElement* CBauteilTreeItem::getNextChild(POSITION& position, enProType filter)
{
    auto* record = dzt::elements::componentRecord();
    if (!record) {
        // A null position tells a caller's loop to end.
        position = nullptr;
        return nullptr;
    }
    return dzt::model::stepMatchPosition(record->groups(), position, dzt::model::ofType(filter));
}

// --- the record ---

CBauteilListe::CBauteilListe()
{
    m_tag = u"BAUTEILTAB";
}

CBauteilListe::~CBauteilListe()
{
    // The groups lose their parent before they are destroyed, so that their destruction cannot
    // reach back to a root that may be gone.
    for (auto& group : m_groups)
        group->setParentField(nullptr);
    m_groups.clear();
}

// Inserts before the first group whose name is greater, so equal names keep their order of
// arrival: a second "B" in A, B, C goes between B and C. The comparison is case-sensitive. A later
// change of name does not move the group.
void CBauteilListe::insertSorted(std::unique_ptr<CProElement> group)
{
    const CString name(group->getName());
    auto at = m_groups.begin();
    while (at != m_groups.end() && !(CString((*at)->getName()).Compare(name) > 0))
        ++at;
    m_groups.insert(at, std::move(group));
}

// Hands ownership to the caller, or gives null when the group is not in this list. A caller that
// drops the result deletes the group.
std::unique_ptr<CProElement> CBauteilListe::take(CProElement* group)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->get() == group) {
            // Moved out first, as erase() destroys what the slot still holds.
            std::unique_ptr<CProElement> taken = std::move(*it);
            m_groups.erase(it);
            return taken;
        }
    }
    return nullptr;
}

// Takes over the node: the root gets it for reading, or it is deleted here when there is no root.
// In that case the children have all been set aside first, so nothing in them is lost on the next
// save.
bool CBauteilListe::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    CProElement* root = dzt::model::projektExists() ? getCurrentProjekt()->getBauteilTreeItem() : nullptr;
    // Nodes that are no group stay with the record and are written back.
    for (CProNodeBase* child = node->getFirstChild(); child;) {
        // Fetched before the child may be unlinked, after which it could no longer lead to its
        // sibling.
        CProNodeBase* next = child->getNextSibling();
        if (!root || !getClassByTag(PT_BAUTEILTAB, child->getName().c_str())) {
            node->removeChild(child, true);
            m_foreign.emplace_back(child);
        }
        child = next;
    }
    if (root)
        return root->setProNode(node, loading);
    delete node;
    return true;
}

CProNodeBase* CBauteilListe::getProNode()
{
    auto* node = new CProNodeBase(u"BAUTEILTAB");
    for (const auto& group : m_groups) {
        if (CProNodeBase* child = group->getProNode())
            node->addChild(child);
    }
    // Copies are written because the node returned owns its children, while the kept ones are
    // needed again for the next save. They come after the groups, whatever their place was when
    // read.
    for (const auto& foreign : m_foreign) {
        auto* copy = new CProNodeBase();
        copy->copyFrom(*foreign);
        node->addChild(copy);
    }
    return node;
}

void CBauteilListe::afterLoad()
{
    for (const auto& group : m_groups)
        group->afterLoad();
}

bool CBauteilListe::check(int level)
{
    if (level == 1) {
        for (const auto& group : m_groups)
            group->checkElement(1);
    }
    return true;
}

// Without an engine this just answers whether the table would have a line, stopping at the first.
// With one, it fills the table kept in m_table.
bool CBauteilListe::printUwertTable(dzt::IPrintEngine* engine)
{
    bool printed = false;
    if (!engine) {
        for (const auto& group : m_groups) {
            auto* g = dynamic_cast<CBauteilElementGruppe*>(group.get());
            // Needed just because the method takes a reference; a test run adds nothing to it.
            dzt::MemoryDataTree unused;
            if (g && (g->printUwertRows(unused, printed, true) || printed))
                return true;
        }
        return false;
    }
    if (!m_table)
        m_table = dzt::printServices().createDataTree();
    if (!m_table)
        return false;
    m_table->clear();
    engine->addDataTree(m_table.get());
    // A single top row holds the rows of the groups and sub-groups side by side.
    dzt::IPrintDataTree* row = m_table->addChild();
    if (!row)
        return false;
    for (const auto& group : m_groups) {
        if (auto* g = dynamic_cast<CBauteilElementGruppe*>(group.get()))
            g->printUwertRows(*row, printed, false);
    }
    return printed;
}
