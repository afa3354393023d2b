#pragma once
// Resource modules: one file format for the resources of a module (string
// tables, custom resources such as "TEXTE", later dialog templates, menus and
// bitmaps), built from text sources by the resource compiler.
//
// Layout, all numbers little-endian:
//   header    "DZRM", u16 major version (1), u16 minor version, u32 section count, u32 reserved
//   directory per section: u32 kind, u32 offset from the file start, u32 size
//   kind 1    string table: u32 count, per string u32 id, u32 length in UTF-16 units, the units
//   kind 2    resources: u32 count, per resource key type, key name, u16 language, u32 size, the bytes;
//             a key is u16 0xFFFF and a u16 id, or a u16 length and that many UTF-16 units
// Readers skip section kinds they do not know, so new kinds never break old
// readers; a new major version is refused.

#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::module {

inline constexpr char kResourceMagic[4] = { 'D', 'Z', 'R', 'M' };
inline constexpr WORD kResourceMajorVersion = 1;
inline constexpr WORD kResourceMinorVersion = 0;

enum class SectionKind : DWORD { StringTable = 1, Resources = 2 };

// A resource type or name: a 16-bit id or a text. Texts compare ignoring
// case, as the original platform upper-cases them.
struct ResourceKey {
    WORD id = 0;
    std::u16string name; // empty for an id

    static ResourceKey fromId(WORD id) { return ResourceKey { id, {} }; }
    static ResourceKey fromName(std::u16string_view name);
    // MAKEINTRESOURCE value, "#123" or a name; null gives id 0.
    static ResourceKey fromPointer(LPCTSTR p);
    bool isId() const { return name.empty(); }
    bool matches(const ResourceKey& other) const;
    std::u16string describe() const;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    WORD language = 0;
    const char* data = nullptr;
    std::size_t size = 0;
};

class ResourceFile {
public:
    struct ParseResult {
        std::unique_ptr<ResourceFile> file; // null when the bytes are no resource file
        std::string error; // why not, with the origin
        std::vector<std::string> skipped; // damage that was skipped, each with the origin and offset
    };

    // True when the bytes begin like a resource file.
    static bool looksLikeResourceFile(std::string_view firstBytes);
    // Reads a resource file. A file cut short keeps everything that lies
    // wholly before the cut; a resource whose bytes are cut keeps the bytes
    // that are there. Nothing past the end is read. The error says why the
    // bytes are no resource module it can read, at which byte, with `origin`
    // as the input's name; damage that was skipped goes to `skipped` when given.
    [[nodiscard]] static dzt::ErrorOr<std::unique_ptr<ResourceFile>> tryParse(
        std::vector<char> bytes, const std::string& origin, std::vector<std::string>* skipped = nullptr);
    // As tryParse, with the error as "origin: message".
    [[nodiscard]] static ParseResult parse(std::vector<char> bytes, const std::string& origin);

    // The string with this id, or null.
    const std::u16string* findString(UINT id) const;
    // True when a string of the block (ids (block-1)*16 to block*16-1) exists.
    bool hasStringBlock(UINT block) const;
    // The first resource of this type and name, or null. String blocks answer
    // as type 6 with their block number, in the original platform's block form.
    const ResourceEntry* find(const ResourceKey& type, const ResourceKey& name) const;
    const std::vector<ResourceEntry>& entries() const { return m_entries; }
    const std::map<UINT, std::u16string>& strings() const { return m_strings; }

private:
    ResourceFile() = default;
    void buildStringBlocks();

    std::vector<char> m_bytes;
    std::map<UINT, std::u16string> m_strings;
    std::vector<std::vector<char>> m_blocks;
    std::vector<ResourceEntry> m_entries;
};

// Builds the bytes of a resource file.
class ResourceFileWriter {
public:
    void addString(UINT id, std::u16string text) { m_strings[id] = std::move(text); }
    void addResource(ResourceKey type, ResourceKey name, std::string bytes, WORD language = 0);
    std::string bytes() const;

private:
    struct Item {
        ResourceKey type, name;
        WORD language;
        std::string bytes;
    };
    std::map<UINT, std::u16string> m_strings;
    std::vector<Item> m_items;
};

} // namespace dzt::module
