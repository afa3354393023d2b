#pragma once
// The process-wide table of registered names. Window messages and clipboard
// formats share it, as they share one atom table on Windows: ids run from
// 0xC000, names compare without case, and an id keeps its name for the life
// of the process.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dzt::win {

class AtomTable {
public:
    static AtomTable& instance();
    static void resetForTests();

    // The id of a name (the same for equal names); 0 for an empty name and
    // once the range up to 0xFFFF is used up.
    UINT add(std::u16string_view name);
    // The name as first registered; empty for an id that was never handed out.
    std::u16string nameOf(UINT id);

private:
    AtomTable() = default;
    std::mutex m_lock;
    std::vector<std::u16string> m_names;
    std::unordered_map<std::u16string, UINT> m_ids; // upper-case name -> id
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kAtomTableState;
