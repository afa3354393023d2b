#pragma once
// What `dzthost open` does for the CAD labels: it fills the project's CAD
// settings as a host does (--cad FIELD=VALUE) and prints an element's label
// block path and attribute list (--label ID).

#include "platform/core/WinTypes.h"

#include <cstdio>
#include <string>

namespace dzthost {

// Sets one field of the current project's CAD settings from "FIELD=VALUE": labelLayer,
// labelColour, riserLabelBlock, roomLabelBlock, apartmentLabelBlock, floorLabelBlock,
// sectionLabelBlock or alignUcsWithView (0 or 1). False for any other field or form.
bool setCadSettingField(const std::string& assignment);

// The block path, then one "tag<TAB>value" line per attribute of the label of the section,
// floor, apartment, room or riser with the id. 0; 1 when the id names none of them.
int printElementLabel(DWORD id, std::FILE* out);

} // namespace dzthost
