#pragma once
// The element id registry: unique 32-bit ids of the project's elements, the
// ids handed out and taken back, and the template-user registry (which
// elements use which element as their template).

#include "platform/core/StateRegistration.h"
#include "model/element/ProType.h"
#include "platform/core/Position.h"
#include "platform/core/WinTypes.h"

#include <unordered_map>
#include <vector>

class CProElement;

// Registers the element under its id, or a fresh one when it has none or its id is taken.
void registerElementId(CProElement* element);
// Takes the element out of the registry and clears its id.
void unregisterElementId(CProElement* element);
// Null for id 0 and for ids that are not registered.
CProElement* getElementById(DWORD id);
// The child after the child with the id (the first child for id 0); null at the end or for an unknown parent.
CProElement* getChildAfterById(DWORD parentId, DWORD childId);
DWORD takeNextElementId();
// Records the pair unless it is recorded already.
void addTemplateUser(DWORD userId, DWORD templateId);
CProElement* getTemplateUserOfType(DWORD templateId, enProType type);
CProElement* getFirstTemplateUser(CProElement* templateElement);
// Steps the reference through the template's users; answers the reference's old value.
CProElement* nextTemplateUser(CProElement*& reference, CProElement* templateElement);
// Iteration over the registered elements of a type, in the order of the id map.
POSITION getFirstElementOfType(enProType type);
CProElement* getNextElementOfType(enProType type, POSITION& position);
int countElementsOfType(enProType type);
// The one registered distributor; null when there are none or several.
CProElement* getOnlyDistributor();

namespace dzt::model {

class ElementIdRegistry {
public:
    static constexpr DWORD kFirstSeparateId = 0xBF000000;

    static ElementIdRegistry& instance();
    static void reset();

    void registerElement(CProElement& element);
    void unregisterElement(CProElement& element);
    CProElement* find(DWORD id) const;
    std::size_t size() const { return m_ids.size(); }

    // The next ordinary id ("nxtPin" in files).
    DWORD getNextId() const { return m_nextId; }
    void setNextId(DWORD id) { m_nextId = id; }
    DWORD takeNextId();
    // The project's reset: the next id becomes 2 and the template-user maps are dropped.
    void resetForProject();

    void addTemplateUser(DWORD userId, DWORD templateId);
    void removeTemplateUser(DWORD userId, DWORD templateId);
    // The users' ids in the order of the maps.
    std::vector<DWORD> templateUserIds(DWORD templateId) const;
    std::size_t templateMapCount() const { return m_templateUsers.size(); }

    POSITION firstOfType(enProType type) const;
    CProElement* nextOfType(enProType type, POSITION& position) const;
    int countOfType(enProType type) const;

private:
    using IdMap = std::unordered_map<DWORD, CProElement*>;
    POSITION positionFrom(IdMap::const_iterator it, enProType type) const;
    DWORD takeFreeOrdinaryId();

    IdMap m_ids;
    DWORD m_nextId = 2;
    DWORD m_separateCounter = kFirstSeparateId;
    std::vector<DWORD> m_recycledSeparateIds;
    // Each map holds at most one user per template; further users go into later maps.
    std::vector<std::unordered_map<DWORD, DWORD>> m_templateUsers;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kElementIdRegistryState;
