#pragma once
// Conversion of project files of the older program generation (data version
// below 5) into a tree of the current schema: the entry, the dispatch by old
// tag, the generic child pass, the conversion state and the records the
// branches share. The branches live beside this file, one pair per family.

#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <initializer_list>
#include <string_view>
#include <vector>

class CProjekt;

// Converts the old root into newRoot (an empty node carrying the old root's
// name), restructures the result and shows the closing message. The old
// tree's content is consumed; the caller deletes the emptied old root.
void convertOldProject(CProjekt* project, CProNodeBase* oldRoot, CProNodeBase* newRoot);
// Converts one old node and its subtree into newNode. A branch may rename the
// node, empty its name (it is then dissolved into its parent) or delete it and
// set newNode to none.
void convertOldProjectNode(CProjekt* project, CProNodeBase* oldNode, CProNodeBase*& newNode);
// Rewrites an old R- or U-value variable reference ("R5", "K7") to the name the
// converted component carries ("B105", "B07"); other texts stay.
void convertVariableReference(CString& text);

namespace dzt::model::convert {

// The key text of the message shown after every conversion.
extern const char16_t kClosingMessageKey[];

// What one run keeps between the branches. Cleared at the start and at the end
// of every run, so no reference of a finished run is ever used again.
struct ConversionState {
    CProNodeBase* building = nullptr;
    CProNodeBase* variables = nullptr;
    CProNodeBase* roomTemplates = nullptr;
    CProNodeBase* standardAreas = nullptr;
    CProNodeBase* materials = nullptr;
    CProNodeBase* components = nullptr;
    CProNodeBase* currentRoom = nullptr;
    CProNodeBase* newRoot = nullptr;
    int designValue = 0;
    int nestedHeaters = 0; // water heaters being converted inside one another
};
ConversionState& conversionState();
void clearConversionState();

// The fields of an old line, read in order with the codec's text reader (an
// empty field sets the target). Fields are numbered from 1; one past the end
// reads as empty.
class OldFields {
public:
    explicit OldFields(LPCTSTR value);
    std::size_t count() const { return m_fields.size(); }
    const CString& text(std::size_t number) const;
    // The field as the codec's integer reader reads it (0 when not a number).
    int integer(std::size_t number) const;
    // The field as the codec's number reader reads it (0 when not a number).
    double number(std::size_t number) const;

private:
    std::vector<CString> m_fields;
};

// A text as the codec's number reader reads it (0 when it does not start with a number).
double oldNumber(std::u16string_view text);

// The fields of an old line.
inline OldFields fieldsOf(const CProAttBase& line)
{
    return OldFields(line.getValue().c_str());
}
// Adds those fields to the value the codec composes, in order (field 0 is none: an empty field).
void addFields(const OldFields& f, std::initializer_list<std::size_t> numbers);
// Adds fields first to last to the value the codec composes.
void addFieldRange(const OldFields& f, std::size_t first, std::size_t last);

// Attribute names the old files write in any case.
bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b);
bool isLineNamed(const CProAttBase& line, std::u16string_view name);

// Appends an attribute of that name with the value composed so far by the codec.
CProAttBase* appendComposed(CProNodeBase& node, std::u16string_view name);
// "ProEl": number, element id, name pattern, name.
void appendProEl(CProNodeBase& node, int number, int id, LPCTSTR pattern, LPCTSTR name);
// "Exp" with the element number as its only field.
void appendExp(CProNodeBase& node, int number);
// The CAD line's plain form ("Cad2D" when a4 is set, then "Cad3D" when a1 is set).
void appendCadPlain(CProNodeBase& node, const OldFields& cad);
// The filling form of floor-heating circuits and distributors (no "Cad2D").
void appendCadFilling(CProNodeBase& node, const OldFields& cad);

// Files a converted child into the new node: an empty one is deleted, one without a
// name gives its children and lines to the target; true when it joined as a node.
bool fileConverted(CProNodeBase& target, CProNodeBase* made);

// Every old line of the node, in order (a copy, so lines may be moved meanwhile).
std::vector<CProAttBase*> oldLines(const CProNodeBase& node);
// The first child of that tag (compared with case), or none.
CProNodeBase* firstChildTagged(const CProNodeBase& node, std::u16string_view tag);
// A translated text of the current language.
CString translatedText(const char16_t* key);

} // namespace dzt::model::convert

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kOldProjectConversionState;
