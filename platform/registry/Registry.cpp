/*
 * Implements the registry functions on an in-memory tree of keys that is saved hive by hive. A
 * call builds a KeyCall, which locks the store, turns the handle into a key and checks the right
 * needed; the function then walks to its target and works on it. Calls that change the tree save
 * the hive before they return, still under the lock. The lock is a plain mutex, so a function must
 * not call another one here while its own KeyCall lives.
 */
#include "platform/registry/Registry.h"

#include "platform/core/Utf.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <cstring>

using dzt::registry::RegistryKey;
using dzt::registry::RegistryStore;

namespace {

using dzt::registry::kMaxKeyDepth;
using dzt::registry::kMaxKeyNameLength;
// Counted in UTF-16 units; a name of exactly this length is accepted.
constexpr size_t kMaxValueNameLength = 16383;

std::u16string_view textOf(LPCTSTR s)
{
    // Null and empty become the same, so a null value name means the default value and a null
    // subkey the handle's own key.
    return s ? std::u16string_view(s) : std::u16string_view();
}

// Key names are written to the hive file without escapes, unlike value names. A line feed would
// therefore split the section line, and a lone surrogate has no UTF-8 form to come back from.
bool validKeyName(std::u16string_view name)
{
    if (name.size() > kMaxKeyNameLength)
        return false;
    // Control characters and lone surrogates have no place in the hive file's section lines.
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < 0x20)
            return false;
        // A high surrogate followed by a low one is a valid pair, such as D83D DE00, and both
        // units are skipped together.
        if (dzt::isHighSurrogate(c) && i + 1 < name.size() && dzt::isLowSurrogate(name[i + 1])) {
            ++i;
            continue;
        }
        if (dzt::isHighSurrogate(c) || dzt::isLowSurrogate(c))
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
    // The buffer needs room for the terminator: a name of 6 characters needs *size 7 and sets it
    // to 6 on success. On failure *size stays as it was.
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG copyData(const dzt::registry::RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    // The type is reported even when the buffer proves too small. With data null the call succeeds
    // and gives the size: a 4-byte value sets *size to 4, as does a 2-byte buffer, which also gets
    // ERROR_MORE_DATA.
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

// One call on an open key: the store stays locked while it lives. status() is the handle's
// resolution, or ERROR_ACCESS_DENIED when the handle lacks the right the call needs.
class KeyCall {
public:
    explicit KeyCall(HKEY key, REGSAM right = 0)
        : store(RegistryStore::instance())
        , m_lock(store.lock())
    {
        // The lock is already held here, so the key found can't be deleted by another thread
        // during the call.
        m_status = store.resolve(key, open);
        // One shared bit is enough, so callers pass single-bit rights. KEY_READ (0x20019) contains
        // KEY_QUERY_VALUE (0x0001) but not KEY_SET_VALUE (0x0002), so such a handle reads but
        // can't write.
        if (m_status == ERROR_SUCCESS && right && !(open.access & right))
            m_status = ERROR_ACCESS_DENIED;
    }
    LONG status() const { return m_status; }

    RegistryStore& store;
    RegistryStore::OpenKey open;

private:
    std::unique_lock<std::mutex> m_lock;
    LONG m_status = ERROR_SUCCESS;
};

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyCall call(key);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    // An empty path leads to the key itself, which then gets a second handle with its own access
    // rights.
    RegistryKey* target = walk(call.open.key, textOf(subKey));
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    *result = call.store.addHandle(call.open.hive, target, access);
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
    // All names are checked before the first key is made, so a bad last part can't leave the
    // earlier ones behind.
    if (!std::all_of(parts.begin(), parts.end(), [](const std::u16string& p) { return validKeyName(p); }))
        return ERROR_INVALID_PARAMETER;
    KeyCall call(key);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    // The limit applies to the final depth: a handle 3 levels down and a path of 2 parts count as
    // 5.
    if (call.open.key->depth() + parts.size() > kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    RegistryKey* target = walk(call.open.key, textOf(subKey));
    bool created = !target;
    if (created) {
        // The right is needed only for creating. A KEY_READ handle can still open an existing key
        // through this function.
        if (!(call.open.access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        target = call.open.key;
        for (const auto& part : parts)
            target = target->addSubkey(part);
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    // Opening an existing key changes nothing and needs no save. If saving fails, *result stays
    // null.
    if (created) {
        if (LONG rc = call.store.save(call.open.hive); rc != ERROR_SUCCESS)
            return rc;
    }
    *result = call.store.addHandle(call.open.hive, target, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCTSTR subKey, PHKEY result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    KeyCall call(key);
    // Only an unknown handle is refused. One whose key was deleted must still be closable, or it
    // would stay in the table.
    if (call.status() == ERROR_INVALID_HANDLE)
        return ERROR_INVALID_HANDLE;
    call.store.removeHandle(key);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    KeyCall call(key, KEY_QUERY_VALUE);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    const auto* value = call.open.key->findValue(textOf(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return copyData(*value, type, data, size);
}

LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    // Null data with size 0 is allowed and stores an empty value.
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    if (textOf(name).size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    KeyCall call(key, KEY_SET_VALUE);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    call.open.key->setValue(textOf(name), type, std::vector<BYTE>(data, data + size));
    return call.store.save(call.open.hive);
}

LONG RegDeleteValue(HKEY key, LPCTSTR name)
{
    KeyCall call(key, KEY_SET_VALUE);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    if (!call.open.key->removeValue(textOf(name)))
        return ERROR_FILE_NOT_FOUND;
    return call.store.save(call.open.hive);
}

LONG RegEnumKeyEx(
    HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, LPTSTR keyClass, DWORD* classSize, FILETIME* lastWrite)
{
    KeyCall call(key, KEY_ENUMERATE_SUB_KEYS);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    const auto& subkeys = call.open.key->subkeys();
    if (index >= subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG rc = copyName(subkeys[index]->name(), name, nameSize); rc != ERROR_SUCCESS)
        return rc;
    // Keys carry no class or write time here, so callers get an empty class and a zero time.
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
    KeyCall call(key, KEY_QUERY_VALUE);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    const auto& values = call.open.key->values();
    if (index >= values.size())
        return ERROR_NO_MORE_ITEMS;
    // *nameSize now holds the name's length. If copyData then reports a short data buffer, the
    // caller must set the name's buffer size again before retrying.
    if (LONG rc = copyName(values[index].name, name, nameSize); rc != ERROR_SUCCESS)
        return rc;
    return copyData(values[index], type, data, size);
}

namespace {

// Deletes the key at the path below the handle's key (the handle's key itself
// for an empty path); with subtree false only a key without subkeys.
LONG deleteKey(HKEY key, LPCTSTR subKey, bool subtree)
{
    KeyCall call(key);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    RegistryKey* target = walk(call.open.key, textOf(subKey));
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    if (!subtree && !target->subkeys().empty())
        return ERROR_ACCESS_DENIED;
    RegistryKey* parent = target->parent();
    if (!parent)
        return ERROR_ACCESS_DENIED; // a hive's root stays
    // Handles into the subtree must be dealt with while its keys still exist; afterwards they
    // would refer to removed keys. The parent was fetched earlier because target must not be used
    // after its removal.
    call.store.forgetSubtree(target);
    parent->removeSubkey(target);
    return call.store.save(call.open.hive);
}

} // namespace

LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    // textOf would turn null into an empty path, which deleteKey takes as the handle's own key.
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    return deleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, LPCTSTR subKey)
{
    // This comes before the KeyCall below because deleteKey takes the lock itself.
    if (subKey && *subKey)
        return deleteKey(key, subKey, true);
    // No subkey: the key stays, everything in it goes.
    KeyCall call(key);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    // Removal changes the list, so the loop takes the first child each time instead of holding an
    // iterator.
    while (!call.open.key->subkeys().empty()) {
        RegistryKey* child = call.open.key->subkeys().front().get();
        call.store.forgetSubtree(child);
        call.open.key->removeSubkey(child);
    }
    call.open.key->clearValues();
    return call.store.save(call.open.hive);
}

LONG RegFlushKey(HKEY key)
{
    KeyCall call(key);
    if (LONG rc = call.status(); rc != ERROR_SUCCESS)
        return rc;
    // The whole hive is saved, not just this key.
    return call.store.save(call.open.hive);
}
