/*
 * Records which child types may stand under which parent type and answers lookups by parent, type,
 * tag or class. Each parent has a list in registration order, and an index by child type points at
 * the first registration of that type under any parent. Lookups without a parent use that index or
 * walk the parents in the order they first appeared, so the order of registration decides which
 * entry wins. The free functions work on the one process-wide registry and mostly reduce a
 * registration to the one value asked for.
 */
#include "model/element/ElementTypeRegistry.h"

#include "base/locale/Translate.h"
#include "model/element/CProElement.h"
#include "base/host/IHostProject.h"
#include "model/element/ElementTypeTable.h"

#include <algorithm>

namespace dzt::model {

ElementTypeRegistry& ElementTypeRegistry::instance()
{
    static ElementTypeRegistry registry;
    return registry;
}

// Unlike clear, this also forgets the hidden classes.
void ElementTypeRegistry::reset()
{
    ElementTypeRegistry& registry = instance();
    registry.clear();
    registry.m_hidden.clear();
}

void ElementTypeRegistry::registerChild(
    enProType parent, enProType child, CRuntimeClass* runtimeClass, LPCTSTR tag, LPCTSTR displayName, bool movable)
{
    auto [it, inserted] = m_byParent.try_emplace(parent);
    // The hash map has no dependable order, so a new parent is noted here once for the lookups
    // that go through all parents.
    if (inserted)
        m_parentOrder.push_back(parent);
    auto& list = it->second;
    // A class is registered once per parent, whatever type, tag or name a second call brings.
    for (const auto& registration : list) {
        if (registration->runtimeClass == runtimeClass)
            return;
    }
    // Each registration has its own heap object, so its address stays the same when the list
    // grows. The index by type and the callers' pointers depend on that.
    list.push_back(std::make_unique<Registration>(
        Registration { child, runtimeClass, CString(tag), CString(displayName), movable }));
    // try_emplace leaves an existing entry alone: a type registered under a second parent keeps
    // pointing at its first registration.
    m_firstByType.try_emplace(child, list.back().get());
}

const std::vector<std::unique_ptr<ElementTypeRegistry::Registration>>& ElementTypeRegistry::registrationsOf(
    enProType parent) const
{
    // The result is a reference, so an unknown parent needs an empty list that outlives the call.
    static const std::vector<std::unique_ptr<Registration>> none;
    auto it = m_byParent.find(parent);
    return it == m_byParent.end() ? none : it->second;
}

const ElementTypeRegistry::Registration* ElementTypeRegistry::firstRegistrationOf(enProType type) const
{
    auto it = m_firstByType.find(type);
    return it == m_firstByType.end() ? nullptr : it->second;
}

const ElementTypeRegistry::Registration* ElementTypeRegistry::findByTag(enProType parent, LPCTSTR tag) const
{
    if (!tag)
        return nullptr;
    for (const auto& registration : registrationsOf(parent)) {
        // A first letter that differs in more than its case rules a tag out at once.
        const LPCTSTR own = registration->tag;
        // Upper and lower case of a basic Latin letter differ only in bit 0x20: R and r give 0x20,
        // which the mask clears, while R and W give 0x05 and are ruled out. The full comparison
        // still decides, since the mask lets some unequal characters through.
        if (own && ((own[0] ^ tag[0]) & ~0x20) == 0 && tagEqualsNoCase(own, tag))
            return registration.get();
    }
    return nullptr;
}

const ElementTypeRegistry::Registration* ElementTypeRegistry::findAnyByTag(LPCTSTR tag) const
{
    for (int parent : m_parentOrder) {
        if (const Registration* registration = findByTag(static_cast<enProType>(parent), tag))
            return registration;
    }
    return nullptr;
}

bool ElementTypeRegistry::isHidden(const CRuntimeClass* runtimeClass) const
{
    return runtimeClass && std::find(m_hidden.begin(), m_hidden.end(), runtimeClass) != m_hidden.end();
}

void ElementTypeRegistry::clear()
{
    // The index goes first because its pointers lead into the lists. Registration pointers and
    // display names obtained earlier are invalid after this.
    m_firstByType.clear();
    m_byParent.clear();
    m_parentOrder.clear();
}

} // namespace dzt::model

using dzt::model::ElementTypeRegistry;

namespace {

// Without a current project the answer is 0, the same as for a project without apartments.
int apartmentFlag()
{
    IHostProject* project = dzt::host::currentHostProject();
    return project ? project->getApartmentFlag() : 0;
}

} // namespace

void registerChildType(
    enProType parent, enProType child, CRuntimeClass* runtimeClass, LPCTSTR tag, LPCTSTR displayName, bool movable)
{
    ElementTypeRegistry::instance().registerChild(parent, child, runtimeClass, tag, displayName, movable);
}

CRuntimeClass* getClassByTag(enProType parent, LPCTSTR tag)
{
    auto* registration = ElementTypeRegistry::instance().findByTag(parent, tag);
    return registration ? registration->runtimeClass : nullptr;
}

CRuntimeClass* getClassOfType(enProType type)
{
    auto* registration = ElementTypeRegistry::instance().firstRegistrationOf(type);
    return registration ? registration->runtimeClass : nullptr;
}

CProElement* createElementByType(enProType type)
{
    CRuntimeClass* runtimeClass = getClassOfType(type);
    if (!runtimeClass)
        return nullptr;
    CObject* object = runtimeClass->CreateObject();
    // If no object was created, the cast gives null as well and the delete below does nothing.
    auto* element = dynamic_cast<CProElement*>(object);
    if (!element)
        delete object; // a class that is no element was registered: nothing to hand out
    return element;
}

bool isMovableType(enProType type)
{
    auto* registration = ElementTypeRegistry::instance().firstRegistrationOf(type);
    return registration && registration->movable;
}

// The first registration found with the tag decides, even if the same tag has another flag under a
// later parent.
bool getMovableFlagByTag(LPCTSTR tag)
{
    auto* registration = ElementTypeRegistry::instance().findAnyByTag(tag);
    return registration && registration->movable;
}

// With classes A and B registered, null leads to A, A to B and B to null; a class unknown to the
// parent also ends the walk. Hidden classes are not left out, so a caller that cares asks
// isHiddenChildClass.
CRuntimeClass* getNextChildClass(enProType parent, const CRuntimeClass* runtimeClass)
{
    const auto& list = ElementTypeRegistry::instance().registrationsOf(parent);
    if (!runtimeClass)
        return list.empty() ? nullptr : list.front()->runtimeClass;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->runtimeClass == runtimeClass)
            return i + 1 < list.size() ? list[i + 1]->runtimeClass : nullptr;
    }
    return nullptr;
}

LPCTSTR getChildTypeName(enProType parent, const CRuntimeClass* runtimeClass)
{
    for (const auto& registration : ElementTypeRegistry::instance().registrationsOf(parent)) {
        // The name comes from the type's first registration anywhere, not from this one. A type
        // registered as X under one parent and later as Y under another is called X under both.
        if (registration->runtimeClass == runtimeClass)
            return getTypeDisplayName(registration->childType);
    }
    return nullptr;
}

// A registered name takes precedence over the fixed ones. It points into the registration and
// lasts only until the registry is cleared.
LPCTSTR getTypeDisplayName(enProType type)
{
    if (auto* registration = ElementTypeRegistry::instance().firstRegistrationOf(type))
        return registration->displayName;
    if (type == PT_PROJEKT || type == PT_PRJDATR)
        return translateTextW(u"Projekt");
    if (type == PT_HOST_WOLUROOT)
        return translateTextW(u"WoLuRoot");
    return nullptr;
}

CRuntimeClass* getAllowedChildClass(enProType parent, enProType child)
{
    for (const auto& registration : ElementTypeRegistry::instance().registrationsOf(parent)) {
        if (registration->childType == child)
            return registration->runtimeClass;
    }
    // Rooms may be dropped on a floor of a project that is not laid out with apartments.
    if (parent == PT_GESCHOSS && child == PT_RAUM && apartmentFlag() == 0)
        return getAllowedChildClass(PT_WOHNUNG, PT_RAUM);
    return nullptr;
}

// The parent type is ignored: a class hidden once counts as hidden under every parent.
void addHiddenChildClass(enProType, CRuntimeClass* runtimeClass)
{
    ElementTypeRegistry::instance().addHidden(runtimeClass);
}

bool isHiddenChildClass(const CRuntimeClass* runtimeClass)
{
    return ElementTypeRegistry::instance().isHidden(runtimeClass);
}

// Hidden classes survive this call and apply again when the types are registered anew.
void clearTypeRegistry()
{
    ElementTypeRegistry::instance().clear();
}

constinit const dzt::StateRegistration kElementTypeRegistryState { "element type registry", +[] { (void)dzt::model::ElementTypeRegistry::instance(); }, &dzt::model::ElementTypeRegistry::reset, &dzt::model::ElementTypeRegistry::reset };
