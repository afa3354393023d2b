#pragma once
// The application profile of MFC's application object: values in sections of
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>. The application
// object of platform/afx holds one and forwards its profile calls to it.
// Without a registry key (SetRegistryKey not called) there is no profile:
// readers answer their defaults and writers FALSE.

#include "platform/core/CString.h"
#include "platform/registry/Registry.h"

#include <optional>
#include <string>

class CAppProfile {
public:
    CAppProfile();
    ~CAppProfile();
    CAppProfile(const CAppProfile&) = delete;
    CAppProfile& operator=(const CAppProfile&) = delete;

    void SetRegistryKey(LPCTSTR company);
    void SetProfileName(LPCTSTR application);
    // Null until set.
    LPCTSTR GetRegistryKey() const { return m_registryKey ? m_registryKey->c_str() : nullptr; }
    LPCTSTR GetProfileName() const { return m_profileName ? m_profileName->c_str() : nullptr; }

    // The application's key, and a section below it, both created when missing;
    // null without a registry key. The caller closes them.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR section);

    // A REG_DWORD value; the default when missing or of another type.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // A REG_SZ value; the default when missing or of another type.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    // A REG_BINARY value in a new[] block the caller deletes; FALSE with *data null when missing.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);

    // Deletes the subkey with its subtree.
    LONG DelRegTree(HKEY parent, const CString& subKey);

private:
    std::optional<std::u16string> m_registryKey;
    std::optional<std::u16string> m_profileName;
};
