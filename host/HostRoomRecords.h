#pragma once
// What `dzthost open` prints of the project-level accessors and of a room:
// the general project data with the climate fields and room templates, a
// room's components in their flat order, and the room's ASCII records.

#include "platform/core/WinTypes.h"

#include <cstdio>

namespace dzthost {

// "name<TAB>value" per accessor of the general data (texts as they are, integers "%d",
// doubles "%.17g", bytes 0 or 1), the climate fields up to the first empty one, and
// "roomTemplates<TAB>" with the template names.
void printGeneralData(std::FILE* out);

// The room's flat component order under the setting: position, number text, kind code,
// name and "nested" for a nested component, tab-separated. 0; 1 when the id names no room.
int printRoomComponents(DWORD id, int nestedFollow, std::FILE* out);

// The lines the room appends for the ASCII data interface, one per line in UTF-8. 0; 1
// when the id names no room.
int printAsciiRecord(DWORD id, std::FILE* out);

} // namespace dzthost
