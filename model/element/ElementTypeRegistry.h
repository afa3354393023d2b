#pragma once
// The element-type registry: which element types may stand under which
// parent types, with the runtime class that creates them, their node tag and
// display name. Filled by the extension modules as they register their
// types; empty until then.

#include "platform/core/StateRegistration.h"
#include "model/element/ProType.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CProElement;

// Registers a (parent, child) pair; a class already registered under the parent is ignored.
void registerChildType(
    enProType parent, enProType child, CRuntimeClass* runtimeClass, LPCTSTR tag, LPCTSTR displayName, bool movable);
// The class of the parent's first registration with the tag (without case), or null.
CRuntimeClass* getClassByTag(enProType parent, LPCTSTR tag);
// The class of the type's first registration, or null.
CRuntimeClass* getClassOfType(enProType type);
// A new element of the type's class (owned by the caller), or null for an unregistered type.
CProElement* createElementByType(enProType type);
bool isMovableType(enProType type);
// The movable flag of a registration under any parent with the tag (without case); false when none.
bool getMovableFlagByTag(LPCTSTR tag);
// The parent's first class for null, else the class registered after the given one; null at the end.
CRuntimeClass* getNextChildClass(enProType parent, const CRuntimeClass* runtimeClass);
// The display name of the child type registered under the parent with the class, or null.
LPCTSTR getChildTypeName(enProType parent, const CRuntimeClass* runtimeClass);
// The display name of the type's first registration; some unregistered types have fixed names; else null.
LPCTSTR getTypeDisplayName(enProType type);
// The class allowed for the child type under the parent type, or null.
CRuntimeClass* getAllowedChildClass(enProType parent, enProType child);
void addHiddenChildClass(enProType type, CRuntimeClass* runtimeClass);
bool isHiddenChildClass(const CRuntimeClass* runtimeClass);
// Deletes every registration.
void clearTypeRegistry();

namespace dzt::model {

class ElementTypeRegistry {
public:
    struct Registration {
        enProType childType;
        CRuntimeClass* runtimeClass;
        CString tag;
        CString displayName;
        bool movable;
    };

    static ElementTypeRegistry& instance();
    static void reset();

    void registerChild(
        enProType parent, enProType child, CRuntimeClass* runtimeClass, LPCTSTR tag, LPCTSTR displayName, bool movable);
    // The parent's registrations in order (empty for an unknown parent).
    const std::vector<std::unique_ptr<Registration>>& registrationsOf(enProType parent) const;
    const Registration* firstRegistrationOf(enProType type) const;
    const Registration* findByTag(enProType parent, LPCTSTR tag) const;
    const Registration* findAnyByTag(LPCTSTR tag) const;
    void addHidden(CRuntimeClass* runtimeClass) { m_hidden.push_back(runtimeClass); }
    bool isHidden(const CRuntimeClass* runtimeClass) const;
    void clear();

private:
    std::unordered_map<int, std::vector<std::unique_ptr<Registration>>> m_byParent;
    // Parent types in the order they were first registered, for lookups that walk every list.
    std::vector<int> m_parentOrder;
    std::unordered_map<int, const Registration*> m_firstByType;
    std::vector<CRuntimeClass*> m_hidden;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kElementTypeRegistryState;
