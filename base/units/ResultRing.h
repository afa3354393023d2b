#pragma once
// The rings of 100 texts that the unit formatters answer from: each call
// takes the next slot, so an answer stays valid while the same operation is
// called at most 99 more times. Each operation has a ring of its own.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"

#include <array>

namespace dzt::units {

class ResultRing {
public:
    static constexpr int kSlots = 100;
    // Advances first (from the last slot back to the first), then answers the slot.
    CString& next();
    void clear();

private:
    std::array<CString, kSlots> m_slots;
    int m_index = 0;
};

enum class RingOf { FormatStoredText, FormatSettingValue, NumberFormat, ValueStoredText, ValueFormatInUnit, Count };

// The ring of the operation.
ResultRing& resultRing(RingOf operation);

} // namespace dzt::units

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kUnitTextRingsState;
