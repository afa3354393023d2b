/*
 * Answers the Win32 module calls on top of the ELF loader and of resource files. The functions at
 * the end turn null names and handles into table calls; load() and find() turn a name into a
 * record, and the handle given out stands for that record's key, not for an address. Records are
 * shared by path and counted, and those of objects already in the process are pinned. The methods
 * call each other while holding m_mutex, so it has to be one that the same thread can lock again.
 */
#include "platform/module/ModuleTable.h"

#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/Path.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace dzt::module {

struct ModuleTable::Record {
    std::uintptr_t key = 0;
    fs::path path;
    // Counts loads through this table only, so a pinned record may stand at 0 and still be valid.
    int refs = 0;
    bool pinned = false; // part of the process before we loaded it: never unloaded
    // Null for a resource file and for a library loaded as data; names and ordinals then find
    // nothing.
    void* dl = nullptr;
    std::unique_ptr<ResourceFile> resources;
    std::unordered_map<WORD, void*> ordinals;
};

namespace {

// The ordinal table a library built here exports (up to its null entry); empty when it has none.
std::vector<OrdinalExport> exportedOrdinals(void* dl)
{
    std::vector<OrdinalExport> list;
    auto table = dl ? reinterpret_cast<const OrdinalExport*>(dlsym(dl, kOrdinalTableSymbol)) : nullptr;
    for (; table && table->symbol; ++table)
        list.push_back(*table);
    return list;
}

std::u16string fileNameOf(const fs::path& p)
{
    return dzt::sys::fromFsPath(p.filename());
}

// Resolves links and dots, so that one file reached by two spellings compares equal. On an error
// it falls back to tidying the text alone.
fs::path normalised(const fs::path& p)
{
    std::error_code ec;
    auto c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// The file at this path, found whatever the case of its parts, as the
// original platform's file system would.
std::optional<fs::path> existingFile(const fs::path& p)
{
    std::error_code ec;
    auto found = dzt::sys::resolveCaseInsensitive(p);
    // The error_code overload answers false instead of throwing, and a directory of that name is
    // refused too.
    if (!found || !fs::is_regular_file(*found, ec))
        return std::nullopt;
    return found;
}

fs::path executablePath()
{
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

// Turns "a\b" into "a/b"; callers then test for '/' to tell a path from a bare name.
std::string nativeName(std::u16string_view name)
{
    std::string s = toUtf8(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// The paths of the shared objects that are part of the process now.
std::vector<fs::path> processObjects()
{
    std::vector<fs::path> out;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is usually listed with an empty name, so it is left out here and
            // handled by executable().
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<fs::path>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &out);
    return out;
}

std::vector<char> readWhole(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string firstBytes(const fs::path& p, std::size_t n)
{
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    // A shorter file gives a shorter string, so 2 bytes read out of 4 cannot match a four-byte
    // signature through the zero filling.
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

} // namespace

// Keys start one step above 0, so no record ever has key 0.
ModuleTable::ModuleTable()
    : m_nextKey(kModuleKeyStep)
{
}

ModuleTable& ModuleTable::instance()
{
    static ModuleTable table;
    return table;
}

// Pinned records stay with their count at 0, while the others are closed and erased. m_nextKey is
// not turned back, so a handle from before the reset does not come to mean a later module.
void ModuleTable::resetForTests()
{
    auto& t = instance();
    std::lock_guard lock(t.m_mutex);
    for (auto it = t.m_records.begin(); it != t.m_records.end();) {
        if (it->second->pinned) {
            it->second->refs = 0;
            ++it;
            continue;
        }
        if (it->second->dl)
            dlclose(it->second->dl);
        it = t.m_records.erase(it);
    }
    t.m_lastError.clear();
}

// The caller holds m_mutex. The pointer is good only until the record is erased.
ModuleTable::Record* ModuleTable::lookup(HMODULE module) const
{
    auto it = m_records.find(keyFromHandle(module));
    return it == m_records.end() ? nullptr : it->second.get();
}

HMODULE ModuleTable::registerRecord(std::unique_ptr<Record> record)
{
    record->key = m_nextKey;
    m_nextKey += kModuleKeyStep;
    // Taken before the move below, which leaves record empty.
    HMODULE h = handleFromKey<HMODULE>(record->key);
    m_records.emplace(record->key, std::move(record));
    return h;
}

void ModuleTable::fail(std::string why)
{
    m_lastError = why;
    dzt::sys::debugOutput(std::string_view(why));
}

// Makes the program's record on the first request and finds it again by path afterwards. A null
// name given to dlopen yields the handle of the main program.
HMODULE ModuleTable::executable()
{
    std::lock_guard lock(m_mutex);
    fs::path exe = executablePath();
    for (auto& [key, r] : m_records)
        if (r->pinned && r->path == exe)
            return handleFromKey<HMODULE>(key);
    auto r = std::make_unique<Record>();
    r->path = exe;
    r->pinned = true;
    r->dl = dlopen(nullptr, RTLD_NOW);
    return registerRecord(std::move(r));
}

HMODULE ModuleTable::registerProcessObject(const fs::path& path)
{
    auto r = std::make_unique<Record>();
    r->path = normalised(path);
    r->pinned = true;
    // RTLD_NOLOAD only yields a handle to an object already resident, and null otherwise. The
    // loader's own spelling of the path is used here, while the record keeps the normalised one
    // for comparisons.
    r->dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return registerRecord(std::move(r));
}

// Looks a module up without loading it or changing its count. A name with a separator is compared
// as a full path, a bare one by file name without regard to case; the table is searched first,
// then the objects the process already has. An empty name means the program.
HMODULE ModuleTable::find(std::u16string_view name)
{
    std::lock_guard lock(m_mutex);
    if (name.empty())
        return executable();
    std::string native = nativeName(name);
    if (native.find('/') != std::string::npos) {
        fs::path wanted = normalised(native);
        for (auto& [key, r] : m_records)
            if (r->path == wanted)
                return handleFromKey<HMODULE>(key);
        for (const auto& p : processObjects())
            if (normalised(p) == wanted)
                return registerProcessObject(p);
        return nullptr;
    }
    std::u16string wanted = fromUtf8(native);
    for (auto& [key, r] : m_records)
        if (!r->path.empty() && equalNoCase(fileNameOf(r->path), wanted))
            return handleFromKey<HMODULE>(key);
    for (const auto& p : processObjects())
        if (equalNoCase(fileNameOf(p), wanted)) {
            // The loader's name may be a link: "libx.so" can lead to a record stored as
            // "libx.so.1", which the file name search above misses. Comparing resolved paths
            // avoids a second record for the same file.
            fs::path n = normalised(p);
            for (auto& [key, r] : m_records)
                if (r->path == n)
                    return handleFromKey<HMODULE>(key);
            return registerProcessObject(p);
        }
    return nullptr;
}

HMODULE ModuleTable::moduleOfAddress(const void* address)
{
    Dl_info info {};
    if (!address || !dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    std::lock_guard lock(m_mutex);
    fs::path p = normalised(info.dli_fname);
    // The program goes through executable(), so it shares the record made there instead of getting
    // another as a process object.
    if (p == normalised(executablePath()))
        return executable();
    for (auto& [key, r] : m_records)
        if (r->path == p)
            return handleFromKey<HMODULE>(key);
    return registerProcessObject(info.dli_fname);
}

// A path is tried exactly where it points. A bare name is tried as a module already present, then
// beside the program, then in the loader's search order; the first match wins. Each success adds
// one reference, to be given back through release().
HMODULE ModuleTable::load(std::u16string_view name, DWORD flags)
{
    std::lock_guard lock(m_mutex);
    if (name.empty()) {
        fail("LoadLibrary: no name given");
        return nullptr;
    }
    std::string native = nativeName(name);
    if (native.find('/') != std::string::npos) {
        auto file = existingFile(native);
        if (!file) {
            fail("LoadLibrary: " + native + ": no such file");
            return nullptr;
        }
        return loadPath(*file, flags);
    }
    if (HMODULE loaded = find(name)) {
        // find() does not count, so the reference is added here. The lock is still held, so the
        // record cannot have gone.
        ++lookup(loaded)->refs;
        return loaded;
    }
    fs::path exe = executablePath();
    if (!exe.empty())
        if (auto file = existingFile(exe.parent_path() / native))
            return loadPath(*file, flags);
    // The system's search order, for libraries only.
    void* dl = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* why = dlerror();
        fail("LoadLibrary: " + native + ": " + (why ? why : "not found"));
        return nullptr;
    }
    link_map* map = nullptr;
    // The name as given stands in if the loader cannot tell which file it opened.
    fs::path where = native;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        where = normalised(map->l_name);
    for (auto& [key, r] : m_records)
        if (r->path == where) {
            // dlopen raised the loader's own count for a file the table already holds. Closing
            // once drops that extra, so the record keeps a single loader reference and refs counts
            // the rest.
            dlclose(dl);
            ++r->refs;
            return handleFromKey<HMODULE>(key);
        }
    auto r = std::make_unique<Record>();
    r->path = where;
    r->refs = 1;
    r->dl = dl;
    HMODULE h = registerRecord(std::move(r));
    // Must follow registerRecord(), because the ordinals are stored through the handle.
    registerOrdinals(h, exportedOrdinals(dl));
    return h;
}

// Loads one existing file, or adds a reference if its path is already recorded. The caller holds
// m_mutex. The first four bytes, not the extension, decide between a resource file and a library.
HMODULE ModuleTable::loadPath(const fs::path& file, DWORD flags)
{
    fs::path p = normalised(file);
    for (auto& [key, r] : m_records)
        if (r->path == p) {
            ++r->refs;
            return handleFromKey<HMODULE>(key);
        }
    std::string head = firstBytes(p, 4);
    if (ResourceFile::looksLikeResourceFile(head)) {
        auto parsed = ResourceFile::parse(readWhole(p), p.string());
        for (const auto& line : parsed.skipped)
            dzt::sys::debugOutput(std::string_view(line));
        if (!parsed.file) {
            fail("LoadLibrary: " + parsed.error);
            return nullptr;
        }
        auto r = std::make_unique<Record>();
        r->path = p;
        r->refs = 1;
        r->resources = std::move(parsed.file);
        return registerRecord(std::move(r));
    }
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape.
    bool isLibrary = head
        == std::string("\x7f"
                       "ELF",
            4);
    if (!isLibrary) {
        fail("LoadLibrary: " + p.string() + ": neither a library nor a resource module");
        return nullptr;
    }
    // An object the process already had gets a pinned record, so release() never closes it. This
    // has to come before the dlopen below, after which the new library would be in the list as
    // well.
    for (const auto& obj : processObjects())
        if (normalised(obj) == p) {
            HMODULE h = registerProcessObject(obj);
            ++lookup(h)->refs;
            return h;
        }
    auto r = std::make_unique<Record>();
    r->path = p;
    r->refs = 1;
    // With either data flag no code is loaded: dl stays null and the module serves its resources
    // only.
    if (!(flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))) {
        r->dl = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!r->dl) {
            const char* why = dlerror();
            fail("LoadLibrary: " + p.string() + ": " + (why ? why : "does not load"));
            return nullptr;
        }
    }
    // A library's own resources lie beside it as "<file>.res".
    fs::path companion = p;
    // += appends to the file name itself, so "x.so" gives "x.so.res" in the same directory.
    companion += ".res";
    std::error_code ec;
    if (fs::is_regular_file(companion, ec)) {
        auto parsed = ResourceFile::parse(readWhole(companion), companion.string());
        for (const auto& line : parsed.skipped)
            dzt::sys::debugOutput(std::string_view(line));
        // Resources are optional here: if none were parsed the pointer is null and the library
        // still loads, whereas a module that is itself a resource file fails.
        r->resources = std::move(parsed.file);
    }
    // Copied out first, since r is empty after the move.
    void* dl = r->dl;
    HMODULE h = registerRecord(std::move(r));
    registerOrdinals(h, exportedOrdinals(dl));
    return h;
}

// Gives back one reference: 2 becomes 1 and the module stays, 1 becomes 0 and it is erased and
// closed. A pinned record stays at 0 however often this is called. False means only that the
// handle is unknown.
bool ModuleTable::release(HMODULE module)
{
    void* toClose = nullptr;
    {
        std::lock_guard lock(m_mutex);
        Record* r = lookup(module);
        if (!r)
            return false;
        if (r->refs > 0)
            --r->refs;
        if (r->refs > 0 || r->pinned)
            return true;
        // Saved before the erase destroys the record. The close itself waits until the lock is
        // released, as dlclose can run the library's own termination code.
        toClose = r->dl;
        m_records.erase(r->key);
    }
    if (toClose)
        dlclose(toClose);
    return true;
}

bool ModuleTable::isLoaded(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    return lookup(module) != nullptr;
}

fs::path ModuleTable::path(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    Record* r = lookup(module);
    return r ? r->path : fs::path();
}

int ModuleTable::referenceCount(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    Record* r = lookup(module);
    return r ? r->refs : 0;
}

FARPROC ModuleTable::procAddress(HMODULE module, LPCSTR name)
{
    std::lock_guard lock(m_mutex);
    Record* r = lookup(module);
    if (!r || !name)
        return nullptr;
    void* sym = nullptr;
    // A small value is an ordinal in place of a pointer and must not be read as a string:
    // MAKEINTRESOURCEA(7) looks up ordinals[7]. Ordinal 0 equals a null name and was refused
    // above.
    if (IS_INTRESOURCE(name)) {
        auto it = r->ordinals.find(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
        sym = it == r->ordinals.end() ? nullptr : it->second;
    } else if (r->dl) {
        sym = dlsym(r->dl, name);
    }
    return reinterpret_cast<FARPROC>(sym);
}

// Resolves each symbol now, so procAddress() needs only a map lookup. A missing symbol is logged
// and skipped while the rest are still entered, and the result is then false. If an ordinal occurs
// twice, the later entry wins.
bool ModuleTable::registerOrdinals(HMODULE module, std::span<const OrdinalExport> exports)
{
    std::lock_guard lock(m_mutex);
    Record* r = lookup(module);
    if (!r || !r->dl)
        return false;
    bool all = true;
    for (const auto& e : exports) {
        void* sym = e.symbol ? dlsym(r->dl, e.symbol) : nullptr;
        if (!sym) {
            all = false;
            dzt::sys::debugOutput(std::string_view(r->path.string() + ": ordinal " + std::to_string(e.ordinal)
                + " names the missing symbol " + (e.symbol ? e.symbol : "(none)")));
            continue;
        }
        r->ordinals[e.ordinal] = sym;
    }
    return all;
}

// The pointer belongs to the record and dies with it, so the caller must keep its reference to the
// module while using it.
const ResourceFile* ModuleTable::resources(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    Record* r = lookup(module);
    return r ? r->resources.get() : nullptr;
}

// A later success does not clear the text, so it means something only right after a failed load.
std::string ModuleTable::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

std::string lastLoadError()
{
    return ModuleTable::instance().lastError();
}

} // namespace dzt::module

HMODULE LoadLibrary(LPCTSTR name)
{
    return LoadLibraryEx(name, nullptr, 0);
}

HMODULE LoadLibraryEx(LPCTSTR name, HANDLE, DWORD flags)
{
    // A null name becomes an empty one, which load() refuses, while GetModuleHandle() takes the
    // same empty name for the program.
    return dzt::module::ModuleTable::instance().load(name ? std::u16string_view(name) : std::u16string_view(), flags);
}

BOOL FreeLibrary(HMODULE module)
{
    return dzt::module::ModuleTable::instance().release(module) ? TRUE : FALSE;
}

HMODULE GetModuleHandle(LPCTSTR name)
{
    return dzt::module::ModuleTable::instance().find(name ? std::u16string_view(name) : std::u16string_view());
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size)
{
    auto& table = dzt::module::ModuleTable::instance();
    if (!module)
        module = table.executable();
    if (!table.isLoaded(module) || !buffer || size == 0)
        return 0;
    std::u16string p = dzt::sys::fromFsPath(table.path(module));
    // The terminator needs a place too, so a path of exactly size characters is cut. With size 5
    // and a path of 9, 4 characters and the 0 are written and 5 is returned; a path that fits
    // returns its length without the 0.
    if (p.size() >= size) {
        std::copy_n(p.begin(), size - 1, buffer);
        buffer[size - 1] = 0;
        return size;
    }
    std::copy(p.begin(), p.end(), buffer);
    buffer[p.size()] = 0;
    return static_cast<DWORD>(p.size());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    auto& table = dzt::module::ModuleTable::instance();
    return table.procAddress(module ? module : table.executable(), name);
}

// constinit has this built at compile time, so it is ready before any dynamic initialisation runs.
constinit const dzt::StateRegistration kModuleTableState { "module table", nullptr, nullptr, &dzt::module::ModuleTable::resetForTests };
