#pragma once
// Registry values as an installer or the user's own settings leave them, for the tests of their readers.

#include "platform/core/CString.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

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

} // namespace dzt::test
