// The room's records of the ASCII data interface: the room record "1500 ",
// its components' "1510 " lines and the "1050 " type lines of the standard
// areas they are linked to. The export that writes the file calls the room.

#include "elements/AsciiRecords.h"

#include "base/locale/Translate.h"
#include "base/units/CEinheiten.h"
#include "elements/CZtBauteil.h"
#include "elements/ComponentCodes.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "elements/Structure.h"
#include "platform/core/CList.h"

namespace dzt::elements {

namespace {

// One row per kind, found by position: kind 1 is the first row. The text is a translation key, not
// the finished wording, and stays empty for kinds 10 to 13.
struct KindRow {
    int type;
    int cls;
    const char* text;
};

// Kinds 1..13 of the list "AF|AT|AW|DA|IF|IT|IW|FB|DE|Z|WG|DF|ABF".
constexpr KindRow kKindRows[13] = {
    { 2, 5, "Aussenfenster" },
    { 3, 5, "Aussentür" },
    { 1, 1, "Aussenwand" },
    { 4, 4, "Dach" },
    { 8, 5, "Innenfenster" },
    { 9, 5, "Innentür" },
    { 5, 2, "Innenwand" },
    { 7, 3, "Fußboden" },
    { 6, 3, "Decke" },
    { 0, 5, "" },
    { 0, 5, "" },
    { 0, 5, "" },
    { 0, 5, "" },
};

// Indexed by the orientation code. Codes 1 to 8 give the odd numbers 1 to 15, so code 3 becomes 5,
// while 0 and 9 both give 0.
constexpr int kOrientationValues[10] = { 0, 1, 3, 5, 7, 9, 11, 13, 15, 0 };

// Null for a kind outside 1..13; the three lookups below turn that into 0 or an empty text, so
// callers need no range check.
const KindRow* rowOf(int kind)
{
    return kind >= 1 && kind <= 13 ? &kKindRows[kind - 1] : nullptr;
}

} // namespace

int asciiKindType(int kind)
{
    const KindRow* row = rowOf(kind);
    return row ? row->type : 0;
}

int asciiKindClass(int kind)
{
    const KindRow* row = rowOf(kind);
    return row ? row->cls : 0;
}

const char* asciiKindText(int kind)
{
    const KindRow* row = rowOf(kind);
    return row ? row->text : "";
}

int asciiOrientationValue(int orientation)
{
    return orientation >= 0 && orientation <= 9 ? kOrientationValues[orientation] : 0;
}

} // namespace dzt::elements

using namespace dzt::elements;

namespace {

// A number formatted, leading blanks stripped.
CString number(const char16_t* format, double value)
{
    CString text;
    text.Format(format, value);
    text.TrimLeft(u' ');
    return text;
}

CString integer(const char16_t* format, int value)
{
    CString text;
    text.Format(format, value);
    text.TrimLeft(u' ');
    return text;
}

int numberOf(CProElement* element)
{
    return element ? element->getNumber() : 0;
}

CProElement* parentOf(CProElement* element)
{
    return element ? element->getParent() : nullptr;
}

// The four numbers of the building tree, quoted: section, floor, apartment and room.
CString treeNumbers(CProElement* room)
{
    // The chain is climbed from the room upwards but written from the top down. A missing ancestor
    // stays null through parentOf and is written as "0", so the record has four numbers even for a
    // room outside a complete tree.
    CProElement* apartment = parentOf(room);
    CProElement* floor = parentOf(apartment);
    CProElement* section = parentOf(floor);
    CString text;
    for (CProElement* element : { section, floor, apartment, room })
        text += integer(u"\"%d\" ", numberOf(element));
    return text;
}

bool isExteriorKind(int kind)
{
    return kind == CZtBauteil::AF || kind == CZtBauteil::AT || kind == CZtBauteil::AW || kind == CZtBauteil::DA
        || kind == CZtBauteil::DF;
}

bool isOpeningKind(int kind)
{
    return kind == CZtBauteil::AF || kind == CZtBauteil::AT || kind == CZtBauteil::IF;
}

// A nested component (orientation 10) is written with the orientation of its wall.
int orientationValue(CZtBauteil& component)
{
    CZtBauteil* at = &component;
    // Climbs until a component has an orientation of its own. If the chain ends at something that
    // is not a component, the value is 0.
    while (at->orientationCode == CZtBauteil::kOrientationNone) {
        auto* wall = dynamic_cast<CZtBauteil*>(at->getParent());
        if (!wall)
            return 0;
        at = wall;
    }
    return asciiOrientationValue(at->orientationCode);
}

CString translated(const char* key)
{
    LPCTSTR text = translateText(key);
    return CString(text ? text : u"");
}

} // namespace

// Appends one "1510 " line and takes the next number from the counter. Counter and typeLines are
// shared by the components of a room, which keeps the numbers consecutive and lets a type line
// used by several components appear once.
void CZtBauteil::WriteAsciiComponentRecord(CStringList& lines, int& counter, CStringList& typeLines)
{
    // A nested component hangs below its wall, so its room is one level further up.
    CProElement* room = isNested() ? parentOf(getParent()) : getParent();
    CString line(u"1510 ");
    line += treeNumbers(room);
    line += integer(u"%d ", counter++);
    line += integer(u"%d ", asciiKindClass(kind));
    // Without a standard area a quoted blank holds the place of the code, so the fields after it
    // keep their positions.
    CString code(u"\" \" ");
    if (stdArea)
        code.Format(u"\"%s\" ", getStdAreaCode());
    line += code;
    line += integer(u"%d ", asciiKindType(kind));
    line += integer(u"%d ", orientationValue(*this));
    line += integer(u"%d ", truncatedToInt(count));
    const double w = getWidth();
    const double h = getHeight();
    line += number(u"%5.2f ", w);
    line += number(u"%5.2f ", h);
    line += number(u"%5.2f ", getArea());
    double u = 0;
    calcUwertByCode(u, getUwertText(), w, h, 0, nullptr);
    line += number(u"%5.2f ", u);
    // Exterior kinds have a fixed 0.0 here, the others their stored property without decimals. The
    // same text fills two fields.
    const CString surface = isExteriorKind(kind) ? CString(u"0.0 ") : number(u"%2.0f ", getDoubleValue(0x7A7A7A95, 0));
    line += surface;
    line += surface;
    const bool opening = isOpeningKind(kind);
    line += opening ? CString(u"2 2 ") : CString(u"0 0 ");
    // The perimeter of an opening: 1.20 wide and 1.50 high gives 2 * 1.50 + 2 * 1.20 = 5.4. Other
    // kinds write 0.0 to keep the field.
    line += number(u"%5.1f ", opening ? 2 * h + 2 * w : 0.0);
    line += number(u"%4.1f", opening ? 0.6 : 0.0);
    lines.AddTail(line);

    if (!stdArea)
        return;
    CString typeLine;
    typeLine.Format(u"1050 %d %s\"%s\" ", asciiKindClass(kind), code, translated(asciiKindText(kind)));
    typeLine += u"0.13 ";
    typeLine += (kind == AF || kind == AT) ? u"0.04 " : u"0.13 ";
    typeLine += number(u"%5.2f", getUwert());
    // The whole text is compared, so the same code with a different U-value gets a line of its
    // own.
    if (!typeLines.Find(typeLine))
        typeLines.AddTail(typeLine);
}

void Raum::writeAsciiRoomRecord(CStringList& lines)
{
    CString line(u"1500 ");
    line += treeNumbers(this);
    line.AppendFormat(u"\"%s\" 1 ", m_name);
    line += number(u"%5.1f ", getRoomVolume());
    line += enclosingArea.isValid() ? number(u"%.2f", static_cast<double>(enclosingArea)) + u" " : CString(u"0 ");
    const Geschoss* floor = getFloor();
    line += number(u"%5.2f ", floor ? floor->getHeightAboveGround() : 0.0);
    double gross = 0;
    double nested = 0;
    getFloorComponentAreas(gross, nested);
    line += number(u"%5.1f ", gross);
    line += number(u"%.2f ", floor ? floor->getStoreyHeight() : 0.0);
    // The clear height is the last field and is left out when the room has no height of its own. A
    // height of 2.75 with a ceiling of 0.25 gives 2.50.
    if (roomHeight.isValid()) {
        // The room's own values: a missing own ceiling thickness counts as 0.
        const CMFtFt clear(static_cast<double>(roomHeight) - static_cast<double>(ceilingThickness));
        CString text;
        clear.format(text, 0);
        line += text;
    }
    lines.AddTail(line);

    int counter = 1;
    CStringList typeLines;
    for (CZtBauteil* component : directComponents()) {
        const int kind = component->kind;
        // The skip comes before the loop over the children, so components nested in a skipped one
        // are not written either.
        if (kind == 0 || kind == CZtBauteil::Z || kind == CZtBauteil::WG || kind == CZtBauteil::ABF)
            continue;
        // Nested components go first and take the lower numbers: a first wall with one window is
        // written as window 1, wall 2.
        for (const auto& child : component->children()) {
            if (auto* nested = dynamic_cast<CZtBauteil*>(child.get()); nested && child->getType() == PT_RAUMBAUTEIL)
                nested->WriteAsciiComponentRecord(lines, counter, typeLines);
        }
        component->WriteAsciiComponentRecord(lines, counter, typeLines);
    }
    // The type lines follow after the last component line. The list is local to this call, so two
    // rooms can both write the same type line.
    for (POSITION at = typeLines.GetHeadPosition(); at;)
        lines.AddTail(typeLines.GetNext(at));
}
