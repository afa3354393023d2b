/*
 * Keeps one ring of texts per operation in a single heap array, built on the first request and
 * again on the first request after a clear.
 */
#include "base/units/ResultRing.h"

namespace dzt::units {

namespace {

std::array<ResultRing, static_cast<std::size_t>(RingOf::Count)>* g_rings = nullptr;

// References handed out earlier dangle after this; the null pointer makes the next resultRing call
// build empty rings.
void clearRings()
{
    delete g_rings;
    g_rings = nullptr;
}

} // namespace

CString& ResultRing::next()
{
    m_index = (m_index + 1) % kSlots;
    return m_slots[static_cast<std::size_t>(m_index)];
}

void ResultRing::clear()
{
    for (CString& slot : m_slots)
        slot.Empty();
    m_index = 0;
}

ResultRing& resultRing(RingOf operation)
{
    if (!g_rings)
        g_rings = new std::array<ResultRing, static_cast<std::size_t>(RingOf::Count)>;
    return (*g_rings)[static_cast<std::size_t>(operation)];
}

} // namespace dzt::units

constinit const dzt::StateRegistration kUnitTextRingsState { "unit text rings",
    +[] { (void)dzt::units::resultRing(dzt::units::RingOf::FormatStoredText); }, &dzt::units::clearRings,
    &dzt::units::clearRings };
