#pragma once
// Module handles: every loaded library, resource module and the executable is
// a record in one table; a handle is the record's key, so a freed handle
// answers none instead of naming another module. Libraries (ELF shared
// objects) are loaded with the system loader; resource modules (see
// ResourceFile.h) are read whole and carry resources only.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/module/ResourceFile.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

using FARPROC = void (*)();

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x2;
constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x8;
constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x20;

// A 16-bit ordinal in the place of an export name or a resource name.
inline LPCSTR MAKEINTRESOURCEA(WORD i)
{
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(i));
}
inline LPCTSTR MAKEINTRESOURCE(WORD i)
{
    return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(i));
}
template<class P> inline bool IS_INTRESOURCE(P p)
{
    return reinterpret_cast<std::uintptr_t>(p) < 0x10000;
}

// By path (either separator) or by file name: a loaded module of that name,
// else the executable's folder, else the system's search order. Null when
// nothing loads; dzt::module::lastLoadError() tells why.
HMODULE LoadLibrary(LPCTSTR name);
HMODULE LoadLibraryEx(LPCTSTR name, HANDLE reserved, DWORD flags);
inline HMODULE LoadLibraryW(LPCTSTR name)
{
    return LoadLibrary(name);
}
// One reference less; the last one unloads. FALSE for a stale handle.
BOOL FreeLibrary(HMODULE module);
// The module of that file name or path, without a new reference; null gives the executable.
HMODULE GetModuleHandle(LPCTSTR name);
inline HMODULE GetModuleHandleW(LPCTSTR name)
{
    return GetModuleHandle(name);
}
// Copies the full path (null module: the executable); answers its length, or
// size when cut short (the copy is then terminated within size), 0 for a stale handle.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
inline DWORD GetModuleFileNameW(HMODULE module, LPTSTR buffer, DWORD size)
{
    return GetModuleFileName(module, buffer, size);
}
// An export by name, or by ordinal (MAKEINTRESOURCEA); null when absent or the handle is stale.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

namespace dzt::module {

// One ordinal export of a library: ordinal -> the symbol that carries it.
struct OrdinalExport {
    WORD ordinal;
    const char* symbol;
};
// A library may export this symbol, an array ended by {0, nullptr}, to give
// its ordinals; the table reads it when the library is loaded.
inline constexpr const char* kOrdinalTableSymbol = "DztOrdinalExports";

class ModuleTable {
public:
    static ModuleTable& instance();
    // Unloads what tests loaded and forgets every record but those of the process.
    static void resetForTests();

    HMODULE load(std::u16string_view name, DWORD flags);
    bool release(HMODULE module);
    HMODULE find(std::u16string_view name);
    // The module that holds this address (a function or data of a library), registered if new; null when none.
    HMODULE moduleOfAddress(const void* address);
    HMODULE executable();
    bool isLoaded(HMODULE module) const;
    std::filesystem::path path(HMODULE module) const;
    FARPROC procAddress(HMODULE module, LPCSTR name);
    // Registers ordinals for a library; later ordinals replace earlier ones.
    bool registerOrdinals(HMODULE module, std::span<const OrdinalExport> exports);
    // The module's resources, or null. Valid while the module is loaded.
    const ResourceFile* resources(HMODULE module) const;
    int referenceCount(HMODULE module) const;
    std::string lastError() const;

private:
    struct Record;
    ModuleTable();
    Record* lookup(HMODULE module) const;
    HMODULE registerRecord(std::unique_ptr<Record> record);
    HMODULE loadPath(const std::filesystem::path& path, DWORD flags);
    HMODULE registerProcessObject(const std::filesystem::path& path);
    void fail(std::string why);

    mutable std::recursive_mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Record>> m_records;
    std::uintptr_t m_nextKey;
    std::string m_lastError;
};

// Why the last load failed, with the path.
std::string lastLoadError();

// Key arithmetic shared with the resource functions: a module key leaves
// room for the index of each of its resources below it.
inline constexpr std::uintptr_t kModuleKeyStep = std::uintptr_t(1) << 20;

} // namespace dzt::module

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kModuleTableState;
