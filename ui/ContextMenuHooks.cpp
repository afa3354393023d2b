/*
 * Keeps the record of registered menu lists and runs the two thread hooks that act on them.
 * Registering a list adds a record, installs the hook if there is none and makes the list current;
 * the hook procedures look only at the current list, not at the registry. The registry decides how
 * long a hook stays: it is removed with the last record. Everything sits in one heap object that
 * ensure makes on demand, so the start-up entry points can drop it and begin again.
 */
#include "ui/ContextMenuHooks.h"

#include "ui/ContextMenu.h"

#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WinUser.h"

#include <memory>

namespace dzt::ui {

namespace {

struct Globals {
    KeyboardHookList keyboardHooks { 10 };
    RightButtonHookList rightButtonHooks { 10 };
    CString sharedText;
    ContextMenuGlobals rest;
};

// Held by pointer so that the state can be absent: contextMenuHooksExist tests it without creating
// it, while the other accessors go through ensure.
std::unique_ptr<Globals>& globals()
{
    static std::unique_ptr<Globals> g;
    return g;
}

Globals& ensure()
{
    if (!globals())
        globals() = std::make_unique<Globals>();
    return *globals();
}

// The member pointer lets one search serve both registries. GetNext moves p on, so the place is
// saved first; callers need it for GetAt and RemoveAt.
template<class Record, class List, class Member>
POSITION findRecord(CTypedPtrList<CPtrList, Record*>& registry, List* list, Member member)
{
    for (POSITION p = registry.GetHeadPosition(); p;) {
        const POSITION at = p;
        if (registry.GetNext(p)->*member == list)
            return at;
    }
    return nullptr;
}

void unhook(HHOOK& hook)
{
    if (hook)
        UnhookWindowsHookEx(hook);
    hook = nullptr;
}

// Frees the records but not the lists they point to, which belong to the menus. The hooks go
// first, so none is left without its state.
void forgetAll(Globals& g)
{
    unhook(g.rest.messageHook);
    unhook(g.rest.keyboardHook);
    while (!g.rightButtonHooks.IsEmpty())
        delete g.rightButtonHooks.RemoveHead();
    while (!g.keyboardHooks.IsEmpty())
        delete g.keyboardHooks.RemoveHead();
}

} // namespace

KeyboardHookList& contextMenuKeyboardHooks()
{
    return ensure().keyboardHooks;
}

RightButtonHookList& contextMenuRightButtonHooks()
{
    return ensure().rightButtonHooks;
}

CString& contextMenuSharedText()
{
    return ensure().sharedText;
}

bool contextMenuHooksExist()
{
    return globals() != nullptr;
}

ContextMenuGlobals& contextMenuGlobals()
{
    return ensure().rest;
}

void registerEntryList(ContextMenuItemList* entries)
{
    Globals& g = ensure();
    if (!findRecord(g.rightButtonHooks, entries, &CRightButtonHook::entries)) {
        auto* record = new CRightButtonHook;
        record->entries = entries;
        g.rightButtonHooks.AddTail(record);
        // The hook covers the thread that registers the first list; lists added while it is
        // installed share it.
        if (!g.rest.messageHook)
            g.rest.messageHook
                = SetWindowsHookEx(WH_GETMESSAGE, &contextMenuMessageHook, nullptr, GetCurrentThreadId());
    }
    g.rest.currentEntries = entries;
}

// Lists that were never registered are accepted, as every clearing of a menu comes through here.
// The current list is reset even then, because showMenu can have made it current without a record,
// and the caller is about to free its entries.
void unregisterEntryList(ContextMenuItemList* entries)
{
    Globals& g = ensure();
    if (POSITION at = findRecord(g.rightButtonHooks, entries, &CRightButtonHook::entries)) {
        delete g.rightButtonHooks.GetAt(at);
        g.rightButtonHooks.RemoveAt(at);
    }
    if (g.rightButtonHooks.IsEmpty())
        unhook(g.rest.messageHook);
    g.rest.currentEntries = nullptr;
}

void registerKeyList(KeyboardHookItemList* keys)
{
    Globals& g = ensure();
    if (!findRecord(g.keyboardHooks, keys, &CKeyboardHook::keys)) {
        auto* record = new CKeyboardHook;
        record->keys = keys;
        g.keyboardHooks.AddTail(record);
        if (!g.rest.keyboardHook)
            g.rest.keyboardHook
                = SetWindowsHookEx(WH_KEYBOARD, &contextMenuKeyboardHook, nullptr, GetCurrentThreadId());
    }
    g.rest.currentKeys = keys;
}

void unregisterKeyList(KeyboardHookItemList* keys)
{
    Globals& g = ensure();
    if (POSITION at = findRecord(g.keyboardHooks, keys, &CKeyboardHook::keys)) {
        delete g.keyboardHooks.GetAt(at);
        g.keyboardHooks.RemoveAt(at);
    }
    if (g.keyboardHooks.IsEmpty())
        unhook(g.rest.keyboardHook);
    g.rest.currentKeys = nullptr;
}

// The chosen keyword only decides whether the release is eaten; no caller
// receives it on this path.
LRESULT contextMenuMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    ContextMenuGlobals& g = contextMenuGlobals();
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // A negative code must be passed on untouched. GetKeyState is negative while a key is down, so
    // a right click with Ctrl or Shift held goes to the window as usual.
    if (code >= 0 && msg && !g.busy && g.currentEntries && msg->message == WM_RBUTTONUP && GetKeyState(VK_CONTROL) >= 0
        && GetKeyState(VK_SHIFT) >= 0) {
        // Tracking runs a message loop of its own, which comes back into this hook; the flag keeps
        // a right-button release in there from opening a second menu.
        g.busy = true;
        const CString keyword = buildAndTrackContextMenu(g.currentEntries, 1, msg->pt, *msg);
        // The record is fetched again instead of using g, since code run during the tracking may
        // have destroyed and remade it.
        contextMenuGlobals().busy = false;
        if (!keyword.IsEmpty())
            msg->message = static_cast<UINT>(-1);
    }
    return CallNextHookEx(contextMenuGlobals().messageHook, code, wParam, lParam);
}

// Any extended key press of the current list is swallowed; the keyword kept
// with each key is not looked at.
LRESULT contextMenuKeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    ContextMenuGlobals& g = contextMenuGlobals();
    const auto data = static_cast<std::uint32_t>(lParam);
    // Bit 24 of lParam marks an extended key, bit 31 a release. With 46 (VK_DELETE) in the list,
    // Delete on the cursor block is swallowed, while the same code from the numeric keypad is not
    // extended and passes.
    const bool extendedPress = (data & (1u << 24)) && !(data & (1u << 31));
    if (code >= 0 && g.currentKeys && extendedPress) {
        for (POSITION p = g.currentKeys->GetHeadPosition(); p;)
            if (g.currentKeys->GetNext(p)->vk == static_cast<UINT>(wParam))
                return 1;
    }
    return CallNextHookEx(g.keyboardHook, code, wParam, lParam);
}

void createContextMenuHooks()
{
    ensure();
}

// Menus may outlive this: their later unregister calls make a new record, find nothing in it and
// change nothing else.
void destroyContextMenuHooks()
{
    if (globals())
        forgetAll(*globals());
    globals().reset();
}

void resetContextMenuHooks()
{
    destroyContextMenuHooks();
    ensure();
}

} // namespace dzt::ui

constinit const dzt::StateRegistration kContextMenuHooksState { "context-menu hook lists",
    &dzt::ui::createContextMenuHooks, &dzt::ui::destroyContextMenuHooks, &dzt::ui::resetContextMenuHooks };
