#include "model/project/ModuleClassRecords.h"

#include "platform/core/CObject.h"

#include <map>
#include <memory>
#include <string>

namespace dzt::model {

namespace {

// Kept for the library's life: registries and descriptors hold the records'
// addresses, and a record never changes, so nothing needs resetting.
std::map<std::string, std::unique_ptr<dzt::RuntimeClassRecord>, std::less<>>& placeholders()
{
    static std::map<std::string, std::unique_ptr<dzt::RuntimeClassRecord>, std::less<>> records;
    return records;
}

} // namespace

CRuntimeClass* moduleRuntimeClass(const char* name)
{
    if (!name)
        return nullptr;
    auto& records = placeholders();
    auto it = records.find(std::string_view(name));
    // A class that was built into the program wins over its stand-in record.
    for (CRuntimeClass* runtimeClass : dzt::registeredRuntimeClasses()) {
        if (runtimeClass->m_lpszClassName && std::string_view(runtimeClass->m_lpszClassName) == name
            && (it == records.end() || runtimeClass != it->second->get()))
            return runtimeClass;
    }
    if (it == records.end())
        it = records.emplace(name, std::make_unique<dzt::RuntimeClassRecord>(name)).first;
    return it->second->get();
}

bool isPlaceholderClass(const CRuntimeClass* runtimeClass)
{
    if (!runtimeClass)
        return false;
    for (const auto& [name, record] : placeholders()) {
        if (record->get() == runtimeClass)
            return true;
    }
    return false;
}

} // namespace dzt::model
