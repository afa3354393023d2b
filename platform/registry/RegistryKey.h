#pragma once
// The tree of one registry hive: keys own their subkeys (kept in the order of
// their upper-cased names, as Windows enumerates them) and their values (in
// the order they were created, found through an index by upper-cased name, so
// a key of many values costs no search per value). Names are compared without
// regard to case.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::registry {

// The limits of the registry this stands in for: a key's name, and keys below a hive's root.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;

struct RegistryValue {
    std::u16string name; // empty for the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryKey {
public:
    explicit RegistryKey(std::u16string name = {}, RegistryKey* parent = nullptr);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::u16string& name() const { return m_name; }
    RegistryKey* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<RegistryKey>>& subkeys() const { return m_subkeys; }
    const std::vector<RegistryValue>& values() const { return m_values; }

    // The direct subkey of that name, if any.
    RegistryKey* findSubkey(std::u16string_view name) const;
    // The direct subkey of that name, created when missing.
    RegistryKey* addSubkey(std::u16string_view name);
    // Removes a direct subkey with its subtree; false when it is not a child.
    bool removeSubkey(const RegistryKey* child);
    // True when the key is this one or lies below it.
    bool contains(const RegistryKey* key) const;

    const RegistryValue* findValue(std::u16string_view name) const;
    // Replaces the value of that name, or appends it; a new value keeps the given spelling.
    void setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::u16string_view name);
    void clearValues();

    // Lines of the key's section that could not be read; written back as they were.
    std::vector<std::string>& keptLines() { return m_keptLines; }
    const std::vector<std::string>& keptLines() const { return m_keptLines; }

    // Drops every subkey, value and kept line.
    void clear();

    // Keys from the hive's root to this one: 0 for the root.
    std::size_t depth() const;
    // The path from the hive's root, parts joined with a backslash.
    std::u16string path() const;

private:
    std::u16string m_name;
    std::u16string m_folded; // m_name upper-cased, the sort key
    RegistryKey* m_parent;
    std::vector<std::unique_ptr<RegistryKey>> m_subkeys;
    static constexpr std::size_t kNone = ~std::size_t(0);
    std::size_t findValueIndex(std::u16string_view name, std::size_t hash) const;
    // Fills a slot table of `size` (a power of two) from m_valueHashes.
    void rebuildValueIndex(std::size_t size);

    std::vector<RegistryValue> m_values;
    // The index of the values: the hash of each one's upper-cased name, and an
    // open-addressed table of their positions + 1 (0: empty), at most half full.
    std::vector<std::size_t> m_valueHashes;
    std::vector<std::size_t> m_valueSlots;
    std::vector<std::string> m_keptLines;
};

// Names compared as the registry compares them: after simple upper-casing.
std::u16string foldName(std::u16string_view name);
bool sameName(std::u16string_view a, std::u16string_view b);

// Splits a key path at `\` and `/`, dropping empty parts.
std::vector<std::u16string> splitKeyPath(std::u16string_view path);

} // namespace dzt::registry
