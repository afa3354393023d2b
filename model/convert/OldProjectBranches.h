#pragma once
// The branches of the old-project conversion, by family. Each converts one old
// node into the referenced new node and answers whether the generic child pass
// runs over the old node's children afterwards.

#include "model/pronode/CProNodeBase.h"

class CProjekt;

namespace dzt::model::convert {

using OldBranch = bool (*)(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

// The project root and the string map (OldProjectRoot.cpp).
bool convertOldRoot(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldStringMap(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

// Construction sections, floors, apartments, rooms and heating surfaces (OldBuilding.cpp).
bool convertOldSection(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldFloor(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldApartment(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldRoom(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingSurfaces(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

} // namespace dzt::model::convert
