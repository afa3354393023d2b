/*
 * Reads and writes typed values in registry sections under one application key of the current
 * user. Two names, set beforehand, make up the path of that key; while either is unset or empty,
 * no key is opened. Values travel through GetSectionKey, which opens the application key and then
 * the section below it, creating both if needed, so even a read can create keys. Handles live for
 * one call only, and no key stays open between calls.
 */
#include "platform/registry/CAppProfile.h"

#include <cstring>
#include <vector>

namespace {

// Closes a key when the scope ends.
struct KeyCloser {
    HKEY key;
    ~KeyCloser()
    {
        if (key)
            RegCloseKey(key);
    }
};

} // namespace

CAppProfile::CAppProfile() = default;
CAppProfile::~CAppProfile() = default;

// Null unsets the name, while an empty string stays set but still counts as no profile in
// GetAppRegistryKey.
void CAppProfile::SetRegistryKey(LPCTSTR company)
{
    if (company)
        m_registryKey = company;
    else
        m_registryKey.reset();
}

void CAppProfile::SetProfileName(LPCTSTR application)
{
    if (application)
        m_profileName = application;
    else
        m_profileName.reset();
}

HKEY CAppProfile::GetAppRegistryKey()
{
    if (!m_registryKey || m_registryKey->empty() || !m_profileName || m_profileName->empty())
        return nullptr;
    // With names "Maker" and "Editor" the path is Software\Maker\Editor. Full access is requested
    // because the handle must also be able to create sections.
    std::u16string path = u"Software\\" + *m_registryKey + u"\\" + *m_profileName;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
            &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CAppProfile::GetSectionKey(LPCTSTR section)
{
    // The application handle closes on each return, but the section handle is separate and stays
    // valid for the caller. A null section must stop here, since RegCreateKeyEx would take it as
    // the application key itself.
    KeyCloser app { GetAppRegistryKey() };
    if (!app.key || !section)
        return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyEx(app.key, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

UINT CAppProfile::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    KeyCloser key { GetSectionKey(section) };
    if (!key.key)
        return static_cast<UINT>(defaultValue);
    // A 2-byte REG_DWORD fails the size test and an 8-byte one fails the query, so both give the
    // default.
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueEx(key.key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CAppProfile::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    KeyCloser key { GetSectionKey(section) };
    if (!key.key)
        return FALSE;
    // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF, and GetProfileInt returns it
    // as that UINT.
    DWORD v = static_cast<DWORD>(value);
    return RegSetValueEx(key.key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) == ERROR_SUCCESS;
}

CString CAppProfile::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    KeyCloser key { GetSectionKey(section) };
    DWORD type = 0, size = 0;
    if (!key.key || RegQueryValueEx(key.key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return CString(defaultValue);
    // The first query gave the size and this one fetches the bytes. If the value grew in between,
    // the query fails and the default is returned.
    std::vector<BYTE> data(size);
    if (RegQueryValueEx(key.key, entry, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return CString(defaultValue);
    std::u16string text;
    // Units are built low byte first up to the first NUL or the end of the data. An odd last byte
    // is ignored: with size 5 the loop stops after i = 2.
    for (DWORD i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (!c)
            break;
        text += c;
    }
    return CString(text);
}

BOOL CAppProfile::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (!section)
        return FALSE;
    // This must come before GetSectionKey, which would create the very section that is to be
    // deleted.
    if (!entry) {
        KeyCloser app { GetAppRegistryKey() };
        return app.key && DelRegTree(app.key, CString(section)) == ERROR_SUCCESS;
    }
    KeyCloser key { GetSectionKey(section) };
    if (!key.key)
        return FALSE;
    if (!value)
        return RegDeleteValue(key.key, entry) == ERROR_SUCCESS;
    std::u16string text(value);
    // The terminator is stored too: "ab" takes (2 + 1) * 2 = 6 bytes, 61 00 62 00 00 00.
    DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    std::vector<BYTE> data(size);
    for (size_t i = 0; i <= text.size(); ++i) {
        char16_t c = i < text.size() ? text[i] : u'\0';
        data[2 * i] = static_cast<BYTE>(c & 0xFF);
        data[2 * i + 1] = static_cast<BYTE>(c >> 8);
    }
    return RegSetValueEx(key.key, entry, 0, REG_SZ, data.data(), size) == ERROR_SUCCESS;
}

BOOL CAppProfile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes)
{
    if (!data || !bytes)
        return FALSE;
    *data = nullptr;
    *bytes = 0;
    KeyCloser key { GetSectionKey(section) };
    DWORD type = 0, size = 0;
    if (!key.key || RegQueryValueEx(key.key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || type != REG_BINARY)
        return FALSE;
    // An empty value still succeeds with a block to delete and *bytes 0.
    auto* block = new BYTE[size ? size : 1];
    if (RegQueryValueEx(key.key, entry, nullptr, &type, block, &size) != ERROR_SUCCESS) {
        delete[] block;
        return FALSE;
    }
    *data = block;
    *bytes = size;
    return TRUE;
}

BOOL CAppProfile::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    KeyCloser key { GetSectionKey(section) };
    if (!key.key || !entry)
        return FALSE;
    return RegSetValueEx(key.key, entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}

// RegDeleteTree takes an empty subkey as the order to empty the key it is given, so an empty name
// is refused first.
LONG CAppProfile::DelRegTree(HKEY parent, const CString& subKey)
{
    if (subKey.IsEmpty())
        return ERROR_INVALID_PARAMETER; // never the parent itself
    return RegDeleteTree(parent, subKey);
}
