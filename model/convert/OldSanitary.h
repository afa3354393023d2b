#pragma once
// The old sanitary data: sanitary rooms, the fifteen fixture tables, the
// drinking-water parameters and the network's pipe sections.

#include "model/convert/OldProjectBranches.h"

namespace dzt::model::convert {

bool convertOldSanitaryRoom(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
// Every fixture table; the kind comes from the node's tag.
bool convertOldFixtureTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldWaterParameters(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldWaterPipeSections(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

} // namespace dzt::model::convert
