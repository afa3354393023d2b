#pragma once
// The action script's control actions (click, set, choose, hover): each finds
// the control by id in the active top-level window and acts as a user or a
// program would, through the queue and the pump.

#include "platform/core/ErrorOr.h"
#include "platform/testing/ActionScript.h"

namespace dzt::drive {

ErrorOr<void> runControlAction(const Action& action, const std::string& name);

// A user's pick of a list box's, combo box's or list view's item: clicks on the
// item (a combo box's button first); false when the window is none of them or has no such item.
bool chooseItem(HWND control, int index);
// Types the date into a date picker field by field, as a user does (its check
// box's key first when it has no date); false when it is no picker or did not take the date.
bool typeDate(HWND picker, int year, int month, int day);
// Moves the mouse to the control's centre and the clock on, pumping, until a
// tooltip shows for it; false when none shows within ten seconds or the clock cannot move.
bool hoverUntilTip(HWND control);

} // namespace dzt::drive
