/*
 * Keeps the installed hooks in one list under a mutex and calls them as chains, newest first.
 * callChain copies the hooks that fit the type and thread, records that chain in t_calling and
 * calls its first hook. An older hook runs only when the one before it calls CallNextHookEx, which
 * finds its place through t_calling. HookTable holds no data itself; the rows are in hooks().
 */
#include "platform/win/Hooks.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/ThreadState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace dzt::win {

namespace {

struct Hook {
    HHOOK handle = nullptr;
    int type = 0;
    HOOKPROC proc = nullptr;
    DWORD thread = 0;
};

struct Hooks {
    std::mutex lock;
    std::vector<Hook> rows; // newest last
    std::uintptr_t nextKey = 0x64010;
};

Hooks& hooks()
{
    static Hooks* h = new Hooks;
    return *h;
}

// The chains being called on this thread, innermost last.
thread_local std::vector<std::vector<Hook>> t_calling;

// A hook with thread 0 fits every thread. The result is a copy, so hooks run without the lock and
// may install or remove hooks; one removed meanwhile is still in the chains already running.
std::vector<Hook> chainFor(int type)
{
    auto& h = hooks();
    std::lock_guard guard(h.lock);
    const DWORD thread = GetCurrentThreadId();
    std::vector<Hook> chain;
    for (auto it = h.rows.rbegin(); it != h.rows.rend(); ++it)
        if (it->type == type && (it->thread == 0 || it->thread == thread))
            chain.push_back(*it);
    return chain;
}

// Running past the oldest hook gives 0, the same answer as having no hooks.
LRESULT callFrom(const std::vector<Hook>& chain, std::size_t index, int code, WPARAM wParam, LPARAM lParam)
{
    return index < chain.size() ? chain[index].proc(code, wParam, lParam) : 0;
}

} // namespace

HookTable& HookTable::instance()
{
    static HookTable table;
    return table;
}

// nextKey goes on counting, so a handle from before the reset cannot match a hook installed later.
void HookTable::resetForTests()
{
    auto& h = hooks();
    std::lock_guard guard(h.lock);
    h.rows.clear();
}

HHOOK HookTable::install(int type, HOOKPROC proc, DWORD threadId)
{
    if (!proc || (type != WH_KEYBOARD && type != WH_GETMESSAGE && type != WH_MSGFILTER)) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    auto& h = hooks();
    std::lock_guard guard(h.lock);
    Hook hook { handleFromKey<HHOOK>(h.nextKey), type, proc, threadId };
    h.nextKey += 4;
    h.rows.push_back(hook);
    return hook.handle;
}

bool HookTable::remove(HHOOK hook)
{
    auto& h = hooks();
    std::lock_guard guard(h.lock);
    const auto before = h.rows.size();
    std::erase_if(h.rows, [&](const Hook& row) { return row.handle == hook; });
    if (h.rows.size() == before) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return false;
    }
    return true;
}

LRESULT HookTable::callChain(int type, int code, WPARAM wParam, LPARAM lParam)
{
    std::vector<Hook> chain = chainFor(type);
    if (chain.empty())
        return 0;
    t_calling.push_back(chain);
    // The destructor takes the chain off after the hooks have returned, also when one throws, so
    // t_calling again ends with the enclosing chain.
    struct Pop {
        ~Pop() { t_calling.pop_back(); }
    } pop;
    return callFrom(chain, 0, code, wParam, lParam);
}

// The innermost chain is searched first, so a hook that is in both an outer and a nested chain
// continues the nested one. In a chain C, B, A a call from B finds index 1 and runs index 2, A; a
// call from A asks for index 3 and gets 0. A handle in none of this thread's running chains also
// gives 0.
LRESULT HookTable::callNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    for (auto chain = t_calling.rbegin(); chain != t_calling.rend(); ++chain) {
        auto it = std::find_if(chain->begin(), chain->end(), [&](const Hook& row) { return row.handle == hook; });
        if (it != chain->end()) {
            // Copied: the next hook may start a nested chain that grows t_calling.
            const std::vector<Hook> rows = *chain;
            return callFrom(rows, static_cast<std::size_t>(it - chain->begin()) + 1, code, wParam, lParam);
        }
    }
    return 0;
}

bool HookTable::hasHooks(int type)
{
    return !chainFor(type).empty();
}

std::size_t HookTable::count()
{
    auto& h = hooks();
    std::lock_guard guard(h.lock);
    return h.rows.size();
}

// Any non-zero answer discards the key. A hook that does not call the next one decides alone.
bool keyboardHooksDiscard(WPARAM vk, LPARAM keyData)
{
    return HookTable::instance().callChain(WH_KEYBOARD, HC_ACTION, vk, keyData) != 0;
}

// The hooks get the address of the caller's message, so they can change it in place; their answer
// is ignored.
void callGetMessageHooks(MSG& msg)
{
    HookTable::instance().callChain(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
}

} // namespace dzt::win

BOOL CallMsgFilter(LPMSG msg, int code)
{
    if (!msg)
        return FALSE;
    return dzt::win::HookTable::instance().callChain(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    return dzt::win::HookTable::instance().install(type, proc, threadId);
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return dzt::win::HookTable::instance().callNext(hook, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    return dzt::win::HookTable::instance().remove(hook) ? TRUE : FALSE;
}

constinit const dzt::StateRegistration kHookTableState { "hooks", nullptr, nullptr,
    &dzt::win::HookTable::resetForTests };
