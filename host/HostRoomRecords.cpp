/*
 * Prints project data, a room's components and a room's ASCII records to the stream it is given.
 * printRoomComponents and printAsciiRecord share roomOfId, which reports a failed lookup on
 * standard error, and turn its result into a return value of 0 or 1. printGeneralData reads the
 * current project and has no failure result. The overloaded line helpers choose the output format
 * by the value's type.
 */
#include "host/HostRoomRecords.h"

#include "elements/CZtBauteil.h"
#include "elements/Raum.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "platform/core/CList.h"
#include "platform/core/Utf.h"

#include <string>

namespace dzthost {

namespace {

std::string utf8(const CString& text)
{
    return dzt::toUtf8(text.view());
}

void line(std::FILE* out, const char* name, const CString& value)
{
    std::fprintf(out, "%s\t%s\n", name, utf8(value).c_str());
}

void line(std::FILE* out, const char* name, int value)
{
    std::fprintf(out, "%s\t%d\n", name, value);
}

// Seventeen significant digits let a finite double be read back exactly; 0.1 prints as
// 0.10000000000000001.
void line(std::FILE* out, const char* name, double value)
{
    std::fprintf(out, "%s\t%.17g\n", name, value);
}

// Has its own name because a BYTE passed to line would go to the int overload and print its raw
// value; here 255 prints as 1.
void flag(std::FILE* out, const char* name, BYTE value)
{
    std::fprintf(out, "%s\t%d\n", name, value != 0 ? 1 : 0);
}

Raum* roomOfId(DWORD id)
{
    // An id that belongs to another kind of element is treated like one without an element.
    auto* room = dynamic_cast<Raum*>(getElementById(id));
    if (!room)
        std::fprintf(stderr, "dzthost: no room has the id %lu\n", static_cast<unsigned long>(id));
    return room;
}

} // namespace

void printGeneralData(std::FILE* out)
{
    const CProjekt& p = *getCurrentProjekt();
    line(out, "getGeneralDataText1", p.getGeneralDataText1());
    line(out, "getGeneralDataInt1", p.getGeneralDataInt1());
    line(out, "getGeneralDataInt2", p.getGeneralDataInt2());
    line(out, "getGeneralDataValue1", p.getGeneralDataValue1());
    line(out, "getGeneralDataValue2", p.getGeneralDataValue2());
    flag(out, "getGeneralDataFlagB", p.getGeneralDataFlagB());
    flag(out, "getGeneralDataFlagA", p.getGeneralDataFlagA());
    line(out, "getGeneralDataValue3", p.getGeneralDataValue3());
    line(out, "getGeneralDataValue4", p.getGeneralDataValue4());
    flag(out, "getGeneralDataFlagC", p.getGeneralDataFlagC());
    line(out, "getBuildingType", p.getBuildingType());
    line(out, "getBuildingTypeName", p.getBuildingTypeName());
    line(out, "getBuildingLength", p.getBuildingLength());
    line(out, "getBuildingWidth", p.getBuildingWidth());
    line(out, "getBuildingArea", p.getBuildingArea());
    line(out, "getBuildingHeight", p.getBuildingHeight());
    line(out, "getBuildingVolume", p.getBuildingVolume());
    line(out, "getGroundFloorArea", p.getGroundFloorArea());
    line(out, "getGroundFloorPerimeter", p.getGroundFloorPerimeter());
    line(out, "getCoolingZoneText1", p.getCoolingZoneText1());
    line(out, "getCoolingZoneText2", p.getCoolingZoneText2());
    line(out, "getCoolingZoneText3", p.getCoolingZoneText3());
    // The number of fields is not asked for; the first empty one ends the list. With fields 0 and
    // 1 filled and 2 empty, two lines are printed, and a filled field 3 would not be shown.
    for (int n = 0;; ++n) {
        const CString field(p.getClimateField(n));
        if (field.IsEmpty())
            break;
        const std::string name = "getClimateField(" + std::to_string(n) + ")";
        line(out, name.c_str(), field);
    }
    CString names;
    line(out, "roomTemplates", getCurrentProjekt()->appendRoomTemplateNames(names));
}

int printRoomComponents(DWORD id, int nestedFollow, std::FILE* out)
{
    Raum* room = roomOfId(id);
    if (!room)
        return 1;
    // Set before the walk, because the flat order depends on it. The project keeps the value after
    // the return.
    getCurrentProjekt()->componentInsertionFlag = nestedFollow;
    // The first null component ends the list, so the printed positions run from 0 without a gap.
    for (int position = 0;; ++position) {
        CZtBauteil* component = room->getRoomComponent(position);
        if (!component)
            break;
        LPCTSTR name = component->getName();
        // "nested" brings its own tab, so the other rows end after the name instead of with an
        // empty column.
        std::fprintf(out, "%d\t%s\t%s\t%s%s\n", position, utf8(component->getNumberText()).c_str(),
            utf8(CZtBauteil::getKindCode(component->kind, true)).c_str(), utf8(CString(name ? name : u"")).c_str(),
            component->isNested() ? "\tnested" : "");
    }
    return 0;
}

int printAsciiRecord(DWORD id, std::FILE* out)
{
    Raum* room = roomOfId(id);
    if (!room)
        return 1;
    CStringList lines;
    room->writeAsciiRoomRecord(lines);
    // GetNext returns the line at the position and moves the position on, to null after the last.
    // An empty list prints nothing and still gives 0.
    for (POSITION at = lines.GetHeadPosition(); at;)
        std::fprintf(out, "%s\n", utf8(lines.GetNext(at)).c_str());
    return 0;
}

} // namespace dzthost
