#include "host/ElementValues.h"

#include "elements/CBauabschnitt.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "elements/Structure.h"
#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dzthost {

namespace {

void printLine(std::FILE* out, const char* name, double value)
{
    std::fprintf(out, "%s\t%.17g\n", name, value);
}

void printCode(std::FILE* out, CProElement& element, const char* name, DWORD code)
{
    const double value = element.getDoubleValue(code, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value))
        std::fprintf(out, "%s\tno answer\n", name);
    else
        printLine(out, name, value);
}

void printSums(std::FILE* out, const dzt::elements::StructureSums& sums)
{
    printLine(out, "getSumFloorArea", sums.getSumFloorArea());
    printLine(out, "getSumNetFloorArea", sums.getSumNetFloorArea());
    printLine(out, "getSumVolume", sums.getSumVolume());
    printLine(out, "getSumNetVolume", sums.getSumNetVolume());
}

void printRoom(std::FILE* out, Raum& room)
{
    printLine(out, "getFloorArea", room.getFloorArea());
    printLine(out, "getNetFloorArea", room.getNetFloorArea());
    printLine(out, "getRoomVolume", room.getRoomVolume());
    printLine(out, "getNetRoomVolume", room.getNetRoomVolume());
    printLine(out, "getRoomHeight", room.getRoomHeight());
    printLine(out, "getClearHeight", room.getClearHeight());
    printLine(out, "getSillHeight", room.getSillHeight());
    printLine(out, "getEnclosingArea", room.getEnclosingArea(false));
    printCode(out, room, "RTIK", dzt::model::makeValueCode("RTIK"));
    printCode(out, room, "RTI_", dzt::model::makeValueCode("RTI_"));
    printCode(out, room, "HUEB", dzt::model::makeValueCode("HUEB"));
    printCode(out, room, "0x7A7A7A80", 0x7A7A7A80);
    printCode(out, room, "0x7A7A7A82", 0x7A7A7A82);
}

void printFloor(std::FILE* out, Geschoss& floor)
{
    printCode(out, floor, "HUEB", dzt::model::makeValueCode("HUEB"));
    printLine(out, "getStoreyHeight", floor.getStoreyHeight());
    printLine(out, "getCeilingThickness", floor.getCeilingThickness());
    printLine(out, "getSillHeight", floor.getSillHeight());
    printSums(out, floor);
}

void printSection(std::FILE* out, CBauabschnitt& section)
{
    printSums(out, section);
    printLine(out, "getSectionHeight", section.getSectionHeight());
}

} // namespace

bool parseValueCode(const std::string& text, DWORD& code)
{
    if (text.size() == 4 && text.compare(0, 2, "0x") != 0 && text.compare(0, 2, "0X") != 0) {
        code = 0;
        for (int i = 3; i >= 0; --i)
            code = (code << 8) | static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        return true;
    }
    std::size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        start = 2;
    if (start >= text.size() || text.size() - start > 8)
        return false;
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data() + start, end, value, 16);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    code = static_cast<DWORD>(value);
    return true;
}

void printElementValues(CProElement& element, const std::vector<std::string>& codes, std::FILE* out)
{
    if (auto* room = dynamic_cast<Raum*>(&element))
        printRoom(out, *room);
    else if (auto* floor = dynamic_cast<Geschoss*>(&element))
        printFloor(out, *floor);
    else if (auto* section = dynamic_cast<CBauabschnitt*>(&element))
        printSection(out, *section);
    else if (auto* sums = dynamic_cast<dzt::elements::StructureSums*>(&element))
        printSums(out, *sums);
    for (const std::string& text : codes) {
        DWORD code = 0;
        if (parseValueCode(text, code))
            printCode(out, element, text.c_str(), code);
    }
}

int printValuesOfElementId(DWORD id, const std::vector<std::string>& codes, std::FILE* out)
{
    for (const std::string& text : codes) {
        DWORD code = 0;
        if (!parseValueCode(text, code)) {
            std::fprintf(stderr, "dzthost: '%s' is no value code (four characters or hexadecimal)\n", text.c_str());
            return 2;
        }
    }
    CProElement* element = getElementById(id);
    if (!element) {
        std::fprintf(stderr, "dzthost: no element has the id %lu\n", static_cast<unsigned long>(id));
        return 1;
    }
    printElementValues(*element, codes, out);
    return 0;
}

} // namespace dzthost
