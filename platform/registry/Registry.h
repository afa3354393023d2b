#pragma once
// The Win32 registry functions over the process-wide store (RegistryStore.h).
// Keys are found without regard to case; paths may use `\` or `/`. A handle
// is a key into the store's table, so a closed handle answers
// ERROR_INVALID_HANDLE and a handle of a deleted key ERROR_KEY_DELETED. The
// classes root is a hive of its own, not a view of the other two.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/sys/FileFind.h"
#include "platform/sys/SystemInfo.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM DELETE = 0x00010000;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key; a null or empty subkey opens the key itself again.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, LPCTSTR subKey, PHKEY result);
// Opens a key, creating it and every missing key above it; ERROR_INVALID_PARAMETER for a name
// longer than 255 characters or a key more than 512 levels below the hive's root.
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM access,
    const void* security, PHKEY result, DWORD* disposition);
LONG RegCreateKey(HKEY key, LPCTSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);

// A value's type and data (null or empty name: the default value). With data
// null, *size becomes the size; a buffer too small gives ERROR_MORE_DATA and
// the size needed.
LONG RegQueryValueEx(HKEY key, LPCTSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCTSTR name);

// The subkey or value at an index, in enumeration order; ERROR_NO_MORE_ITEMS
// past the end. Name sizes count characters: the buffer's size on entry
// (terminator included), the name's length on return (without it).
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD* reserved, LPTSTR keyClass,
    DWORD* classSize, FILETIME* lastWrite);
LONG RegEnumValue(
    HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);
// Deletes a subkey with everything below it; a null subkey empties the key itself.
LONG RegDeleteTree(HKEY key, LPCTSTR subKey);
LONG RegFlushKey(HKEY key);
