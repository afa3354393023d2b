#pragma once
// MFC's root class and its runtime-class record: one record per class (name,
// size, schema, factory, base), made by a macro pair, so objects can be
// created by class and asked whether they are of a kind.
//
// The records are constant-initialised statics (`constinit`: they never depend
// on the order in which translation units or libraries start); a small registration object in each
// IMPLEMENT_ macro enters the record into the process-wide class list, and its
// destructor takes it out again, so a library that is unloaded leaves no
// dangling record behind.

#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName = nullptr;
    int m_nObjectSize = 0;
    // 0xFFFF for classes that are not serialisable.
    UINT m_wSchema = 0xFFFF;
    CObject* (*m_pfnCreateObject)() = nullptr;
    CRuntimeClass* m_pBaseClass = nullptr;

    // A new object of the class (owned by the caller); nullptr when the class has no factory
    // or its constructor throws.
    CObject* CreateObject() const;
    // True for this class itself and every class it derives from; false for nullptr.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The first registered class of that name (exact case), or nullptr; nullptr for null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static CRuntimeClass* FromName(LPCTSTR lpszClassName);
    // A new object of the named class, or nullptr when there is none or it cannot create.
    static CObject* CreateObject(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCTSTR lpszClassName);
};

class CObject {
public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    // True when the object's class is pClass or derives from it; false for nullptr.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

namespace dzt {

// Every registered record, in registration order (a snapshot).
std::vector<CRuntimeClass*> registeredRuntimeClasses();

// Enters a record into the class list for its lifetime. Used by the IMPLEMENT_ macros.
class RuntimeClassRegistration {
public:
    explicit RuntimeClassRegistration(CRuntimeClass* pClass);
    ~RuntimeClassRegistration();
    RuntimeClassRegistration(const RuntimeClassRegistration&) = delete;
    RuntimeClassRegistration& operator=(const RuntimeClassRegistration&) = delete;

private:
    CRuntimeClass* m_class;
};

// A record made at run time, for a class that has no static record (for example one
// that cannot be built here): it keeps its own copy of the name, is listed while it
// lives, and without a factory CreateObject answers nullptr.
class RuntimeClassRecord {
public:
    explicit RuntimeClassRecord(std::string_view name, CRuntimeClass* pBaseClass = &CObject::classCObject,
        CObject* (*pfnCreateObject)() = nullptr, int objectSize = 0, UINT schema = 0xFFFF);
    ~RuntimeClassRecord();
    RuntimeClassRecord(const RuntimeClassRecord&) = delete;
    RuntimeClassRecord& operator=(const RuntimeClassRecord&) = delete;

    CRuntimeClass* get() { return &m_class; }
    const CRuntimeClass* get() const { return &m_class; }
    operator CRuntimeClass*() { return &m_class; }

private:
    std::string m_name;
    CRuntimeClass m_class;
};

// The object when it is of the class, otherwise nullptr.
CObject* downCast(const CRuntimeClass* pClass, CObject* pObject);

} // namespace dzt

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

// Archives are not used; a serial class is a creatable class with a schema number.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define DZT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                       \
    constinit CRuntimeClass class_name::class##class_name                                                              \
        = { #class_name, static_cast<int>(sizeof(class_name)), wSchema, pfnNew, RUNTIME_CLASS(base_class_name) };      \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }                                                                                                                  \
    static const ::dzt::RuntimeClassRegistration dztClassInit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    DZT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    DZT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    DZT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// Both casts answer nullptr when the object is not of the class (a wrong static cast
// would otherwise be undefined).
#define DYNAMIC_DOWNCAST(class_name, object)                                                                           \
    (static_cast<class_name*>(::dzt::downCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) DYNAMIC_DOWNCAST(class_name, object)
