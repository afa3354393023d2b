#pragma once
// The context menus' process-wide state: the registries of right-button and
// keyboard hooks (each record one registered entry or key list), the hook
// handles, the current lists, the message hook's busy flag, the text the
// menus share and the default position and code of a showing. They are the
// library's first globals; the menus themselves are ui/ContextMenu.h.

#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"

class CContextMenuItem;
class CKeyboardHookItem;
using ContextMenuItemList = CTypedPtrList<CPtrList, CContextMenuItem*>;
using KeyboardHookItemList = CTypedPtrList<CPtrList, CKeyboardHookItem*>;

// One registered menu's entry list in the right-button registry.
class CRightButtonHook {
public:
    ContextMenuItemList* entries = nullptr;
};

// One registered menu's key list in the keyboard registry.
class CKeyboardHook {
public:
    KeyboardHookItemList* keys = nullptr;
};

namespace dzt::ui {

using KeyboardHookList = CTypedPtrList<CPtrList, CKeyboardHook*>;
using RightButtonHookList = CTypedPtrList<CPtrList, CRightButtonHook*>;

// The lists (block size 10) and the shared text; made on first use.
KeyboardHookList& contextMenuKeyboardHooks();
RightButtonHookList& contextMenuRightButtonHooks();
CString& contextMenuSharedText();
bool contextMenuHooksExist();

// The rest of the globals record; all zero at load, the code 8.
struct ContextMenuGlobals {
    HHOOK messageHook = nullptr;
    HHOOK keyboardHook = nullptr;
    ContextMenuItemList* currentEntries = nullptr;
    KeyboardHookItemList* currentKeys = nullptr;
    bool busy = false;
    bool positioned = false; // a first menu object has set the default position
    POINT defaultPoint {};
    int defaultCode = 8;
};
ContextMenuGlobals& contextMenuGlobals();

// Registering a registered list only makes it current; the first list of a
// registry installs its thread hook. Unregistering removes the list when it
// is there, the hook with the last list, and clears the current list in any case.
void registerEntryList(ContextMenuItemList* entries);
void unregisterEntryList(ContextMenuItemList* entries);
void registerKeyList(KeyboardHookItemList* keys);
void unregisterKeyList(KeyboardHookItemList* keys);

// The thread hooks (WH_GETMESSAGE and WH_KEYBOARD).
LRESULT contextMenuMessageHook(int code, WPARAM wParam, LPARAM lParam);
LRESULT contextMenuKeyboardHook(int code, WPARAM wParam, LPARAM lParam);

// Start-up list entry points; the reset removes the hooks and forgets every registration.
void createContextMenuHooks();
void destroyContextMenuHooks();
void resetContextMenuHooks();

} // namespace dzt::ui

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kContextMenuHooksState;
