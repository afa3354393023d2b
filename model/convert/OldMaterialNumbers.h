#pragma once
// The map of material numbers of projects of the older program generation to
// the element ids of the materials that took their place. The converter of
// such projects fills it; layers whose material is still given by number look
// the number up in it. It lives until unload.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <map>

namespace dzt::model::convert {

class OldMaterialNumberMap {
public:
    void set(int number, DWORD id) { m_ids[number] = id; }
    // The id of the number; 0 when the map does not hold it.
    DWORD lookup(int number) const
    {
        auto it = m_ids.find(number);
        return it == m_ids.end() ? 0 : it->second;
    }
    bool empty() const { return m_ids.empty(); }
    void clear() { m_ids.clear(); }

private:
    std::map<int, DWORD> m_ids;
};

OldMaterialNumberMap& oldMaterialNumberMap();

} // namespace dzt::model::convert

extern const dzt::StateRegistration kOldMaterialNumbersState;
