/*
 * Holds one hive's tree in memory: subkeys stay sorted by m_folded and are found by binary search,
 * values are found through a hash table kept beside them. The value side is three vectors changed
 * in step, with m_valueHashes[k] belonging to m_values[k] and m_valueSlots naming positions in
 * both. A key lives in its own allocation, so a RegistryKey pointer survives new siblings, while a
 * pointer from findValue may go stale with the next setValue or removeValue. Parent links carry
 * contains, depth and path upwards.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <cstdint>

namespace dzt::registry {

std::u16string foldName(std::u16string_view name)
{
    return upperCase(name);
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    return equalNoCase(a, b);
}

std::vector<std::u16string> splitKeyPath(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        // Once `end` is path.size() this leaves the loop, so a trailing separator adds nothing:
        // `\a//b\` gives a and b, and an empty path gives no parts.
        start = end + 1;
    }
    return parts;
}

RegistryKey::RegistryKey(std::u16string name, RegistryKey* parent)
    : m_name(std::move(name))
    , m_folded(foldName(m_name))
    , m_parent(parent)
{
}

RegistryKey::~RegistryKey() = default;

RegistryKey* RegistryKey::findSubkey(std::u16string_view name) const
{
    std::u16string folded = foldName(name);
    auto it = std::lower_bound(m_subkeys.begin(), m_subkeys.end(), folded,
        [](const std::unique_ptr<RegistryKey>& k, const std::u16string& f) { return k->m_folded < f; });
    if (it != m_subkeys.end() && (*it)->m_folded == folded)
        return it->get();
    return nullptr;
}

RegistryKey* RegistryKey::addSubkey(std::u16string_view name)
{
    std::u16string folded = foldName(name);
    auto it = std::lower_bound(m_subkeys.begin(), m_subkeys.end(), folded,
        [](const std::unique_ptr<RegistryKey>& k, const std::u16string& f) { return k->m_folded < f; });
    if (it != m_subkeys.end() && (*it)->m_folded == folded)
        return it->get();
    return m_subkeys.insert(it, std::make_unique<RegistryKey>(std::u16string(name), this))->get();
}

bool RegistryKey::removeSubkey(const RegistryKey* child)
{
    auto it = std::find_if(m_subkeys.begin(), m_subkeys.end(),
        [child](const std::unique_ptr<RegistryKey>& k) { return k.get() == child; });
    if (it == m_subkeys.end())
        return false;
    // Destroys the whole subtree, so pointers into it must be dropped before;
    // RegistryStore::forgetSubtree does that for open handles.
    m_subkeys.erase(it);
    return true;
}

bool RegistryKey::contains(const RegistryKey* key) const
{
    for (; key; key = key->m_parent)
        if (key == this)
            return true;
    return false;
}

namespace {

// FNV-1a over the upper-cased units, so names sameName takes as equal hash alike,
// then mixed, as the table takes the low bits and FNV leaves them poorly mixed.
std::size_t foldedHash(std::u16string_view name)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char16_t c : name)
        h = (h ^ static_cast<std::uint64_t>(toUpper(c))) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

} // namespace

// `hash` must be foldedHash(name). Probing steps to the next slot and wraps: with 16 slots, hash
// 0x2f tries slot 15, then 0. It ends because a table at most half full has an empty slot.
std::size_t RegistryKey::findValueIndex(std::u16string_view name, std::size_t hash) const
{
    if (m_valueSlots.empty())
        return kNone;
    const std::size_t mask = m_valueSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::size_t slot = m_valueSlots[i];
        if (slot == 0)
            return kNone;
        if (m_valueHashes[slot - 1] == hash && sameName(m_values[slot - 1].name, name))
            return slot - 1;
    }
}

void RegistryKey::rebuildValueIndex(std::size_t size)
{
    // Refilling at the same size allocates nothing, so it cannot throw; removeValue relies on that
    // after its erases.
    if (m_valueSlots.size() != size)
        m_valueSlots.assign(size, 0);
    else
        std::fill(m_valueSlots.begin(), m_valueSlots.end(), 0);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < m_valueHashes.size(); ++k) {
        std::size_t i = m_valueHashes[k] & mask;
        while (m_valueSlots[i])
            i = (i + 1) & mask;
        m_valueSlots[i] = k + 1;
    }
}

const RegistryValue* RegistryKey::findValue(std::u16string_view name) const
{
    const std::size_t at = findValueIndex(name, foldedHash(name));
    return at == kNone ? nullptr : &m_values[at];
}

void RegistryKey::setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    const std::size_t hash = foldedHash(name);
    if (std::size_t at = findValueIndex(name, hash); at != kNone) {
        m_values[at].type = type;
        m_values[at].data = std::move(data);
        return;
    }
    // Everything that may fail comes before the first change.
    if (2 * (m_values.size() + 1) > m_valueSlots.size()) {
        // Reached for the 1st value (2 > 0, giving 16 slots) and the 9th (18 > 16, giving 32). The
        // old table is set aside so that a failed allocation can put it back and leave the index
        // matching the values.
        std::vector<std::size_t> slots;
        slots.swap(m_valueSlots);
        try {
            rebuildValueIndex(std::max<std::size_t>(16, 2 * slots.size()));
        } catch (...) {
            m_valueSlots.swap(slots);
            throw;
        }
    }
    auto roomForOneMore = [](auto& list) {
        if (list.size() == list.capacity())
            list.reserve(std::max<std::size_t>(16, 2 * list.capacity()));
    };
    // With room reserved, only copying the name can still throw, and that happens before either
    // list grows.
    roomForOneMore(m_values);
    roomForOneMore(m_valueHashes);
    m_values.push_back({ std::u16string(name), type, std::move(data) });
    m_valueHashes.push_back(hash);
    std::size_t i = hash & (m_valueSlots.size() - 1);
    while (m_valueSlots[i])
        i = (i + 1) & (m_valueSlots.size() - 1);
    // The size after the push is the new value's position + 1, the form the slots hold.
    m_valueSlots[i] = m_values.size();
}

bool RegistryKey::removeValue(std::u16string_view name)
{
    const std::size_t at = findValueIndex(name, foldedHash(name));
    if (at == kNone)
        return false;
    // Erasing keeps the creation order. Emptying one slot would not do for the index, as a gap
    // also cuts off entries that probed past it.
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
    m_valueHashes.erase(m_valueHashes.begin() + static_cast<std::ptrdiff_t>(at));
    // The positions behind it moved: the table is filled again (no allocation).
    rebuildValueIndex(m_valueSlots.size());
    return true;
}

void RegistryKey::clearValues()
{
    m_values.clear();
    m_valueHashes.clear();
    // An empty table makes findValueIndex answer kNone at once, and the next setValue starts again
    // at 16 slots.
    m_valueSlots.clear();
}

void RegistryKey::clear()
{
    m_subkeys.clear();
    clearValues();
    m_keptLines.clear();
}

std::size_t RegistryKey::depth() const
{
    std::size_t n = 0;
    for (const RegistryKey* k = m_parent; k; k = k->m_parent)
        ++n;
    return n;
}

std::u16string RegistryKey::path() const
{
    std::vector<const RegistryKey*> chain;
    // The root has no parent and stays out, so its own path is empty. Names are gathered from the
    // key upwards and joined in reverse: Planer, Software becomes Software\Planer.
    for (const RegistryKey* k = this; k && k->m_parent; k = k->m_parent)
        chain.push_back(k);
    std::u16string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty())
            out += u'\\';
        out += (*it)->m_name;
    }
    return out;
}

} // namespace dzt::registry
