/*
 * Keeps a process-wide list of class records and answers questions of kind, name and creation from
 * it. Registration objects and run-time records add a record pointer when constructed and remove
 * it when destroyed, each time under the list's mutex. Name lookup scans that list, and creation
 * by name then calls the factory of the record found. Tests of kind need neither list nor lock:
 * they follow base pointers from the object's own record.
 */
#include "platform/core/CObject.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Holds plain pointers and owns no record; the mutex must be held for every read or change of the
// vector.
struct ClassList {
    std::mutex mutex;
    std::vector<CRuntimeClass*> classes;
};

// Function-local, so the first registration from any library's start-up finds it built.
ClassList& classList()
{
    // Construction finishes inside the first static registration's constructor, so the list is
    // destroyed after those registrations, whose destructors still use it.
    static ClassList list;
    return list;
}

} // namespace

// The root record has a null base, which is what ends the walk in IsDerivedFrom.
constinit CRuntimeClass CObject::classCObject
    = { "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr };
static const dzt::RuntimeClassRegistration dztClassInit_CObject(&CObject::classCObject);

CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    // The virtual call yields the record of the object's actual class, so a test through a CObject
    // pointer still sees derived classes.
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    // A constructor that fails must not take the caller down; the caller sees nullptr as
    // "cannot create", as for a class without a factory.
    try {
        return m_pfnCreateObject();
    } catch (...) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return FALSE;
    // Records are compared by address, so two records with the same name remain different classes.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    auto& list = classList();
    // The lock covers the search only; the record returned stays valid just as long as its owner
    // keeps it.
    std::lock_guard lock(list.mutex);
    for (CRuntimeClass* c : list.classes) {
        if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
            return c;
    }
    return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCTSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    // The temporary UTF-8 string lives until the full expression ends, which covers the whole
    // lookup.
    return FromName(dzt::toUtf8(lpszClassName).c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCTSTR lpszClassName)
{
    CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

namespace dzt {

std::vector<CRuntimeClass*> registeredRuntimeClasses()
{
    auto& list = classList();
    std::lock_guard lock(list.mutex);
    return list.classes;
}

RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* pClass)
    : m_class(pClass)
{
    if (!m_class)
        return;
    auto& list = classList();
    std::lock_guard lock(list.mutex);
    list.classes.push_back(m_class);
}

RuntimeClassRegistration::~RuntimeClassRegistration()
{
    if (!m_class)
        return;
    auto& list = classList();
    std::lock_guard lock(list.mutex);
    // Removes one entry only, so a record entered twice stays listed until its second registration
    // goes.
    auto it = std::find(list.classes.begin(), list.classes.end(), m_class);
    if (it != list.classes.end())
        list.classes.erase(it);
}

// The record points into m_name, which is never changed afterwards, and copying is deleted, so the
// pointer holds. All fields are filled before the record is listed, so a lookup cannot meet a
// half-built one.
RuntimeClassRecord::RuntimeClassRecord(
    std::string_view name, CRuntimeClass* pBaseClass, CObject* (*pfnCreateObject)(), int objectSize, UINT schema)
    : m_name(name)
{
    m_class.m_lpszClassName = m_name.c_str();
    m_class.m_nObjectSize = objectSize;
    m_class.m_wSchema = schema;
    m_class.m_pfnCreateObject = pfnCreateObject;
    m_class.m_pBaseClass = pBaseClass;
    auto& list = classList();
    std::lock_guard lock(list.mutex);
    list.classes.push_back(&m_class);
}

// Unlisting happens in the body, before the members holding the record and its name are destroyed.
RuntimeClassRecord::~RuntimeClassRecord()
{
    auto& list = classList();
    std::lock_guard lock(list.mutex);
    auto it = std::find(list.classes.begin(), list.classes.end(), &m_class);
    if (it != list.classes.end())
        list.classes.erase(it);
}

CObject* downCast(const CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

} // namespace dzt
