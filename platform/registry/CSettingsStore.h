#pragma once
// The class library's settings store: one open key of the current user's
// hive (the machine's for an administrator's store), read-only or writable,
// with int (and BOOL), DWORD, text and rectangle values. A rectangle is a
// REG_BINARY of its four edges, 32-bit little-endian, left, top, right,
// bottom. Paths may end in a separator.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/registry/Registry.h"

class CSettingsStore {
public:
    CSettingsStore(BOOL bAdmin, BOOL bReadOnly);
    virtual ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // Opens the key, made with every missing key above it; FALSE for a read-only store.
    virtual BOOL CreateKey(LPCTSTR pszPath);
    // Opens an existing key; FALSE when there is none.
    virtual BOOL Open(LPCTSTR pszPath);
    virtual void Close();

    // FALSE (the value untouched) without an open key, or when the value is missing or of another type.
    virtual BOOL Read(LPCTSTR pszKey, int& iVal);
    virtual BOOL Read(LPCTSTR pszKey, DWORD& dwVal);
    virtual BOOL Read(LPCTSTR pszKey, CString& sVal);
    virtual BOOL Read(LPCTSTR pszKey, RECT& rect);
    // FALSE without an open key or in a read-only store.
    virtual BOOL Write(LPCTSTR pszKey, int iVal);
    virtual BOOL Write(LPCTSTR pszKey, DWORD dwVal);
    virtual BOOL Write(LPCTSTR pszKey, LPCTSTR pszVal);
    virtual BOOL Write(LPCTSTR pszKey, const RECT& rect);

private:
    BOOL openKey(LPCTSTR pszPath, bool create);
    HKEY m_root;
    BOOL m_bReadOnly;
    HKEY m_hKey = nullptr;
};
