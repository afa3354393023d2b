/*
 * Keeps one process-wide pair of maps that lead from a used element to its first user, and from a
 * user back to the elements recorded for it. Recording and removing change both maps together, so
 * an entry in one has its counterpart in the other. The elements serve as keys only and are not
 * dereferenced. The free functions forward to the single instance.
 */
#include "model/element/ElementUsersMap.h"

#include <algorithm>

namespace dzt::model {

ElementUsersMap& ElementUsersMap::instance()
{
    static ElementUsersMap map;
    return map;
}

void ElementUsersMap::reset()
{
    instance().clear();
}

void ElementUsersMap::setUser(CProElement* element, CProElement* user)
{
    if (!element || !user)
        return;
    // An existing user stays in place. Without the test for a new entry, a repeated call would
    // list the element again under a user that m_users does not name.
    if (m_users.try_emplace(element, user).second)
        m_usesBy[user].push_back(element);
}

CProElement* ElementUsersMap::getUser(const CProElement* element) const
{
    auto it = m_users.find(element);
    return it == m_users.end() ? nullptr : it->second;
}

void ElementUsersMap::removeUser(const CProElement* element)
{
    auto it = m_users.find(element);
    if (it == m_users.end())
        return;
    auto uses = m_usesBy.find(it->second);
    if (uses != m_usesBy.end()) {
        std::erase(uses->second, element);
        // The emptied list goes too, so a user without uses leaves no key behind.
        if (uses->second.empty())
            m_usesBy.erase(uses);
    }
    m_users.erase(it);
}

void ElementUsersMap::removeUsesBy(const CProElement* user)
{
    auto uses = m_usesBy.find(user);
    if (uses == m_usesBy.end())
        return;
    // Erases from m_users directly, because removeUser would change the vector being walked.
    for (const CProElement* element : uses->second)
        m_users.erase(element);
    m_usesBy.erase(uses);
}

void ElementUsersMap::forgetElement(const CProElement* element)
{
    removeUser(element);
    removeUsesBy(element);
}

void ElementUsersMap::clear()
{
    m_users.clear();
    m_usesBy.clear();
}

} // namespace dzt::model

using dzt::model::ElementUsersMap;

void setElementUser(CProElement* element, CProElement* user)
{
    ElementUsersMap::instance().setUser(element, user);
}

CProElement* getElementUser(CProElement* element)
{
    return ElementUsersMap::instance().getUser(element);
}

void removeElementUser(CProElement* element)
{
    ElementUsersMap::instance().removeUser(element);
}

void clearElementUsers()
{
    ElementUsersMap::instance().clear();
}

void removeUsesBy(CProElement* user)
{
    ElementUsersMap::instance().removeUsesBy(user);
}

constinit const dzt::StateRegistration kElementUsersState { "element users", +[] { (void)dzt::model::ElementUsersMap::instance(); }, &dzt::model::ElementUsersMap::reset, &dzt::model::ElementUsersMap::reset };
