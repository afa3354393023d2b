#pragma once
// What the room asks of the extensions of the calculating modules and of the
// items other modules register under rooms (element types 5000 and 5500):
// numeric value codes and the modules its coverage warning names.

#include "model/element/ProType.h"
#include "platform/core/WinTypes.h"

namespace dzt::elements {

// Items of other modules under a room.
constexpr enProType kRoomItemType = static_cast<enProType>(5000);
constexpr enProType kRoomItemType5500 = static_cast<enProType>(5500);
// An item's count (asked with default 0, set through slot 33).
constexpr DWORD kCodeItemCount = 0x7A7A7A94;
// The heat load of the coverage check (W; default -1 is no answer).
constexpr DWORD kCodeCoverageLoad = 0x7A7A7A8F;
// The two covering outputs (W; default -1 is no answer), paired with their modules.
constexpr DWORD kCodeFirstCovering = 0x7A7A7A91;
constexpr DWORD kCodeSecondCovering = 0x7A7A7A92;
constexpr int kFirstCoveringModule = 96;
constexpr int kSecondCoveringModule = 128;
constexpr int kLibraryModule = 16;
// At most this many copies when an item is split (a count from a file may be anything).
constexpr int kMaxItemCopies = 10000;

} // namespace dzt::elements
