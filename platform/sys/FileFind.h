#pragma once
// Wildcard search of a folder as FindFirstFile/FindNextFile and MFC's
// CFileFind answer it: `*` and `?` in the last part of the pattern, names
// compared without regard to case, "." and ".." listed like any entry. The
// entries come in the order of their upper-cased names, "." and ".." first.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef DZT_FILETIME_DEFINED
#define DZT_FILETIME_DEFINED
// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
using LPFILETIME = FILETIME*;
using PFILETIME = FILETIME*;
#endif

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwReserved0 = 0;
    DWORD dwReserved1 = 0;
    WCHAR cFileName[MAX_PATH] = {};
    WCHAR cAlternateFileName[14] = {};
};
using WIN32_FIND_DATAW = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The first entry matching the pattern, or INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND (no match) or ERROR_PATH_NOT_FOUND (no such folder).
HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last, or with
// ERROR_INVALID_HANDLE for a handle that is not an open search.
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE search);
// The attributes of a file or folder (found whatever its case), or INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributes(LPCTSTR path);

namespace dzt::sys {

// True when the name matches the pattern, without regard to case. As on
// Windows, "*.*" matches every name and a pattern ending in "." matches only
// names without a dot.
bool wildcardMatch(std::u16string_view pattern, std::u16string_view name);

struct FoundEntry {
    std::u16string name;
    DWORD attributes = 0;
    ULONGLONG size = 0;
    FILETIME lastWrite;
};

// Every entry of the pattern's folder that matches its last part; empty when
// the folder does not exist. The folder part may use `\` or `/`.
std::vector<FoundEntry> findEntries(std::u16string_view pattern, bool* folderExists = nullptr);

} // namespace dzt::sys

// MFC's finder. After FindFile, each FindNextFile moves to the next entry and
// answers FALSE when the entry it moved to is the last one.
class CFileFind {
public:
    CFileFind();
    virtual ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search ("*.*" in the current folder when null); false when nothing matches.
    virtual BOOL FindFile(LPCTSTR name = nullptr, DWORD flags = 0);
    virtual BOOL FindNextFile();
    void Close();

    // About the current entry; empty or false before the first FindNextFile.
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsDots() const;
    BOOL MatchesMask(DWORD mask) const;

private:
    std::u16string m_root; // the pattern's folder with a trailing separator
    std::vector<dzt::sys::FoundEntry> m_entries;
    size_t m_next = 0; // the entry the next FindNextFile moves to
    const dzt::sys::FoundEntry* m_current = nullptr;
};
