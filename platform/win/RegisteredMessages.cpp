#include "platform/win/RegisteredMessages.h"

#include "platform/core/Utf.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/WinUser.h"

namespace dzt::win {

namespace {

RegisteredMessages* g_registered = nullptr;
constexpr UINT kFirstId = 0xC000;
constexpr UINT kLastId = 0xFFFF;

std::u16string upperKey(std::u16string_view s)
{
    std::u16string k(s);
    for (auto& c : k)
        c = dzt::toUpper(c);
    return k;
}

} // namespace

RegisteredMessages& RegisteredMessages::instance()
{
    if (!g_registered)
        g_registered = new RegisteredMessages();
    return *g_registered;
}

void RegisteredMessages::resetForTests()
{
    auto& r = instance();
    std::lock_guard lock(r.m_lock);
    r.m_names.clear();
    r.m_allowed.clear();
    r.m_filterAvailable = true;
}

UINT RegisteredMessages::registerName(LPCTSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string key = upperKey(name);
    std::lock_guard lock(m_lock);
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].first == key)
            return kFirstId + static_cast<UINT>(i);
    if (m_names.size() > kLastId - kFirstId) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    m_names.emplace_back(key, name);
    return kFirstId + static_cast<UINT>(m_names.size() - 1);
}

std::u16string RegisteredMessages::nameOf(UINT id)
{
    std::lock_guard lock(m_lock);
    if (id < kFirstId || id - kFirstId >= m_names.size())
        return {};
    return m_names[id - kFirstId].second;
}

void RegisteredMessages::setFilterAvailable(bool available)
{
    std::lock_guard lock(m_lock);
    m_filterAvailable = available;
}

bool RegisteredMessages::filterAvailable()
{
    std::lock_guard lock(m_lock);
    return m_filterAvailable;
}

bool RegisteredMessages::changeFilter(UINT message, DWORD action)
{
    std::lock_guard lock(m_lock);
    if (action == MSGFLT_ADD)
        m_allowed.insert(message);
    else if (action == MSGFLT_REMOVE)
        m_allowed.erase(message);
    else
        return false;
    return true;
}

bool RegisteredMessages::filterAllows(UINT message)
{
    std::lock_guard lock(m_lock);
    return m_allowed.count(message) != 0;
}

ChangeWindowMessageFilterProc findChangeWindowMessageFilter()
{
    return RegisteredMessages::instance().filterAvailable() ? &::ChangeWindowMessageFilter : nullptr;
}

} // namespace dzt::win

UINT RegisterWindowMessage(LPCTSTR name)
{
    return dzt::win::RegisteredMessages::instance().registerName(name);
}

BOOL ChangeWindowMessageFilter(UINT message, DWORD flag)
{
    auto& r = dzt::win::RegisteredMessages::instance();
    if (!r.filterAvailable()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!r.changeFilter(message, flag)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
