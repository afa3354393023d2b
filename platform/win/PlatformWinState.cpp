/*
 * Hands the state registrations of this directory's stores to the caller's collection, so that
 * start-up code and tests need not know the single stores.
 */
#include "platform/win/PlatformWinState.h"

#include "platform/win/AtomTable.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Cursors.h"
#include "platform/win/Dispatch.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

// Only collects; no store is started or reset here. The calls follow no required order, so a new
// store may be added at any place, as long as an include above declares its registration.
void registerPlatformWinState(dzt::StateRegistrations& into)
{
    into.add(kMessageBoxScriptState);
    into.add(kMenusState);
    into.add(kPopupTrackerState);
    into.add(kAtomTableState);
    into.add(kClipboardState);
    into.add(kGlobalMemoryState);
    into.add(kWindowManagerState);
    into.add(kTimerTableState);
    into.add(kMessageQueueState);
    into.add(kRegisteredMessagesState);
    into.add(kDeliveryObserversState);
    into.add(kSystemSettingsState);
    into.add(kCursorsState);
    into.add(kShellCallsState);
    into.add(kHookTableState);
    into.add(kInputStateState);
}
