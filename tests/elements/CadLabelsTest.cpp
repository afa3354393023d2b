// The CAD labels of sections, floors, apartments and rooms on the recording CAD
// double: the room's attribute list with its load fallbacks, the block path,
// the call sequences of insert and update inside the CAD bracket, and nothing
// at all without the CAD link or an open bracket.

#include "elements/CadLabels.h"
#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"

#include "base/host/CadLink.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/SiblingLibraries.h"
#include "base/services/ServiceRecord.h"
#include "model/project/CCadSettings.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"
#include "tests/elements/StructureTestSupport.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace {

using dzt::elements::LabelAttributes;

// The list alternates tag and value. A last tag without a value is skipped, and of a repeated tag
// the later value stays.
std::map<std::string, std::string> asMap(const LabelAttributes& list)
{
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        out[list[i].toUtf8()] = list[i + 1].toUtf8();
    return out;
}

// Lists the tags alone, in order and each followed by a space, which is why expected strings end
// with one.
std::string tagsOf(const LabelAttributes& list)
{
    std::string out;
    for (std::size_t i = 0; i < list.size(); i += 2)
        out += list[i].toUtf8() + " ";
    return out;
}

// The CAD stand-in's script and call log.
struct CadStandIn {
    CadStandIn()
    {
        // Has to precede the module lookup below. The answer is of no interest here.
        dzt::host::cad::connectionAvailable(0); // binds the stand-in
        HMODULE module = dzt::siblings::cadCon.module();
        // Both lookups give null when the export is missing; SetUp asserts on them before they are
        // called.
        script = reinterpret_cast<void (*)(std::int32_t, std::int32_t, std::int32_t)>(
            GetProcAddress(module, "dztCadScript"));
        log = reinterpret_cast<const char16_t* (*)(std::int32_t)>(GetProcAddress(module, "dztCadCallLog"));
    }
    ~CadStandIn()
    {
        // Sets the script back to zeros so that one test's settings do not reach the next. The
        // check covers a lookup that failed.
        if (script)
            script(0, 0, 0);
    }
    // Passing 1 also empties the log, so each call returns what has been logged since the one
    // before. The text is copied into a string at once.
    std::string takeLog() { return CString(log(1)).toUtf8(); }
    void (*script)(std::int32_t, std::int32_t, std::int32_t) = nullptr;
    const char16_t* (*log)(std::int32_t) = nullptr;
};

// A section with two floors; the second (number 2) holds an apartment with rooms 3 and 4.
struct Building {
    Building()
    {
        section.setNumberField(1);
        section.setName(u"Haus");
        // The first floor stays unused; it makes sure that the labels concern the floor that was
        // asked for.
        section.getOrCreateGeschoss(0, true);
        floor = section.getOrCreateGeschoss(2, true);
        floor->setName(u"OG");
        // The cast relies on addChild returning the very object it was given.
        apartment = static_cast<CWohnung*>(floor->addChild(new CWohnung));
        apartment->setNumberField(7);
        apartment->setName(u"Links");
        room = static_cast<Raum*>(apartment->addChild(new Raum));
        room->setNumberField(3);
        room->setName(u"Bad");
        second = static_cast<Raum*>(apartment->addChild(new Raum));
        second->setNumberField(4);
    }
    CBauabschnitt section;
    // This pointer and the three below refer into the tree under section and are valid as long as
    // the section is.
    Geschoss* floor = nullptr;
    CWohnung* apartment = nullptr;
    Raum* room = nullptr;
    Raum* second = nullptr;
};

class CadLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The labels reach the CAD through this service, so the double has to be in place before a
        // test inserts anything.
        dzt::services().cad = &cad;
        // These settings belong to the current project. The four block paths differ, so a label
        // that took the wrong block is noticed.
        CCadSettings& settings = *getCurrentProjekt()->getCadSettings();
        settings.labelLayer = u"BESCHR";
        settings.labelColour = u"3";
        settings.sectionLabelBlock = u"C:\\Blocks\\Bau.dwg";
        settings.floorLabelBlock = u"C:\\Blocks\\Gesch.dwg";
        settings.apartmentLabelBlock = u"C:\\Blocks\\Wohn.dwg";
        settings.roomLabelBlock = u"C:\\Blocks\\Raum.dwg";
        ASSERT_NE(standIn.script, nullptr);
        ASSERT_NE(standIn.log, nullptr);
        // The third argument decides whether the bracket opens: 1 here, 0 in the test of the
        // closed bracket.
        standIn.script(1, 0, 1);
        // Throws away what has been logged so far, since the tests compare the log exactly.
        standIn.takeLog();
    }

    dzt::test::RecordingCad cad;
    CadStandIn standIn;
};

TEST_F(CadLabelsTest, RoomAttributesFallBackToTheRoomsOwnLoads)
{
    // A size, area or load of 0 means not given, and empty answers mean a room without a module.
    // The expected map names just the tags that matter for the row.
    struct Case {
        const char* what;
        double length, width, area, specHeat, ownHeat, ownCooling;
        std::map<DWORD, double> answers;
        std::map<std::string, std::string> expected;
    };
    // Without a module, 20 m2 at 55 W/m2 give 1100 W, shown as 1.10 kW. A module's 0 counts as an
    // answer for QNORM, yet QNORM_FLH, whose code is not answered, falls back to the room's own
    // 500. For QNORM_FLK even an answered 0 falls back, here to 300. Watts are rounded to whole
    // numbers, 1234.4 to 1234, and air flows to two places, 12.345 to 12.35.
    const Case cases[] = {
        { "area from length and width", 4.2, 3.1, 0, 0, 0, 0, {},
            { { "RFNAREA<*>m2", "13.02" }, { "RFBAREA<*>m2", "0.00" } } },
        { "specific heat load", 0, 0, 20, 55, 0, 0, {},
            { { "QNORM", "1100" }, { "RHEATLOAD<*>kW", "1.10" }, { "QNORM_FLH", "1100" } } },
        { "a module answering 0 for the heat load", 0, 0, 20, 55, 500, 300,
            { { 0x7A7A7A8E, 0.0 }, { 0x7A7A7AA2, 0.0 } },
            { { "QNORM", "0" }, { "RHEATLOAD<*>kW", "0.00" }, { "QNORM_FLH", "500" }, { "QNORM_FLK", "300" },
                { "KUEHLLAST", "300" } } },
        { "module answers win", 0, 0, 20, 55, 500, 300,
            { { 0x7A7A7A8E, 1234.4 }, { 0x7A7A7AA7, 2500 }, { 0x7A7A7A8F, 77 }, { 0x7A7A7AA2, 88 },
                { 0x7A7A7A8C, 12.345 }, { 0x7A7A7A8D, 1.5 } },
            { { "QNORM", "1234" }, { "KUEHLLAST", "2500" }, { "RCOOLLOAD<*>kW", "2.50" }, { "QNORM_FLH", "77" },
                { "QNORM_FLK", "88" }, { "REXAIR<*>m3/h", "12.35" }, { "RSUPAIR<*>m3/h", "1.50" } } },
        { "numbers and names", 0, 0, 0, 0, 0, 0, {},
            { { "RNR", "03" }, { "RNAME", "Bad" }, { "WNR", "7" }, { "WNAME", "Links" }, { "GNR", "2" },
                { "GNAME", "OG" }, { "GRNR", "2.3" }, { "TI", "20°C" }, { "TIKUEHL", "24°C" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Building b;
        Raum& room = *b.room;
        // Rows without a length leave the sides as the room was constructed.
        if (c.length != 0) {
            room.length = c.length;
            room.width = c.width;
        }
        room.floorAreaManual = c.area;
        room.specHeatLoad = c.specHeat;
        // Index 0 holds the heating load and index 1 the cooling load.
        room.setLoadValue(c.ownHeat, 0);
        room.setLoadValue(c.ownCooling, 1);
        if (!c.answers.empty()) {
            // Stands in for a calculation module. It answers the codes in its map, and the room
            // takes ownership of it below.
            auto* module = new dzt::test::TestExtension(0x10100);
            module->doubles = c.answers;
            room.addExtension(std::unique_ptr<dzt::model::ElementExtension>(module));
        }
        LabelAttributes list;
        room.getRoomLabelAttributes(list);
        // The full tag list is expected in every row, so a room without a value still writes the
        // tag. Order matters, as the comparison is on the whole string.
        EXPECT_EQ(tagsOf(list),
            "RNR RNAME TI TIKUEHL WNR WNAME GNR GNAME GRNR QNORM KUEHLLAST RFBAREA<*>m2 RFNAREA<*>m2 "
            "RCOOLLOAD<*>kW RHEATLOAD<*>kW REXAIR<*>m3/h RSUPAIR<*>m3/h QNORM_FLH QNORM_FLK ");
        const auto values = asMap(list);
        // The lookup with at() throws on a missing tag, where operator[] would compare against a
        // silently added empty text.
        for (const auto& [tag, value] : c.expected)
            EXPECT_EQ(values.at(tag), value) << tag;
    }
}

TEST_F(CadLabelsTest, BlockPathIsCompleteLookedUpOrAVariant)
{
    dzt::test::TempDir dir;
    // Block names without a path are looked up relative to the executable, so its place is fixed
    // inside the temporary directory.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "Prog" / "host.exe");
    const std::string program = (dir / "Prog").string() + "/";
    // A path with a drive or a leading slash is returned as it stands, without a look at the
    // program directory.
    EXPECT_EQ(dzt::elements::labelBlockPath(u"C:\\Blocks\\Raum.dwg").toUtf8(), "C:\\Blocks\\Raum.dwg");
    EXPECT_EQ(dzt::elements::labelBlockPath(u"/srv/blocks/Raum.dwg").toUtf8(), "/srv/blocks/Raum.dwg");
    // A colon and backslash at the very start make no drive path.
    EXPECT_EQ(dzt::elements::labelBlockPath(u":\\Raum").toUtf8(), program + "User-Standards\\Labels\\:\\Raum.DWG");
    // No label directory exists yet, so the plain name with the extension is the result. This has
    // to run before the variant is created below.
    EXPECT_EQ(dzt::elements::labelBlockPath(u"Raum").toUtf8(), program + "User-Standards\\Labels\\Raum.DWG");

    // Without a variant of the current language the English one is taken.
    CString language;
    getProgramLanguage(language);
    std::filesystem::create_directories(dir / "Prog" / "User-Standards" / "Labels");
    // With an empty language the file is "Raum_en.DWG"; otherwise the language takes the place of
    // "en".
    const std::string variant = "Raum_" + (language.IsEmpty() ? std::string("en") : language.toUtf8()) + ".DWG";
    // The content does not matter, as the lookup just needs to find a file of this name.
    dzt::test::writeFileBytes(dir / "Prog" / "User-Standards" / "Labels" / variant, "x");
    EXPECT_EQ(dzt::elements::labelBlockPath(u"Raum").toUtf8(), program + "User-Standards\\Labels\\" + variant);
    // The override holds for the whole process and would otherwise point later tests at a deleted
    // directory.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt);
}

TEST_F(CadLabelsTest, InsertAndUpdateCallSequences)
{
    // Supplies the product flags that switch the CAD link on. Without it the inserts and updates
    // below would do nothing.
    dzt::test::ProductFlagsHost host(0, 1);
    Building b;
    struct Case {
        const char* what;
        CProElement* element;
        std::function<void()> insert;
        std::string layers, block;
        std::string firstTag, firstValue;
        bool printLanguage; // else the room's resource guard
    };
    // Here the numbers have two digits, such as "07" for the apartment, while the room's own list
    // shows the same apartment as "7". The section differs from the others by "layers 0".
    const Case cases[] = {
        { "section", &b.section, [&] { b.section.insertSectionLabel(); }, "layers 0", "C:\\Blocks\\Bau.dwg", "BNR",
            "01", true },
        { "floor", b.floor, [&] { b.floor->insertFloorLabel(); }, "layers 1", "C:\\Blocks\\Gesch.dwg", "GNR", "02",
            true },
        { "apartment", b.apartment, [&] { b.apartment->insertApartmentLabel(); }, "layers 1", "C:\\Blocks\\Wohn.dwg",
            "WNR", "07", true },
        { "room", b.room, [&] { b.room->insertRoomLabel(); }, "layers 1", "C:\\Blocks\\Raum.dwg", "RNR", "03", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cad.calls.clear();
        cad.entries.clear();
        // The handle the double will report for the label it places.
        cad.insertHandle = u"1F";
        {
            // Sections, floors and apartments write their labels in the print language.
            dzt::sys::DebugCapture capture;
            // Runs inside the capture's scope, so the push and pop messages searched for stem from
            // this insert.
            c.insert();
            EXPECT_EQ(capture.contains(u"dorMat100x32: pushLanguage("), c.printLanguage);
            EXPECT_EQ(capture.contains(u"dorMat100x32: popLanguage()"), c.printLanguage);
        }
        // One bracket that was opened and closed again encloses the whole insert.
        EXPECT_EQ(standIn.takeLog(), "begin;end;");
        ASSERT_EQ(cad.calls.size(), 3u);
        EXPECT_EQ(cad.calls[0], c.layers);
        EXPECT_EQ(cad.calls[1], "names BESCHR 3");
        // Between block and the final 1 stand two empty fields, hence three spaces. The first of
        // them is the handle of an existing label, as the second insert shows.
        EXPECT_EQ(cad.calls[2], "insert " + c.block + "   1");
        ASSERT_GE(cad.lastAttributes.size(), 2u);
        EXPECT_EQ(cad.lastAttributes[0].toUtf8(), c.firstTag);
        EXPECT_EQ(cad.lastAttributes[1].toUtf8(), c.firstValue);
        // The insert records exactly one entry, with the handle the double reported and an empty
        // drawing name.
        ASSERT_EQ(cad.entries.size(), 1u);
        EXPECT_EQ(cad.entries[0].element, c.element);
        EXPECT_EQ(cad.entries[0].handle.toUtf8(), "1F");
        EXPECT_TRUE(cad.entries[0].drawing.IsEmpty());
        EXPECT_EQ(cad.entries[0].kind, dzt::CadHandleKind::Label);
        EXPECT_EQ(cad.entries[0].view, dzt::CadView::ThreeD);

        // A second insert hands the label it has in and records what the insert left.
        cad.calls.clear();
        cad.insertHandle = u"20";
        c.insert();
        // The handle 1F from the first insert now fills the field that was empty before.
        EXPECT_EQ(cad.calls.back(), "insert " + c.block + " 1F  1");
        EXPECT_EQ(cad.entries.back().handle.toUtf8(), "20");

        // The update writes into the label found by its handle.
        cad.entries.clear();
        // The entries were cleared just before, so 2A is the one label the update can find, not
        // the 20 left by the insert.
        cad.drawLabel(c.element, u"2A");
        cad.calls.clear();
        standIn.takeLog();
        EXPECT_EQ(c.element->updateCadLabels(), 1);
        ASSERT_GE(cad.calls.size(), 2u);
        // An update sets the names but makes no layers call, since it begins with this one.
        EXPECT_EQ(cad.calls[0], "names BESCHR 3");
        EXPECT_EQ(cad.calls[1], "update 2A");
        EXPECT_EQ(cad.lastAttributes[0].toUtf8(), c.firstTag);
        // Empties the log, because the next row expects its insert to be alone in it.
        standIn.takeLog();
    }
}

TEST_F(CadLabelsTest, NothingWithoutTheLinkOrAnOpenBracket)
{
    Building b;
    for (bool link : { false, true }) {
        SCOPED_TRACE(link ? "bracket closed" : "no CAD link");
        // Stays empty in the first round, which is what makes the link unavailable. In the second
        // round the host lives until the end of the loop body.
        std::unique_ptr<dzt::test::ProductFlagsHost> host;
        if (link) {
            host = std::make_unique<dzt::test::ProductFlagsHost>(0, 1);
            standIn.script(1, 0, 0);
        }
        cad.entries.clear();
        // Every element gets a label, so an update would have something to write and its silence
        // comes from the missing link or bracket.
        cad.drawLabel(&b.section, u"A1");
        cad.drawLabel(b.floor, u"A2");
        cad.drawLabel(b.apartment, u"A3");
        cad.drawLabel(b.room, u"A4");
        // Counted after the labels are drawn, so that an insert which records something shows as a
        // difference.
        const std::size_t recorded = cad.entries.size();
        cad.calls.clear();
        b.section.insertSectionLabel();
        b.floor->insertFloorLabel();
        b.apartment->insertApartmentLabel();
        b.room->insertRoomLabel();
        EXPECT_EQ(b.section.updateCadLabels(), 0);
        EXPECT_EQ(b.floor->updateCadLabels(), 0);
        EXPECT_EQ(b.apartment->updateCadLabels(), 0);
        EXPECT_EQ(b.room->updateCadLabels(), 0);
        EXPECT_TRUE(cad.calls.empty());
        EXPECT_EQ(cad.entries.size(), recorded);
        // Eight calls give eight pairs: a bracket that fails to open is still ended. The section's
        // update adds no pairs for its floors, so it stops at its own bracket. Without the link no
        // bracket is attempted.
        EXPECT_EQ(standIn.takeLog(),
            link ? "begin;end;begin;end;begin;end;begin;end;begin;end;begin;end;begin;end;begin;end;" : "");
    }
}

TEST_F(CadLabelsTest, FloorUpdateReachesItsApartmentsAndRooms)
{
    dzt::test::ProductFlagsHost host(0, 1);
    Building b;
    cad.drawLabel(b.floor, u"F1");
    cad.drawLabel(b.apartment, u"W1");
    cad.drawLabel(b.room, u"R1");
    // The second room has no label; a label in another drawing is not touched.
    cad.drawLabel(&b.section, u"B1", u"Plan2");
    // The result is 1 although three labels are written, so it is not a count. The section's own
    // label lies in "Plan2" and is passed over, but its floors are still visited.
    EXPECT_EQ(b.section.updateCadLabels(), 1);
    std::vector<std::string> updates;
    for (const std::string& call : cad.calls) {
        // Filters the updates out of the call list, which also holds the names calls.
        if (call.starts_with("update "))
            updates.push_back(call);
    }
    // The order runs from the floor down to the room.
    EXPECT_EQ(updates, (std::vector<std::string> { "update F1", "update W1", "update R1" }));
}

TEST_F(CadLabelsTest, AnInsertThatPlacedNoLabelRecordsWhatItLeft)
{
    dzt::test::ProductFlagsHost host(0, 1);
    Building b;
    // Gives the room an existing label first, so the insert has a handle to hand in and to lose.
    cad.drawLabel(b.room, u"77");
    cad.insertHandle = u""; // cancelled pick: the service leaves no handle
    b.room->insertRoomLabel();
    EXPECT_EQ(cad.calls.back(), "insert C:\\Blocks\\Raum.dwg 77  1");
    // The empty handle is recorded as well, so the room no longer counts as having a label and its
    // state below is 0.
    EXPECT_TRUE(cad.entries.back().handle.IsEmpty());
    EXPECT_EQ(cad.entries.back().element, b.room);
    EXPECT_EQ(cad.getElementDrawingState3D(b.room, dzt::CadHandleKind::Label), 0);
}

} // namespace
