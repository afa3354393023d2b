#pragma once
// Handle types. A handle is a key into the table of the manager that owns
// the object (window manager, module list, GDI table), never a pointer to be
// dereferenced, so a stale handle answers "none" instead of dangling.

#include <cstdint>

#define DZT_DECLARE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*

DZT_DECLARE_HANDLE(HWND);
DZT_DECLARE_HANDLE(HINSTANCE);
DZT_DECLARE_HANDLE(HMENU);
DZT_DECLARE_HANDLE(HDC);
DZT_DECLARE_HANDLE(HGDIOBJ);
DZT_DECLARE_HANDLE(HFONT);
DZT_DECLARE_HANDLE(HBITMAP);
DZT_DECLARE_HANDLE(HBRUSH);
DZT_DECLARE_HANDLE(HPEN);
DZT_DECLARE_HANDLE(HICON);
DZT_DECLARE_HANDLE(HCURSOR);
DZT_DECLARE_HANDLE(HHOOK);
DZT_DECLARE_HANDLE(HRGN);
DZT_DECLARE_HANDLE(HMONITOR);
DZT_DECLARE_HANDLE(HRSRC);
DZT_DECLARE_HANDLE(HGLOBAL);
DZT_DECLARE_HANDLE(HKEY);
DZT_DECLARE_HANDLE(HIMAGELIST);
DZT_DECLARE_HANDLE(HTREEITEM);
using HMODULE = HINSTANCE;
using HANDLE = void*;

// Makes a handle from a table key and back.
template<class H>
inline H handleFromKey(std::uintptr_t key) { return reinterpret_cast<H>(key); }
template<class H>
inline std::uintptr_t keyFromHandle(H h) { return reinterpret_cast<std::uintptr_t>(h); }
