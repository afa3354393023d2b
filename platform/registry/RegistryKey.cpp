#include "platform/registry/RegistryKey.h"

#include "platform/core/Utf.h"

#include <algorithm>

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

const RegistryValue* RegistryKey::findValue(std::u16string_view name) const
{
    for (const auto& v : m_values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

void RegistryKey::setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    for (auto& v : m_values) {
        if (sameName(v.name, name)) {
            v.type = type;
            v.data = std::move(data);
            return;
        }
    }
    m_values.push_back({ std::u16string(name), type, std::move(data) });
}

bool RegistryKey::removeValue(std::u16string_view name)
{
    auto it = std::find_if(
        m_values.begin(), m_values.end(), [&](const RegistryValue& v) { return sameName(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

void RegistryKey::clear()
{
    m_subkeys.clear();
    m_values.clear();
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
