#pragma once
// Thread hooks: WH_GETMESSAGE, called with the record of every message the
// pump removes (which it may change; a message renumbered to -1 reaches its
// window as one that every default procedure ignores), and WH_KEYBOARD,
// called with the virtual key and the key data before a key message is handed
// out (a nonzero answer discards the message), and WH_MSGFILTER, called by a
// modal loop (CallMsgFilter) with each message it took before the dialog
// manager sees it (a nonzero answer: the hook took it). The newest hook is called
// first; CallNextHookEx goes on down the chain. A chain is taken when its call
// starts, so a hook installed or removed during a hook call counts from the
// next message. Other hook types are not offered.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <cstddef>

// Null with ERROR_INVALID_HOOK_FILTER for a type that is not offered or a null
// procedure. Thread 0 hooks every thread.
HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// The next hook's answer; 0 at the end of the chain or for a hook that is not being called.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_HOOK_HANDLE for a hook that is not installed.
BOOL UnhookWindowsHookEx(HHOOK hook);
// The calling thread's WH_MSGFILTER hooks with the message and the loop's code
// (MSGF_DIALOGBOX, ...); TRUE when one took the message.
BOOL CallMsgFilter(LPMSG msg, int code);

namespace dzt::win {

class HookTable {
public:
    static HookTable& instance();
    // Removes every hook.
    static void resetForTests();

    HHOOK install(int type, HOOKPROC proc, DWORD threadId);
    bool remove(HHOOK hook);
    // Calls the calling thread's chain of the type; 0 when it has none.
    LRESULT callChain(int type, int code, WPARAM wParam, LPARAM lParam);
    LRESULT callNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
    bool hasHooks(int type);
    std::size_t count();

private:
    HookTable() = default;
};

// WH_KEYBOARD: whether a hook discards the key message.
bool keyboardHooksDiscard(WPARAM vk, LPARAM keyData);
// WH_GETMESSAGE with a message being removed from the queue.
void callGetMessageHooks(MSG& msg);

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kHookTableState;
