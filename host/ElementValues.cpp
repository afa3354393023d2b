/*
 * Prints one element's values as tab-separated lines, for a command that names the element by id.
 * The id entry point checks every requested code first, then looks the element up, and only then
 * lets anything reach the output. The element's dynamic type picks the fixed table, whose lines
 * come from getters, from fields or from value codes. The requested codes follow, read through the
 * same helper as the table's own codes.
 */
#include "host/ElementValues.h"

#include "host/HostFixtures.h"

#include "elements/CBauabschnitt.h"
#include "elements/CKessel.h"
#include "elements/CSaniElem.h"
#include "elements/CStrang.h"
#include "elements/CVerteiler.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "elements/Structure.h"
#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace dzthost {

namespace {

void printLine(std::FILE* out, const char* name, double value)
{
    // Seventeen significant digits let a reader restore the exact double, so 0.1 appears as
    // 0.10000000000000001.
    std::fprintf(out, "%s\t%.17g\n", name, value);
}

void printCode(std::FILE* out, CProElement& element, const char* name, DWORD code)
{
    // NaN as the default separates an unanswered code from a real 0. An answer that is itself NaN
    // is also reported as unanswered.
    const double value = element.getDoubleValue(code, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value))
        std::fprintf(out, "%s\tno answer\n", name);
    else
        printLine(out, name, value);
}

// Takes the base type, so floors, sections and other structures share these four lines.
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

void printRiser(std::FILE* out, CStrang& riser)
{
    using dzt::model::makeValueCode;
    printCode(out, riser, "STRV", makeValueCode("STRV"));
    printCode(out, riser, "STRR", makeValueCode("STRR"));
    DWORD_PTR value = 0;
    // A riser that does not answer this property gets no line at all, unlike the codes that go
    // through printCode().
    if (riser.getProperty(makeValueCode("STRS"), value)) {
        float spread = 0;
        // The property slot carries the bits of a float, not a number to convert. A spread of 10
        // arrives as 0x41200000, which a plain cast would print as 1092616192.
        std::memcpy(&spread, &value, sizeof spread);
        printLine(out, "STRS", spread);
    }
    printCode(out, riser, "0x7A7A7A9E", 0x7A7A7A9E);
    printCode(out, riser, "0x7A7A7A9F", 0x7A7A7A9F);
    printCode(out, riser, "0x7A7A7A99", 0x7A7A7A99);
    printCode(out, riser, "0x7A7A7A9A", 0x7A7A7A9A);
    if (riser.getProperty(makeValueCode("REGN"), value))
        std::fprintf(out, "REGN\t%lu\n", static_cast<unsigned long>(value));
    // The answer is a pointer to text that this function must free. The second test skips a null
    // pointer.
    if (riser.getProperty(makeValueCode("STAN"), value) && value) {
        auto* text = reinterpret_cast<char16_t*>(value);
        // The text is copied and converted before the free below, and the temporary UTF-8 string
        // lives until fprintf returns.
        std::fprintf(out, "STAN\t%s\n", CString(text).toUtf8().c_str());
        std::free(text);
    }
}

void printDistributor(std::FILE* out, CVerteiler& distributor)
{
    using dzt::model::makeValueCode;
    printCode(out, distributor, "MS__", makeValueCode("MS__"));
    printCode(out, distributor, "HUEB", makeValueCode("HUEB"));
    printCode(out, distributor, "0x7A7A7A9E", 0x7A7A7A9E);
    printCode(out, distributor, "0x7A7A7A9F", 0x7A7A7A9F);
    std::fprintf(out, "circuitCount\t%d\n", distributor.circuitCount);
    std::fprintf(out, "hostCircuitCount\t%d\n", distributor.hostCircuitCount);
}

void printControl(std::FILE* out, CRegelung& control)
{
    printCode(out, control, "MS__", dzt::model::makeValueCode("MS__"));
    printCode(out, control, "0x7A7A7AA3", 0x7A7A7AA3);
}

} // namespace

bool parseValueCode(const std::string& text, DWORD& code)
{
    // Four characters win over hexadecimal unless they begin with 0x: "1234" is read as
    // characters, while "0x12" is the number 18.
    if (text.size() == 4 && text.compare(0, 2, "0x") != 0 && text.compare(0, 2, "0X") != 0) {
        code = 0;
        // Runs from the last character to the first, so the first ends in the lowest byte: "RTI_"
        // becomes 0x5F495452. The unsigned cast keeps bytes from 0x80 up from spreading sign bits
        // over the others.
        for (int i = 3; i >= 0; --i)
            code = (code << 8) | static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        return true;
    }
    std::size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        start = 2;
    // Rejects empty text, and more than eight digits, which would not fit the 32 bits of a code.
    if (start >= text.size() || text.size() - start > 8)
        return false;
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no prefix, hence the skipped "0x", and stops at the first character that is
    // no digit. The comparison with end therefore refuses text such as "12G".
    auto r = std::from_chars(text.data() + start, end, value, 16);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    code = static_cast<DWORD>(value);
    return true;
}

void printElementValues(CProElement& element, const std::vector<std::string>& codes, std::FILE* out)
{
    // The first match wins, so order matters: floors and sections are also StructureSums and must
    // be tested before it, or they would lose their heights. An element that matches no branch
    // prints just the requested codes.
    if (auto* room = dynamic_cast<Raum*>(&element))
        printRoom(out, *room);
    else if (auto* floor = dynamic_cast<Geschoss*>(&element))
        printFloor(out, *floor);
    else if (auto* section = dynamic_cast<CBauabschnitt*>(&element))
        printSection(out, *section);
    else if (auto* sums = dynamic_cast<dzt::elements::StructureSums*>(&element))
        printSums(out, *sums);
    else if (auto* riser = dynamic_cast<CStrang*>(&element))
        printRiser(out, *riser);
    else if (auto* distributor = dynamic_cast<CVerteiler*>(&element))
        printDistributor(out, *distributor);
    else if (auto* control = dynamic_cast<CRegelung*>(&element))
        printControl(out, *control);
    else if (auto* fixture = dynamic_cast<CSaniElem*>(&element))
        printFixtureValues(*fixture, out);
    for (const std::string& text : codes) {
        DWORD code = 0;
        // An unreadable code is passed over silently here; printValuesOfElementId() has already
        // refused such a list.
        if (parseValueCode(text, code))
            printCode(out, element, text.c_str(), code);
    }
}

int printValuesOfElementId(DWORD id, const std::vector<std::string>& codes, std::FILE* out)
{
    // A separate pass before the lookup, so a bad code late in the list cannot leave a
    // half-printed table. With both a bad code and an unknown id, the result is 2.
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
