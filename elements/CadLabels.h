#pragma once
// What the labelled elements (construction section, floor, apartment, room,
// riser) share of their CAD labels: when labelling happens, where the block
// file comes from, and the insert and update steps through the CAD group of
// the services record. The element keeps no label state: its label is its
// 3D label handle in the CAD connection's maps.

#include "base/host/CadLink.h"
#include "model/project/CCadSettings.h"
#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CProElement;

namespace dzt::elements {

// Tag and value alternate; a tag NAME<*>UNIT carries the unit of the value.
using LabelAttributes = std::vector<CString>;
using LabelBuilder = std::function<void(LabelAttributes&)>;

// The language current while a label is inserted.
enum class LabelLanguage {
    Unchanged, // the riser
    PrintLanguage, // sections, floors, apartments: pushPrintLanguage ... popPrintLanguage
    ResourceGuard, // the room: a CLangResourceGuard
};

// The CAD bracket on the caller's stack, opened with 1 and 1.
class LabelBracket {
public:
    LabelBracket() { dzt::host::cad::beginInteraction(&m_bracket, 1, 1); }
    ~LabelBracket() { dzt::host::cad::endInteraction(&m_bracket); }
    LabelBracket(const LabelBracket&) = delete;
    LabelBracket& operator=(const LabelBracket&) = delete;
    bool opened() const { return m_bracket.opened != 0; }

private:
    DorCadInteraction m_bracket {};
};

// The host's product has the CAD link.
bool productHasCadLink();
// The current project's CAD settings (never null).
const CCadSettings& currentCadSettings();

// A name with ":\" after its first character, or an absolute path of this system
// ("/..."), is taken as it is; any other name becomes the program folder +
// "User-Standards\Labels\" + name + ".DWG", in its language and region variant.
CString labelBlockPath(const CString& blockName);

// Appends one tag and its value.
void addLabelAttribute(LabelAttributes& list, LPCTSTR tag, const CString& value);

struct LabelInsert {
    CString blockName;
    LabelLanguage language = LabelLanguage::Unchanged;
    int floorIndex = -1; // the CAD layers of this floor are prepared; -1: none
    const double* placement = nullptr; // three values; null: the user picks the point
    bool ask = true;
    // The riser: its label in the active drawing, with an empty drawing passed on.
    bool activeDrawingOnly = false;
};

// The insert steps: nothing without the CAD link or an open bracket; otherwise the
// language, the layers, the attribute list, the layer names, the element's label and
// its drawing, the block path and the insert; the handle the insert leaves is
// recorded as the element's 3D label in the active drawing, whatever the outcome.
void insertElementLabel(CProElement& element, const LabelInsert& request, const LabelBuilder& build);

// Inside an open bracket: when the element's label is in the active drawing (byHandle:
// it has a label handle there; else its drawing state is 1), builds the list, sets
// the layer names and updates the label. True when an update was asked.
bool updateOwnLabel(CProElement& element, bool byHandle, const LabelBuilder& build);

// Slot 8 of the structure levels and the room: nothing (0) without the CAD link or an
// open bracket; otherwise the own label, then slot 8 of every child (the base pass); 1.
int updateLabelAndChildren(CProElement& element, bool byHandle, const LabelBuilder& build);

} // namespace dzt::elements
