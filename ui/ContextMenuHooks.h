#pragma once
// The context menus' process-wide lists of installed keyboard and
// right-button hooks and the text they share. They are the library's first
// globals; the menus themselves come with their own code.

#include "platform/core/StateRegistration.h"
#include "platform/core/CList.h"
#include "platform/core/CString.h"

class CKeyboardHook;
class CRightButtonHook;

namespace dzt::ui {

using KeyboardHookList = CTypedPtrList<CPtrList, CKeyboardHook*>;
using RightButtonHookList = CTypedPtrList<CPtrList, CRightButtonHook*>;

// The lists (block size 10) and the shared text; made on first use.
KeyboardHookList& contextMenuKeyboardHooks();
RightButtonHookList& contextMenuRightButtonHooks();
CString& contextMenuSharedText();
bool contextMenuHooksExist();

// Start-up list entry points.
void createContextMenuHooks();
void destroyContextMenuHooks();

} // namespace dzt::ui

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kContextMenuHooksState;
