// The project's small accessors for the host: the general data read from a
// fixture record, the town record's fields, number formatting with the
// project's precision, drawing units, room templates and the module lists.

#include "elements/CAllgProdaten.h"
#include "elements/CVarTabelle.h"
#include "elements/CVarsRaumliste.h"
#include "elements/CVarsTreeItem.h"
#include "elements/Raum.h"

#include "base/host/CHostState.h"
#include "base/host/ProjectModified.h"
#include "model/project/CCadSettings.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtExtensionModule.h"
#include "model/project/CZtModuleItem.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Goes through UTF-8 so that umlauts compare equal to the narrow literals in the tables and stay
// legible in failure output.
std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

// Seventeen significant digits distinguish any two doubles, so comparing the texts compares the
// exact values. The price is that 51.3 prints as 51.299999999999997, while 12.5 and 8 are exact in
// binary and print short.
std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The project's record, read from the fixture.
std::unique_ptr<CAllgProdaten> fixtureRecord()
{
    // The record exists before the file is read, so a failed read still returns a usable object
    // without fixture values. The checks are EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    auto record = std::make_unique<CAllgProdaten>();
    const std::u16string path = (dzt::test::dataDir() / "general-data.pro").u16string();
    auto tree = dzt::tryReadProNodeFile(path.c_str());
    EXPECT_FALSE(tree.isError());
    if (!tree.isError())
        record->setProNode(tree.value().release(), true);
    return record;
}

TEST(ProjectAccessorsTest, GeneralDataComeFromTheRecord)
{
    // The test never hands the record to the project: constructing it is enough for getGeneralData
    // to find it. The variable must therefore live as long as the getters are used.
    const auto record = fixtureRecord();
    CProjekt* p = getCurrentProjekt();
    ASSERT_EQ(p->getGeneralData(), record.get());
    struct Row {
        const char* accessor;
        std::function<std::string()> read;
        std::string expected;
    };
    // Each row holds a lambda, so the getter runs in the loop under its own trace and not while
    // the table is built. Expected values are texts, which lets strings, integers and doubles
    // share one table. The fixture's figures agree with each other: 12.5 by 8 gives the area 100,
    // and 100 by the height 3 gives the volume 300.
    const Row rows[] = {
        { "getGeneralDataText1", [p] { return text(p->getGeneralDataText1()); }, "Kassel" },
        { "getGeneralDataInt1", [p] { return std::to_string(p->getGeneralDataInt1()); }, "3" },
        { "getGeneralDataInt2", [p] { return std::to_string(p->getGeneralDataInt2()); }, "4" },
        { "getGeneralDataValue1", [p] { return number(p->getGeneralDataValue1()); }, "-12.5" },
        { "getGeneralDataValue2", [p] { return number(p->getGeneralDataValue2()); }, "51.299999999999997" },
        { "getGeneralDataFlagB", [p] { return std::to_string(p->getGeneralDataFlagB()); }, "1" },
        { "getGeneralDataFlagA", [p] { return std::to_string(p->getGeneralDataFlagA()); }, "0" },
        { "getGeneralDataValue3", [p] { return number(p->getGeneralDataValue3()); }, "3.5" },
        { "getGeneralDataValue4", [p] { return number(p->getGeneralDataValue4()); }, "4.5" },
        { "getGeneralDataFlagC", [p] { return std::to_string(p->getGeneralDataFlagC()); }, "1" },
        { "getBuildingType", [p] { return std::to_string(p->getBuildingType()); }, "4" },
        { "getBuildingTypeName", [p] { return text(p->getBuildingTypeName()); }, "Büro-/ Verwaltungsgebäude" },
        { "getBuildingLength", [p] { return number(p->getBuildingLength()); }, "12.5" },
        { "getBuildingWidth", [p] { return number(p->getBuildingWidth()); }, "8" },
        { "getBuildingArea", [p] { return number(p->getBuildingArea()); }, "100" },
        { "getBuildingHeight", [p] { return number(p->getBuildingHeight()); }, "3" },
        { "getBuildingVolume", [p] { return number(p->getBuildingVolume()); }, "300" },
        { "getGroundFloorArea", [p] { return number(p->getGroundFloorArea()); }, "60" },
        { "getGroundFloorPerimeter", [p] { return number(p->getGroundFloorPerimeter()); }, "32" },
        { "getCoolingZoneText1", [p] { return text(p->getCoolingZoneText1()); }, "2" },
        { "getCoolingZoneText2", [p] { return text(p->getCoolingZoneText2()); }, "3" },
        { "getCoolingZoneText3", [p] { return text(p->getCoolingZoneText3()); }, "4" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.accessor);
        EXPECT_EQ(row.read(), row.expected);
    }
    // The two value setters mark the project modified; the building type's does not.
    getHostState()->projectOpen = 1;
    // The counter may already stand above zero, so only differences from this value are checked:
    // two more after the two value setters, and still two after setBuildingType.
    const DWORD before = dzt::host::modificationCount();
    p->setGeneralDataValue1(7.25);
    p->setGeneralDataValue2(-1);
    EXPECT_EQ(record->locationValue1, 7.25);
    EXPECT_EQ(record->locationValue2, -1);
    EXPECT_EQ(dzt::host::modificationCount(), before + 2);
    p->setBuildingType(2);
    EXPECT_EQ(record->buildingDataInt, 2);
    EXPECT_EQ(dzt::host::modificationCount(), before + 2);
    // Host state is shared between tests, so the flag is put back. The checks since it was set are
    // EXPECT, which do not return early and so cannot skip this line.
    getHostState()->projectOpen = 0;
}

TEST(ProjectAccessorsTest, BuildingTypeNamesAndNoRecord)
{
    CProjekt* p = getCurrentProjekt();
    auto record = std::make_unique<CAllgProdaten>();
    // Numbers on both sides of the named range, 6 and -1, must give an empty name and no
    // neighbouring one.
    const std::pair<int, const char*> names[]
        = { { 0, "Einfamilienhaus" }, { 3, "Mehrfamilienhaus" }, { 5, "Andere Gebäude" }, { 6, "" }, { -1, "" } };
    for (const auto& [type, name] : names) {
        SCOPED_TRACE(type);
        p->setBuildingType(type);
        EXPECT_EQ(text(p->getBuildingTypeName()), name);
    }
    // Without a record every getter answers nothing and the setters change nothing.
    record.reset();
    // Destroying the record must also clear the project's pointer to it; otherwise the calls below
    // would work on a freed object.
    ASSERT_EQ(p->getGeneralData(), nullptr);
    p->setGeneralDataValue1(3);
    p->setBuildingType(1);
    // The setters were just given 3 and 1, so the zeros show that neither value was kept anywhere
    // else.
    EXPECT_EQ(p->getGeneralDataValue1(), 0);
    EXPECT_EQ(p->getBuildingType(), 0);
    EXPECT_EQ(p->getBuildingArea(), 0);
    EXPECT_TRUE(p->getCoolingZoneText1().IsEmpty());
    EXPECT_EQ(std::u16string(p->getClimateField(0)), u"");
}

TEST(ProjectAccessorsTest, ClimateFieldsOfTheTownRecord)
{
    CProjekt* p = getCurrentProjekt();
    CAllgProdaten record;
    struct Case {
        std::u16string record;
        int field;
        std::u16string expected;
    };
    // Longer than one answer can be: of the 300 characters, 259 come back.
    const std::u16string longField(300, u'x');
    // Fields are split at colons and counted from zero. Two colons in a row enclose an empty field
    // that still counts, so in "Kassel::-12:" field 2 is "-12". A field past the end is empty, and
    // -1 answers like field 0.
    const Case cases[] = {
        { u"Kassel:A:-12", 0, u"Kassel" },
        { u"Kassel:A:-12", 1, u"A" },
        { u"Kassel:A:-12", 2, u"-12" },
        { u"Kassel:A:-12", 3, u"" },
        { u"Kassel:A:-12", 40, u"" },
        { u"Kassel:A:-12", -1, u"Kassel" },
        { u"Kassel::-12:", 1, u"" },
        { u"Kassel::-12:", 2, u"-12" },
        { u"Kassel::-12:", 3, u"" },
        { u"", 0, u"" },
        { u"a:" + longField + u":b", 1, std::u16string(259, u'x') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.record) + " field " + std::to_string(c.field));
        record.locationRecord = CString(std::u16string_view(c.record));
        EXPECT_EQ(std::u16string(p->getClimateField(c.field)), c.expected);
    }
    // One buffer: the next answer overwrites the last.
    record.locationRecord = u"Kassel:A";
    // Both calls return the same address, so the first pointer reads "A" after the second call. A
    // caller that needs two fields at once must copy the first, as the loop above does with
    // std::u16string.
    LPCTSTR first = p->getClimateField(0);
    LPCTSTR second = p->getClimateField(1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"A");
}

TEST(ProjectAccessorsTest, FormattingDrawingUnitsAndZero)
{
    CProjekt* p = getCurrentProjekt();
    struct Format {
        int precision;
        double value;
        const char16_t* expected;
    };
    // Precision is the number of decimals: values are rounded to the nearest, so 2.25 gives 2 and
    // 2.75 gives 3 without decimals, and missing digits are filled up, so 1 becomes "1.000".
    for (const Format& f : { Format { 2, 3.14159, u"3.14" }, Format { 0, 2.25, u"2" }, Format { 2, -0.005, u"-0.01" },
             Format { 0, 2.75, u"3" }, Format { 3, 1, u"1.000" } }) {
        SCOPED_TRACE(f.precision);
        p->setPrecision(f.precision);
        // Starts with text in it to show that the result replaces the old content and is not
        // appended.
        CString out(u"old");
        p->formatWithPrecision(out, f.value);
        EXPECT_EQ(out, CString(f.expected));
    }
    struct Units {
        int exponent;
        double metres;
        double expected;
    };
    // Exponent 0 gives 1000 units per metre, and each step up divides by ten: 2.5 m is 2500, then
    // 250, and 2.5 at exponent 3. A negative exponent does not scale up, so -2 still gives 1000
    // for 1 m. A huge exponent ends at 0.
    for (const Units& u : { Units { 0, 2.5, 2500 }, Units { 1, 2.5, 250 }, Units { 3, 2.5, 2.5 }, Units { -2, 1, 1000 },
             Units { 100000, 1, 0 } }) {
        SCOPED_TRACE(u.exponent);
        p->getCadSettings()->drawingUnitExponent = u.exponent;
        // The tolerance is relative: 2500 may differ by 0.0000025, but an expected 0 allows no
        // difference at all.
        EXPECT_NEAR(toDrawingUnits(u.metres), u.expected, 1e-9 * std::fabs(u.expected));
    }
    EXPECT_EQ(CCadSettings {}.drawingUnitExponent, 0);
    EXPECT_EQ(getZeroValue(7, 0xFFFFFFFF), 0.0);
}

TEST(ProjectAccessorsTest, ProjectFields)
{
    CProjekt* p = getCurrentProjekt();
    EXPECT_EQ(p->isLoading(), 0);
    p->loading = 1;
    EXPECT_EQ(p->isLoading(), 1);
    p->saveDayStamp = 45123;
    EXPECT_EQ(p->getSaveDayStamp(), 45123);
    // The setter returns the new value: with the old one, the call with 1 after a cleared flag and
    // the call with 0 after a set one would answer the other way round.
    EXPECT_EQ(p->setKeepRemarkOut(1), 1);
    EXPECT_EQ(p->getKeepRemarkOut(), 1);
    EXPECT_EQ(p->setKeepRemarkOut(0), 0);
    EXPECT_EQ(p->getKeepRemarkOut(), 0);
}

// Room templates of the room-template folder: names appended in order, a
// search by the lowered beginning of the name.
TEST(ProjectAccessorsTest, RoomTemplatesByName)
{
    CProjekt* p = getCurrentProjekt();
    // No variables root and no folder: the text stays and nothing is found.
    CString unchanged(u"A");
    EXPECT_EQ(p->appendRoomTemplateNames(unchanged), CString(u"A"));
    EXPECT_EQ(p->findRoomTemplate(u""), nullptr);

    CProElement* vars = p->getVarsTreeItem();
    ASSERT_NE(vars, nullptr);
    // The variables folder has the folder's type too and comes first: its tables are no
    // templates.
    auto* variables = new CVarsTreeFolder;
    ASSERT_EQ(vars->addChild(variables), variables);
    ASSERT_NE(variables->addChild(new CVarTabelle), nullptr);
    // Still without rooms, this folder must answer just like a missing one.
    auto* folder = new CVarsRaumliste;
    ASSERT_EQ(vars->addChild(folder), folder);
    CString empty(u"A");
    EXPECT_EQ(p->appendRoomTemplateNames(empty), CString(u"A"));
    EXPECT_EQ(p->findRoomTemplate(u""), nullptr);

    CProElement* rooms[3] = {};
    const char16_t* names[] = { u"Büro 1", u"Flur", u"ÜBERGANG" };
    for (int i = 0; i < 3; ++i) {
        auto* room = new Raum;
        room->setName(names[i]);
        // Keeps what addChild returned, since the searches below compare element addresses and not
        // names.
        rooms[i] = folder->addChild(room);
        ASSERT_NE(rooms[i], nullptr);
    }
    CString listed(u"A");
    CString& same = p->appendRoomTemplateNames(listed);
    EXPECT_EQ(&same, &listed);
    // A separator goes before each name, so the caller's "A" stays in front as the first entry.
    EXPECT_EQ(listed, CString(u"A|Büro 1|Flur|ÜBERGANG"));
    struct Find {
        const char16_t* text;
        int index; // -1 none
    };
    // Both sides are lowered, umlauts included, so "über" finds "ÜBERGANG". Only the beginning
    // counts: "lur" lies inside "Flur" and finds nothing, and "Büro 12" is longer than the name it
    // resembles. An empty text fits every name, so the first room wins.
    for (const Find& f : { Find { u"büro", 0 }, Find { u"BÜRO 1", 0 }, Find { u"", 0 }, Find { u"fl", 1 },
             Find { u"über", 2 }, Find { u"lur", -1 }, Find { u"Büro 12", -1 } }) {
        SCOPED_TRACE(dzt::toUtf8(f.text));
        EXPECT_EQ(p->findRoomTemplate(f.text), f.index < 0 ? nullptr : rooms[f.index]);
    }
    EXPECT_EQ(p->findRoomTemplate(nullptr), rooms[0]);
}

TEST(ProjectAccessorsTest, ModulesAndExtensionModules)
{
    CProjekt* p = getCurrentProjekt();
    CZtModuleItem enabled;
    enabled.moduleId = 96;
    enabled.enabled = 1;
    CZtModuleItem disabled;
    disabled.moduleId = 128;
    // Neither 0 nor 1, to show that a non-zero value alone does not count as enabled: module 128
    // is found without the check and refused with it.
    disabled.enabled = 2;
    p->moduleItems().push_back(&enabled);
    p->moduleItems().push_back(&disabled);
    struct Case {
        int module;
        bool check;
        bool expected;
    };
    for (const Case& c : { Case { 96, true, true }, Case { 96, false, true }, Case { 128, false, true },
             Case { 128, true, false }, Case { 16, false, false } }) {
        SCOPED_TRACE(std::to_string(c.module) + (c.check ? " enabled" : ""));
        EXPECT_EQ(p->hasModule(c.module, c.check), c.expected);
    }
    // The list holds addresses of local objects and outlives them, so both entries must go before
    // the test returns.
    std::erase(p->moduleItems(), &enabled);
    std::erase(p->moduleItems(), &disabled);

    // Positions are index + 1: removing the first leaves the second's position stale, and
    // a walk from it ends instead of reaching past the list.
    std::vector<CZtExtensionModule*>& list = p->extensionModules();
    const std::vector<CZtExtensionModule*> saved = list;
    // Made-up addresses that are only compared, not dereferenced. They must be out of the list
    // again before other code walks it, hence the saved copy.
    auto* a = reinterpret_cast<CZtExtensionModule*>(0x1000);
    auto* b = reinterpret_cast<CZtExtensionModule*>(0x2000);
    list = { a, b };
    // The walk returns the element at the position and moves the position on: 1 gives the first
    // entry, 2 the second, and then it becomes null.
    POSITION at = p->getFirstExtensionModulePosition();
    EXPECT_EQ(p->getNextExtensionModule(at), a);
    const POSITION second = at;
    EXPECT_EQ(p->getNextExtensionModule(at), b);
    EXPECT_EQ(at, nullptr);
    p->removeExtensionModuleAt(p->getFirstExtensionModulePosition());
    EXPECT_EQ(list, std::vector<CZtExtensionModule*>({ b }));
    // A copy, because the walk changes its argument and the stale position is needed again for the
    // removal below.
    POSITION stale = second;
    EXPECT_EQ(p->getNextExtensionModule(stale), nullptr);
    EXPECT_EQ(stale, nullptr);
    // Position 2 lies past the single remaining entry and null names none, so both removals leave
    // the list as it is.
    p->removeExtensionModuleAt(second);
    p->removeExtensionModuleAt(nullptr);
    EXPECT_EQ(list.size(), 1u);
    list.clear();
    EXPECT_EQ(p->getFirstExtensionModulePosition(), nullptr);
    list = saved;
}

} // namespace
