/*
 * Describes one component of a room, such as a wall, window or ceiling, which may take its values
 * from a linked standard area. The "GD" attribute brings the kind code, whose digits name the
 * area; the link is tried at once and again in afterLoad, when all areas have been read. From then
 * on the value getters prefer what the area holds and fall back to the component's own fields. A
 * component may sit in the room or inside another component, and setting its orientation can move
 * it between the two. Checks then work out net areas and register which areas and catalogue
 * entries are in use.
 */
#include "elements/CZtBauteil.h"

#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "base/locale/Wordbook.h"
#include "base/services/CadServices.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/CBauteilElement.h"
#include "elements/CVarsStdFlaechen.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/ValueCode.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/formula/FormulaText.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using dzt::model::field;
using dzt::model::FieldKind;

IMPLEMENT_DYNCREATE(CZtBauteil, CObject)

constinit const dzt::model::ElementField CZtBauteil::kFields[] = {
    field<&CZtBauteil::kindCodeField, &CZtBauteil::setKindCodeField>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::orientationField, &CZtBauteil::setOrientationField>(u"GD", 0, FieldKind::Int),
    field<&CZtBauteil::count>(u"GD", 0, FieldKind::Double),
    field<&CZtBauteil::width>(u"GD", 0, FieldKind::UnitValue),
    field<&CZtBauteil::height>(u"GD", 0, FieldKind::UnitValue),
    field<&CZtBauteil::area>(u"GD", 0, FieldKind::UnitValue),
    field<&CZtBauteil::flags>(u"GD", 0, FieldKind::Int),
    field<&CZtBauteil::uwertText>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::inclination>(u"GD", 0, FieldKind::Double),
    field<&CZtBauteil::ffFormula>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::reservedText, &CZtBauteil::setReservedText>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::reservedText, &CZtBauteil::setReservedText>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::reservedText, &CZtBauteil::setReservedText>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::fcFormula>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::gsFormula>(u"GD", 0, FieldKind::Text),
    field<&CZtBauteil::enevClass>(u"GD", 0, FieldKind::Int),
    field<&CZtBauteil::windowOptionField, &CZtBauteil::setWindowOptionField>(
        u"GD", 0, FieldKind::Int, dzt::model::kFieldKeepWhenEmpty),
    field<&CZtBauteil::secondClassField, &CZtBauteil::setSecondClassField>(
        u"GD", 0, FieldKind::Int, dzt::model::kFieldKeepWhenEmpty),
    field<&CZtBauteil::reservedDouble, &CZtBauteil::setReservedDouble>(u"GD", 0, FieldKind::Double),
    field<&CZtBauteil::enevValue>(u"GD", 0, FieldKind::Double),
    field<&CZtBauteil::rotation>(u"GD", 0, FieldKind::Int),
};
// The rows share one attribute, so their order is the order of the values in it. The second class
// comes after enevClass and writes to the same member, so it wins on reading unless the scratch
// value catches it.
constinit const dzt::model::FieldTable CZtBauteil::kFieldTable { CZtBauteil::kFields };

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;
constexpr DWORD kConstructorMark = 0x80;
constexpr DWORD kCodeSurfaceTemperature = 0x7A7A7A95;
constexpr DWORD kCodeWFormula = 0x7A7A7AA0;

// Orientation 1..10 to its entry in the orientation code list, and back.
constexpr int kListIndexOfOrientation[11] = { -1, 1, 6, 4, 8, 2, 7, 3, 5, 9, 0 };
// The exact inverse of the table above, so both must change together. Orientation 5 has list
// position 2, and entry 2 here gives 5 again.
constexpr int kOrientationOfListIndex[10] = { 10, 1, 5, 7, 3, 8, 2, 6, 4, 9 };
// Indexed by orientation minus 1, in steps of 45 degrees from north: orientation 3 is "Ost" at 90
// degrees.
constexpr const char* kOrientationNames[8]
    = { "Nord", "Nord-Ost", "Ost", "Süd-Ost", "Süd", "Süd-West", "West", "Nord-West" };
constexpr const char* kOrientationKeys[8] = { "@HimRichtg@N", "@HimRichtg@NO", "@HimRichtg@O", "@HimRichtg@SO",
    "@HimRichtg@S", "@HimRichtg@SW", "@HimRichtg@W", "@HimRichtg@NW" };
// The position is the class number, 0 to 19. Class 20 has no key.
constexpr const char16_t* kEnevKeys[20] = { u"e", u"u", u"g", u"b", u"t", u"us", u"ud", u"ub", u"uw", u"ua", u"uge",
    u"ugz", u"ugw", u"upm", u"upo", u"n", u"gro", u"grw", u"grs", u"gn" };

// Kind bits of the class tables.
constexpr unsigned bit(int kind)
{
    // Kinds run from 1 to 13, so each has its own bit in an unsigned value and bit 0 stays unused.
    return 1u << kind;
}
using K = CZtBauteil;
// Indexed by class: a set bit means that the kind may carry that class. Entry 5 holds just FB, so
// class 5 is refused for every other kind, and an entry of 0 refuses them all.
constexpr unsigned kTableA[21] = {
    bit(K::AW) | bit(K::AF) | bit(K::AT) | bit(K::DF) | bit(K::FB) | bit(K::DA),
    bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::DE) | bit(K::FB),
    bit(K::AW) | bit(K::FB) | bit(K::WG),
    0,
    0,
    bit(K::FB),
    bit(K::DE),
    0,
    0,
    bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::DE),
    bit(K::IW) | bit(K::IF) | bit(K::IT),
    bit(K::IW) | bit(K::IF) | bit(K::IT),
    bit(K::IW) | bit(K::IF) | bit(K::IT),
    bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::FB),
    bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::FB),
    bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::DE) | bit(K::FB),
    bit(K::FB),
    bit(K::FB),
    bit(K::FB),
    bit(K::FB),
    bit(K::ABF),
};
constexpr unsigned kInnerFive = bit(K::IW) | bit(K::IF) | bit(K::IT) | bit(K::DE) | bit(K::FB);
// Built like the first table but with other permissions: class 2 admits DE here and not there, and
// classes 9 to 19 admit no kind.
constexpr unsigned kTableB[21] = {
    bit(K::AW) | bit(K::AF) | bit(K::AT) | bit(K::DF) | bit(K::FB) | bit(K::DA) | bit(K::Z),
    kInnerFive,
    bit(K::AW) | bit(K::FB) | bit(K::DE),
    kInnerFive | bit(K::Z),
    kInnerFive | bit(K::Z),
    bit(K::FB),
    bit(K::DE),
    kInnerFive,
    kInnerFive,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    bit(K::ABF),
};

char16_t lowerAscii(char16_t c)
{
    // Only A to Z are folded; an umlaut must match exactly.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The translated text of a list key; the key itself when the language has none.
CString translatedList(const char16_t* list)
{
    const CString key(list);
    // The lookup takes narrow text, so the wide list is converted to UTF-8 for use as its key.
    const std::string utf8 = dzt::toUtf8(key.view());
    LPCTSTR translated = translateText(utf8.c_str());
    return translated && *translated ? CString(translated) : key;
}

// The index of the code's letters in the translated list, else in the plain one.
int kindIndexOf(LPCTSTR code)
{
    // The result is a position from 0, one less than the kind. Both lists must keep the same
    // order, because callers cannot tell which of them matched.
    int index = CZtBauteil::findCodeIndex(translatedList(CZtBauteil::kKindList), code);
    if (index < 0)
        index = CZtBauteil::findCodeIndex(CZtBauteil::kKindList, code);
    return index;
}

int orientationIndexOf(LPCTSTR code)
{
    // This is a position in the list, not an orientation; kOrientationOfListIndex turns it into
    // one.
    int index = CZtBauteil::findCodeIndex(translatedList(CZtBauteil::kOrientationList), code);
    if (index < 0)
        index = CZtBauteil::findCodeIndex(CZtBauteil::kOrientationList, code);
    return index;
}

double evaluated(const CString& text)
{
    return text.IsEmpty() ? 0.0 : formulaToDouble(text);
}

// Not 0 at the value's own display precision.
bool nonZeroAtPrecision(const CEinheiten& value)
{
    if (!value.isValid())
        return false;
    const double number = static_cast<double>(value);
    // One step of the last displayed digit; half of it is the limit. At precision 2 the step is
    // 0.01, so 0.004 counts as zero and 0.006 does not.
    const double unit = std::pow(10.0, -static_cast<double>(value.getPrecision(0)));
    return std::isfinite(number) && std::fabs(number) >= unit / 2;
}

double validOrZero(const CEinheiten& value)
{
    if (!value.isValid())
        return 0.0;
    const double number = static_cast<double>(value);
    return std::isfinite(number) ? number : 0.0;
}

int normalizeAngle(long long angle)
{
    // The remainder keeps the sign of the angle, so a negative one needs a full turn added: -45
    // becomes 315.
    angle %= 360;
    if (angle < 0)
        angle += 360;
    return static_cast<int>(angle);
}

CString formatTwo(double value)
{
    CString text;
    text.Format(u"%.2f", value);
    return text;
}

bool isRoomOrComponent(const CProElement* element)
{
    return element && (element->getType() == PT_RAUM || element->getType() == PT_RAUMBAUTEIL);
}

} // namespace

// --- construction ---

CZtBauteil::CZtBauteil()
    : CProElement(PT_RAUMBAUTEIL)
{
    m_flags |= kHidden | kNoPlaceholderRow | kConstructorMark;
}

// Null or non-positive width, height and U value leave the fields at their defaults. Inclination,
// ff, fc and gs are taken whenever given, so a 0 there is stored as well.
CZtBauteil::CZtBauteil(int kindValue, int enevClassValue, int orientationValue, const double* widthValue,
    const double* heightValue, const double* uValue, const double* inclinationValue, const double* ff, const double* fc,
    const double* gs)
    : CZtBauteil()
{
    kind = kindValue;
    enevClass = enevClassValue;
    orientationCode = orientationValue;
    if (widthValue && *widthValue > 0)
        width = *widthValue;
    if (heightValue && *heightValue > 0)
        height = *heightValue;
    if (uValue && *uValue > 0)
        uwertText = formatTwo(*uValue);
    if (inclinationValue)
        inclination = *inclinationValue;
    if (ff)
        ffFormula = formatTwo(*ff);
    if (fc)
        fcFormula = formatTwo(*fc);
    if (gs)
        gsFormula = formatTwo(*gs);
    rotation = 0;
    // The push must be matched by the pop below, so no return may come between them.
    pushFormulaDecimals(0);
    checkFormulaRange(gsFormula, u'G', 0.0f, 100.0f);
    popFormulaDecimals();
}

CZtBauteil::~CZtBauteil() = default;

// --- codes and texts ---

int CZtBauteil::findCodeIndex(LPCTSTR list, LPCTSTR code)
{
    // An empty code matches nothing, not even an empty entry.
    if (!list || !code || !*code)
        return -1;
    int index = 0;
    const char16_t* entry = list;
    for (;;) {
        const char16_t* e = entry;
        const char16_t* c = code;
        while (*e && *e != u'|' && *c && lowerAscii(*e) == lowerAscii(*c)) {
            ++e;
            ++c;
        }
        const bool entryEnds = !*e || *e == u'|';
        // The entry must be used up, and the code must end there or go on with a digit. With an
        // entry "AW", the codes "aw" and "AW03" match, while "A" and "AWX" do not.
        if (entryEnds && e != entry && (!*c || isDigit(*c)))
            return index;
        while (*entry && *entry != u'|')
            ++entry;
        if (!*entry)
            return -1;
        ++entry;
        ++index;
    }
}

bool CZtBauteil::getCodeListEntry(LPCTSTR list, CString& out, int index)
{
    // Emptied first, so a failed call never leaves an old text behind.
    out.Empty();
    if (!list || index < 0)
        return false;
    const char16_t* p = list;
    for (int i = 0; i < index; ++i) {
        while (*p && *p != u'|')
            ++p;
        // The list ends before the wanted entry. An entry that exists but is empty still returns
        // true, which is why getKindCode tests the text as well.
        if (!*p)
            return false;
        ++p;
    }
    const char16_t* end = p;
    while (*end && *end != u'|')
        ++end;
    out = CString(p, static_cast<int>(end - p));
    return true;
}

CString CZtBauteil::getKindCode(int kindValue, bool plain)
{
    CString code;
    if (kindValue < 1 || kindValue > kKindCount)
        return code;
    // The plain list serves the file and the fallback, the translated one the display. An empty
    // translated entry also falls back.
    if (plain || !getCodeListEntry(translatedList(kKindList), code, kindValue - 1) || code.IsEmpty())
        getCodeListEntry(kKindList, code, kindValue - 1);
    return code;
}

CString CZtBauteil::getStdAreaCode() const
{
    if (kind == 0)
        return CString();
    CString code = getKindCode(kind, false);
    // At least two digits: area 3 of a wall gives "AW03" where the list has "AW", and area 120
    // gives "AW120".
    if (stdArea)
        code.AppendFormat(u"%02d", stdArea->getNumber());
    return code;
}

CString CZtBauteil::getOrientationName(int orientationValue)
{
    if (orientationValue < 1 || orientationValue > 8)
        return CString();
    return CString(translateText(kOrientationNames[orientationValue - 1]));
}

CString CZtBauteil::getOrientationCode() const
{
    CString code;
    // The test also keeps out orientation 0, whose table entry is -1.
    if (orientationCode >= 1 && orientationCode <= 10)
        getCodeListEntry(translatedList(kOrientationList), code, kListIndexOfOrientation[orientationCode]);
    return code;
}

CString CZtBauteil::getOrientationChoices(int kindValue)
{
    // The last list position on offer. With 9 the whole list is offered, with 8 the entry at
    // position 9 is left out, and with 0 just the first remains.
    int last = -1;
    bool groundOnly = false;
    switch (kindValue) {
    case AF:
    case DA:
    case DF:
        last = 9;
        break;
    case AT:
    case AW:
    case IF:
    case IT:
    case IW:
        last = 8;
        break;
    case FB:
    case DE:
        groundOnly = true;
        break;
    case ABF:
        last = 0;
        break;
    default:
        return CString();
    }
    const CString list = translatedList(kOrientationList);
    CString result;
    CString entry;
    if (groundOnly) {
        // Floors and ceilings get the first and the last position and none of the compass
        // directions.
        for (int index : { 0, 9 }) {
            getCodeListEntry(list, entry, index);
            result += u'|';
            result += entry;
        }
        return result;
    }
    for (int index = 0; index <= last; ++index) {
        getCodeListEntry(list, entry, index);
        // The separator goes in front of each entry, so the result starts with one.
        result += u'|';
        result += entry;
    }
    return result;
}

CString CZtBauteil::getOrientationText(bool numeric) const
{
    CString text;
    // 0 means not set and gives an empty text, unlike the explicit none below, which shows as
    // dashes.
    if (orientationCode == 0)
        return text;
    if (orientationCode == kOrientationNone)
        return CString(u"--");
    if (orientationCode == kOrientationHorizontal)
        return CString(translateWordbookA("@Horizontal@H"));
    if (orientationCode < 1 || orientationCode > 8)
        return CString(u"?");
    // The direction's name fits only an exact 45-degree step, so a rotation forces the number even
    // when a name was asked for.
    if (!numeric && rotation == 0)
        return CString(translateWordbookA(kOrientationKeys[orientationCode - 1]));
    // Orientation 3 with rotation 10 gives 2 * 45 + 10 = 100 degrees. The sum is formed in long
    // long so that a large stored rotation cannot overflow.
    text.Format(u"%3d\u00B0", normalizeAngle(static_cast<long long>(orientationCode - 1) * 45 + rotation));
    return text;
}

void CZtBauteil::getEnevClassKey(CString& out) const
{
    out = enevClass >= 0 && enevClass < 20 ? CString(kEnevKeys[enevClass]) : CString();
}

// --- setters ---

bool CZtBauteil::setKindFromCode(LPCTSTR code, bool applyDefaults)
{
    const int index = kindIndexOf(code);
    // Tested before anything is written, so an unknown code leaves the component unchanged.
    if (index < 0 || index > 12)
        return false;
    kind = index + 1;
    // The digits are kept even when no area is found below, because afterLoad uses them for a
    // second try.
    m_linkNumber = 0;
    for (const char16_t* p = code; p && *p; ++p) {
        if (isDigit(*p)) {
            // The limit stops at nine digits, at most 999999999, which still fits an int.
            while (isDigit(*p) && m_linkNumber < 100000000)
                m_linkNumber = m_linkNumber * 10 + (*p++ - u'0');
            break;
        }
    }
    stdArea = dzt::elements::findStdFlaecheByCode(code);
    // A standard area must not link to itself or to another area, as the getters follow links
    // recursively.
    if (stdArea == this || isStandardArea())
        stdArea = nullptr;
    // The file reader passes false, because the values that follow in the attribute must not be
    // mixed with defaults.
    if (!applyDefaults)
        return true;
    auto windowFormulas = [this] {
        ffFormula = u"0.80";
        fcFormula = u"0.5";
        gsFormula = u"80";
    };
    // A kind without a case, AW among them, keeps its present orientation and formulas.
    switch (kind) {
    case AF:
        windowOption = true;
        windowFormulas();
        break;
    case AT:
        windowFormulas();
        break;
    case DA:
        orientationCode = kOrientationHorizontal;
        break;
    case IF:
        windowOption = true;
        windowFormulas();
        orientationCode = 0;
        break;
    case IT:
    case DF:
        windowFormulas();
        orientationCode = 0;
        break;
    case IW:
    case FB:
    case DE:
        orientationCode = 0;
        break;
    case ABF:
        orientationCode = kOrientationNone;
        break;
    default:
        break;
    }
    return true;
}

bool CZtBauteil::setOrientationText(LPCTSTR text)
{
    CString value(text ? text : u"");
    value.Trim();
    if (value.IsEmpty())
        return false;
    // Everything from the degree sign on is cut off, so the text made by getOrientationText can be
    // read back.
    const int degree = value.Find(u'\u00B0');
    if (degree >= 0)
        value = value.Left(degree);
    value.Trim();
    if (!value.IsEmpty() && isNumberText(value)) {
        const double number = formulaTextToDouble(value);
        // The limit keeps the rounding below within the range of its result.
        if (!std::isfinite(number) || std::fabs(number) > 1e9)
            return false;
        // 100 gives orientation 100 / 45 + 1 = 3 and rotation 10; -45 becomes 315, which is
        // orientation 8 and rotation 0.
        const int angle = normalizeAngle(std::llround(number));
        orientationCode = angle / 45 + 1;
        rotation = angle % 45;
        return true;
    }
    // A code stands for an exact direction, so the rotation from an earlier number is dropped.
    rotation = 0;
    return setOrientationFromText(value);
}

bool CZtBauteil::setOrientationFromText(LPCTSTR text)
{
    CString code(text ? text : u"");
    code.Trim();
    static constexpr const char16_t* kKeypad[10]
        = { nullptr, u"SW", u"S", u"SO", u"W", u"--", u"O", u"NW", u"N", u"NO" };
    // The digits lie as on a number pad with north at the top: 8 is N, 6 is O, 2 is S, 4 is W and
    // 5 is none. 0 has no entry and is kept out.
    if (code.GetLength() == 1 && isDigit(code[0]) && code[0] != u'0')
        code = kKeypad[code[0] - u'0'];
    const bool none = code.IsEmpty() || code[0] == u'-' || code[0] == u'5' || code == u"--";
    if (!none) {
        const int index = orientationIndexOf(code);
        if (index < 0)
            return false;
        // The first list entry is the translated word for none. The second call takes the branch
        // for none straight away, so it goes no deeper.
        if (index == 0)
            return setOrientationFromText(u"--");
        const int value = kOrientationOfListIndex[index];
        CProElement* wall = getParent();
        // A component with a direction of its own cannot stay inside a wall, so it is lifted out
        // into the room beside that wall.
        if (isNested() && wall && wall->getParent()) {
            CProElement* room = wall->getParent();
            int position = 0;
            for (const auto& sibling : room->children()) {
                if (sibling.get() == wall)
                    break;
                // Only components count, since the room may have other children in between.
                position += sibling->getType() == PT_RAUMBAUTEIL ? 1 : 0;
            }
            // The project flag selects the place behind or in front of the wall; without a project
            // it is behind. For a wall with two components before it, the new position is 3 or 2.
            const bool after = !dzt::model::projektExists() || getCurrentProjekt()->componentInsertionFlag != 0;
            // The false keeps the object alive; it is added to the room on the next line.
            wall->removeChild(this, false);
            room->addChild(this, kInsert, after ? position + 1 : position);
        }
        orientationCode = value;
        return true;
    }
    CProElement* room = getParent();
    // Without a room there is no wall to join, and a nested component already has one.
    if (!room || isNested())
        return true;
    // The same flag as above, so that the direction of the move agrees: the wall is sought before
    // the component when set, after it otherwise.
    const bool follow = !dzt::model::projektExists() || getCurrentProjekt()->componentInsertionFlag != 0;
    CZtBauteil* target = nullptr;
    const auto& siblings = room->children();
    auto self = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (self == siblings.end())
        return false;
    if (follow) {
        // Walks backwards to the nearest component and skips other children. The search stops at
        // that one, whatever its kind.
        for (auto it = self; it != siblings.begin();) {
            --it;
            if ((*it)->getType() == PT_RAUMBAUTEIL) {
                target = dynamic_cast<CZtBauteil*>(it->get());
                break;
            }
        }
        if (!target || target->kind == Z)
            return false;
    } else {
        for (auto it = self + 1; it != siblings.end(); ++it) {
            if ((*it)->getType() == PT_RAUMBAUTEIL) {
                target = dynamic_cast<CZtBauteil*>(it->get());
                break;
            }
        }
        if (!target)
            return false;
    }
    // Detached first, so the component is not in two child lists at once.
    room->removeChild(this, false);
    target->addChild(this, kInsert, -1);
    if (follow) {
        // Its own nested components move along to the same wall.
        std::vector<CProElement*> nested;
        // Gathered in a list of its own, because each move takes an element out of m_children.
        for (const auto& child : m_children) {
            if (child->getType() == PT_RAUMBAUTEIL)
                nested.push_back(child.get());
        }
        for (CProElement* child : nested) {
            removeChild(child, false);
            target->addChild(child, kInsert, -1);
        }
    }
    orientationCode = kOrientationNone;
    return true;
}

bool CZtBauteil::setEnevClass(int value, bool check, bool tableA, bool tableB)
{
    // Without the check the value is stored as it is, even outside the tables.
    if (!check) {
        enevClass = value;
        return true;
    }
    // Keeps the index within the 21 table entries and the shift within the known kinds. With check
    // on and neither table chosen, each value is refused.
    const bool inTables = value >= 0 && value <= 20 && kind >= 1 && kind <= kKindCount;
    bool allowed = false;
    if (inTables && tableA)
        allowed = (kTableA[value] & bit(kind)) != 0;
    // Permission in one of the chosen tables is enough; the second is asked only when the first
    // gave none.
    if (!allowed && inTables && tableB)
        allowed = (kTableB[value] & bit(kind)) != 0;
    if (allowed)
        enevClass = value;
    return allowed;
}

bool CZtBauteil::setEnevClassFromKey(LPCTSTR key, bool check, bool tableA, bool tableB)
{
    const CString wanted(key ? key : u"");
    int value = -1;
    if (wanted.IsEmpty()) {
        value = kClassNone;
    } else if (wanted.CompareNoCase(u"grn") == 0) {
        value = 19;
    } else {
        for (int i = 0; i < 19; ++i) {
            if (wanted.CompareNoCase(kEnevKeys[i]) == 0) {
                value = i;
                break;
            }
        }
    }
    // An unknown key leaves the class as it was.
    if (value < 0)
        return false;
    return setEnevClass(value, check, tableA, tableB);
}

void CZtBauteil::setAreaFromText(LPCTSTR text)
{
    area = formulaTextToDouble(text ? text : u"");
}

void CZtBauteil::expandCount()
{
    // Written as a negation so that a count that is not a number also ends here.
    if (!(count > 1) || !std::isfinite(count))
        return;
    // At most 10000 pieces, and a fraction is cut off: 3.7 gives 3, this component and two clones.
    const double limited = std::min(count, 10000.0);
    const int n = static_cast<int>(limited);
    // Set before the loop, because the clones are made from this component and must not carry the
    // old count.
    count = 1;
    CProElement* parent = getParent();
    if (!parent)
        return;
    for (int i = 1; i < n; ++i)
        parent->addChild(this, kClone, -1);
}

void CZtBauteil::dropKeptAttributes()
{
    // The list owns its attributes; it is cleared afterwards so that no deleted pointer stays in
    // it.
    for (CProAttBase* attribute : m_keptAttributes)
        delete attribute;
    m_keptAttributes.clear();
}

// --- values ---

double CZtBauteil::getWidth() const
{
    // The pattern of most value getters: a positive value of the standard area wins, else the own
    // field counts. The area has no link itself, so the call ends after one step.
    if (stdArea) {
        const double inherited = stdArea->getWidth();
        if (inherited > 0)
            return inherited;
    }
    return validOrZero(width);
}

double CZtBauteil::getHeight() const
{
    if (stdArea) {
        const double inherited = stdArea->getHeight();
        if (inherited > 0)
            return inherited;
    }
    return validOrZero(height);
}

void CZtBauteil::getWidthValue(CMFtFt& out) const
{
    if (stdArea) {
        CMFtFt inherited;
        stdArea->getWidthValue(inherited);
        // The same choice as in getWidth, but the whole unit value is handed over instead of a
        // bare number.
        if (inherited.isValid() && static_cast<double>(inherited) > 0) {
            out.copyFrom(inherited);
            return;
        }
    }
    out.copyFrom(width);
}

void CZtBauteil::getHeightValue(CztHoehe& out) const
{
    if (stdArea) {
        CztHoehe inherited;
        stdArea->getHeightValue(inherited);
        // Judged at display precision: an inherited 0.001 at precision 2 counts as not set, and
        // the own height is used.
        if (nonZeroAtPrecision(inherited)) {
            out.copyFrom(inherited);
            return;
        }
    }
    out.copyFrom(height);
}

CString CZtBauteil::getUwertText() const
{
    if (stdArea) {
        CString inherited = stdArea->getUwertText();
        if (!inherited.IsEmpty())
            return inherited;
    }
    return uwertText;
}

double CZtBauteil::getUwert() const
{
    if (stdArea) {
        const double inherited = stdArea->getUwert();
        if (inherited > 0)
            return inherited;
    }
    // Works on a copy, so whatever the variable check does to the text, the stored formula stays
    // as entered.
    CString text = uwertText;
    if (text.IsEmpty())
        return 0.0;
    // Class 2, ground contact, is checked with the letter R, every other class with K.
    checkVariableFormula(text, isGroundContact() ? u'R' : u'K');
    return evaluated(text);
}

double CZtBauteil::getFf() const
{
    if (stdArea) {
        const double inherited = stdArea->getFf();
        if (inherited > 0)
            return inherited;
    }
    return evaluated(ffFormula);
}

double CZtBauteil::getFc() const
{
    if (stdArea) {
        const double inherited = stdArea->getFc();
        if (inherited > 0)
            return inherited;
    }
    return evaluated(fcFormula);
}

double CZtBauteil::getGs() const
{
    if (stdArea) {
        const double inherited = stdArea->getGs();
        if (inherited > 0)
            return inherited;
    }
    return evaluated(gsFormula);
}

CString CZtBauteil::getFfText() const
{
    // The same test as in getFf, so text and number come from the same source.
    if (stdArea && stdArea->getFf() > 0)
        return stdArea->getFfText();
    return ffFormula;
}

CString CZtBauteil::getFcText() const
{
    if (stdArea && stdArea->getFc() > 0)
        return stdArea->getFcText();
    return fcFormula;
}

CString CZtBauteil::getGsText() const
{
    if (stdArea && stdArea->getGs() > 0)
        return stdArea->getGsText();
    return gsFormula;
}

double CZtBauteil::getArea() const
{
    if (stdArea) {
        const double inherited = stdArea->getArea();
        // Unlike width and height, a negative inherited area is accepted too; only 0 counts as not
        // set.
        if (inherited != 0)
            return inherited;
    }
    if (!hasArea())
        return 0.0;
    // An entered area takes precedence over the dimensions: with 4 x 2.5 and an entered 12 the
    // result is 12, without it 10.
    if (nonZeroAtPrecision(area))
        return static_cast<double>(area);
    return getHeight() * getWidth();
}

double CZtBauteil::getNetArea() const
{
    double net = getArea();
    for (const auto& child : m_children) {
        if (child->getType() != PT_RAUMBAUTEIL)
            continue;
        if (const auto* nested = dynamic_cast<const CZtBauteil*>(child.get()))
            net -= nested->getNetArea();
    }
    return net;
}

bool CZtBauteil::isAreaFromDimensions() const
{
    if (!hasArea())
        return false;
    // Compared as texts with two decimals, so differences that do not show there are ignored.
    return formatTwo(getWidth() * getHeight()) == formatTwo(getArea());
}

bool CZtBauteil::isNested() const
{
    return m_parent && m_parent->getType() == PT_RAUMBAUTEIL;
}

bool CZtBauteil::isExterior() const
{
    return enevClass == 0;
}

bool CZtBauteil::isGroundContact() const
{
    return enevClass == 2;
}

bool CZtBauteil::isReferenced() const
{
    // Answers from the map that checkElement fills, where a component enters itself as a user of
    // its area at level 0. The cast only suits the lookup; nothing is changed.
    return getElementUser(const_cast<CZtBauteil*>(this)) != nullptr;
}

// --- fields ---

CString CZtBauteil::kindCodeField() const
{
    // Uses the untranslated list, so that the code in the file does not depend on the language.
    CString code = getKindCode(kind, true);
    if (!code.IsEmpty() && stdArea)
        code.AppendFormat(u"%02d", stdArea->getNumber());
    return code;
}

void CZtBauteil::setKindCodeField(CString code)
{
    // Cleared first, because setKindFromCode returns on an unknown code before it touches the
    // link.
    stdArea = nullptr;
    if (!setKindFromCode(code, false))
        kind = 0;
    // A standard area links to none, so no chain of links can close on itself.
    if (isStandardArea())
        stdArea = nullptr;
}

void CZtBauteil::setOrientationField(int value)
{
    // The parent must already be set when the attribute is read, since a nested component drops
    // the stored orientation.
    orientationCode = isNested() ? kOrientationNone : value;
}

bool CZtBauteil::isStandardArea() const
{
    return m_parent && m_parent->getType() == PT_STDFLGRUPPE;
}

int CZtBauteil::secondClassField() const
{
    // Outside the reading of a standard area this is enevClass itself, so both class fields are
    // written with the same value.
    return m_readingScratch ? m_secondClassScratch : enevClass;
}

void CZtBauteil::setSecondClassField(int value)
{
    if (m_readingScratch)
        m_secondClassScratch = value;
    else
        enevClass = value;
}

// --- element slots ---

bool CZtBauteil::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::model::tagEqualsNoCase(name, u"GD")) {
        // A standard area reads the second class into a scratch value; a missing one means none.
        m_readingScratch = isStandardArea();
        // A marker that tells afterwards whether the attribute brought a second class at all.
        m_secondClassScratch = kNotRead;
        dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
        if (m_readingScratch && m_secondClassScratch == kNotRead)
            enevClass = kClassNone;
        // Switched off again, or the field would go on answering with the scratch value.
        m_readingScratch = false;
        return true;
    }
    if (name && dzt::model::tagEqualsNoCase(name, u"EnEVElex")) {
        CString text(value ? value : u"");
        const int separator = text.Find(u':');
        // Only the part before the colon is the value: "1.5:2" gives 1.5. The base still receives
        // the full text.
        if (separator >= 0)
            text = text.Left(separator);
        enevValue = formulaTextToDouble(text);
        CProElement::setProNodeAttribut(name, value, loading);
        return true;
    }
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CZtBauteil::setProNode(CProNodeBase* node, bool loading)
{
    return CProElement::setProNode(node, loading);
}

CProElement* CZtBauteil::addChild(CProElement* child, int mode, int position)
{
    CProElement* added = CProElement::addChild(child, mode, position);
    // Works on the element that addChild returned, which for a clone is the new one and not the
    // argument.
    if (auto* component = dynamic_cast<CZtBauteil*>(added); component && added->getType() == PT_RAUMBAUTEIL)
        component->orientationCode = kOrientationNone;
    return added;
}

LPCTSTR CZtBauteil::getName()
{
    // Built in a member because the returned pointer must outlive the call; the next call
    // overwrites it.
    m_displayText = getStdAreaCode();
    m_displayText += m_name;
    if (!m_name.IsEmpty())
        return m_displayText;
    const double w = getWidth();
    const double h = getHeight();
    switch (kind) {
    case AF:
    case AT:
    case IF:
    case IT:
    case DF:
    case FB:
    case DE:
        // Without both dimensions the area is shown instead: "AF03 (1.20 x 1.50)" or "AF03 (1.80
        // m²)".
        if (w * h > 0)
            m_displayText.AppendFormat(u" (%.2f x %.2f)", w, h);
        else
            m_displayText.AppendFormat(u" (%.2f m\u00B2)", getArea());
        break;
    case AW:
    case IW:
        if (w * h > 0)
            m_displayText.AppendFormat(u" %s (%.2f x %.2f)", getOrientationName(orientationCode), w, h);
        else
            m_displayText.AppendFormat(u" %s (%.2f m\u00B2)", getOrientationName(orientationCode), getArea());
        break;
    default:
        break;
    }
    return m_displayText;
}

double CZtBauteil::getDoubleValue(DWORD code, double defaultValue)
{
    // Both values belong to the surroundings, so the question goes up the parents; without a
    // parent the answer is 0 and not the caller's default.
    if (code == dzt::model::makeValueCode("RTIK") || code == dzt::model::makeValueCode("RTI_"))
        return m_parent ? m_parent->getDoubleValue(code, 0) : 0;
    return CProElement::getDoubleValue(code, defaultValue);
}

int CZtBauteil::getIconIndex()
{
    // Two images per kind, so kind 3 starts 6 after the first.
    return dzt::model::baseTreeImages().roomComponents + kind * 2;
}

bool CZtBauteil::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    // With the attributes gone, the merge takes over child nodes only and this component's own
    // values stay.
    while (CProAttBase* attribute = node->getFirstAttribute())
        node->removeAttribute(attribute);
    return CProElement::mergeProNode(node, argument);
}

bool CZtBauteil::checkElement(int level)
{
    const bool result = CProElement::checkElement(level);
    if (level == 0) {
        m_problemCount = 0;
        takeFormulaErrorCount();
        flags &= ~kInUseFlag;
        // A wall of 20 with count 2 starts at 40; a nested window of 2 with count 3 takes off 6
        // and leaves 34.
        netAreaTotal = getArea() * count;
        // Standard areas hang in a group, so their nested parts are not deducted.
        if (isRoomOrComponent(m_parent)) {
            for (const auto& child : m_children) {
                auto* nested = dynamic_cast<CZtBauteil*>(child.get());
                if (!nested || child->getType() != PT_RAUMBAUTEIL)
                    continue;
                m_problemCount += nested->getProblemCount();
                netAreaTotal -= nested->getArea() * nested->count;
            }
        }
        if (stdArea)
            setElementUser(stdArea, this);
    } else if (level == 1) {
        if (isRoomOrComponent(m_parent) && kind != Z && kind != ABF) {
            // The U value text is tried as a catalogue code; a plain number that matches no entry
            // registers nothing.
            if (CProElement* catalogue = CBauteilElement::findByCode(uwertText))
                setElementUser(catalogue, this);
        }
    }
    return result;
}

void CZtBauteil::afterLoad()
{
    // A file may bring its rooms before its standard areas: the code links once all is read.
    if (!stdArea && m_linkNumber > 0 && kind != 0 && !isStandardArea()) {
        CString code = getKindCode(kind, true);
        // Rebuilt from the kind and the kept digits: link number 3 becomes "03", as the code was
        // written.
        code.AppendFormat(u"%02d", m_linkNumber);
        stdArea = dzt::elements::findStdFlaecheByCode(code);
    }
    for (const auto& child : m_children) {
        if (child->getType() == PT_RAUMBAUTEIL)
            child->afterLoad();
    }
    for (CString* formula : { &fcFormula, &ffFormula, &gsFormula }) {
        // The negation also catches a result that is not a number. An emptied formula counts as
        // not set.
        if (!(evaluated(*formula) > 0))
            formula->Empty();
    }
    // Forces a class that suits the kind: AW keeps 2 and otherwise gets 0, DA gets 0, DE turns 0
    // into 1, and the inner kinds turn 0 and 2 into 1.
    switch (kind) {
    case AW:
        if (enevClass != 2)
            enevClass = 0;
        break;
    case DA:
        enevClass = 0;
        break;
    case DE:
        if (enevClass == 0)
            enevClass = 1;
        break;
    case IW:
    case IF:
    case IT:
        if (enevClass == 0 || enevClass == 2)
            enevClass = 1;
        break;
    default:
        break;
    }
    // Must follow the switch, since an IF read with class 0 has only just become class 1.
    if (kind == AF || (kind == IF && enevClass == 1))
        windowOption = isSnipMode() == 0;
    // The rest after the three-character mark refers to a catalogue element, first as a drawing
    // handle and then as a name. When neither finds one, the text stays as it is, mark included.
    if (uwertText.Left(3) == u"#H#") {
        const CString reference = uwertText.Mid(3);
        CProElement* found = dzt::cadServices().findElementByHandle(
            dzt::CadView::TwoD, nullptr, reference, dzt::CadHandleKind::Entity);
        if (!dynamic_cast<CBauteilElement*>(found))
            found = CBauteilElement::findByName(nullptr, reference);
        if (found)
            uwertText = found->getNumberText();
    }
    // Has to come after the loop above, which may have emptied the formula.
    if ((kind == AF || kind == AT || kind == DF) && gsFormula.IsEmpty())
        gsFormula = u"G01";
    // The base pass runs last, so it meets fields that are already settled.
    CProElement::afterLoad();
}

// --- what the building structure asks ---

CString CZtBauteil::heightText() const
{
    // This is the component's own height; a linked area's height is left out.
    CString text;
    height.formatPlain(text);
    return text;
}

void CZtBauteil::setHeight(const CEinheiten& value)
{
    height = value;
}

void CZtBauteil::exchangeSurface(const dzt::SurfaceExchangeChoice& choice)
{
    if (kind == FB && choice.floorPart) {
        if (!choice.energyClassKey.IsEmpty())
            setEnevClassFromKey(choice.energyClassKey, true, false, true);
        // A given text takes precedence over the number, and nothing is written unless the choice
        // marks the temperature as valid.
        if (choice.temperatureValid) {
            if (!choice.temperatureText.IsEmpty())
                setStringValue(kCodeSurfaceTemperature, choice.temperatureText);
            else
                setDoubleValue(kCodeSurfaceTemperature, choice.temperature);
        }
        if (!choice.floorUValue.IsEmpty())
            uwertText = choice.floorUValue;
    } else if (kind == DE && choice.ceilingPart) {
        if (!choice.ceilingUValue.IsEmpty())
            uwertText = choice.ceilingUValue;
        if (choice.ceilingsToRoofs) {
            // The sizes in effect may come from the standard area. They are copied into the own
            // fields before the link is cut, or the new roof would lose them.
            CMFtFt w;
            CztHoehe h;
            getWidthValue(w);
            getHeightValue(h);
            width.copyFrom(w);
            height.copyFrom(h);
            kind = DA;
            stdArea = nullptr;
        }
        if (!choice.wFormula.IsEmpty())
            setStringValue(kCodeWFormula, choice.wFormula);
    }
}

// --- standard areas by code ---

namespace dzt::elements {

CZtBauteil* findStdFlaecheByCode(LPCTSTR code)
{
    if (!code || !dzt::model::projektExists())
        return nullptr;
    CString letters;
    const char16_t* p = code;
    // Collects everything before the first digit. If the length limit stops it earlier, no digit
    // follows and the code is refused below.
    while (*p && !isDigit(*p) && letters.GetLength() < 259)
        letters += *p++;
    letters.MakeUpper();
    const int index = kindIndexOf(letters);
    if (index < 0 || index > 12)
        return nullptr;
    long long number = 0;
    bool digits = false;
    // Stops once the number has nine digits, so a long row of digits cannot overflow.
    while (isDigit(*p) && number < 100000000) {
        number = number * 10 + (*p++ - u'0');
        digits = true;
    }
    // Letters alone, or a number of 0 as in "AW00", name no area.
    if (!digits || number <= 0)
        return nullptr;
    CProElement* vars = getCurrentProjekt()->getVarsTreeItem();
    CProElement* folder = vars ? vars->getChildOfType(PT_STDFLAECHEN) : nullptr;
    if (!folder)
        return nullptr;
    for (const auto& child : folder->children()) {
        auto* group = dynamic_cast<CVarsStdFlGruppe*>(child.get());
        if (!group || group->kind() != index + 1)
            continue;
        for (const auto& area : group->children()) {
            // Numbers are compared, not texts, so "AW3" and "AW03" find the same area.
            if (area->getNumber() == number)
                return dynamic_cast<CZtBauteil*>(area.get());
        }
        // The first group of the kind decides; further groups are not searched.
        return nullptr;
    }
    return nullptr;
}

} // namespace dzt::elements
