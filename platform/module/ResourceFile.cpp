/*
 * Reads the bytes of a resource module into an index of strings and resources, and writes such
 * bytes. Parsing walks header, section directory and sections with a bounds-checked cursor, noting
 * damage and carrying on with what can still be used; afterwards it derives string blocks from the
 * string table, so one search serves both. Resource entries point into buffers the file object
 * owns, so those buffers must stay unchanged once entries exist.
 */
#include "platform/module/ResourceFile.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace dzt::module {

namespace {

constexpr WORD kRtString = 6;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 12;

// Reads little-endian values inside [pos, end); every read checks the bound.
class Cursor {
public:
    // Needs pos <= end: left() subtracts unsigned values and would otherwise wrap to a huge count.
    Cursor(const char* base, std::size_t pos, std::size_t end)
        : m_base(base)
        , m_pos(pos)
        , m_end(end)
    {
    }
    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_end - m_pos; }
    std::optional<DWORD> u32()
    {
        if (left() < 4)
            return std::nullopt;
        auto p = reinterpret_cast<const unsigned char*>(m_base + m_pos);
        m_pos += 4;
        return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
    }
    std::optional<WORD> u16()
    {
        if (left() < 2)
            return std::nullopt;
        auto p = reinterpret_cast<const unsigned char*>(m_base + m_pos);
        m_pos += 2;
        return WORD(p[0] | p[1] << 8);
    }
    std::optional<std::u16string> units(std::size_t count)
    {
        // Dividing what is left avoids the overflow that count * 2 could have, and a false length
        // is refused before memory is set aside for it.
        if (count > left() / 2)
            return std::nullopt;
        std::u16string s(count, u'\0');
        for (auto& c : s)
            c = *u16();
        return s;
    }
    std::optional<ResourceKey> key()
    {
        auto tag = u16();
        if (!tag)
            return std::nullopt;
        // 0xFFFF marks an id, so a name can have at most 0xFFFE units. A length of 0 gives an
        // empty name, which isId() takes for id 0.
        if (*tag == 0xFFFF) {
            auto id = u16();
            if (!id)
                return std::nullopt;
            return ResourceKey::fromId(*id);
        }
        auto text = units(*tag);
        if (!text)
            return std::nullopt;
        return ResourceKey::fromName(*text);
    }
    const char* here() const { return m_base + m_pos; }
    void skip(std::size_t n) { m_pos += std::min(n, left()); }

private:
    const char* m_base;
    std::size_t m_pos;
    std::size_t m_end;
};

void putU16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void putU32(std::string& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void putU32At(std::string& out, std::size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

void putUnits(std::string& out, std::u16string_view s)
{
    for (char16_t c : s)
        putU16(out, c);
}

void putKey(std::string& out, const ResourceKey& key)
{
    if (key.isId()) {
        putU16(out, 0xFFFF);
        putU16(out, key.id);
    } else {
        // Cut at 0xFFFE units, because a length of 0xFFFF would be read back as an id.
        putU16(out, static_cast<unsigned>(std::min<std::size_t>(key.name.size(), 0xFFFE)));
        putUnits(out, std::u16string_view(key.name).substr(0, 0xFFFE));
    }
}

std::string at(const std::string& origin, std::size_t offset)
{
    return origin + " at byte " + std::to_string(offset);
}

} // namespace

// Folding case here, once, lets matches() compare names unit by unit.
ResourceKey ResourceKey::fromName(std::u16string_view name)
{
    ResourceKey k;
    k.name.reserve(name.size());
    for (char16_t c : name)
        k.name += toUpper(c);
    return k;
}

ResourceKey ResourceKey::fromPointer(LPCTSTR p)
{
    auto value = reinterpret_cast<std::uintptr_t>(p);
    if (value < 0x10000)
        return fromId(static_cast<WORD>(value));
    std::u16string_view text(p);
    if (text.size() > 1 && text[0] == u'#') {
        unsigned id = 0;
        for (char16_t c : text.substr(1)) {
            // Testing id before it is multiplied keeps it at 655359 or less, so it cannot
            // overflow. "#123" becomes id 123; "#70000" passes the loop but fails the range test
            // below and stays a name, as does "#12a".
            if (c < u'0' || c > u'9' || id > 0xFFFF)
                return fromName(text);
            id = id * 10 + (c - u'0');
        }
        if (id <= 0xFFFF)
            return fromId(static_cast<WORD>(id));
    }
    return fromName(text);
}

bool ResourceKey::matches(const ResourceKey& other) const
{
    if (isId() != other.isId())
        return false;
    return isId() ? id == other.id : name == other.name;
}

std::u16string ResourceKey::describe() const
{
    if (!isId())
        return u"\"" + name + u"\"";
    return fromUtf8(std::to_string(id));
}

bool ResourceFile::looksLikeResourceFile(std::string_view firstBytes)
{
    return firstBytes.size() >= 4 && std::memcmp(firstBytes.data(), kResourceMagic, 4) == 0;
}

ResourceFile::ParseResult ResourceFile::parse(std::vector<char> bytes, const std::string& origin)
{
    ParseResult result;
    auto file = tryParse(std::move(bytes), origin, &result.skipped);
    if (file.isError())
        result.error = origin + ": " + toUtf8(file.error().message().view());
    else
        result.file = file.releaseValue();
    return result;
}

dzt::ErrorOr<std::unique_ptr<ResourceFile>> ResourceFile::tryParse(
    std::vector<char> bytes, const std::string& origin, std::vector<std::string>* skipped)
{
    if (!looksLikeResourceFile(std::string_view(bytes.data(), bytes.size())))
        return dzt::Error::atOffset(CString(u"not a resource module"), 0, origin);
    std::vector<std::string> unused;
    std::vector<std::string>& damage = skipped ? *skipped : unused;
    std::unique_ptr<ResourceFile> file(new ResourceFile);
    // The move comes before base is read: the entries keep pointers into m_bytes, not into the
    // argument.
    file->m_bytes = std::move(bytes);
    const char* base = file->m_bytes.data();
    const std::size_t total = file->m_bytes.size();

    Cursor header(base, 4, total);
    auto major = header.u16();
    auto minor = header.u16();
    auto sections = header.u32();
    auto reserved = header.u32();
    if (!major || !minor || !sections || !reserved) {
        // A cut header counts as damage, not as an error: the caller gets a file with no
        // resources. The version is not judged in this case.
        damage.push_back(at(origin, total) + ": header cut off, no resources read");
        file->buildStringBlocks();
        return file;
    }
    if (*major != kResourceMajorVersion)
        return dzt::Error::atOffset(
            CString(dzt::fromUtf8("resource module version " + std::to_string(*major) + " is not supported")), 4,
            origin);

    Cursor directory(base, kHeaderSize, total);
    for (DWORD s = 0; s < *sections; ++s) {
        std::size_t entryAt = directory.pos();
        auto kind = directory.u32();
        auto offset = directory.u32();
        auto size = directory.u32();
        if (!kind || !offset || !size) {
            damage.push_back(at(origin, entryAt) + ": section directory cut off after " + std::to_string(s) + " of "
                + std::to_string(*sections) + " sections");
            // The directory is read in order, so nothing can follow a cut entry. This also ends
            // the loop early when the section count is far larger than the file allows.
            break;
        }
        std::size_t begin = *offset;
        std::size_t end = begin + std::size_t(*size);
        if (begin > total || begin < kHeaderSize) {
            damage.push_back(at(origin, entryAt) + ": section " + std::to_string(s) + " lies outside the file");
            continue;
        }
        // In a file of 120 bytes, a section at 100 with size 50 ends at 150: 30 bytes are reported
        // missing and reading stops at 120.
        if (end > total) {
            damage.push_back(at(origin, total) + ": section " + std::to_string(s) + " cut off ("
                + std::to_string(end - total) + " bytes missing)");
            end = total;
        }
        Cursor c(base, begin, end);
        auto count = c.u32();
        if (!count) {
            damage.push_back(at(origin, begin) + ": section " + std::to_string(s) + " has no count");
            continue;
        }
        if (*kind == DWORD(SectionKind::StringTable)) {
            for (DWORD i = 0; i < *count; ++i) {
                std::size_t itemAt = c.pos();
                auto id = c.u32();
                // Each read depends on the one before, so text is empty if any of the three fails.
                // Without a whole item the start of the next is unknown, hence the break.
                auto length = id ? c.u32() : std::nullopt;
                auto text = length ? c.units(*length) : std::nullopt;
                if (!text) {
                    damage.push_back(at(origin, itemAt) + ": string " + std::to_string(i) + " of "
                        + std::to_string(*count) + " cut off, the rest of the string table skipped");
                    break;
                }
                file->m_strings[*id] = std::move(*text);
            }
        } else if (*kind == DWORD(SectionKind::Resources)) {
            for (DWORD i = 0; i < *count; ++i) {
                std::size_t itemAt = c.pos();
                auto type = c.key();
                auto name = type ? c.key() : std::nullopt;
                auto language = name ? c.u16() : std::nullopt;
                auto dataSize = language ? c.u32() : std::nullopt;
                if (!dataSize) {
                    damage.push_back(at(origin, itemAt) + ": resource " + std::to_string(i) + " of "
                        + std::to_string(*count) + " cut off, the rest of the resources skipped");
                    break;
                }
                ResourceEntry e { std::move(*type), std::move(*name), *language, c.here(), *dataSize };
                if (e.size > c.left()) {
                    damage.push_back(at(origin, c.pos() + c.left()) + ": resource " + toUtf8(e.type.describe()) + " "
                        + toUtf8(e.name.describe()) + " cut off, " + std::to_string(c.left()) + " of "
                        + std::to_string(e.size) + " bytes read");
                    // A resource of 100 bytes with 40 left is kept with size 40; the cursor is
                    // then at the end, so a further item is reported as cut off.
                    e.size = c.left();
                }
                c.skip(e.size);
                file->m_entries.push_back(std::move(e));
            }
        }
        // Other kinds belong to newer writers; they are skipped whole.
    }
    // Runs after all sections, when m_strings is complete and the file's own entries stand first;
    // find() therefore prefers a type 6 resource stored in the file to a built block of the same
    // number.
    file->buildStringBlocks();
    return file;
}

void ResourceFile::buildStringBlocks()
{
    // String blocks in the original platform's form: 16 counted strings per block.
    std::map<UINT, std::vector<const std::u16string*>> blocks;
    for (const auto& [id, text] : m_strings) {
        // Id 37 goes to block 37 / 16 + 1 = 3, slot 37 % 16 = 5. Unused slots stay null and are
        // written as length 0.
        auto& slots = blocks[id / 16 + 1];
        slots.resize(16, nullptr);
        slots[id % 16] = &text;
    }
    for (const auto& [block, slots] : blocks) {
        std::string out;
        for (const auto* s : slots) {
            // The count before each text has 16 bits, so longer text is cut in the block;
            // findString still gives it whole.
            std::u16string_view text = s ? std::u16string_view(*s).substr(0, 0xFFFF) : std::u16string_view();
            putU16(out, static_cast<unsigned>(text.size()));
            putUnits(out, text);
        }
        // m_blocks may move its elements as it grows, but a moved vector keeps its buffer, so data
        // pointers taken from earlier blocks hold.
        m_blocks.emplace_back(out.begin(), out.end());
        // Block numbers above 0xFFFF do not fit a resource id. String ids up to 1048559 (block
        // 65535) get an entry; those above are reached by findString.
        if (block > 0xFFFF)
            continue;
        m_entries.push_back(ResourceEntry { ResourceKey::fromId(kRtString),
            ResourceKey::fromId(static_cast<WORD>(block)), 0, m_blocks.back().data(), m_blocks.back().size() });
    }
}

const std::u16string* ResourceFile::findString(UINT id) const
{
    auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

bool ResourceFile::hasStringBlock(UINT block) const
{
    // Block numbers reach past UINT_MAX / 16: the id range is counted wide.
    const unsigned long long first = (block - 1ULL) * 16;
    if (block == 0 || first > 0xFFFFFFFFULL)
        return false;
    // The first id not below the range start decides: for block 3 that start is 32, and the block
    // exists if the id found is at most 47.
    auto it = m_strings.lower_bound(static_cast<UINT>(first));
    return it != m_strings.end() && it->first < first + 16;
}

const ResourceEntry* ResourceFile::find(const ResourceKey& type, const ResourceKey& name) const
{
    // A linear search in which the first match wins; language is not compared.
    for (const auto& e : m_entries)
        if (e.type.matches(type) && e.name.matches(name))
            return &e;
    return nullptr;
}

void ResourceFileWriter::addResource(ResourceKey type, ResourceKey name, std::string bytes, WORD language)
{
    // Items keep their order and duplicates stay; a reader's find() answers the first of them,
    // while addString replaces.
    m_items.push_back(Item { std::move(type), std::move(name), language, std::move(bytes) });
}

std::string ResourceFileWriter::bytes() const
{
    // Both sections are built first, as the directory needs their sizes. One string "Hi" and no
    // resources give sections of 16 and 4 bytes, at offsets 40 and 56.
    std::string strings;
    putU32(strings, static_cast<DWORD>(m_strings.size()));
    for (const auto& [id, text] : m_strings) {
        putU32(strings, id);
        putU32(strings, static_cast<DWORD>(text.size()));
        putUnits(strings, text);
    }
    std::string resources;
    putU32(resources, static_cast<DWORD>(m_items.size()));
    for (const auto& item : m_items) {
        putKey(resources, item.type);
        putKey(resources, item.name);
        putU16(resources, item.language);
        putU32(resources, static_cast<DWORD>(item.bytes.size()));
        resources += item.bytes;
    }

    std::string out(kResourceMagic, 4);
    putU16(out, kResourceMajorVersion);
    putU16(out, kResourceMinorVersion);
    putU32(out, 2);
    putU32(out, 0);
    std::size_t directoryAt = out.size();
    out.append(2 * kDirectoryEntrySize, '\0');
    putU32At(out, directoryAt, DWORD(SectionKind::StringTable));
    // out.size() is the section's offset only until the section is appended, so this must precede
    // the append.
    putU32At(out, directoryAt + 4, static_cast<DWORD>(out.size()));
    putU32At(out, directoryAt + 8, static_cast<DWORD>(strings.size()));
    out += strings;
    putU32At(out, directoryAt + 12, DWORD(SectionKind::Resources));
    putU32At(out, directoryAt + 16, static_cast<DWORD>(out.size()));
    putU32At(out, directoryAt + 20, static_cast<DWORD>(resources.size()));
    out += resources;
    return out;
}

} // namespace dzt::module
