// Tree operations of the element base: inserting, cloning, removing,
// moving, clearing, comparing, sorting, duplicating and the lookups.

#include "model/element/CProElement.h"
#include "model/element/ChildPositions.h"

#include "model/element/ElementNaming.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/TemplateDepth.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"

#include <algorithm>


namespace {

using dzt::model::firstMatchPosition;
using dzt::model::ofType;
using dzt::model::positionOfIndex;
using dzt::model::stepMatchPosition;

// The first of the children after `after` (from the first when it is null) that matches;
// null when none does or when `after` is no child.
template<class Match>
CProElement* firstChildAfter(
    const std::vector<std::unique_ptr<CProElement>>& children, const CProElement* after, Match match)
{
    // Passing the last match back as `after` walks through all matches in list order, because the
    // search starts one behind it.
    auto it = children.begin();
    if (after) {
        it = std::find_if(children.begin(), children.end(), [after](const auto& c) { return c.get() == after; });
        if (it == children.end())
            return nullptr;
        ++it;
    }
    it = std::find_if(it, children.end(), [&match](const auto& c) { return match(*c); });
    return it == children.end() ? nullptr : it->get();
}

} // namespace

// --- list primitives ---

void CProElement::insertChildAt(std::size_t index, std::unique_ptr<CProElement> child)
{
    // The child must not be null. Numbering, id registration and the modified mark are left to
    // addChild. An index beyond the end is clamped, so index 9 in a list of 4 appends.
    child->m_parent = this;
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// Hands ownership to the caller but leaves the child's m_parent as it was, so the caller has to
// set or clear it. Null, or an element that is no child here, gives null and changes nothing.
std::unique_ptr<CProElement> CProElement::detachChild(CProElement* child)
{
    auto it = std::find_if(
        m_children.begin(), m_children.end(), [child](const auto& owned) { return owned.get() == child; });
    if (!child || it == m_children.end())
        return nullptr;
    // The pointer is moved out before the erase; erasing the slot first would destroy the child.
    std::unique_ptr<CProElement> owned = std::move(*it);
    m_children.erase(it);
    return owned;
}

// Null for an index outside the list. nextInSubtree relies on this when it asks for the sibling
// behind the last child.
CProElement* CProElement::getChildAt(int index) const
{
    return (index >= 0 && index < getChildCount()) ? m_children[static_cast<std::size_t>(index)].get() : nullptr;
}

CProElement* CProElement::getParent()
{
    return m_parent;
}

// Compares addresses among the direct children only. The -1 for a stranger serves addChild and
// duplicateChild as their membership test.
int CProElement::getChildIndex(const CProElement* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

// --- adding and removing ---

int CProElement::s_cloneReads = 0;

// A null child or an unknown mode lets the user choose a new element, kClone builds a copy from
// the child's node, and kInsert takes ownership of the given object. The position counts only for
// kInsert. When kInsert answers null, the object still belongs to the caller, which is why
// duplicateChild deletes its copy in that case.
CProElement* CProElement::addChild(CProElement* child, int mode, int position)
{
    if (!child || (mode != kInsert && mode != kClone)) {
        CProElement* created = dzt::dialogServices().chooseChild(*this);
        if (!created)
            return nullptr;
        // The parent is set although the element is not listed yet, so initNewElement can already
        // reach it.
        created->m_parent = this;
        if (!created->initNewElement()) {
            // Refused: the element was made for the chooser and belongs to no one else.
            created->m_parent = nullptr;
            delete created;
            return nullptr;
        }
        // The insert gives the chosen element its number and its place in the order. It skips
        // registration for kUnregisteredId, so the call after it registers the element in every
        // case.
        addChild(created, kInsert, -1);
        registerElementId(created);
        return created;
    }

    if (mode == kClone) {
        // The copy gets the runtime class of the given child. A class that cannot be created
        // dynamically yields no object, and the clone ends with null before the list is touched.
        CRuntimeClass* runtimeClass = child->GetRuntimeClass();
        CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
        auto* copy = dynamic_cast<CProElement*>(object);
        if (!copy) {
            delete object;
            return nullptr;
        }
        // The copy joins the end of the list before it reads its node, so it has its parent while
        // reading.
        insertChildAt(m_children.size(), std::unique_ptr<CProElement>(copy));
        {
            // The given child is not changed: the copy reads its node without partner links.
            struct CloneRead {
                // A count instead of a flag: when one clone read runs inside another, the end of
                // the inner one leaves the outer one still marked. The destructor also lowers it
                // if the read throws.
                CloneRead() { ++s_cloneReads; }
                ~CloneRead() { --s_cloneReads; }
                CloneRead(const CloneRead&) = delete;
                CloneRead& operator=(const CloneRead&) = delete;
            } cloneRead;
            copy->setProNode(child->getProNode(), false);
        }
        // Every element in the tree has an id, also when its node brought none.
        if (copy->m_id == kNoId)
            registerElementId(copy);
        copy->setModified(0, true);
        if (!copy->hasFlag(kUnnumbered)) {
            // A number read from the original's node is dropped, so that assignNumber gives the
            // copy its own.
            copy->m_number = 0;
            assignNumber(copy);
        }
        copy->copyNaming();
        return copy;
    }

    // Inserting a present child again changes nothing: it keeps its place, even when a position is
    // given.
    if (getChildIndex(child) >= 0)
        return child;
    // Refuse to make an element its own descendant: the tree would own itself.
    if (child == this || child->isAncestorOf(this))
        return nullptr;
    // A child still listed elsewhere leaves that list, so no two lists own it.
    if (child->m_parent && child->m_parent != this) {
        // Released, not destroyed, because the same object is wrapped in a new owning pointer
        // further down. The old parent is not marked modified on this path.
        if (auto owned = child->m_parent->detachChild(child))
            owned.release();
    }

    bool numbered = !child->hasFlag(kUnnumbered);
    // A number other than 0 is kept. This has to come before the search for the place, which
    // compares numbers.
    if (numbered && child->m_number == 0)
        assignNumber(child);
    // Needed before compareTo runs below. For a child without a parent, each sibling would answer
    // -1 unless templates decide, and the child would land at the end whatever its number.
    child->m_parent = this;

    std::size_t index = m_children.size();
    // The position counts only siblings of the child's type. With types A, B, A and position 1 for
    // a new A, index 0 lowers `remaining` to 0, B is skipped and the child goes to index 2. A
    // position past the last such sibling appends.
    if (position >= 0) {
        int remaining = position;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->m_type != child->m_type)
                continue;
            if (remaining == 0) {
                index = i;
                break;
            }
            --remaining;
        }
    } else if (numbered) {
        // The place is in front of the first sibling of the same type that compares greater, so
        // equals stay ahead of the newcomer. With numbers 1, 2, 4, a new 3 goes to index 2.
        // Siblings of other types are passed over.
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->m_type == child->m_type && m_children[i]->compareTo(child) > 0) {
                index = i;
                break;
            }
        }
    }
    insertChildAt(index, std::unique_ptr<CProElement>(child));
    if (child->m_id != kUnregisteredId)
        registerElementId(child);
    child->setModified(0, false);
    return child;
}

// With destroy false the caller receives ownership of an element without a parent, and must insert
// or delete it. A stranger gives false and leaves this element unmarked.
bool CProElement::removeChild(CProElement* child, bool destroy)
{
    std::unique_ptr<CProElement> owned = detachChild(child);
    if (!owned)
        return false;
    owned->m_parent = nullptr;
    if (destroy)
        owned.reset();
    else
        owned.release();
    setModified(0, false);
    return true;
}

// Takes the element out of its old parent and its tree view item, then inserts it by number under
// the new one. If the parent stays the same, addChild finds it listed and returns it unmoved.
CProElement* CProElement::moveTo(CProElement* newParent)
{
    // Moving an element below itself would cut its subtree off the tree.
    if (!newParent || newParent == this || isAncestorOf(newParent))
        return nullptr;
    if (m_parent && m_parent != newParent) {
        if (m_treeItem) {
            dzt::treeUiServices().deleteTreeItem(m_treeItem);
            // Cleared so that the element does not keep a handle to the deleted item.
            m_treeItem = nullptr;
        }
        CProElement* oldParent = m_parent;
        // When removeChild refuses, the element is taken out of the list directly, so the move
        // goes on without the old parent's consent.
        if (!oldParent->removeChild(this, false)) {
            if (auto owned = oldParent->detachChild(this))
                owned.release();
            m_parent = nullptr;
        }
    }
    CProElement* added = newParent->addChild(this, kInsert, -1);
    if (newParent->m_treeItem)
        dzt::treeUiServices().updateTreeFilter(*this);
    return added;
}

void CProElement::clearChildren()
{
    // The front is fetched anew each round because every removal shifts the list.
    while (!m_children.empty()) {
        CProElement* first = m_children.front().get();
        // A class whose removeChild refuses must not keep this loop running.
        if (!removeChild(first, true)) {
            if (auto owned = detachChild(first)) {
                owned->m_parent = nullptr;
                owned.reset();
            }
        }
    }
    deleteKeptItems();
    dzt::model::ElementNaming::instance().clearDefaultPatterns();
}

// --- order ---

int CProElement::compareTo(CProElement* other)
{
    // Negative, zero or positive as this element sorts before, level with or after the other.
    // Anything sorts after null, and an element equals itself.
    if (!other || other == this)
        return other ? 0 : 1;
    if (m_templateId != 0 && other->m_templateId != 0) {
        CProElement* mine = getTemplate();
        CProElement* theirs = other->getTemplate();
        if (mine && theirs) {
            // Templates may have templates themselves, so this comparison can recurse. When the
            // depth guard refuses, the order falls back to the parents and numbers of the two
            // elements.
            dzt::model::TemplateDepth depth;
            if (depth.ok())
                return mine->compareTo(theirs);
        }
    }
    if (m_parent && !other->m_parent)
        return -1;
    if (!m_parent && other->m_parent)
        return 1;
    // Both parents are set here, as the checks above handled a single missing one. Elements under
    // different parents follow the order of those parents, and their own numbers do not count.
    if (m_parent != other->m_parent)
        return m_parent->compareTo(other->m_parent);
    if (m_number > other->m_number)
        return 1;
    return m_number == other->m_number ? 0 : -1;
}

void CProElement::sortChildrenByNumber()
{
    bool ordered = true;
    // Start value for the ascending check; equal neighbours count as ordered.
    int last = -9999;
    for (const auto& child : m_children) {
        if (child->m_number < last) {
            ordered = false;
            break;
        }
        last = child->m_number;
    }
    // An ordered list ends the work here, without a descent into the children.
    if (ordered)
        return;

    // A copy of the pointers, since the removals and inserts below change m_children while it
    // would be walked.
    std::vector<CProElement*> children;
    for (const auto& child : m_children)
        children.push_back(child.get());
    // Without this flag the children keep their order and only their own lists are sorted.
    if (!hasFlag(kSortedChildren)) {
        for (CProElement* child : children) {
            if (getChildIndex(child) >= 0)
                child->sortChildrenByNumber();
        }
        return;
    }
    std::vector<CProElement*> sorted;
    for (CProElement* child : children) {
        if (!removeChild(child, false))
            continue;
        // Goes in front of the first greater number, so equal numbers keep their order. Children
        // 3, 1, 2 build up as 3, then 1 3, then 1 2 3.
        auto at = std::find_if(
            sorted.begin(), sorted.end(), [child](CProElement* e) { return e->m_number > child->m_number; });
        sorted.insert(at, child);
    }
    for (CProElement* child : sorted) {
        addChild(child, kInsert, -1);
        child->sortChildrenByNumber();
    }
}

// The count includes the original, so 3 makes two copies, and 1 or less makes none.
void CProElement::duplicateChild(CProElement* child, int count)
{
    int index = getChildIndex(child);
    if (index < 0)
        return;
    // Counts earlier siblings of the same type, because addChild measures its position in those
    // and not in list indexes.
    int before = 0;
    for (int i = 0; i < index; ++i) {
        if (m_children[static_cast<std::size_t>(i)]->m_type == child->m_type)
            ++before;
    }
    for (int made = 1; made < count; ++made) {
        CProElement* copy = createElementByType(child->m_type);
        if (!copy)
            break;
        copy->setProNode(child->getProNode(), false);
        // One past the original among its type. With A, B, A and the first A duplicated, `before`
        // is 0 and the copy goes to position 1, giving A, B, copy, A. The next copy goes in front
        // of the previous one.
        if (!addChild(copy, kInsert, before + 1)) {
            delete copy;
            break;
        }
        linkPartners(copy, child);
        copy->updateElement();
    }
    // Also reached when the loop breaks off early, so links do not remain after a partial run.
    dzt::model::PartnerList::instance().clearLinks();
}

// --- child iteration ---

POSITION CProElement::getFirstChildPosition(enProType filter)
{
    return firstMatchPosition(m_children, 0, ofType(filter));
}

// Returns the child at the position without testing it; the filter only picks the next one. Start
// and steps therefore need the same filter.
CProElement* CProElement::getNextChild(POSITION& position, enProType filter)
{
    return stepMatchPosition(m_children, position, ofType(filter));
}

// Both bounds belong to the range. With low above high nothing matches and the position is null.
POSITION CProElement::getFirstChildInRangePosition(enProType low, enProType high)
{
    return firstMatchPosition(
        m_children, 0, [low, high](CProElement* e) { return e->getType() >= low && e->getType() <= high; });
}

CProElement* CProElement::getNextChildInRange(POSITION& position, enProType low, enProType high)
{
    return stepMatchPosition(
        m_children, position, [low, high](CProElement* e) { return e->getType() >= low && e->getType() <= high; });
}

POSITION CProElement::getFirstChildOfClassPosition(const CRuntimeClass* runtimeClass)
{
    return firstMatchPosition(m_children, 0, [runtimeClass](const CProElement* e) { return e->IsKindOf(runtimeClass); });
}

CProElement* CProElement::getNextChildOfClass(POSITION& position, const CRuntimeClass* runtimeClass)
{
    return stepMatchPosition(m_children, position, [runtimeClass](const CProElement* e) { return e->IsKindOf(runtimeClass); });
}

// Counts from 0 within the type, and a negative n acts like 0. The position can be passed on to
// getNextChild.
POSITION CProElement::getNthChild(int n, enProType type)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_type != type)
            continue;
        if (n <= 0)
            return positionOfIndex(i);
        --n;
    }
    return nullptr;
}

// --- lookups ---

CProElement* CProElement::getAncestorOfType(enProType type)
{
    // Starts at the parent, so the element itself is no candidate. The test against `this` ends
    // the walk if the chain leads back here.
    for (CProElement* p = m_parent; p && p != this; p = p->m_parent) {
        if (p->m_type == type)
            return p;
    }
    return nullptr;
}

CProElement* CProElement::getAncestorOfClass(const CRuntimeClass* runtimeClass)
{
    for (CProElement* p = m_parent; p && p != this; p = p->m_parent) {
        if (p->IsKindOf(runtimeClass))
            return p;
    }
    return nullptr;
}

CProElement* CProElement::getChildOfType(enProType type, CProElement* after)
{
    return firstChildAfter(m_children, after, [type](const CProElement& child) { return child.m_type == type; });
}

CProElement* CProElement::getChildOfClass(const CRuntimeClass* runtimeClass, CProElement* after)
{
    return firstChildAfter(
        m_children, after, [runtimeClass](const CProElement& child) { return child.IsKindOf(runtimeClass); });
}

// With duplicate names the first in list order wins.
CProElement* CProElement::getChildByName(LPCTSTR name)
{
    for (const auto& child : m_children) {
        if (child->m_name == name)
            return child.get();
    }
    return nullptr;
}

// Strict: an element is not its own ancestor, so addChild and moveTo test for that case
// separately. Null gives false.
bool CProElement::isAncestorOf(const CProElement* element) const
{
    for (const CProElement* p = element ? element->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

// Searches depth first, each child before its subtree. This element's own id is not compared.
CProElement* CProElement::findDescendantById(DWORD id)
{
    for (const auto& child : m_children) {
        if (child->m_id == id)
            return child.get();
        if (CProElement* found = child->findDescendantById(id))
            return found;
    }
    return nullptr;
}

// The counter says how many matches to skip and is shared by the whole recursion. With 2, the
// first two matches in pre-order lower it to 0 and the third is returned. After a miss it stays
// reduced by the matches passed, so a search can go on in another subtree.
CProElement* CProElement::getNthDescendantOfType(enProType type, int& counter)
{
    for (const auto& child : m_children) {
        if (child->m_type == type) {
            if (counter < 1)
                return child.get();
            --counter;
        }
        if (CProElement* found = child->getNthDescendantOfType(type, counter))
            return found;
    }
    return nullptr;
}

namespace {

// Pre-order successor of an element within the subtree of root; null at the end.
CProElement* nextInSubtree(CProElement* root, CProElement* element)
{
    if (element->getChildCount() > 0)
        return element->getChildAt(0);
    // Climbs until an ancestor has a following sibling. Stopping at root keeps the walk from
    // running on into root's own siblings.
    for (CProElement* e = element; e && e != root;) {
        CProElement* parent = e->getParent();
        if (!parent)
            return nullptr;
        if (CProElement* sibling = parent->getChildAt(parent->getChildIndex(e) + 1))
            return sibling;
        e = parent;
    }
    return nullptr;
}

template<class Match> CProElement* findNextInSubtree(CProElement* root, CProElement* after, Match match)
{
    // A start outside the subtree is refused, as climbing from there would not meet root.
    if (after && after != root && !root->isAncestorOf(after))
        return nullptr;
    // Null and root both mean the start, and root itself is not tested.
    CProElement* e = (after && after != root) ? nextInSubtree(root, after) : root->getChildAt(0);
    while (e && !match(e))
        e = nextInSubtree(root, e);
    return e;
}

} // namespace

CProElement* CProElement::getNextInSubtreeOfType(enProType type, CProElement* after)
{
    return findNextInSubtree(this, after, [type](CProElement* e) { return e->getType() == type; });
}

CProElement* CProElement::getNextInSubtreeOfClass(const CRuntimeClass* runtimeClass, CProElement* after)
{
    return findNextInSubtree(this, after, [runtimeClass](const CProElement* e) { return e->IsKindOf(runtimeClass); });
}

// A match is not searched further, so an element of this type nested inside another of the same
// type is left out.
void CProElement::collectDescendantsOfType(enProType type, std::vector<CProElement*>& list)
{
    for (const auto& child : m_children) {
        if (child->m_type == type)
            list.push_back(child.get());
        else
            child->collectDescendantsOfType(type, list);
    }
}

// Stops at the first child that refuses; those before it keep the new value. No matching child
// counts as success.
bool CProElement::setChildrenProperty(DWORD code, DWORD_PTR value, enProType type)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_type == type && !m_children[i]->setProperty(code, value))
            return false;
    }
    return true;
}
