/*
 * Keeps four trade roots in fields of their own, beside the ordinary children, and moves them in
 * and out of the building's node. Reading takes the tagged nodes out first, builds a root from the
 * first of each tag and stores the rest; writing appends each root followed by copies of its
 * stored nodes. One index from 0 to 3 ties root, tag and stored nodes together. afterLoad belongs
 * after the reading, because it creates an electrical root if none was read. New floors are passed
 * on to a section, which is created when none exists.
 */
#include "elements/CGebaeude.h"

#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjTreeItem.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"

IMPLEMENT_DYNCREATE(CGebaeude, CObject)

using dzt::model::field;
using dzt::model::FieldKind;

constinit const dzt::model::ElementField CGebaeude::kFields[] = {
    field<&CGebaeude::heatingFlowTemperature, &CGebaeude::setHeatingFlowTemperature>(
        u"StrangData", 0, FieldKind::Double),
    field<&CGebaeude::coolingFlowTemperature, &CGebaeude::setCoolingFlowTemperature>(
        u"StrangData", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CGebaeude::kFieldTable { CGebaeude::kFields };

namespace {

constexpr UINT kExpandItem = 2;

using dzt::model::newSection;

} // namespace

CGebaeude::CGebaeude()
    : CProElement(PT_GEBAEUDE)
{
    m_flags |= kSortedChildren | kHidden | kUnnumbered;
}

CGebaeude::~CGebaeude()
{
    destroyTradeRoots();
}

void CGebaeude::destroyTradeRoots()
{
    // The parent link is cleared while the root still exists, so its destructor runs detached. The
    // field is null afterwards, which makes a second call harmless.
    auto drop = [](auto& root) {
        if (root) {
            root->setParentField(nullptr);
            root.reset();
        }
    };
    drop(m_heatGeneratorRoot);
    drop(m_electricalRoot);
    drop(m_drinkingWaterRoot);
    drop(m_gasRoot);
    // These are raw pointers to nodes that setProNode took out of the tree it read, so the
    // building has to delete them itself.
    for (std::vector<CProNodeBase*>& nodes : m_tradeRootNodes) {
        for (CProNodeBase* node : nodes)
            delete node;
        nodes.clear();
    }
}

double CGebaeude::getDefaultVerteilerVorlaufTemperatur(bool cooling)
{
    return m_defaultFlowTemperature[cooling ? 1 : 0];
}

void CGebaeude::setDefaultVerteilerVorlaufTemperatur(const double& value, bool cooling)
{
    m_defaultFlowTemperature[cooling ? 1 : 0] = value;
}

// Gives the first stored further node of a tag, not the node the root itself was read from; null
// when there is none or the index is out of range.
const CProNodeBase* CGebaeude::getTradeRootNode(std::size_t index) const
{
    return index < m_tradeRootNodes.size() && !m_tradeRootNodes[index].empty() ? m_tradeRootNodes[index].front()
                                                                               : nullptr;
}

const std::vector<CProNodeBase*>& CGebaeude::getTradeRootNodes(std::size_t index) const
{
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::vector<CProNodeBase*> none;
    return index < m_tradeRootNodes.size() ? m_tradeRootNodes[index] : none;
}

void CGebaeude::afterLoad()
{
    if (m_id == kNoId)
        registerElementId(this);
    // From here on the electrical root exists, which is why its id is checked at the end without a
    // null test. The other roots may stay absent.
    if (!m_electricalRoot)
        setElectricalRoot(new CRootElektro);
    CProElement::afterLoad();
    if (m_heatGeneratorRoot)
        m_heatGeneratorRoot->afterLoad();
    // Their risers' ids are settled by the roots' own passes.
    if (m_drinkingWaterRoot)
        m_drinkingWaterRoot->afterLoad();
    if (m_gasRoot)
        m_gasRoot->afterLoad();
    // An id as the other roots' passes give theirs, so the first save writes what every later
    // load reads.
    if (m_electricalRoot->getId() == kNoId)
        registerElementId(m_electricalRoot.get());
}

template<class Root> void CGebaeude::takeRoot(std::unique_ptr<Root>& field, Root* root)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object still in use.
    // The early return also leaves the parent as it is.
    if (root == field.get())
        return;
    if (field)
        field->setParentField(nullptr);
    field.reset(root);
    // The parent is the project's tree item, not the building, so a current project is needed
    // whenever a root is set. A null root just empties the field.
    if (root)
        root->setParentField(getCurrentProjekt()->getStrangTreeItem());
}

void CGebaeude::setHeatGeneratorRoot(CKessel* root)
{
    takeRoot(m_heatGeneratorRoot, root);
}

void CGebaeude::setElectricalRoot(CRootElektro* root)
{
    takeRoot(m_electricalRoot, root);
}

void CGebaeude::setDrinkingWaterRoot(CRootTrinkwasser* root)
{
    takeRoot(m_drinkingWaterRoot, root);
}

void CGebaeude::setGasRoot(CRootGas* root)
{
    takeRoot(m_gasRoot, root);
}

CProElement* CGebaeude::getTradeRoot(std::size_t index) const
{
    // The numbering must agree with the switch in setProNode and with the order of kTradeRootTags,
    // or a root would be written beside another root's stored nodes.
    switch (index) {
    case 0:
        return m_heatGeneratorRoot.get();
    case 1:
        return m_drinkingWaterRoot.get();
    case 2:
        return m_gasRoot.get();
    case 3:
        return m_electricalRoot.get();
    default:
        return nullptr;
    }
}

bool CGebaeude::removeChild(CProElement* child, bool destroy)
{
    if (child && child->getType() == PT_ROOTWARM && child == m_heatGeneratorRoot.get()) {
        // The root is held by its field, so it is let go here. Without destroy the caller gets
        // ownership, and the parent field stays set.
        CKessel* root = m_heatGeneratorRoot.release();
        if (destroy) {
            root->setParentField(nullptr);
            delete root;
        }
        return true;
    }
    return CProElement::removeChild(child, destroy);
}

void CGebaeude::broadcast(DWORD code, DWORD value)
{
    if (m_heatGeneratorRoot)
        m_heatGeneratorRoot->broadcast(code, value);
    CProElement::broadcast(code, value);
}

bool CGebaeude::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    // Taken out before the base reads the children, which would keep them in front of the
    // sections; a further node of a root's tag stays behind the first, so a second write
    // gives what the first gave.
    std::array<std::vector<CProNodeBase*>, kTradeRootCount> read;
    for (CProNodeBase* child = node->getFirstChild(); child;) {
        // Fetched before the child is unlinked, since the walk could not go on from a removed
        // node.
        CProNodeBase* next = child->getNextSibling();
        for (std::size_t i = 0; i < kTradeRootCount; ++i) {
            if (child->getName() == kTradeRootTags[i]) {
                node->removeChild(child, true);
                read[i].push_back(child);
                break;
            }
        }
        child = next;
    }
    // A root's first node is the root's; it reads (and deletes) it. Further nodes of its tag stay
    // behind it, so none of them stands for the root itself and a second read makes the same root.
    for (std::size_t i = 0; i < kTradeRootCount; ++i) {
        // A tag missing from the node leaves the present root and its stored nodes untouched.
        if (read[i].empty())
            continue;
        CProNodeBase* first = read[i].front();
        // With three nodes A, B and C of one tag, A makes the root while B and C are stored, and
        // getProNode writes the root's node, then B, then C.
        read[i].erase(read[i].begin());
        CProElement* root = nullptr;
        switch (i) {
        case 0:
            root = new CKessel;
            setHeatGeneratorRoot(static_cast<CKessel*>(root));
            break;
        case 1:
            root = new CRootTrinkwasser;
            setDrinkingWaterRoot(static_cast<CRootTrinkwasser*>(root));
            break;
        case 2:
            root = new CRootGas;
            setGasRoot(static_cast<CRootGas*>(root));
            break;
        default:
            root = new CRootElektro;
            setElectricalRoot(static_cast<CRootElektro*>(root));
            break;
        }
        // The setter has already run, so the root is owned and has its parent while it reads.
        root->setProNode(first, loading);
        for (CProNodeBase* old : m_tradeRootNodes[i])
            delete old;
        m_tradeRootNodes[i] = std::move(read[i]);
    }
    return CProElement::setProNode(node, loading);
}

CProNodeBase* CGebaeude::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return nullptr;
    for (std::size_t i = 0; i < kTradeRootCount; ++i) {
        if (CProElement* tradeRoot = getTradeRoot(i)) {
            if (CProNodeBase* root = tradeRoot->getProNode())
                node->addChild(root);
        }
        for (const CProNodeBase* root : m_tradeRootNodes[i]) {
            // Copied, because the stored nodes must remain the building's own for the next save.
            auto* copy = new CProNodeBase;
            copy->copyFrom(*root);
            node->addChild(copy);
        }
    }
    return node;
}

CProElement* CGebaeude::firstSection()
{
    if (CProElement* section = getChildOfType(PT_BAUABSCHNITT))
        return section;
    CProElement* section = newSection(translateTextW(u"Unbenannt"), 1);
    if (!section)
        return nullptr;
    section->setFlag(kHidden, true);
    registerElementId(section);
    // The qualified call goes past this class's addChild and its routing. Any result other than
    // the section counts as a refusal, and the section is then deleted here.
    if (CProElement::addChild(section, kInsert, -1) != section) {
        delete section;
        return nullptr;
    }
    return section;
}

CProElement* CGebaeude::addChild(CProElement* child, int mode, int position)
{
    if (!child) {
        // No child means one is to be created: a section named in the dialog if section flags are
        // set, otherwise a new child inside the first section. A dialog that returns false creates
        // nothing.
        if (getCurrentProjekt()->sectionFlags != 0) {
            CString name;
            int number = 0;
            if (!dzt::dialogServices().runNewBauabschnittDialog(name, number))
                return nullptr;
            CProElement* section = newSection(name.IsEmpty() ? CString(translateTextW(u"Unbenannt")) : name, number);
            if (!section)
                return nullptr;
            registerElementId(section);
            if (CProElement::addChild(section, kInsert, -1) != section) {
                delete section;
                return nullptr;
            }
            if (dzt::ElementTree* tree = dzt::treeUiServices().getTreeCtrl(*section))
                tree->expandItem(section->getTreeItem(), kExpandItem);
            return section;
        }
        CProElement* section = firstSection();
        if (!section)
            return nullptr;
        CProElement* created = section->addChild(nullptr, kInsert, -1);
        if (created)
            registerElementId(created);
        return created;
    }
    if (child->getType() == PT_ROOTWARM) {
        if (auto* root = dynamic_cast<CKessel*>(child)) {
            // Kept as the building's root; its parent stays what it is.
            CProElement* parent = root->getParent();
            // Setting the root replaces its parent with the project's tree item, hence the saving
            // before and the restoring after.
            setHeatGeneratorRoot(root);
            root->setParentField(parent);
            return root;
        }
    }
    // Floors never sit directly under the building while a section can take them.
    if (child->getType() == PT_GESCHOSS) {
        // If no section can be found or made, the floor falls through to the base and is offered
        // to the building directly.
        if (CProElement* section = firstSection())
            return section->addChild(child, mode, position);
    }
    return CProElement::addChild(child, mode, position);
}

bool CGebaeude::isComplete()
{
    return getCurrentProjekt()->isComplete();
}

CProjTreeItem* CGebaeude::getProjTreeItem()
{
    return getCurrentProjekt()->getProjTreeItem();
}
