#pragma once
// The old heating data: heat generators, risers, floor heating (zones,
// circuits, distributors, plant data, systems), the radiator catalogue and
// the heating network.

#include "model/convert/OldProjectBranches.h"
#include "model/convert/OldProjectConverter.h"

#include <string_view>
#include <vector>

namespace dzt::model::convert {

bool convertOldGenerator(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldRiser(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingZone(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingCircuits(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldDistributors(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldPlantData(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldFloorHeatingSystem(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
// "HKKATALOG" and "HKBAUREIHE".
bool convertOldRadiatorTable(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingParameters(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingNetwork(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingMedium(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertOldHeatingPipeSections(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode);

// Shared with the drinking-water parameters.
// The integer value of a line's name (0 when it is no number).
int lineNumber(const CProAttBase& line);
// "name:value" of an old line.
CString nameAndValue(const CProAttBase& line);
// The closing lines of a parameter record from position `next` on: "defSF"
// set directly, then "actRohrHer", then one line deleted; the rest is dropped.
void convertClosingLines(CProNodeBase& node, const std::vector<CProAttBase*>& lines, std::size_t next);
// The next `count` lines from position `next` (no further than the last line)
// take their name as value and `name` as name and move to the node; answers
// the position after them.
std::size_t moveCountedLines(
    CProNodeBase& node, const std::vector<CProAttBase*>& lines, std::size_t next, int count, std::u16string_view name);

} // namespace dzt::model::convert
