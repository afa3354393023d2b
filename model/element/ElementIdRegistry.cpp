/*
 * Maps 32-bit ids to live elements without owning them, and keeps beside that map which elements
 * use which other element as their template. Registering settles an element's id, writes it into
 * the element and enters it in the map; lookups, type walks and counts read that map. Template
 * users are stored as ids, so readers turn them back into elements through the map and skip those
 * it does not hold. The free functions at the end forward to the one process-wide registry. An
 * element must be unregistered before it is destroyed, because the map holds its bare address.
 */
#include "model/element/ElementIdRegistry.h"

#include "model/element/CProElement.h"

#include <algorithm>

namespace dzt::model {

namespace {

// A walk position is the id itself in pointer form and does not point at anything. No element is
// registered under id 0, so a null position is free to mean the end.
POSITION positionOfId(DWORD id)
{
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(id));
}

DWORD idOfPosition(POSITION position)
{
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(position));
}

} // namespace

ElementIdRegistry& ElementIdRegistry::instance()
{
    static ElementIdRegistry registry;
    return registry;
}

void ElementIdRegistry::reset()
{
    // Assigning over the static object keeps earlier references to it valid. The elements are not
    // touched: they still carry their ids, though the emptied map no longer finds them.
    instance() = ElementIdRegistry();
}

// The id just before the reserved last one is still handed out; the counter then stands on the
// reserved id and the following call answers 2. The id map is not consulted here, that is the part
// of takeFreeOrdinaryId.
DWORD ElementIdRegistry::takeNextId()
{
    // Past the greatest id the count starts over at 2: the last id marks the
    // elements that are never registered, and one handed out would never leave.
    if (m_nextId == CProElement::kNoId || m_nextId == CProElement::kUnregisteredId)
        m_nextId = 2;
    return m_nextId++;
}

DWORD ElementIdRegistry::takeFreeOrdinaryId()
{
    // A next id restored from a file may lie below ids that are in use; skip those.
    DWORD id = takeNextId();
    while (id == CProElement::kNoId || id == CProElement::kUnregisteredId || m_ids.contains(id))
        id = takeNextId();
    return id;
}

void ElementIdRegistry::registerElement(CProElement& element)
{
    DWORD id = element.getId();
    if (id == CProElement::kUnregisteredId)
        return;
    if (id != CProElement::kNoId) {
        // The signed comparison keeps separate ids out of the ordinary count: 0xBF000000 is
        // negative as a LONG and so lies below a next id of 2. An element that brings id 50 while
        // the next id is 10 moves the next id to 51.
        if (static_cast<LONG>(id) >= static_cast<LONG>(m_nextId))
            m_nextId = id + 1;
    } else if (element.hasFlag(CProElement::kSeparateId)) {
        // Ids given back are used before the counter moves, the latest first: after 0xBF000000 and
        // then 0xBF000001 were given back, the next separate element gets 0xBF000001.
        if (!m_recycledSeparateIds.empty()) {
            id = m_recycledSeparateIds.back();
            m_recycledSeparateIds.pop_back();
        } else {
            id = m_separateCounter++;
        }
    } else {
        // A next id raised by a file's ids may stand at the reserved id, which no element
        // could give up again.
        id = takeFreeOrdinaryId();
    }
    auto it = m_ids.find(id);
    // Registering the same element again changes nothing. If another element holds the id, that
    // one keeps it and the newcomer gets a fresh ordinary id: of two elements that bring id 7, the
    // second becomes 8 when 8 is next and free.
    if (it != m_ids.end()) {
        if (it->second == &element) {
            element.setIdField(id);
            return;
        }
        id = takeFreeOrdinaryId();
    }
    element.setIdField(id);
    m_ids.emplace(id, &element);
}

void ElementIdRegistry::unregisterElement(CProElement& element)
{
    DWORD id = element.getId();
    if (id != CProElement::kNoId && id != CProElement::kUnregisteredId) {
        auto it = m_ids.find(id);
        // Only the holder of the id gives it up: an element that never got it must not
        // remove another element's entry.
        if (it != m_ids.end() && it->second == &element) {
            m_ids.erase(it);
            // As a template the element is the key in these maps, so erasing the key drops its
            // users. Its own use of a template is stored as a value and is taken out separately
            // below.
            for (auto& map : m_templateUsers)
                map.erase(id);
            if (element.hasFlag(CProElement::kSeparateId))
                m_recycledSeparateIds.push_back(id);
        }
        if (DWORD templateId = element.getTemplateId())
            removeTemplateUser(id, templateId);
    }
    // With the id cleared, a later registration hands out a new one. The reserved id stays in
    // place, so such an element remains outside the registry even if it is registered again.
    if (id != CProElement::kUnregisteredId)
        element.setIdField(CProElement::kNoId);
}

CProElement* ElementIdRegistry::find(DWORD id) const
{
    if (id == CProElement::kNoId)
        return nullptr;
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

// The id map and the separate ids stay as they are. Elements still registered keep their ids, and
// takeFreeOrdinaryId steps over them when the count starts low again.
void ElementIdRegistry::resetForProject()
{
    m_nextId = 2;
    m_templateUsers.clear();
}

void ElementIdRegistry::addTemplateUser(DWORD userId, DWORD templateId)
{
    // All maps are searched before anything is added, because a gap in an early map would
    // otherwise take a second copy of a pair that a later map holds.
    for (const auto& map : m_templateUsers) {
        auto it = map.find(templateId);
        if (it != map.end() && it->second == userId)
            return;
    }
    // The pair goes into the first map that lacks the template. Users 10, 11 and 12 of template 7
    // fill the first three maps; once 11 is removed, a new user 13 takes its gap and the order
    // reads 10, 13, 12.
    for (auto& map : m_templateUsers) {
        if (!map.contains(templateId)) {
            map.emplace(templateId, userId);
            return;
        }
    }
    m_templateUsers.emplace_back().emplace(templateId, userId);
}

void ElementIdRegistry::removeTemplateUser(DWORD userId, DWORD templateId)
{
    for (auto& map : m_templateUsers) {
        auto it = map.find(templateId);
        if (it != map.end() && it->second == userId)
            map.erase(it);
    }
}

std::vector<DWORD> ElementIdRegistry::templateUserIds(DWORD templateId) const
{
    std::vector<DWORD> users;
    for (const auto& map : m_templateUsers) {
        auto it = map.find(templateId);
        if (it != map.end())
            users.push_back(it->second);
    }
    return users;
}

// The search includes the entry it is given, so a caller that wants the following element must
// advance the iterator first.
POSITION ElementIdRegistry::positionFrom(IdMap::const_iterator it, enProType type) const
{
    for (; it != m_ids.end(); ++it) {
        if (it->second->getType() == type)
            return positionOfId(it->first);
    }
    return nullptr;
}

POSITION ElementIdRegistry::firstOfType(enProType type) const
{
    return positionFrom(m_ids.begin(), type);
}

CProElement* ElementIdRegistry::nextOfType(enProType type, POSITION& position) const
{
    // The position names an id, so a position whose element is gone ends the walk.
    auto it = position ? m_ids.find(idOfPosition(position)) : m_ids.end();
    if (it == m_ids.end()) {
        position = nullptr;
        return nullptr;
    }
    CProElement* element = it->second;
    // The next position is worked out before the element is handed back, so the caller may
    // unregister that element and go on. Registering elements during a walk can rehash the map and
    // change the order of what is still to come.
    position = positionFrom(std::next(it), type);
    return element;
}

int ElementIdRegistry::countOfType(enProType type) const
{
    return static_cast<int>(std::count_if(
        m_ids.begin(), m_ids.end(), [type](const auto& entry) { return entry.second->getType() == type; }));
}

} // namespace dzt::model

using dzt::model::ElementIdRegistry;

void registerElementId(CProElement* element)
{
    if (element)
        ElementIdRegistry::instance().registerElement(*element);
}

void unregisterElementId(CProElement* element)
{
    if (element)
        ElementIdRegistry::instance().unregisterElement(*element);
}

CProElement* getElementById(DWORD id)
{
    return ElementIdRegistry::instance().find(id);
}

CProElement* getChildAfterById(DWORD parentId, DWORD childId)
{
    CProElement* parent = getElementById(parentId);
    if (!parent)
        return nullptr;
    if (childId == 0)
        return parent->getChildAt(0);
    for (int i = 0; i < parent->getChildCount(); ++i) {
        // For the last child the index passed on equals the child count, so the null at the end
        // comes from getChildAt.
        if (parent->getChildAt(i)->getId() == childId)
            return parent->getChildAt(i + 1);
    }
    return nullptr;
}

DWORD takeNextElementId()
{
    return ElementIdRegistry::instance().takeNextId();
}

void addTemplateUser(DWORD userId, DWORD templateId)
{
    ElementIdRegistry::instance().addTemplateUser(userId, templateId);
}

CProElement* getTemplateUserOfType(DWORD templateId, enProType type)
{
    for (DWORD userId : ElementIdRegistry::instance().templateUserIds(templateId)) {
        CProElement* user = getElementById(userId);
        if (user && user->getType() == type)
            return user;
    }
    return nullptr;
}

CProElement* getFirstTemplateUser(CProElement* templateElement)
{
    if (!templateElement)
        return nullptr;
    for (DWORD userId : ElementIdRegistry::instance().templateUserIds(templateElement->getId())) {
        if (CProElement* user = getElementById(userId))
            return user;
    }
    return nullptr;
}

// A null reference starts the walk. With users A and B, the calls answer null, A and B while the
// reference becomes A, B and null; one more call would start over, so a loop has to stop once the
// reference is null again.
CProElement* nextTemplateUser(CProElement*& reference, CProElement* templateElement)
{
    CProElement* old = reference;
    if (!templateElement)
        return old;
    std::vector<CProElement*> users;
    for (DWORD userId : ElementIdRegistry::instance().templateUserIds(templateElement->getId())) {
        if (CProElement* user = getElementById(userId))
            users.push_back(user);
    }
    if (!reference) {
        reference = users.empty() ? nullptr : users.front();
        return old;
    }
    auto it = std::find(users.begin(), users.end(), reference);
    // A reference that is not among the template's users is left unchanged.
    if (it != users.end())
        reference = (std::next(it) == users.end()) ? nullptr : *std::next(it);
    return old;
}

POSITION getFirstElementOfType(enProType type)
{
    return ElementIdRegistry::instance().firstOfType(type);
}

CProElement* getNextElementOfType(enProType type, POSITION& position)
{
    return ElementIdRegistry::instance().nextOfType(type, position);
}

int countElementsOfType(enProType type)
{
    return ElementIdRegistry::instance().countOfType(type);
}

// Fetching the first distributor moves the position to the second one, so a null position
// afterwards proves that there is no other.
CProElement* getOnlyDistributor()
{
    POSITION position = getFirstElementOfType(PT_FBHVERTEILER);
    CProElement* first = getNextElementOfType(PT_FBHVERTEILER, position);
    return (first && !position) ? first : nullptr;
}

// constinit makes the entry complete before any dynamic initialisation runs. The unary plus turns
// the lambda into a plain function pointer; calling it constructs the registry.
constinit const dzt::StateRegistration kElementIdRegistryState { "element-id registry", +[] { (void)dzt::model::ElementIdRegistry::instance(); }, &dzt::model::ElementIdRegistry::reset, &dzt::model::ElementIdRegistry::reset };
