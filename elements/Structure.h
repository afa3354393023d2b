#pragma once
// What the construction section, the floor and the apartment share: the sums
// over the rooms below them, computed by the level-3 check (one set of
// getters serves all three), and the CAD synchronisation of their children.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CProElement;
class CProNodeBase;

namespace dzt::elements {

class StructureSums {
public:
    virtual ~StructureSums();

    double getSumFloorArea() const { return sumFloorArea; }
    double getSumNetFloorArea() const { return sumNetFloorArea; }
    double getSumVolume() const { return sumVolume; }
    double getSumNetVolume() const { return sumNetVolume; }

protected:
    void clearSums() { sumFloorArea = sumNetFloorArea = sumVolume = sumNetVolume = 0; }
    // Adds another level's sums to these.
    void addSums(const StructureSums& other);

    double sumFloorArea = 0; // m2
    double sumNetFloorArea = 0; // m2
    double sumVolume = 0; // m3
    double sumNetVolume = 0; // m3
};

// With the CAD link and an open CAD bracket, runs syncCadObjects on every child
// in order and answers 1; with stopAtFailure the first child answering 0 ends
// the pass with 0. Without the link, or when the bracket does not open: 0.
int syncChildrenCadObjects(CProElement& element, bool stopAtFailure);

// True when the product has the CAD link and a CAD bracket opens (it is closed again).
bool cadBracketOpens();

// Appends "Exp" with the element's number text as its only field, for other programs.
void appendNumberExport(CProNodeBase& node, const CString& numberText);

// The value truncated toward zero, held to the int range; 0 for NaN.
int truncatedToInt(double value);

// A copy of the text made with malloc, which the caller frees; false when out of memory.
bool mallocTextCopy(const CString& text, DWORD_PTR& value);

} // namespace dzt::elements
