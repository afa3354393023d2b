#pragma once
// Element users: for an element, the first element that uses it. Consulted
// before an element is deleted. An element that is destroyed leaves the map
// both as a user and as a used element, so an element built later at the
// same address inherits nothing.

#include "platform/core/StateRegistration.h"
#include <unordered_map>
#include <vector>

class CProElement;

// Records the user unless the element already has one.
void setElementUser(CProElement* element, CProElement* user);
// The recorded user, or null.
CProElement* getElementUser(CProElement* element);
void removeElementUser(CProElement* element);
void clearElementUsers();
// Forgets every entry whose user is the element.
void removeUsesBy(CProElement* user);

namespace dzt::model {

class ElementUsersMap {
public:
    static ElementUsersMap& instance();
    static void reset();

    void setUser(CProElement* element, CProElement* user);
    CProElement* getUser(const CProElement* element) const;
    void removeUser(const CProElement* element);
    void removeUsesBy(const CProElement* user);
    // Both kinds of entry of an element that is being destroyed.
    void forgetElement(const CProElement* element);
    void clear();
    std::size_t size() const { return m_users.size(); }

private:
    std::unordered_map<const CProElement*, CProElement*> m_users;
    // User -> the elements it is recorded for, so removing a user's uses needs no scan.
    std::unordered_map<const CProElement*, std::vector<const CProElement*>> m_usesBy;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kElementUsersState;
