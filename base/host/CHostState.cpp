/*
 * Builds the shared record inside a static byte buffer by placement new, with g_constructed
 * telling whether it is alive. getHostState constructs it on demand, while hostStateIfConstructed
 * only looks and answers null. Destroying and constructing again reuse the same address.
 */
#include "base/host/CHostState.h"

#include <atomic>
#include <new>

namespace {

alignas(CHostState) unsigned char g_storage[sizeof(CHostState)];
std::atomic<bool> g_constructed { false };

CHostState* storage()
{
    return std::launder(reinterpret_cast<CHostState*>(g_storage));
}

} // namespace

CHostState::CHostState()
    : projectOpen(0)
    , undoSuppressCount(0)
    , hostMainWnd(nullptr)
    , boldFont(nullptr)
    , guiFont(nullptr)
    , msgCanDropProElementType(0)
    , msgCanDropProElement(0)
    , msgClipboardDropProElement(0)
    , msgDropProElement(0)
    , guardDepth(0)
    , guardStack {}
    , hostTexts(10)
{
}

// The fonts are not deleted here: the entry routine's detach does that.
CHostState::~CHostState() = default;

CHostState* getHostState()
{
    if (!g_constructed.load(std::memory_order_acquire))
        dzt::host::constructHostState();
    return storage();
}

namespace dzt::host {

CHostState* hostStateIfConstructed()
{
    return g_constructed.load(std::memory_order_relaxed) ? storage() : nullptr;
}

void constructHostState()
{
    if (g_constructed.load())
        return;
    new (g_storage) CHostState();
    // Set only after the constructor has finished; the release pairs with the acquire in
    // getHostState, so a reader that sees true there also sees the initialised fields.
    g_constructed.store(true, std::memory_order_release);
}

void destroyHostState()
{
    if (!g_constructed.exchange(false))
        return;
    storage()->~CHostState();
}

void resetHostStateForTests()
{
    destroyHostState();
    constructHostState();
}

} // namespace dzt::host

constinit const dzt::StateRegistration kHostStateState { "CHostState", &dzt::host::constructHostState, &dzt::host::destroyHostState, &dzt::host::resetHostStateForTests };
