#pragma once
// The process-wide registry: three hives (classes root, current user, local
// machine) and the table of open key handles. Each hive is one text file
// (RegistryFile.h) in one folder, read on first use and rewritten atomically
// after every change, so nothing waits for a shutdown to become durable.
// A file that cannot be read is never replaced (changes stay in memory); one
// that holds lines but nothing readable is renamed to "<file>.bad" first, and
// the hive starts empty. The folder is $DZT_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/dztbase/registry, else ~/.config/dztbase/registry. Tests
// run on an in-memory registry.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/registry/RegistryFile.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace dzt::registry {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };
constexpr int kHiveCount = 3;

class RegistryStore {
public:
    // The one store of the process.
    static RegistryStore& instance();
    // In-memory and empty, every handle closed.
    static void resetForTests();

    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Keeps everything in memory from now on, starting empty.
    void useMemory();
    // Keeps the hives as files in the folder (created on the first write); the
    // hives are read again from there on first use. Open handles are closed.
    void useFolder(const std::filesystem::path& folder);
    // The folder of the hive files; empty in memory.
    std::filesystem::path folder() const;
    static std::filesystem::path defaultFolder();
    // "HKEY_CURRENT_USER" and so on; the file is that name + ".reg".
    static std::u16string_view hiveName(Hive hive);
    std::filesystem::path hiveFile(Hive hive) const;

    // What the Win32 functions work with; each holds lock() while it runs.
    std::unique_lock<std::mutex> lock() { return std::unique_lock(m_mutex); }
    struct OpenKey {
        Hive hive = Hive::CurrentUser;
        RegistryKey* key = nullptr;
        DWORD access = 0;
    };
    // The hive, read from its file on first use.
    RegistryHive& hive(Hive hive);
    // ERROR_SUCCESS with the key of an open or predefined handle; ERROR_INVALID_HANDLE
    // for a handle that is not open, ERROR_KEY_DELETED when its key was deleted.
    LONG resolve(HKEY handle, OpenKey& out);
    HKEY addHandle(Hive hive, RegistryKey* key, DWORD access);
    bool removeHandle(HKEY handle);
    // Handles on the subtree now answer ERROR_KEY_DELETED; call before deleting it.
    void forgetSubtree(const RegistryKey* subtree);
    // Writes the hive's file when files are used; ERROR_CANTWRITE when that failed
    // (the change stays in memory and the next write tries again).
    LONG save(Hive hive);
    size_t openHandleCount() const { return m_handles.size(); }

private:
    struct HiveState {
        std::unique_ptr<RegistryHive> hive; // null until read
        bool writable = true; // false when its file exists but could not be read
    };
    void dropAll();
    void load(Hive hive);
    // Renames the file to the first free "<file>.bad", "<file>.2.bad", ...; false when it cannot.
    static bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside);
    static void debugOutputFailure(const std::filesystem::path& file, const std::string& why);

    std::mutex m_mutex;
    std::optional<std::filesystem::path> m_folder; // nullopt in memory
    std::array<HiveState, kHiveCount> m_hives;
    std::map<std::uintptr_t, OpenKey> m_handles;
    std::uintptr_t m_nextHandle = 0x1000;
};

} // namespace dzt::registry

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kRegistryState;
