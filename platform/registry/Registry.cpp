#include "platform/registry/Registry.h"

#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <cstring>

using dzt::registry::RegistryKey;
using dzt::registry::RegistryStore;

namespace {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

std::u16string_view textOf(LPCTSTR s)
{
    return s ? std::u16string_view(s) : std::u16string_view();
}

bool validKeyName(std::u16string_view name)
{
    if (name.size() > kMaxKeyNameLength)
        return false;
    // Control characters and lone surrogates have no place in the hive file's section lines.
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < 0x20)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    return true;
}

// The key below `from` at the path, or null when some part is missing.
RegistryKey* walk(RegistryKey* from, std::u16string_view path)
{
    for (const auto& part : dzt::registry::splitKeyPath(path)) {
        from = from->findSubkey(part);
        if (!from)
            return nullptr;
    }
    return from;
}

// Copies a name with its terminator into a buffer of *size characters.
LONG copyName(const std::u16string& name, LPTSTR buffer, DWORD* size)
{
    if (!buffer || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG copyData(const dzt::registry::RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (type)
        *type = value.type;
    DWORD length = static_cast<DWORD>(value.data.size());
    if (data) {
        if (!size)
            return ERROR_INVALID_PARAMETER;
        if (*size < length) {
            *size = length;
            return ERROR_MORE_DATA;
        }
        if (length)
            std::memcpy(data, value.data.data(), length);
    }
    if (size)
        *size = length;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    RegistryKey* target = walk(open.key, textOf(subKey));
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    *result = store.addHandle(open.hive, target, access);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCTSTR subKey, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(
    HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, const void*, PHKEY result, DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto parts = dzt::registry::splitKeyPath(textOf(subKey));
    if (!std::all_of(parts.begin(), parts.end(), [](const std::u16string& p) { return validKeyName(p); }))
        return ERROR_INVALID_PARAMETER;
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    RegistryKey* target = walk(open.key, textOf(subKey));
    bool created = !target;
    if (created) {
        if (!(open.access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        target = open.key;
        for (const auto& part : parts)
            target = target->addSubkey(part);
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    if (created) {
        if (LONG rc = store.save(open.hive); rc != ERROR_SUCCESS)
            return rc;
    }
    *result = store.addHandle(open.hive, target, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCTSTR subKey, PHKEY result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    LONG rc = store.resolve(key, open);
    if (rc == ERROR_INVALID_HANDLE)
        return rc;
    store.removeHandle(key);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    if (!(open.access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const auto* value = open.key->findValue(textOf(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return copyData(*value, type, data, size);
}

LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    if (textOf(name).size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    if (!(open.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    open.key->setValue(textOf(name), type, std::vector<BYTE>(data, data + size));
    return store.save(open.hive);
}

LONG RegDeleteValue(HKEY key, LPCTSTR name)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    if (!(open.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!open.key->removeValue(textOf(name)))
        return ERROR_FILE_NOT_FOUND;
    return store.save(open.hive);
}

LONG RegEnumKeyEx(
    HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, LPTSTR keyClass, DWORD* classSize, FILETIME* lastWrite)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    if (!(open.access & KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    const auto& subkeys = open.key->subkeys();
    if (index >= subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG rc = copyName(subkeys[index]->name(), name, nameSize); rc != ERROR_SUCCESS)
        return rc;
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = 0;
    if (classSize)
        *classSize = 0;
    if (lastWrite)
        *lastWrite = FILETIME();
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    if (!(open.access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const auto& values = open.key->values();
    if (index >= values.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG rc = copyName(values[index].name, name, nameSize); rc != ERROR_SUCCESS)
        return rc;
    return copyData(values[index], type, data, size);
}

namespace {

// Deletes the key at the path below the handle's key (the handle's key itself
// for an empty path); with subtree false only a key without subkeys.
LONG deleteKey(HKEY key, LPCTSTR subKey, bool subtree)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    RegistryKey* target = walk(open.key, textOf(subKey));
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    if (!subtree && !target->subkeys().empty())
        return ERROR_ACCESS_DENIED;
    RegistryKey* parent = target->parent();
    if (!parent)
        return ERROR_ACCESS_DENIED; // a hive's root stays
    store.forgetSubtree(target);
    parent->removeSubkey(target);
    return store.save(open.hive);
}

} // namespace

LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    return deleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, LPCTSTR subKey)
{
    if (subKey && *subKey)
        return deleteKey(key, subKey, true);
    // No subkey: the key stays, everything in it goes.
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    while (!open.key->subkeys().empty()) {
        RegistryKey* child = open.key->subkeys().front().get();
        store.forgetSubtree(child);
        open.key->removeSubkey(child);
    }
    while (!open.key->values().empty())
        open.key->removeValue(open.key->values().front().name);
    return store.save(open.hive);
}

LONG RegFlushKey(HKEY key)
{
    auto& store = RegistryStore::instance();
    auto lock = store.lock();
    RegistryStore::OpenKey open;
    if (LONG rc = store.resolve(key, open); rc != ERROR_SUCCESS)
        return rc;
    return store.save(open.hive);
}
