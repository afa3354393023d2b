/*
 * Checks the table of values the host prints for a building element, one line per value with a tab
 * between name and result. Codes given as text are parsed, the element is asked for its fixed set
 * of values, and the codes asked for in addition follow at the end. An element can be passed
 * directly or found by its registered id. The tests build small element trees in memory and
 * compare the printed text, so order and number format count as well.
 */
#include "host/ElementValues.h"

#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the printer writes for the element, as one text.
std::string tableOf(CProElement& element, const std::vector<std::string>& codes)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    dzthost::printElementValues(element, codes, out);
    // The stream must be closed before the text is read: buffer and size are up to date after a
    // flush or close. The buffer then belongs to the caller, who has to free it.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(ElementValuesTest, CodesAsAsked)
{
    struct Case {
        const char* text;
        bool valid;
        DWORD code;
    };
    // A code is either a four-character name or hexadecimal digits, with or without 0x. So "12345"
    // reads as 0x12345, not as a decimal number, "RTI" is too short for a name and holds no hex
    // digits, and nine digits do not fit into a DWORD.
    const Case cases[] = {
        { "RTI_", true, dzt::model::makeValueCode("RTI_") },
        { "0x7A7A7A80", true, 0x7A7A7A80 },
        { "7a7a7a82", true, 0x7A7A7A82 },
        { "0xFF", true, 0xFF },
        { "12345", true, 0x12345 },
        { "RTI", false, 0 },
        { "0x", false, 0 },
        { "0x123456789", false, 0 },
        { "xyz12", false, 0 },
        { "", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DWORD code = 0;
        EXPECT_EQ(dzthost::parseValueCode(c.text, code), c.valid);
        // After a failed parse the content of code is left open, so it is not compared.
        if (c.valid) {
            EXPECT_EQ(code, c.code);
        }
    }
}

// The room has no height of its own and takes it from the storey, through the apartment between
// them. Clear height is 2.75 - 0.25 = 2.5 and volume 4 * 3 * 2.5 = 30. The enclosing area is floor
// and ceiling, 2 * 12, plus walls, 14 * 2.5, which gives 59. Codes without an answer still get a
// line, in the order asked.
TEST(ElementValuesTest, RoomTable)
{
    Geschoss floor;
    *floor.storeyHeightRef() = 2.75;
    *floor.ceilingThicknessRef() = 0.25;
    floor.setHeightAboveGround(3);
    CProElement* apartment = floor.addChild(new CWohnung);
    auto* room = new Raum;
    room->length = 4.0;
    room->width = 3.0;
    apartment->addChild(room);
    EXPECT_EQ(tableOf(*room, { "ABCD", "0x7A7A7A7D" }),
        "getFloorArea\t12\n"
        "getNetFloorArea\t0\n"
        "getRoomVolume\t30\n"
        "getNetRoomVolume\t0\n"
        "getRoomHeight\t2.75\n"
        "getClearHeight\t2.5\n"
        "getSillHeight\t0.75\n"
        "getEnclosingArea\t59\n"
        "RTIK\t24\n"
        "RTI_\t20\n"
        "HUEB\t3\n"
        "0x7A7A7A80\t0.75\n"
        "0x7A7A7A82\t0\n"
        "ABCD\tno answer\n"
        "0x7A7A7A7D\tno answer\n");
}

TEST(ElementValuesTest, FloorAndSectionTables)
{
    CBauabschnitt section;
    section.baseLevel = 0.5;
    Geschoss* floor = section.getOrCreateGeschoss(0, true);
    *floor->storeyHeightRef() = 3;
    *floor->ceilingThicknessRef() = 0.2;
    // The values are read after the section's check has run. The storey then starts at the base
    // level 0.5, and the section's height is 0.5 + 3 = 3.5. The 0.2 prints with 17 significant
    // digits, enough to read the same double back.
    section.checkElement(0);
    EXPECT_EQ(tableOf(*floor, {}),
        "HUEB\t0.5\n"
        "getStoreyHeight\t3\n"
        "getCeilingThickness\t0.20000000000000001\n"
        "getSillHeight\t0.75\n"
        "getSumFloorArea\t0\n"
        "getSumNetFloorArea\t0\n"
        "getSumVolume\t0\n"
        "getSumNetVolume\t0\n");
    EXPECT_EQ(tableOf(section, {}),
        "getSumFloorArea\t0\n"
        "getSumNetFloorArea\t0\n"
        "getSumVolume\t0\n"
        "getSumNetVolume\t0\n"
        "getSectionHeight\t3.5\n");
}

TEST(ElementValuesTest, ById)
{
    CBauabschnitt section;
    registerElementId(&section);
    ASSERT_NE(section.getId(), 0u);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    EXPECT_EQ(dzthost::printValuesOfElementId(section.getId(), {}, out), 0);
    // No element is registered under this id: the result is 1, while a malformed code gives 2.
    EXPECT_EQ(dzthost::printValuesOfElementId(section.getId() + 1000, {}, out), 1);
    EXPECT_EQ(dzthost::printValuesOfElementId(section.getId(), { "toolong" }, out), 2);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    // All three calls write to one stream. The last row stands at the very end and the first row
    // occurs once, at the start, so the two failing calls have written nothing.
    EXPECT_EQ(text.find("getSectionHeight\t0\n"), text.size() - std::string("getSectionHeight\t0\n").size());
    EXPECT_EQ(text.find("getSumFloorArea"), 0u);
    EXPECT_EQ(text.rfind("getSumFloorArea"), 0u);
}

} // namespace
