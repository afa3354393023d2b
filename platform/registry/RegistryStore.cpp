/*
 * Connects open handles to the hives' trees, and the trees to their files. A hive is loaded when
 * it is first asked for, resolve turns a handle into a key inside that tree, and save writes the
 * whole hive back. Without m_folder the trees live in memory only. The `writable` flag passes from
 * load to save, so a file that could not be read is not overwritten. m_handles points into the
 * trees, so both are dropped together; useMemory and useFolder lock m_mutex for that, while hive,
 * resolve, addHandle and save take no lock themselves.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/core/Utf.h"
#include "platform/registry/Registry.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/File.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace dzt::registry {

namespace {

// Windows numbers its root keys from here, 0x80000001 being the current user's. addHandle wraps
// its ids before this value, so resolve can test for a root first.
constexpr std::uintptr_t kPredefinedBase = 0x80000000u;

std::optional<Hive> predefinedHive(std::uintptr_t key)
{
    switch (key) {
    case kPredefinedBase + 0:
        return Hive::ClassesRoot;
    case kPredefinedBase + 1:
        return Hive::CurrentUser;
    case kPredefinedBase + 2:
        return Hive::LocalMachine;
    default:
        return std::nullopt;
    }
}

} // namespace

RegistryStore& RegistryStore::instance()
{
    // Never destroyed: destructors of other globals may still write settings at exit.
    static RegistryStore* store = new RegistryStore;
    return *store;
}

void RegistryStore::resetForTests()
{
    instance().useMemory();
}

RegistryStore::RegistryStore()
    : m_folder(defaultFolder())
{
}

RegistryStore::~RegistryStore() = default;

// Saves nothing: changes not yet written are lost. The fresh states hold no hive, so the next
// access loads again, from whatever m_folder then says.
void RegistryStore::dropAll()
{
    for (auto& h : m_hives)
        h = HiveState();
    m_handles.clear();
}

void RegistryStore::useMemory()
{
    std::lock_guard guard(m_mutex);
    dropAll();
    m_folder.reset();
}

void RegistryStore::useFolder(const std::filesystem::path& folder)
{
    std::lock_guard guard(m_mutex);
    dropAll();
    m_folder = folder;
}

std::filesystem::path RegistryStore::folder() const
{
    return m_folder.value_or(std::filesystem::path());
}

std::filesystem::path RegistryStore::defaultFolder()
{
    // A variable set to an empty text counts as unset, here and below. With only HOME=/home/u the
    // result is /home/u/.config/dztbase/registry.
    if (const char* dir = std::getenv("DZT_REGISTRY_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "dztbase" / "registry";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "dztbase" / "registry";
}

std::u16string_view RegistryStore::hiveName(Hive hive)
{
    switch (hive) {
    case Hive::ClassesRoot:
        return u"HKEY_CLASSES_ROOT";
    case Hive::CurrentUser:
        return u"HKEY_CURRENT_USER";
    case Hive::LocalMachine:
        return u"HKEY_LOCAL_MACHINE";
    }
    return u"";
}

std::filesystem::path RegistryStore::hiveFile(Hive hive) const
{
    if (!m_folder)
        return {};
    return *m_folder / (toUtf8(hiveName(hive)) + ".reg");
}

void RegistryStore::load(Hive which)
{
    HiveState& state = m_hives[static_cast<int>(which)];
    // Set before anything can fail, so hive() has a tree to return after each outcome and does not
    // try the load again.
    state.hive = std::make_unique<RegistryHive>();
    state.writable = true;
    if (!m_folder)
        return;
    auto file = hiveFile(which);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A missing file leaves `ec` clear and is simply an empty, writable hive; an error means a
        // file may be there unseen, so it must not be replaced.
        if (ec) {
            state.writable = false;
            debugOutputFailure(file, ec.message());
        }
        return;
    }
    auto read = sys::readWholeFile(file);
    if (!read) {
        // Never replace a file we could not read: its content would be lost.
        state.writable = false;
        debugOutputFailure(file, read.error);
        return;
    }
    // Starts as the cautious answer: unless the reader reports NothingReadable, the file stays in
    // place and the hive becomes unwritable.
    HiveRefusal refusal = HiveRefusal::OutOfMemory;
    auto problems = tryReadHiveText(read.bytes, file.string(), *state.hive, &refusal);
    if (problems.isError()) {
        // A file the next write would empty is moved aside first; one that cannot
        // be moved is never replaced.
        std::string why = toUtf8(problems.error().message().view());
        if (refusal == HiveRefusal::NothingReadable) {
            std::filesystem::path aside;
            if (moveAside(file, aside)) {
                // `writable` stays true here, as the old name is now free for the next save.
                sys::debugOutput(
                    "registry: " + why + "; it is kept as '" + aside.string() + "' and the hive starts empty");
                return;
            }
            why += std::string("; it cannot be moved aside: ") + std::strerror(errno);
        }
        state.writable = false;
        debugOutputFailure(file, why);
        return;
    }
    for (const auto& p : problems.value())
        sys::debugOutput(file.string() + ":" + std::to_string(p.line) + ": " + p.message + "; the line is kept");
}

bool RegistryStore::moveAside(const std::filesystem::path& file, std::filesystem::path& aside)
{
    // An older file kept aside is never replaced.
    for (int n = 1; n < 1000; ++n) {
        aside = file;
        aside += n == 1 ? std::string(".bad") : "." + std::to_string(n) + ".bad";
        // RENAME_NOREPLACE makes the test and the move one step. A taken name leads to the next,
        // x.reg.bad then x.reg.2.bad; another error ends the search, with errno left for load's
        // message.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void RegistryStore::debugOutputFailure(const std::filesystem::path& file, const std::string& why)
{
    sys::debugOutput("registry: cannot read '" + file.string() + "': " + why + "; changes stay in memory");
}

RegistryHive& RegistryStore::hive(Hive which)
{
    HiveState& state = m_hives[static_cast<int>(which)];
    if (!state.hive)
        load(which);
    return *state.hive;
}

LONG RegistryStore::resolve(HKEY handle, OpenKey& out)
{
    std::uintptr_t key = keyFromHandle(handle);
    if (auto h = predefinedHive(key)) {
        out = OpenKey { *h, &hive(*h).root, KEY_ALL_ACCESS };
        return ERROR_SUCCESS;
    }
    auto it = m_handles.find(key);
    if (it == m_handles.end())
        return ERROR_INVALID_HANDLE;
    // The entry outlives its key, so a handle to a deleted key is told apart from an unknown one
    // until it is closed.
    if (!it->second.key)
        return ERROR_KEY_DELETED;
    out = it->second;
    return ERROR_SUCCESS;
}

HKEY RegistryStore::addHandle(Hive hive, RegistryKey* key, DWORD access)
{
    std::uintptr_t id = m_nextHandle++;
    // The last id given before the count starts over is 0x7fffffff.
    if (m_nextHandle >= kPredefinedBase)
        m_nextHandle = 0x1000;
    m_handles[id] = OpenKey { hive, key, access };
    return handleFromKey<HKEY>(id);
}

bool RegistryStore::removeHandle(HKEY handle)
{
    return m_handles.erase(keyFromHandle(handle)) > 0;
}

// Must run before the subtree is destroyed, as contains follows the parent links of the open keys.
// The entries stay, with a null key for resolve to report.
void RegistryStore::forgetSubtree(const RegistryKey* subtree)
{
    for (auto& [id, open] : m_handles)
        if (open.key && subtree->contains(open.key))
            open.key = nullptr;
}

LONG RegistryStore::save(Hive which)
{
    HiveState& state = m_hives[static_cast<int>(which)];
    // A hive that was never loaded has no changes to write.
    if (!m_folder || !state.hive)
        return ERROR_SUCCESS;
    auto file = hiveFile(which);
    if (!state.writable) {
        sys::debugOutput("registry: '" + file.string() + "' was not readable and is not replaced");
        return ERROR_CANTWRITE;
    }
    std::error_code ec;
    // `ec` keeps a failure from throwing; the write's own result decides what save answers.
    std::filesystem::create_directories(*m_folder, ec);
    auto result = sys::writeFileAtomic(file, writeHiveText(*state.hive, hiveName(which)));
    if (!result) {
        sys::debugOutput("registry: " + result.error);
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

} // namespace dzt::registry

// constinit guarantees constant initialization, so the entry is ready before dynamic initializers
// run. Its reset hook switches the store to memory, which keeps later changes away from the user's
// files.
constinit const dzt::StateRegistration kRegistryState { "registry", nullptr, nullptr, &dzt::registry::RegistryStore::resetForTests };
