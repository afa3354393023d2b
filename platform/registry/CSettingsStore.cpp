/*
 * Holds one registry key open at a time and moves typed values in and out of it. The constructor
 * fixes the hive and whether writing is allowed; CreateKey or Open must then succeed before Read
 * or Write can. Both go through openKey, which drops the previous key first, so a failed attempt
 * leaves the store closed. Readers check the stored type and fill the caller's variable only at
 * the end.
 */
#include "platform/registry/CSettingsStore.h"

#include <cstdint>
#include <string>

namespace {

// Without separators at either end: the store's callers give section paths ending in one.
std::u16string keyPath(LPCTSTR path)
{
    // "\Software\App\" becomes "Software\App", and null becomes an empty path. Separators between
    // the parts stay.
    std::u16string p = path ? path : u"";
    while (!p.empty() && (p.back() == u'\\' || p.back() == u'/'))
        p.pop_back();
    std::size_t first = 0;
    while (first < p.size() && (p[first] == u'\\' || p[first] == u'/'))
        ++first;
    return p.substr(first);
}

} // namespace

CSettingsStore::CSettingsStore(BOOL bAdmin, BOOL bReadOnly)
    : m_root(bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER)
    , m_bReadOnly(bReadOnly)
{
}

CSettingsStore::~CSettingsStore()
{
    // Inside a destructor the virtual call runs this class's Close, not an override.
    Close();
}

void CSettingsStore::Close()
{
    if (m_hKey)
        RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

BOOL CSettingsStore::openKey(LPCTSTR pszPath, bool create)
{
    // Closing first means later reads can't reach the old key by mistake when this open fails.
    Close();
    const std::u16string path = keyPath(pszPath);
    const REGSAM access = m_bReadOnly ? KEY_READ : KEY_ALL_ACCESS;
    HKEY key = nullptr;
    const LONG status = create
        ? RegCreateKeyEx(m_root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
        : RegOpenKeyEx(m_root, path.c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS)
        return FALSE;
    m_hKey = key;
    return TRUE;
}

BOOL CSettingsStore::CreateKey(LPCTSTR pszPath)
{
    if (m_bReadOnly) {
        // A refused call closes the key as well, so it leaves the same state as a failed open.
        Close();
        return FALSE;
    }
    return openKey(pszPath, true);
}

BOOL CSettingsStore::Open(LPCTSTR pszPath)
{
    return openKey(pszPath, false);
}

BOOL CSettingsStore::Read(LPCTSTR pszKey, DWORD& dwVal)
{
    if (!m_hKey)
        return FALSE;
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueEx(m_hKey, pszKey, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return FALSE;
    dwVal = value;
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR pszKey, int& iVal)
{
    DWORD value = 0;
    if (!Read(pszKey, value))
        return FALSE;
    // The bits are kept, so a stored 0xFFFFFFFF is read as -1.
    iVal = static_cast<int>(value);
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR pszKey, CString& sVal)
{
    if (!m_hKey)
        return FALSE;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(m_hKey, pszKey, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    // The extra unit holds an odd last byte: 5 bytes give 5 / 2 + 1 = 3 units, 6 bytes of room,
    // where 2 units would be too small for the query.
    std::u16string buffer(size / sizeof(char16_t) + 1, u'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    if (RegQueryValueEx(m_hKey, pszKey, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got) != ERROR_SUCCESS)
        return FALSE;
    buffer.resize(got / sizeof(char16_t));
    // The stored terminator is not part of the text.
    while (!buffer.empty() && buffer.back() == u'\0')
        buffer.pop_back();
    // Passing the pointer ends the text at the first NUL, even one in the middle of the data.
    sVal = CString(buffer.c_str());
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR pszKey, RECT& rect)
{
    if (!m_hKey)
        return FALSE;
    BYTE bytes[16] = {};
    DWORD type = 0, size = sizeof bytes;
    if (RegQueryValueEx(m_hKey, pszKey, nullptr, &type, bytes, &size) != ERROR_SUCCESS || type != REG_BINARY
        || size != sizeof bytes)
        return FALSE;
    LONG edges[4];
    for (int i = 0; i < 4; ++i) {
        std::uint32_t v = 0;
        // The highest byte goes in first, so FE FF FF FF gives 0xFFFFFFFE. The cast through
        // int32_t then makes it -2, even where LONG is wider than 32 bits.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | bytes[i * 4 + b];
        edges[i] = static_cast<LONG>(static_cast<std::int32_t>(v));
    }
    rect = RECT { edges[0], edges[1], edges[2], edges[3] };
    return TRUE;
}

BOOL CSettingsStore::Write(LPCTSTR pszKey, DWORD dwVal)
{
    if (!m_hKey || m_bReadOnly)
        return FALSE;
    return RegSetValueEx(m_hKey, pszKey, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwVal), sizeof dwVal)
        == ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCTSTR pszKey, int iVal)
{
    // The DWORD overload checks for an open, writable store.
    return Write(pszKey, static_cast<DWORD>(iVal));
}

BOOL CSettingsStore::Write(LPCTSTR pszKey, LPCTSTR pszVal)
{
    if (!m_hKey || m_bReadOnly)
        return FALSE;
    // Null is stored as an empty text, which is just the 2-byte terminator. The size counts that
    // terminator, and c_str() guarantees it is there to read.
    const std::u16string text = pszVal ? pszVal : u"";
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    return RegSetValueEx(m_hKey, pszKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes)
        == ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCTSTR pszKey, const RECT& rect)
{
    if (!m_hKey || m_bReadOnly)
        return FALSE;
    BYTE bytes[16];
    const LONG edges[4] = { rect.left, rect.top, rect.right, rect.bottom };
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(edges[i]));
        // The lowest byte goes first, independent of the machine's byte order: an edge of 300
        // (0x12C) is stored as 2C 01 00 00.
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<BYTE>(v >> (8 * b));
    }
    return RegSetValueEx(m_hKey, pszKey, 0, REG_BINARY, bytes, sizeof bytes) == ERROR_SUCCESS;
}
