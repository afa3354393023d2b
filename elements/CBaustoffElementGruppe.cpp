/*
 * Keeps a tree of material groups in which each group owns two lists: its sub-groups here and its
 * materials in the element base. Adding, removing, walking, saving and merging cover both lists
 * and leave to the base what is not a sub-group. The library import fills a group from a table and
 * uses the article search to leave out what the group already holds. Printing puts the rows of
 * nested groups side by side and shows the nesting by the path name instead.
 */
#include "elements/CBaustoffElementGruppe.h"

#include "base/host/HostRequests.h"
#include "base/locale/Translate.h"
#include "base/services/PrintServices.h"
#include "elements/CBaustoffElement.h"
#include "elements/MaterialLibrary.h"
#include "model/element/ProElFields.h"
#include "model/element/ChildPositions.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNCREATE(CBaustoffElementGruppe, CObject)

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;

bool isGroupType(enProType type)
{
    return type == PT_BAUTAB || static_cast<int>(type) == 5512;
}

} // namespace

CString materialGroupPathName(CProElement& group)
{
    CString path(group.getName());
    for (CProElement* ancestor = group.getParent(); ancestor && ancestor->getParent(); ancestor = ancestor->getParent())
        path = CString(ancestor->getName()) + u" \\ " + path;
    return path;
}

CBaustoffElementGruppe::CBaustoffElementGruppe()
    : CProElement(PT_BAUTAB)
{
    m_flags |= kNoPlaceholderRow | kUnnumbered;
    m_number = 3;
    if (hostHasProductFlags(0x08000000, 0))
        m_flags |= kHidden;
}

CBaustoffElementGruppe::~CBaustoffElementGruppe()
{
    // Sub-groups go before the element base takes the materials.
    while (!m_subGroups.empty())
        m_subGroups.pop_back();
}

void CBaustoffElementGruppe::afterLoad()
{
    CProElement::afterLoad();
    for (const auto& group : m_subGroups)
        group->afterLoad();
}

bool CBaustoffElementGruppe::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::model::tagEqualsNoCase(name, u"GD")) {
        dzt::AttValueReader(value ? value : u"").getText(m_name, true);
        return true;
    }
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CBaustoffElementGruppe::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return nullptr;
    for (const auto& group : m_subGroups) {
        if (CProNodeBase* child = group->getProNode())
            node->addChild(child);
    }
    return node;
}

CProElement* CBaustoffElementGruppe::addChild(CProElement* child, int mode, int position)
{
    if (child && child->getType() == PT_BAUTAB) {
        child->setParentField(this);
        // Mode and position have no effect on a sub-group; it goes to the end of the list, which
        // owns it from here on.
        m_subGroups.emplace_back(child);
        return child;
    }
    return CProElement::addChild(child, mode, position);
}

bool CBaustoffElementGruppe::removeChild(CProElement* child, bool destroy)
{
    for (auto it = m_subGroups.begin(); it != m_subGroups.end(); ++it) {
        if (it->get() != child)
            continue;
        // The child leaves the list before it is destroyed, so the list does not hold a dying
        // group. Without destroy, the parent link is cleared and release passes ownership to the
        // caller.
        std::unique_ptr<CProElement> taken = std::move(*it);
        m_subGroups.erase(it);
        if (!destroy) {
            taken->setParentField(nullptr);
            taken.release();
        }
        return true;
    }
    return CProElement::removeChild(child, destroy);
}

bool CBaustoffElementGruppe::canDelete(CProElement* deleting)
{
    if (!m_subGroups.empty() || getChildCount() > 0) {
        MessageBox(nullptr, translateText("Ordner ist nicht leer und kann nicht gelöscht werden!"), nullptr,
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return CProElement::canDelete(deleting);
}

int CBaustoffElementGruppe::getIconIndex()
{
    return dzt::model::baseTreeImages().materials;
}

POSITION CBaustoffElementGruppe::getFirstChildPosition(enProType)
{
    return m_subGroups.size() + static_cast<std::size_t>(getChildCount()) > 0 ? dzt::model::positionOfIndex(0) : nullptr;
}

CProElement* CBaustoffElementGruppe::getNextChild(POSITION& position, enProType)
{
    const std::size_t total = m_subGroups.size() + static_cast<std::size_t>(getChildCount());
    // One index runs over both lists. With 2 sub-groups and 3 materials, 0 and 1 are sub-groups
    // and index 3 is material 1. A null position counts as the end, and the position moves on
    // before the child is returned.
    const std::size_t index = position ? dzt::model::indexOfPosition(position) : total;
    if (index >= total) {
        position = nullptr;
        return nullptr;
    }
    position = index + 1 < total ? dzt::model::positionOfIndex(index + 1) : nullptr;
    if (index < m_subGroups.size())
        return m_subGroups[index].get();
    return getChildAt(static_cast<int>(index - m_subGroups.size()));
}

bool CBaustoffElementGruppe::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    std::vector<CProNodeBase*> unmatched;
    // Each child is detached first, and the unmatched ones go back only after the loop. Put back
    // at once, they would be met again by getFirstChild and the loop would not end.
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        const CString name = dzt::model::proElName(*child);
        CProElement* match = nullptr;
        for (const auto& group : m_subGroups) {
            if (CString(group->getName()) == name) {
                match = group.get();
                break;
            }
        }
        for (int i = 0; !match && i < getChildCount(); ++i) {
            // The own name is compared, since a material's getName shows the library text or
            // appends the conductivity.
            if (getChildAt(i)->getOwnName() == name)
                match = getChildAt(i);
        }
        if (match) {
            match->mergeProNode(child, argument); // takes the node
        } else {
            unmatched.push_back(child);
        }
    }
    for (CProNodeBase* child : unmatched)
        node->addChild(child);
    return CProElement::setProNode(node, true);
}

DWORD CBaustoffElementGruppe::findMaterialIdByArticle(int articleHandle)
{
    for (int i = 0; i < getChildCount(); ++i) {
        auto* material = dynamic_cast<CBaustoffElement*>(getChildAt(i));
        // A handle of 0 would match a material without an article, so it is no use as a search
        // value. The group's own materials are tried before those of its sub-groups.
        if (material && material->articleHandle == articleHandle)
            return material->getId();
    }
    for (const auto& group : m_subGroups) {
        if (!isGroupType(group->getType()))
            continue;
        if (auto* sub = dynamic_cast<CBaustoffElementGruppe*>(group.get())) {
            if (const DWORD id = sub->findMaterialIdByArticle(articleHandle))
                return id;
        }
    }
    return 0;
}

void CBaustoffElementGruppe::ImportMaterialsFromLibrary()
{
    namespace matlib = dzt::elements::matlib;
    int table = 0;
    if (!matlib::openTable(u"Baustoffe", table))
        return;
    int position = matlib::firstPosition(table);
    while (position != 0) {
        const int article = matlib::nextArticle(table, position);
        // The position has already moved on here, as nextArticle is the only step in the loop.
        // Articles found in this group or below it are passed over, so a second import adds only
        // new ones and leaves the values of the present ones alone.
        if (article == 0 || findMaterialIdByArticle(article) != 0)
            continue;
        auto material = std::make_unique<CBaustoffElement>();
        material->articleHandle = article;
        material->articleRef = matlib::referenceText(article);
        registerElementId(material.get());
        material->libValue0 = matlib::numericField(table, article, 0);
        material->lambda = matlib::numericField(table, article, 1);
        material->density = matlib::numericField(table, article, 2);
        material->specificHeat = matlib::numericField(table, article, 3);
        material->setHatchPattern(matlib::textField(table, article, 4));
        // The pointer is released only once the group has taken the material.
        if (addChild(material.get(), kInsert) == material.get())
            material.release();
    }
    m_flags |= kNoPlaceholderRow;
    hostUpdateTreeFilter(this);
}

bool CBaustoffElementGruppe::printRows(dzt::IPrintDataTree& parentRow)
{
    dzt::IPrintDataTree* row = parentRow.addChild();
    bool printed = false;
    int running = 0;
    for (int i = 0; row && i < getChildCount(); ++i) {
        // The running number restarts at 1 for each group. The call stands before the "or" so that
        // a row already printed does not cause the next one to be skipped.
        if (auto* material = dynamic_cast<CBaustoffElement*>(getChildAt(i)))
            printed = material->printRow(*row, ++running) || printed;
    }
    // A group without material rows leaves no empty row: the one added above is still the last
    // child of parentRow here and is taken out again.
    if (printed)
        row->setValue(u"NAME_GRUPPE", materialGroupPathName(*this));
    else if (row)
        parentRow.removeLastChild();
    for (const auto& group : m_subGroups) {
        if (auto* sub = dynamic_cast<CBaustoffElementGruppe*>(group.get()))
            printed = sub->printRows(parentRow) || printed;
    }
    return printed;
}
