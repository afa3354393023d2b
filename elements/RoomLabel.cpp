// The room's CAD label: its attribute list with the loads that fall back to the
// room's own data when no calculating module answers.

#include "elements/Raum.h"

#include "base/text/RecordFields.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"

#include <cfloat>

namespace {

constexpr DWORD kCodeExhaustAir = 0x7A7A7A8C;
constexpr DWORD kCodeSupplyAir = 0x7A7A7A8D;
constexpr DWORD kCodeHeatLoad = 0x7A7A7A8E;
// The same code as kCodeCoverageLoad of the coverage check, but read with another default: there a
// negative answer counts as none, here it is shown.
constexpr DWORD kCodeFloorHeatingLoad = 0x7A7A7A8F;
constexpr DWORD kCodeFloorCoolingLoad = 0x7A7A7AA2;
constexpr DWORD kCodeCoolingLoad = 0x7A7A7AA7;

// The value is rounded before formatting, so decimals has to match the precision in the format
// string.
CString rounded(LPCTSTR format, double value, int decimals)
{
    CString text;
    text.Format(format, roundToDecimals(value, decimals));
    return text;
}

// The temperature formatted without decimals (variables evaluated), then its unit.
CString temperatureText(const CEinheiten& temperature)
{
    const CTemperatur plain(static_cast<double>(temperature));
    CString text, unit;
    plain.format(text, 0);
    plain.getUnitName(unit);
    return text + unit;
}

} // namespace

// Exactly 0 means no load is set; then 20 m2 at a specific load of 50 gives 1000 W.
double Raum::labelFloorHeatingLoad()
{
    // Without the module's answer as the heat load without its module step.
    if (loads[0] != 0)
        return loads[0];
    return getFloorArea() * specHeatLoad;
}

// Works like the heating counterpart, on load index 1 and the specific cooling load.
double Raum::labelFloorCoolingLoad()
{
    if (loads[1] != 0)
        return loads[1];
    return getFloorArea() * specCoolingLoad;
}

// The default -1 marks a missing answer, so an answered 0 is shown as 0 and does not fall back to
// the room's own data.
double Raum::labelHeatLoad()
{
    const double answer = getDoubleValue(kCodeHeatLoad, -1);
    return answer >= 0 ? answer : labelFloorHeatingLoad();
}

// An answered 0 stands here too, unlike the floor cooling value in getRoomLabelAttributes, where 0
// leads to the fallback.
double Raum::labelCoolingLoad()
{
    const double answer = getDoubleValue(kCodeCoolingLoad, -1);
    return answer >= 0 ? answer : labelFloorCoolingLoad();
}

void Raum::getRoomLabelAttributes(dzt::elements::LabelAttributes& list)
{
    using dzt::elements::addLabelAttribute;
    const double heat = labelHeatLoad();
    const double cooling = labelCoolingLoad();
    // DBL_MIN is the smallest positive normal double and serves as the mark for no answer. That
    // leaves 0 and negative numbers usable as real answers.
    const double floorHeatingAnswer = getDoubleValue(kCodeFloorHeatingLoad, DBL_MIN);
    const double floorHeating = floorHeatingAnswer != DBL_MIN ? floorHeatingAnswer : labelFloorHeatingLoad();
    // Here 0 is itself the mark for no answer, so a module answering 0 gets the room's own cooling
    // load instead.
    const double floorCoolingAnswer = getDoubleValue(kCodeFloorCoolingLoad, 0);
    const double floorCooling = floorCoolingAnswer != 0 ? floorCoolingAnswer : labelFloorCoolingLoad();

    // Either ancestor may be missing, for instance for a room template in its folder; its number
    // then reads 0 and its name is empty.
    CProElement* apartment = getAncestorOfType(PT_WOHNUNG);
    CProElement* floor = getAncestorOfType(PT_GESCHOSS);
    CString text;
    addLabelAttribute(list, u"RNR", getNumberText().Left(259));
    addLabelAttribute(list, u"RNAME", getOwnName());
    addLabelAttribute(list, u"TI", temperatureText(roomTemp));
    addLabelAttribute(list, u"TIKUEHL", temperatureText(coolingTemp));
    text.Format(u"%d", apartment ? apartment->getNumber() : 0);
    addLabelAttribute(list, u"WNR", text);
    addLabelAttribute(list, u"WNAME", CString(apartment ? apartment->getName() : u""));
    text.Format(u"%d", floor ? floor->getNumber() : 0);
    addLabelAttribute(list, u"GNR", text);
    addLabelAttribute(list, u"GNAME", CString(floor ? floor->getName() : u""));
    // Floor number and room number joined by a dot: room 5 on floor 2 gives 2.5.
    text.Format(u"%d.%d", floor ? floor->getNumber() : 0, getNumber());
    addLabelAttribute(list, u"GRNR", text);
    addLabelAttribute(list, u"QNORM", rounded(u"%.0f", heat, 0));
    addLabelAttribute(list, u"KUEHLLAST", rounded(u"%.0f", cooling, 0));
    addLabelAttribute(list, u"RFBAREA<*>m2", rounded(u"%.2f", getNetFloorArea(), 2));
    addLabelAttribute(list, u"RFNAREA<*>m2", rounded(u"%.2f", getFloorArea(), 2));
    // The loads are in W and the label wants kW, so the division comes before the rounding: 1234 W
    // gives 1.23, while KUEHLLAST above shows the full 1234.
    addLabelAttribute(list, u"RCOOLLOAD<*>kW", rounded(u"%.2f", cooling / 1000, 2));
    addLabelAttribute(list, u"RHEATLOAD<*>kW", rounded(u"%.2f", heat / 1000, 2));
    // Without an answer the air flows appear as 0.00; the room has no fallback for them.
    addLabelAttribute(list, u"REXAIR<*>m3/h", rounded(u"%.2f", getDoubleValue(kCodeExhaustAir, 0), 2));
    addLabelAttribute(list, u"RSUPAIR<*>m3/h", rounded(u"%.2f", getDoubleValue(kCodeSupplyAir, 0), 2));
    addLabelAttribute(list, u"QNORM_FLH", rounded(u"%.0f", floorHeating, 0));
    addLabelAttribute(list, u"QNORM_FLK", rounded(u"%.0f", floorCooling, 0));
}

void Raum::insertRoomLabel()
{
    dzt::elements::LabelInsert request;
    request.blockName = dzt::elements::currentCadSettings().roomLabelBlock;
    request.language = dzt::elements::LabelLanguage::ResourceGuard;
    CProElement* floor = getAncestorOfType(PT_GESCHOSS);
    CProElement* section = floor ? floor->getParent() : nullptr;
    // The floor's position among its parent's children, not its number; 0 when the room has no
    // floor or the floor no parent.
    request.floorIndex = section ? section->getChildIndex(floor) : 0;
    dzt::elements::insertElementLabel(
        *this, request, [this](dzt::elements::LabelAttributes& list) { getRoomLabelAttributes(list); });
}

// Uses the same attribute callback as insertRoomLabel, so a new attribute belongs in
// getRoomLabelAttributes to reach both inserted and updated labels.
int Raum::updateCadLabels()
{
    return dzt::elements::updateLabelAndChildren(
        *this, true, [this](dzt::elements::LabelAttributes& list) { getRoomLabelAttributes(list); });
}
