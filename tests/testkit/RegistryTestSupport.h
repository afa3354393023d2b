#pragma once
// Registry values as an installer or the user's own settings leave them, for the tests of their readers.

#include "platform/core/CString.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dzt::test {

// Writes text as REG_SZ (UTF-16LE with its terminator), creating the key.
inline void setRegistryText(HKEY hive, LPCTSTR path, LPCTSTR name, const CString& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(hive, path, &key), ERROR_SUCCESS);
    std::vector<BYTE> data;
    for (int i = 0; i <= text.GetLength(); ++i) {
        data.push_back(static_cast<BYTE>(text[i] & 0xFF));
        data.push_back(static_cast<BYTE>(text[i] >> 8));
    }
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Writes a REG_DWORD, creating the key.
inline void setRegistryDword(HKEY hive, LPCTSTR path, LPCTSTR name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(hive, path, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A value as read back from the store (up to 64 bytes of it).
struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;

    // A REG_DWORD's number.
    std::int32_t number() const
    {
        std::int32_t n = 0;
        std::memcpy(&n, data.data(), std::min(sizeof n, data.size()));
        return n;
    }
};

// The values under the key of HKEY_CURRENT_USER in the order written; none when
// the key is missing. The reading stops at a value of more than 64 bytes.
inline std::vector<RegistryValue> registryValues(LPCTSTR path)
{
    std::vector<RegistryValue> out;
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD nameSize = 256, type = 0, size = 64;
        BYTE data[64] = {};
        if (::RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        out.push_back({ CString(name).toUtf8(), type, std::vector<BYTE>(data, data + size) });
    }
    ::RegCloseKey(key);
    return out;
}

} // namespace dzt::test
