#pragma once
// Registered window messages: one process-wide table, ids from 0xC000, one id
// per name, names compared without regard to case. The window-message filter
// of newer systems is offered by the stand-in; tests can say the system has
// none, as older systems had none.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dzt::win {

class RegisteredMessages {
public:
    static RegisteredMessages& instance();
    // Forgets every name, the filter and its switch.
    static void resetForTests();

    // The id of a name (the same for equal names); 0 for a null or empty
    // name and once the range up to 0xFFFF is used up.
    UINT registerName(LPCTSTR name);
    // The name of a registered id; empty for any other id.
    std::u16string nameOf(UINT id);

    void setFilterAvailable(bool available);
    bool filterAvailable();
    // Applies MSGFLT_ADD or MSGFLT_REMOVE; false for another action.
    bool changeFilter(UINT message, DWORD action);
    bool filterAllows(UINT message);

private:
    RegisteredMessages() = default;
    std::mutex m_lock;
    std::set<UINT> m_allowed;
    bool m_filterAvailable = true;
};

using ChangeWindowMessageFilterProc = BOOL (*)(UINT message, DWORD flag);
// The system's ChangeWindowMessageFilter, or null when the system has none
// (as the lookup of an export of the user library answers).
ChangeWindowMessageFilterProc findChangeWindowMessageFilter();

} // namespace dzt::win

UINT RegisterWindowMessage(LPCTSTR name);
BOOL ChangeWindowMessageFilter(UINT message, DWORD flag);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kRegisteredMessagesState;
