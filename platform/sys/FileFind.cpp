/*
 * Finds the entries of one folder that match a wildcard pattern and hands them out through
 * Win32-style search handles or through CFileFind. Both take the whole list from findEntries at
 * the start, so later changes in the folder do not show in a running search. Handle searches live
 * in a map guarded by a mutex, from FindFirstFile until FindClose. CFileFind keeps its own list
 * instead, and its getters have an entry to describe only after FindNextFile has been called.
 */
#include "platform/sys/FileFind.h"

#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string nativeText(std::u16string_view path)
{
    std::u16string p(path);
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return dzt::sys::toFsName(p);
}

// The folder whatever the case of its parts; nothing when some part is missing.
std::optional<fs::path> resolveFolder(const std::string& folder)
{
    std::error_code ec;
    // A pattern without a folder part searches the current directory.
    auto p = dzt::sys::resolveCaseInsensitive(folder.empty() ? fs::path(".") : fs::path(folder));
    if (!p || !fs::is_directory(*p, ec))
        return std::nullopt;
    return p;
}

FILETIME fileTimeOf(const struct stat& st)
{
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr ULONGLONG kEpochDelta = 11644473600ULL;
    // FILETIME counts units of 100 ns from 1601. One second after the start of 1970 gives (1 +
    // 11644473600) * 10000000 = 116444736010000000, which is then split into two 32-bit halves.
    ULONGLONG t = (static_cast<ULONGLONG>(st.st_mtim.tv_sec) + kEpochDelta) * 10000000ULL
        + static_cast<ULONGLONG>(st.st_mtim.tv_nsec) / 100;
    return { static_cast<DWORD>(t & 0xFFFFFFFF), static_cast<DWORD>(t >> 32) };
}

dzt::sys::FoundEntry entryFor(const fs::path& path, std::u16string name)
{
    dzt::sys::FoundEntry e;
    e.name = std::move(name);
    struct stat st { };
    // stat follows symbolic links, so a link is described by its target. If it fails, as for a
    // dangling link, the entry is still listed, with just its name filled in.
    if (::stat(path.c_str(), &st) != 0)
        return e;
    if (S_ISDIR(st.st_mode))
        e.attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        e.size = static_cast<ULONGLONG>(st.st_size);
    // Read-only: no write permission for anyone, or none for us.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        e.attributes |= FILE_ATTRIBUTE_READONLY;
    if (!e.name.empty() && e.name[0] == u'.' && e.name != u"." && e.name != u"..")
        e.attributes |= FILE_ATTRIBUTE_HIDDEN;
    // ARCHIVE is given only when no other bit is set: a writable, visible file reports ARCHIVE, a
    // read-only one just READONLY.
    if (e.attributes == 0)
        e.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    e.lastWrite = fileTimeOf(st);
    return e;
}

struct Search {
    std::vector<dzt::sys::FoundEntry> entries;
    size_t next = 0;
};

std::mutex g_mutex;
std::map<std::uintptr_t, Search> g_searches;
// Keys only count up, so a later search does not get the value of a closed handle.
std::uintptr_t g_nextKey = 0x5000;

void fill(const dzt::sys::FoundEntry& e, LPWIN32_FIND_DATA data)
{
    *data = WIN32_FIND_DATA();
    data->dwFileAttributes = e.attributes;
    data->ftLastWriteTime = e.lastWrite;
    // Only the modification time is gathered, so it stands in for the creation and access times
    // too.
    data->ftCreationTime = e.lastWrite;
    data->ftLastAccessTime = e.lastWrite;
    // A size of 5 GiB (0x140000000) is stored as high 1 and low 0x40000000.
    data->nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(e.size & 0xFFFFFFFF);
    // Longer names are cut to MAX_PATH - 1 units, which leaves room for the terminator.
    size_t n = std::min<size_t>(e.name.size(), MAX_PATH - 1);
    std::copy_n(e.name.begin(), n, data->cFileName);
}

size_t lastSeparator(std::u16string_view s)
{
    return s.find_last_of(u"\\/");
}

} // namespace

namespace dzt::sys {

bool wildcardMatch(std::u16string_view pattern, std::u16string_view name)
{
    // "*.*" also matches names that have no dot.
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // A final dot asks for names without an extension: "*." matches "readme" but not "a.txt". The
    // dot is then dropped, as the name has none to match it.
    if (!pattern.empty() && pattern.back() == u'.') {
        if (name.find(u'.') != std::u16string_view::npos && name != u"." && name != u"..")
            return false;
        pattern.remove_suffix(1);
    }
    // Greedy match with one backtrack point for the last '*'.
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || toUpper(pattern[p]) == toUpper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            // The last star takes one more character and the rest of the pattern is tried again.
            // With "a*bc" and "abbc", the star first takes nothing and "c" fails against the
            // second "b"; it then takes the first "b", and "bc" fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::vector<FoundEntry> findEntries(std::u16string_view pattern, bool* folderExists)
{
    std::vector<FoundEntry> out;
    if (folderExists)
        *folderExists = false;
    size_t sep = lastSeparator(pattern);
    std::u16string_view folderPart
        = sep == std::u16string_view::npos ? std::u16string_view() : pattern.substr(0, sep + 1);
    std::u16string_view namePart = sep == std::u16string_view::npos ? pattern : pattern.substr(sep + 1);
    if (namePart.empty())
        return out;
    auto folder = resolveFolder(nativeText(folderPart));
    if (!folder)
        return out;
    if (folderExists)
        *folderExists = true;

    std::vector<std::pair<std::u16string, FoundEntry>> found;
    std::error_code ec;
    // The root has no "." or "..", as on Windows.
    bool isRoot = fs::weakly_canonical(*folder, ec) == fs::path("/");
    // directory_iterator leaves out the dot entries, so they are added here, ahead of the sorted
    // names.
    for (std::u16string dots : { std::u16string(u"."), std::u16string(u"..") }) {
        if (!isRoot && wildcardMatch(namePart, dots))
            out.push_back(entryFor(*folder / dzt::toUtf8(dots), dots));
    }
    // With the error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(*folder, ec)) {
        std::u16string name = dzt::sys::fromFsPath(e.path().filename());
        if (wildcardMatch(namePart, name))
            found.emplace_back(dzt::upperCase(name), entryFor(e.path(), name));
    }
    // The iterator's order is unspecified. Sorting by upper-case name, then by exact name, fixes
    // the order even for names that differ only in case.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

} // namespace dzt::sys

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool folderExists = false;
    auto entries = dzt::sys::findEntries(pattern, &folderExists);
    if (entries.empty()) {
        SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    fill(entries.front(), data);
    std::lock_guard lock(g_mutex);
    std::uintptr_t key = g_nextKey++;
    // Entry 0 has already been given to the caller, so the search continues at 1.
    g_searches[key] = Search { std::move(entries), 1 };
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(key);
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data)
{
    std::lock_guard lock(g_mutex);
    auto it = g_searches.find(reinterpret_cast<std::uintptr_t>(search));
    if (it == g_searches.end() || !data) {
        SetLastError(it == g_searches.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Search& s = it->second;
    // A search that has run out stays in the map until FindClose, so further calls give the same
    // error.
    if (s.next >= s.entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // The lock is held during the copy, so FindClose on another thread cannot erase the entry
    // meanwhile.
    fill(s.entries[s.next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    std::lock_guard lock(g_mutex);
    if (g_searches.erase(reinterpret_cast<std::uintptr_t>(search)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCTSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    auto found = dzt::sys::findFsPath(path);
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The name comes from the path that was found, as entryFor needs it to tell hidden entries by
    // their leading dot.
    return entryFor(*found, dzt::sys::fileName(dzt::sys::fromFsPath(*found))).attributes;
}

CFileFind::CFileFind() = default;
CFileFind::~CFileFind() = default;

BOOL CFileFind::FindFile(LPCTSTR name, DWORD)
{
    Close();
    std::u16string pattern = name && *name ? std::u16string(name) : std::u16string(u"*.*");
    size_t sep = lastSeparator(pattern);
    m_root = sep == std::u16string::npos ? std::u16string() : pattern.substr(0, sep + 1);
    // No entry is current yet: the caller must call FindNextFile once before reading even the
    // first one.
    m_entries = dzt::sys::findEntries(pattern);
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_entries.size())
        return FALSE;
    m_current = &m_entries[m_next++];
    // The answer tells whether more entries follow, not whether this call found one. With two
    // entries the first call answers TRUE and the second FALSE, yet the second entry is current
    // and must still be handled.
    return m_next < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_root.clear();
    m_entries.clear();
    m_next = 0;
    // m_current points into m_entries, so it must not outlive the cleared list.
    m_current = nullptr;
}

CString CFileFind::GetFileName() const
{
    return m_current ? CString(m_current->name) : CString();
}

CString CFileFind::GetFilePath() const
{
    // m_root ends with its separator or is empty, so joining needs nothing in between.
    return m_current ? CString(m_root + m_current->name) : CString();
}

CString CFileFind::GetFileTitle() const
{
    if (!m_current)
        return {};
    size_t dot = m_current->name.rfind(u'.');
    // Only the last extension is dropped: "a.tar.gz" gives "a.tar". A name whose only dot comes
    // first, such as ".profile", is kept whole.
    if (dot == std::u16string::npos || dot == 0)
        return CString(m_current->name);
    return CString(m_current->name.substr(0, dot));
}

CString CFileFind::GetRoot() const
{
    return m_current ? CString(m_root) : CString();
}

ULONGLONG CFileFind::GetLength() const
{
    return m_current ? m_current->size : 0;
}

BOOL CFileFind::IsDots() const
{
    return m_current && (m_current->attributes & FILE_ATTRIBUTE_DIRECTORY)
            && (m_current->name == u"." || m_current->name == u"..")
        ? TRUE
        : FALSE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    // One shared bit is enough; the entry need not have every bit of the mask.
    return m_current && (m_current->attributes & mask) ? TRUE : FALSE;
}
