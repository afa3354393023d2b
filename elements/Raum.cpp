/*
 * Holds one room's dimensions, temperatures and loads and answers for them by method or by value
 * code. What is left unset is derived on demand: heights come from the floor, areas from length
 * and width, volumes from area and height, so a changed input shows in the next answer. Loading
 * fills the fields through kFieldTable, and afterLoad then drops an enclosing area that merely
 * repeats the formula. Changes of room height or ceiling thickness must judge that formula with
 * the old values before storing the new ones.
 */
#include "elements/Raum.h"

#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "base/text/RecordFields.h"
#include "elements/Geschoss.h"
#include "elements/RoomComponentAccess.h"
#include "elements/Structure.h"
#include "model/element/ValueCode.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <cmath>
#include <string_view>

using dzt::model::FieldKind;
using dzt::model::field;
using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(Raum, CObject)

dzt::elements::RoomComponentAccess::~RoomComponentAccess() = default;

// All entries share the attribute GD and carry no key of their own, so a value is known by its
// position alone. Moving or inserting an entry would shift what is read from stored projects.
constinit const dzt::model::ElementField Raum::kFields[] = {
    field<&Raum::roomTemp>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::length>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::width>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::roomHeight>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::enclosingArea>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::sillHeight>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::ceilingThickness>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::floorAreaManual>(u"GD", 0, FieldKind::Double),
    field<&Raum::volumeFormula>(u"GD", 0, FieldKind::Text),
    field<&Raum::netLength>(u"GD", 0, FieldKind::Double),
    field<&Raum::netWidth>(u"GD", 0, FieldKind::Double),
    field<&Raum::netFloorAreaManual>(u"GD", 0, FieldKind::Double),
    field<&Raum::netVolumeManual>(u"GD", 0, FieldKind::Double),
    field<&Raum::coolingTemp>(u"GD", 0, FieldKind::UnitValue),
    field<&Raum::heatLoadField, &Raum::setHeatLoadField>(u"GD", 0, FieldKind::Double),
    // Written twice; the second field read wins.
    field<&Raum::volumeFormula>(u"GD", 0, FieldKind::Text),
    field<&Raum::specHeatLoad>(u"GD", 0, FieldKind::Double),
    field<&Raum::roomType>(u"GD", 0, FieldKind::Int),
    field<&Raum::coolingLoadField, &Raum::setCoolingLoadField>(u"GD", 0, FieldKind::Double),
    field<&Raum::specCoolingLoad>(u"GD", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable Raum::kFieldTable { Raum::kFields };

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;
constexpr DWORD kConstructorMark = 0x80;
constexpr DWORD kCodeSillHeight = 0x7A7A7A80;
constexpr DWORD kCodeDoorCount = 0x7A7A7A82;
// setProperty hands these two codes on to child elements without interpreting them.
constexpr DWORD kCodePassedOn1 = 0x7A7A7A7D;
constexpr DWORD kCodePassedOn2 = 0x7A7A7A7E;
// Items other modules register under rooms.
constexpr enProType kItemType5500 = static_cast<enProType>(5500);
constexpr enProType kItemType5000 = static_cast<enProType>(5000);

bool isSet(const CEinheiten& value)
{
    return value.isValid();
}

// A length that is not set counts as 0.
double lengthOrZero(const CEinheiten& value)
{
    return value.isValid() ? static_cast<double>(value) : 0.0;
}

// Lets applyRoomHeightChange compare heights in their written form instead of as doubles.
CString plainText(const CztHoehe& height)
{
    CString text;
    height.formatPlain(text);
    return text;
}

// Asked of the current project on each call, so the placement answers below change with its flag.
bool apartmentMode()
{
    return getCurrentProjekt()->apartmentFlag != 0;
}

} // namespace

Raum::Raum()
    : CProElement(PT_RAUM)
{
    m_name = translateTextW(u"unbenannt");
    // A pattern already set by the base class is kept.
    if (m_namePattern.IsEmpty())
        m_namePattern = u"$NR2";
    m_flags |= kNoPlaceholderRow | kExpandByDefault | kExpanded | kConstructorMark;
    m_templateId = 0;
}

Raum::~Raum() = default;

// Looks two levels up, at the parent of the room's parent. Null when the room has no parent or the
// element there is no Geschoss; the height getters then fall back to 0.
Geschoss* Raum::getFloor() const
{
    if (m_type != PT_RAUM || !m_parent)
        return nullptr;
    return dynamic_cast<Geschoss*>(m_parent->getParent());
}

// --- reading and writing ---

bool Raum::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (!name)
        return false;
    const std::u16string_view n(name);
    if (n == u"GD") {
        dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
        // NaN passes both range comparisons, so isfinite is needed beside them. A value of 1000 is
        // kept, 1000.5 becomes 0.
        if (specHeatLoad < -1000 || specHeatLoad > 1000 || !std::isfinite(specHeatLoad))
            specHeatLoad = 0;
        return true;
    }
    // Accepted but not stored, because writeExport works it out anew on every write.
    if (n == u"Exp")
        return true;
    // Only the exact names are the room's: another spelling stays as a foreign attribute.
    if (dzt::model::tagEqualsNoCase(name, u"GD"))
        return false;
    return CProElement::setProNodeAttribut(name, value, loading);
}

void Raum::writeAttributes(CProNodeBase& node)
{
    dzt::model::writeFieldAttributes(fieldTable(), *this, node);
    writeExport(node);
}

void Raum::writeExport(CProNodeBase& node)
{
    if (m_type != PT_RAUM)
        return;
    // The values are derived ones, and the order of the add calls is their order in the attribute:
    // number, temperature, volume.
    dzt::AttValueWriter writer;
    writer.addText(getNumberText());
    writer.addDouble(static_cast<double>(roomTemp));
    writer.addDouble(getRoomVolume());
    writer.takeInto(*node.addAttribute(u"Exp", u""));
}

CProNodeBase* Raum::getProNode()
{
    // The base appends the field table's "GD"; "Exp" follows it.
    CProNodeBase* node = CProElement::getProNode();
    if (node)
        writeExport(*node);
    return node;
}

void Raum::afterLoad()
{
    if (isSet(enclosingArea)) {
        // The copy preserves the value as entered, since the field itself has to be emptied for
        // the comparison.
        CM2Ft2Ft2 kept;
        kept.copyFrom(enclosingArea);
        const double manual = roundToDecimals(static_cast<double>(enclosingArea), 2);
        // Must come before the formula is asked: getEnclosingArea(false) prefers a set value, so
        // the manual area would otherwise be compared with itself.
        enclosingArea.setEmpty();
        const double formula = roundToDecimals(getEnclosingArea(false), 2);
        // Only a positive area that differs at two decimals is put back. With a formula result of
        // 85, a stored 85.001 stays cleared and follows the dimensions from now on, while 90 is
        // restored.
        if (manual != formula && manual > 0)
            enclosingArea.copyFrom(kept);
    }
    CProElement::afterLoad();
}

// --- placement ---

bool Raum::canBeChildOf(CProElement* parent)
{
    if (!parent)
        return false;
    // Templates belong in the room-template list and nowhere else, whatever the apartment mode.
    if (isTemplate())
        return parent->getType() == PT_VARSRAUMLISTE;
    return parent->getType() == (apartmentMode() ? PT_WOHNUNG : PT_GESCHOSS);
}

bool Raum::canMoveTo(CProElement* target)
{
    if (!target)
        return false;
    if (apartmentMode())
        return target != m_parent && target->getType() == PT_WOHNUNG;
    // Outside apartment mode the target is compared with the parent's parent, so a move to the
    // floor the room is already on is refused.
    const CProElement* floor = m_parent ? m_parent->getParent() : nullptr;
    return target != floor && target->getType() == PT_GESCHOSS;
}

int Raum::syncCadObjects()
{
    return dzt::elements::cadBracketOpens() ? 1 : 0;
}

// --- identity and values ---

CString Raum::getNumberText()
{
    if (isTemplate())
        return CString();
    return CProElement::getNumberText();
}

int Raum::getIconIndex()
{
    if (isTemplate())
        return 16;
    return CProElement::getIconIndex();
}

bool Raum::isComplete()
{
    // True once an area is entered or both length and width give one.
    return getFloorArea() != 0;
}

bool Raum::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == makeValueCode("BEZ_")) {
        LPCTSTR name = getName();
        // This code answers with a text instead of a number, and a failed copy is passed on as the
        // result.
        return dzt::elements::mallocTextCopy(CString(name ? name : u""), value);
    }
    if (code == makeValueCode("IBAD")) {
        value = isBathroom() ? 1 : 0;
        return true;
    }
    if (code == makeValueCode("RTI_")) {
        // A negative temperature is widened to a large unsigned value, so the reader has to
        // convert it back to int.
        value = static_cast<DWORD_PTR>(dzt::elements::truncatedToInt(static_cast<double>(roomTemp)));
        return true;
    }
    if (code == makeValueCode("NR__")) {
        value = static_cast<DWORD_PTR>(m_number);
        return true;
    }
    return false;
}

bool Raum::setProperty(DWORD code, DWORD_PTR value)
{
    if (code != kCodePassedOn1 && code != kCodePassedOn2)
        return false;
    // Children of both types get the value unchanged; the answer is true even if the room has none
    // of them.
    setChildrenProperty(code, value, kItemType5500);
    setChildrenProperty(code, value, kItemType5000);
    return true;
}

double Raum::getDoubleValue(DWORD code, double defaultValue)
{
    double value = defaultValue;
    if (code == makeValueCode("RTIK")) {
        value = static_cast<double>(coolingTemp);
    } else if (code == makeValueCode("RTI_")) {
        value = static_cast<double>(roomTemp);
    } else if (code == makeValueCode("HUEB")) {
        Geschoss* floor = getFloor();
        // Returns directly, so the base class is not asked for this code, and without a floor the
        // answer is 0 rather than the caller's default.
        return floor ? floor->getDoubleValue(code, 0) : 0.0;
    } else if (code == kCodeSillHeight) {
        value = getSillHeight();
    } else if (code == kCodeDoorCount) {
        value = doorCount();
    }
    // A value equal to the caller's default is no answer: the template and the extensions are
    // asked. A NaN default (a caller that wants to tell "no answer") counts as equal to itself.
    if (value == defaultValue || (std::isnan(value) && std::isnan(defaultValue)))
        return CProElement::getDoubleValue(code, defaultValue);
    return value;
}

int Raum::getIntValueByCode(DWORD code, int defaultValue)
{
    // The room's own temperature is final here: unlike in getDoubleValue, a value equal to the
    // default does not lead on to the base class.
    if (code == makeValueCode("RTI_"))
        return dzt::elements::truncatedToInt(static_cast<double>(roomTemp));
    return CProElement::getIntValue(code, defaultValue);
}

int Raum::doorCount() const
{
    double doors = 0;
    for (const auto& child : m_children) {
        // Doors are looked for one level down, inside the room's children; a door directly below
        // the room is not counted.
        for (const auto& nested : child->children()) {
            auto* part = dynamic_cast<dzt::elements::RoomComponentAccess*>(nested.get());
            if (!part)
                continue;
            const int kind = part->componentKind();
            // Each count is cut to whole doors before it is added, so two entries of 1.5 give 2,
            // not 3.
            if (kind == dzt::elements::kKindOuterDoor || kind == dzt::elements::kKindInnerDoor)
                doors += std::trunc(part->componentCount());
        }
    }
    return dzt::elements::truncatedToInt(doors);
}

// --- temperatures ---

void Raum::getRoomTemp(CEinheiten& out) const
{
    out = roomTemp;
}

void Raum::setRoomTemp(const CEinheiten& value)
{
    roomTemp = value;
    setProjektModified();
}

void Raum::getCoolingTemp(CEinheiten& out) const
{
    out = coolingTemp;
}

void Raum::setCoolingTemp(const CEinheiten& value)
{
    coolingTemp = value;
    setProjektModified();
}

// --- heights ---

double Raum::getRoomHeight() const
{
    // The room's own height overrides the storey height of the floor. getCeilingThickness and
    // getSillHeight follow the same order, each ending at 0 without a floor.
    if (isSet(roomHeight))
        return static_cast<double>(roomHeight);
    const Geschoss* floor = getFloor();
    return floor ? floor->getStoreyHeight() : 0.0;
}

double Raum::getCeilingThickness() const
{
    if (isSet(ceilingThickness))
        return static_cast<double>(ceilingThickness);
    const Geschoss* floor = getFloor();
    return floor ? floor->getCeilingThickness() : 0.0;
}

double Raum::getClearHeight() const
{
    // Both parts may come from different places, for example an own height of 2.75 less a floor's
    // ceiling of 0.25, which gives 2.5.
    return getRoomHeight() - getCeilingThickness();
}

double Raum::getSillHeight() const
{
    if (isSet(sillHeight))
        return static_cast<double>(sillHeight);
    const Geschoss* floor = getFloor();
    return floor ? floor->getSillHeight() : 0.0;
}

CEinheiten& Raum::getSillHeightValue(CEinheiten& out) const
{
    // With neither an own value nor a floor, out keeps what the caller put in.
    if (isSet(sillHeight))
        out.copyFrom(sillHeight);
    else if (const Geschoss* floor = getFloor())
        floor->getSillHeightValue(out);
    return out;
}

void Raum::setSillHeight(const CEinheiten& value)
{
    sillHeight = value;
    setProjektModified();
}

int Raum::applySillHeight(const CEinheiten& value)
{
    setSillHeight(value);
    return 1;
}

double Raum::getSillLevel() const
{
    const Geschoss* floor = getFloor();
    return floor ? floor->getHeightAboveGround() + floor->getSillHeight() : 0.0;
}

// --- areas and volumes ---

double Raum::getFloorArea() const
{
    // 0 stands for "not entered". Otherwise both dimensions must be set: 4.25 by 3.33 is 14.1525
    // and gives 14.15.
    if (floorAreaManual != 0)
        return floorAreaManual;
    if (isSet(width) && isSet(length))
        return roundToDecimals(static_cast<double>(length) * static_cast<double>(width), 2);
    return 0;
}

double Raum::getNetFloorArea() const
{
    if (netFloorAreaManual != 0)
        return netFloorAreaManual;
    // The net dimensions are plain doubles without a set state, so being above 0 takes the place
    // of that test.
    if (netWidth > 0 && netLength > 0)
        return roundToDecimals(netLength * netWidth, 2);
    return 0;
}

double Raum::getRoomVolume() const
{
    if (!volumeFormula.IsEmpty()) {
        const double value = formulaTextToDouble(volumeFormula);
        // A formula that yields 0, a negative number or NaN is passed over, and the volume comes
        // from area and clear height instead: 20 times 2.5 gives 50.
        if (value > 0)
            return roundToDecimals(value, 2);
    }
    return roundToDecimals(getFloorArea() * getClearHeight(), 2);
}

double Raum::getNetRoomVolume() const
{
    if (netVolumeManual > 0)
        return netVolumeManual;
    // Takes the full room height, not the clear height used for the gross volume: a net area of 20
    // at 2.75 gives 55.
    return roundToDecimals(getNetFloorArea() * getRoomHeight(), 2);
}

double Raum::enclosingFormula(double clearHeight) const
{
    const double l = lengthOrZero(length);
    const double w = lengthOrZero(width);
    // Floor and ceiling plus the four walls of a box. For 5 by 4 at a clear height of 2.5 this is
    // 40 + 25 + 20 = 85. It is not rounded; callers that compare at two decimals round it
    // themselves.
    return 2 * l * w + 2 * clearHeight * l + 2 * clearHeight * w;
}

double Raum::getEnclosingArea(bool computed) const
{
    // With computed set, an entered area is ignored and the formula answers.
    if (!computed && isSet(enclosingArea))
        return static_cast<double>(enclosingArea);
    return enclosingFormula(getClearHeight());
}

void Raum::initNetLength(const CEinheiten& value)
{
    // Only fills a gap: a net length already above 0 stays, and a negative value is ignored.
    if (!(value < 0.0) && !(netLength > 0))
        netLength = static_cast<double>(value);
}

void Raum::initNetWidth(const CEinheiten& value)
{
    if (!(value < 0.0) && !(netWidth > 0))
        netWidth = static_cast<double>(value);
}

double Raum::getLoadValue(unsigned char index) const
{
    // There are two loads; any other index reads as 0, and setLoadValue ignores it.
    return index < 2 ? loads[index] : 0.0;
}

void Raum::setLoadValue(double value, unsigned char index)
{
    if (index < 2)
        loads[index] = value;
}

// --- changes from the floor ---

int Raum::applyRoomHeightChange(const CEinheiten& height, bool withComponents)
{
    // The room itself is the first element counted; a wall and two doors that follow make the
    // result 4.
    int count = 1;
    // Has to be judged with the old height. An area of 85 that matches the formula will follow the
    // change, while an entered 90 will stay.
    const bool followsFormula = enclosingArea == CEinheiten(enclosingFormula(getClearHeight()));
    if (withComponents) {
        // Taken before roomHeight is overwritten, because it is the old height that the components
        // are compared with.
        const CString own = plainText(roomHeight);
        auto follow = [&](CProElement* element) {
            auto* part = dynamic_cast<dzt::elements::RoomComponentAccess*>(element);
            // Components with a height of their own differ from the room's text and are left
            // alone.
            if (part && part->heightText() == own) {
                part->setHeight(height);
                ++count;
            }
        };
        for (const auto& child : m_children) {
            auto* wall = dynamic_cast<dzt::elements::RoomComponentAccess*>(child.get());
            if (!wall)
                continue;
            // Children that are not walls are skipped together with everything nested in them.
            const int kind = wall->componentKind();
            if (kind != dzt::elements::kKindOuterWall && kind != dzt::elements::kKindInnerWall)
                continue;
            // The nested parts are tested on their own, so a door can follow even when its wall
            // does not.
            follow(child.get());
            for (const auto& nested : child->children())
                follow(nested.get());
        }
    }
    setModified(0, false);
    // Stored only after the comparisons above; the formula below then sees the new height. In the
    // example of 5 by 4, a clear height of 2.7 turns 85 into 40 + 27 + 21.6 = 88.6.
    roomHeight = height;
    if (followsFormula)
        enclosingArea = enclosingFormula(getClearHeight());
    return count;
}

int Raum::applyCeilingThicknessChange(const CEinheiten& thickness)
{
    // Same order as for the room height, since the thickness enters the clear height too. Going
    // from 0.25 to 0.35 lowers 2.5 to 2.4, and an area that followed the formula goes from 85 to
    // 83.2.
    const bool followsFormula = enclosingArea == CEinheiten(enclosingFormula(getClearHeight()));
    m_modified = true;
    ceilingThickness = thickness;
    if (followsFormula)
        enclosingArea = enclosingFormula(getClearHeight());
    return 1;
}
