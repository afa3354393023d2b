#pragma once
// The resource functions over resource modules: find, load and lock a
// resource, and string-table entries. A stale module or resource handle
// answers none.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/module/ModuleTable.h"

// Resource types of the original platform.
inline const LPCTSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCTSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCTSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCTSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCTSTR RT_RCDATA = MAKEINTRESOURCE(10);

// The resource of this name and type (ids by MAKEINTRESOURCE or "#n"), or null.
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
inline HRSRC FindResourceW(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    return FindResource(module, name, type);
}
// Null for a stale handle.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes, valid while its module is loaded; null for a stale handle.
LPVOID LockResource(HGLOBAL data);
// 0 for a stale handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Copies string `id` of the module into the buffer (cut to size-1 units and
// terminated); answers its length, 0 when absent. With size 0 the buffer
// receives a pointer to the read-only text instead.
int LoadString(HINSTANCE module, UINT id, LPTSTR buffer, int size);
inline int LoadStringW(HINSTANCE module, UINT id, LPTSTR buffer, int size)
{
    return LoadString(module, id, buffer, size);
}

namespace dzt::module {

// The string with this id in the module, or null; valid while it is loaded.
const std::u16string* findModuleString(HMODULE module, UINT id);
// The bytes of a resource as one view; empty when absent.
std::string_view resourceBytes(HMODULE module, LPCTSTR name, LPCTSTR type);

} // namespace dzt::module
