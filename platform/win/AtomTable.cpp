/*
 * Gives each distinct name an id by its position in m_names. add looks the upper-cased name up in
 * m_ids and appends only when it is new; nameOf turns the id back into an index. Both hold m_lock
 * throughout.
 */
#include "platform/win/AtomTable.h"

#include "platform/core/Utf.h"

namespace dzt::win {

namespace {

constexpr UINT kFirstId = 0xC000;
constexpr UINT kLastId = 0xFFFF;

} // namespace

AtomTable& AtomTable::instance()
{
    // Never destroyed: globals of other libraries may register names at exit.
    static AtomTable* table = new AtomTable();
    return *table;
}

void AtomTable::resetForTests()
{
    auto& t = instance();
    std::lock_guard lock(t.m_lock);
    t.m_names.clear();
    t.m_ids.clear();
}

UINT AtomTable::add(std::u16string_view name)
{
    if (name.empty())
        return 0;
    std::u16string key = dzt::upperCase(name);
    std::lock_guard lock(m_lock);
    if (auto it = m_ids.find(key); it != m_ids.end())
        return it->second;
    // kLastId - kFirstId is 0x3FFF, so the 0x4000th name still gets 0xFFFF and the next new one
    // gets 0. Names already stored are found above even when the table is full.
    if (m_names.size() > kLastId - kFirstId)
        return 0;
    UINT id = kFirstId + static_cast<UINT>(m_names.size());
    m_names.emplace_back(name);
    m_ids.emplace(std::move(key), id);
    return id;
}

std::u16string AtomTable::nameOf(UINT id)
{
    std::lock_guard lock(m_lock);
    if (id < kFirstId || id - kFirstId >= m_names.size())
        return {};
    return m_names[id - kFirstId];
}

} // namespace dzt::win

constinit const dzt::StateRegistration kAtomTableState { "atom table", nullptr, nullptr, &dzt::win::AtomTable::resetForTests };
