#pragma once
// What "dzthost open FILE --materials" and "--import-materials ID" do with the
// open project's material catalogue.

#include "platform/core/WinTypes.h"

#include <string>

namespace dzthost {

// The material catalogue in catalogue order, one line per group or material,
// indented by one tab per depth: a group's number text and name; a material's
// number text, display name, lambda, lambdaMoist, density and specificHeat
// ("%g"), tab-separated. UTF-8, every line ended by a line feed.
std::string materialCatalogueText();

// Runs ImportMaterialsFromLibrary on the material group with that element id;
// false when the id names no material group.
bool importMaterialsIntoGroup(DWORD groupId);

} // namespace dzthost
