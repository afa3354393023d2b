#pragma once
// The old master tables: variable tables, the room-name table, the standard-area
// tables, the material table and the component tables, each turned into nodes of
// the master-data folders the project branch made.

#include "model/convert/OldProjectBranches.h"

#include <string_view>

namespace dzt::model::convert {

// The six variable tables; the letter comes from the node's tag.
bool convertOldVariableTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldRoomNameTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
// The fourteen standard-area tables; the code comes from the node's tag.
bool convertOldStandardAreaTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldMaterialTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
// "KWERTTAB" (U-values) and "RWERTTAB" (old R-values).
bool convertOldComponentTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

// Whether a material-table text heads a group: its second or third character is a point.
bool isMaterialGroupHeading(std::u16string_view text);
// A heading's name: the text without its leading run of characters above the
// blank and the blanks after it ("3. Dämmstoffe" gives "Dämmstoffe").
std::u16string_view materialGroupName(std::u16string_view heading);

} // namespace dzt::model::convert
