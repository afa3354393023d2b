#pragma once
// The old room components: the header lines of a room's "RAUMBAUTEILE" node
// become "Raumbauteil" nodes, windows and doors nested under the wall after them.

#include "model/convert/OldProjectBranches.h"

namespace dzt::model::convert {

bool convertOldRoomComponents(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

} // namespace dzt::model::convert
