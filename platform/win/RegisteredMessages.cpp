/*
 * Hands out ids for message names and keeps the filter of window messages. Names go straight to
 * AtomTable, while the set of allowed messages and the switch that hides the filter live in one
 * shared object under its lock. The global functions at the end turn that object's answers into
 * return values and last-error codes.
 */
#include "platform/win/RegisteredMessages.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/AtomTable.h"
#include "platform/win/WinUser.h"

namespace dzt::win {

namespace {

RegisteredMessages* g_registered = nullptr;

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
    // std::mutex is not recursive, so a member holding m_lock must not call another member that
    // takes it.
    std::lock_guard lock(r.m_lock);
    r.m_allowed.clear();
    r.m_filterAvailable = true;
}

UINT RegisteredMessages::registerName(LPCTSTR name)
{
    // The pointer is tested before its first character is read. 0 can mean failure because
    // registered ids start at 0xC000.
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT id = AtomTable::instance().add(name);
    if (id == 0)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return id;
}

std::u16string RegisteredMessages::nameOf(UINT id)
{
    return AtomTable::instance().nameOf(id);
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
    // The set holds a message once, so one remove undoes repeated adds, and removing an absent
    // message still succeeds.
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
    // Asked again here because a caller may have fetched the function pointer before the filter
    // was switched off.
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

constinit const dzt::StateRegistration kRegisteredMessagesState { "registered messages", nullptr, nullptr, &dzt::win::RegisteredMessages::resetForTests };
