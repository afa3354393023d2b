/*
 * Holds a distributor's flow temperatures, floor and flag, and collects counts and sums from its
 * children. The checks fill the results: level 0 counts circuits, level 3 adds up the children's
 * values, and getDoubleValue and the "Exp" attribute hand out what the latest check left. Saving
 * extends the base node with "GD2", which is read back through the same field table, and with
 * "Exp", which loading leaves aside. A check must therefore have run at both levels before the
 * exported figures mean anything.
 */
#include "elements/CVerteiler.h"

#include "elements/CGebaeude.h"
#include "elements/CStrang.h"
#include "elements/Structure.h"
#include "model/element/CProElex.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <cmath>

using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(CVerteiler, CObject)

namespace {

constexpr DWORD kCodeFlow = 0x7A7A7A9E;
constexpr DWORD kCodeCoolingFlow = 0x7A7A7A9F;
constexpr DWORD kCodeHksi = 0x4B485349;
// The order counts: writeExport picks entries 0 and 1 by index and runs over the remaining three
// at the end, so moving a code moves its value in "Exp".
constexpr DWORD kExportCodes[] = { 0x7A7A7AA5, 0x7A7A7AA3, 0x7A7A7AA6, 0x7A7A7AA4, 0x7A7A7A96 };

} // namespace

// "GD2" is read only under its exact name, so the rows are not the element's field table
// (which the base reads without regard to case).
constinit const dzt::model::ElementField CVerteiler::kGd2Fields[] = {
    field<&CVerteiler::flowTemperature>(u"GD2", 0, FieldKind::UnitValue),
    field<&CVerteiler::coolingFlowTemperature>(u"GD2", 0, FieldKind::UnitValue),
    field<&CVerteiler::floorId>(u"GD2", 0, FieldKind::Int),
    field<&CVerteiler::secondValue>(u"GD2", 0, FieldKind::Int),
    field<&CVerteiler::flagField, &CVerteiler::setFlagField>(u"GD2", 0, FieldKind::Int),
};
// The rows share one attribute name, so their order is the order of the values in it; a new row
// belongs at the end.
constinit const dzt::model::FieldTable CVerteiler::kGd2Table { CVerteiler::kGd2Fields };

CVerteiler::CVerteiler()
    : CProElement(PT_FBHVERTEILER)
{
    m_namePattern = u"VE$NR2";
    m_id = kNoId;
    m_flags |= kSortedChildren | 0x80;
    // A project without buildings makes its first one here.
    if (auto* building = dynamic_cast<CGebaeude*>(getCurrentProjekt()->getFirstGebaeude())) {
        // The argument selects cooling. If the cast above yields no building, the member defaults
        // of 50 and 20 stay.
        flowTemperature = building->getDefaultVerteilerVorlaufTemperatur(false);
        coolingFlowTemperature = building->getDefaultVerteilerVorlaufTemperatur(true);
    }
}

CVerteiler::~CVerteiler() = default;

bool CVerteiler::testChildren()
{
    for (const auto& extension : extensions()) {
        if (auto* record = dynamic_cast<CProElex*>(extension.get()); record && record->testOwner(this))
            return true;
    }
    return false;
}

bool CVerteiler::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // A spelling such as "gd2" fails this test and goes to the base.
    if (name && std::u16string_view(name) == u"GD2")
        return dzt::model::readFieldAttribute(&kGd2Table, *this, name, value);
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CVerteiler::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (node) {
        dzt::model::writeFieldAttributes(&kGd2Table, *this, *node);
        writeExport(*node);
    }
    return node;
}

void CVerteiler::writeExport(CProNodeBase& node)
{
    // Eight values in a fixed order: MS sum, code 0, circuit count, code 1, MSK sum, codes 2 to 4.
    // The codes match no branch of getDoubleValue here, so the base answers them, with 0 as
    // default.
    dzt::AttValueWriter writer;
    writer.addDouble(msSum);
    writer.addDouble(getDoubleValue(kExportCodes[0], 0));
    writer.addInt(circuitCount);
    writer.addDouble(getDoubleValue(kExportCodes[1], 0));
    writer.addDouble(mskSum);
    for (std::size_t i = 2; i < std::size(kExportCodes); ++i)
        writer.addDouble(getDoubleValue(kExportCodes[i], 0));
    writer.takeInto(*node.addAttribute(u"Exp", u""));
}

bool CVerteiler::canMoveTo(CProElement* target)
{
    return target && target->getType() == PT_STRANG;
}

bool CVerteiler::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == makeValueCode("ANZL")) {
        value = 1;
        return true;
    }
    if (code == kCodeHksi) {
        value = 0;
        return true;
    }
    return code == makeValueCode("FETX");
}

bool CVerteiler::setProperty(DWORD code, DWORD_PTR value)
{
    if (code == makeValueCode("GEBD")) {
        flag = value != 0;
        return true;
    }
    return false;
}

double CVerteiler::getDoubleValue(DWORD code, double defaultValue)
{
    if (code == makeValueCode("MS__"))
        return msSum;
    if (code == makeValueCode("HUEB")) {
        // Floor id 0 means no floor. Then, or when the id finds no element, the caller's default
        // comes back.
        CProElement* floor = floorId != 0 ? getElementById(static_cast<DWORD>(floorId)) : nullptr;
        return floor ? floor->getDoubleValue(code, defaultValue) : defaultValue;
    }
    if (code == kCodeFlow)
        return getVorlaufTemperatur();
    if (code == kCodeCoolingFlow)
        return getVorlaufTemperaturKuehlen();
    return CProElement::getDoubleValue(code, defaultValue);
}

int CVerteiler::getIconIndex()
{
    return CProElement::getIconIndex() + (flag ? 2 : 0);
}

bool CVerteiler::zielauslegungKuehlen()
{
    // The cast of a null parent gives null, so getType is reached only with a real riser.
    auto* riser = dynamic_cast<CStrang*>(m_parent);
    return riser && m_parent->getType() == PT_STRANG && riser->zielauslegungKuehlen();
}

bool CVerteiler::checkElement(int level)
{
    CProElement::checkElement(level);
    if (level == 0) {
        // Each ordinary child is one circuit, while a host child brings as many as it reports. Two
        // ordinary children and a host child reporting 3 give a circuit count of 5 and a host
        // count of 3.
        circuitCount = hostCircuitCount = 0;
        for (int i = 0; i < getChildCount(); ++i) {
            CProElement* child = getChildAt(i);
            if (child->getType() == PT_HOST_STRANGCHILD) {
                const int count = dzt::elements::truncatedToInt(child->getDoubleValue(makeValueCode("ANZL"), 0));
                circuitCount += count;
                hostCircuitCount += count;
            } else {
                ++circuitCount;
            }
        }
    } else if (level == 3) {
        // Both sums restart at zero, so repeated checks do not pile up.
        msSum = mskSum = 0;
        for (int i = 0; i < getChildCount(); ++i) {
            msSum += getChildAt(i)->getDoubleValue(makeValueCode("MS__"), 0);
            mskSum += getChildAt(i)->getDoubleValue(makeValueCode("MSK_"), 0);
        }
        updateTreeIcon(m_problemCount != 0);
    }
    return true;
}
