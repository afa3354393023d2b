// The room's records of the ASCII data interface: the room record, the
// component lines with nested components first, and the type lines of
// standard areas, once per room.

#include "elements/AsciiRecords.h"
#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/CZtBauteil.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"

#include "platform/core/CList.h"
#include "platform/core/Utf.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Section 1, floor 2 (level 2.8, storey height 2.75, ceiling 0.2), apartment 1, room 3 "Küche"
// of 4 x 3 m with its own height 2.75 and ceiling thickness 0.25.
struct Kitchen {
    Kitchen()
    {
        section.setNumberField(1);
        floor = new Geschoss;
        section.addChild(floor);
        floor->setNumberField(2);
        floor->setHeightAboveGround(2.8);
        *floor->storeyHeightRef() = 2.75;
        *floor->ceilingThicknessRef() = 0.2;
        apartment = floor->addChild(new CWohnung);
        apartment->setNumberField(1);
        room = dynamic_cast<Raum*>(apartment->addChild(new Raum));
        room->setNumberField(3);
        room->setName(u"Küche");
        room->length = 4.0;
        room->width = 3.0;
        room->roomHeight = 2.75;
        room->ceilingThickness = 0.25;
    }
    CZtBauteil* add(CProElement* parent, int kind)
    {
        auto* made = new CZtBauteil;
        made->kind = kind;
        return dynamic_cast<CZtBauteil*>(parent->addChild(made));
    }
    std::vector<std::string> lines()
    {
        CStringList list;
        room->writeAsciiRoomRecord(list);
        std::vector<std::string> all;
        for (POSITION at = list.GetHeadPosition(); at;)
            all.push_back(dzt::toUtf8(list.GetNext(at).view()));
        return all;
    }
    CBauabschnitt section;
    Geschoss* floor = nullptr;
    CProElement* apartment = nullptr;
    Raum* room = nullptr;
};

TEST(AsciiRecordTest, KitchenRecordByteForByte)
{
    Kitchen k;
    k.add(k.room, CZtBauteil::FB)->area = 12.0;
    const std::vector<std::string> expected = {
        "1500 \"1\" \"2\" \"1\" \"3\" \"Küche\" 1 30.0 0 2.80 12.0 2.75 2.50",
        "1510 \"1\" \"2\" \"1\" \"3\" 1 3 \" \" 7 0 1 0.00 0.00 12.00 0.00 0 0 0 0 0.0 0.0",
    };
    EXPECT_EQ(k.lines(), expected);

    // An entered enclosing area is written; the last field takes the room's own values
    // only (a missing own ceiling thickness counts as 0, the floor's 0.2 does not), and
    // is empty without an own height; the name is not escaped.
    k.room->enclosingArea = 58.126;
    k.room->setName(u"A \"B\":C");
    k.room->ceilingThickness.setEmpty();
    EXPECT_EQ(k.lines()[0], "1500 \"1\" \"2\" \"1\" \"3\" \"A \"B\":C\" 1 30.6 58.13 2.80 12.0 2.75 2.75");
    k.room->roomHeight.setEmpty();
    EXPECT_EQ(k.lines()[0], "1500 \"1\" \"2\" \"1\" \"3\" \"A \"B\":C\" 1 30.6 58.13 2.80 12.0 2.75 ");
}

TEST(AsciiRecordTest, NestedFirstOneTypeLinePerAreaAndSkippedKinds)
{
    Kitchen k;
    CZtBauteil area;
    area.kind = CZtBauteil::AW;
    area.setNumberField(3);
    area.uwertText = u"0.35";

    CZtBauteil* wall = k.add(k.room, CZtBauteil::AW);
    wall->stdArea = &area;
    wall->orientationCode = 5;
    wall->width = 4.0;
    wall->height = 2.75;
    CZtBauteil* window = k.add(wall, CZtBauteil::AF);
    window->width = 1.2;
    window->height = 1.5;
    window->uwertText = u"1.3";
    // Kind Z and what it holds give no lines.
    CZtBauteil* skipped = k.add(k.room, CZtBauteil::Z);
    k.add(skipped, CZtBauteil::AF);
    k.add(k.room, 0);
    // The second wall of the same standard area gives no second type line.
    CZtBauteil* second = k.add(k.room, CZtBauteil::AW);
    second->stdArea = &area;
    second->orientationCode = 3;
    second->count = 2.9;
    // An inner wall: the value of 0x7A7A7A95 twice.
    CZtBauteil* inner = k.add(k.room, CZtBauteil::IW);
    inner->area = 8.0;
    auto* temperature = new dzt::test::TestExtension(200);
    temperature->doubles[0x7A7A7A95] = 18.4;
    inner->addExtension(std::unique_ptr<dzt::model::ElementExtension>(temperature));

    const std::vector<std::string> lines = k.lines();
    const std::string tree = "\"1\" \"2\" \"1\" \"3\" ";
    const std::vector<std::string> expected = {
        "1500 " + tree + "\"Küche\" 1 30.0 0 2.80 0.0 2.75 2.50",
        "1510 " + tree + "1 5 \" \" 2 9 1 1.20 1.50 1.80 1.30 0.0 0.0 2 2 5.4 0.6",
        "1510 " + tree + "2 1 \"AW03\" 1 9 1 4.00 2.75 11.00 0.35 0.0 0.0 0 0 0.0 0.0",
        "1510 " + tree + "3 1 \"AW03\" 1 5 2 0.00 0.00 0.00 0.35 0.0 0.0 0 0 0.0 0.0",
        "1510 " + tree + "4 2 \" \" 5 0 1 0.00 0.00 8.00 0.00 18 18 0 0 0.0 0.0",
        "1050 1 \"AW03\" \"Aussenwand\" 0.13 0.13 0.35",
    };
    EXPECT_EQ(lines, expected);
}

TEST(AsciiRecordTest, KindAndOrientationValues)
{
    using namespace dzt::elements;
    const int types[] = { 0, 2, 3, 1, 4, 8, 9, 5, 7, 6, 0, 0, 0, 0, 0 };
    const int classes[] = { 0, 5, 5, 1, 4, 5, 5, 2, 3, 3, 5, 5, 5, 5, 0 };
    for (int kind = 0; kind <= 14; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(asciiKindType(kind), types[kind]);
        EXPECT_EQ(asciiKindClass(kind), classes[kind]);
    }
    EXPECT_STREQ(asciiKindText(8), "Fußboden");
    EXPECT_STREQ(asciiKindText(10), "");
    EXPECT_STREQ(asciiKindText(-1), "");
    const int values[] = { 0, 1, 3, 5, 7, 9, 11, 13, 15, 0, 0, 0 };
    for (int orientation = 0; orientation <= 11; ++orientation)
        EXPECT_EQ(asciiOrientationValue(orientation), values[orientation]) << orientation;
}

} // namespace
