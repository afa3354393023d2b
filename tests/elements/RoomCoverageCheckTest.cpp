// The room's heat-load coverage warning of the level-3 check: coverage of the
// covering outputs over the load, the bounds from the general data, the load
// taken from the room's own data, and the module the warning names. A room
// template passes every level untouched.

#include "elements/CAllgProdaten.h"
#include "elements/CZtBauteil.h"
#include "elements/Raum.h"
#include "elements/RoomComponents.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/OutputPane.h"
#include "model/element/CProElex.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"
#include "platform/core/Utf.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace dzt::elements;

// Marks an output the record does not answer. ModuleRecord::getDouble turns a stored NaN into a
// false return, so a row can say "not answered" in a plain double column, which is different from
// answering 0.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A calculating module's record on the room: answers the codes it holds.
class ModuleRecord : public CProElex {
public:
    // The id is how the room's records are told apart: 200 stands for a module that only delivers
    // figures, while 96 and 128 are the ids the warning can be attributed to.
    explicit ModuleRecord(DWORD id) { m_extensionId = id; }
    bool setAttribute(LPCTSTR, LPCTSTR, bool) override { return false; }
    CProNodeBase* getProNode() override { return nullptr; }
    bool getDouble(DWORD code, double& value) override
    {
        const auto found = doubles.find(code);
        // The test needs isnan because NaN compares unequal even to itself. On false the caller's
        // value stays as it was.
        if (found == doubles.end() || std::isnan(found->second))
            return false;
        value = found->second;
        return true;
    }
    // Public so that a test can assign the whole map for each case; a code left out of the new map
    // is then no longer answered.
    std::map<DWORD, double> doubles;
};

// Sets up one room with bounds, an output pane that records what is reported, and two module
// items. The tests hang ModuleRecord objects on the room, run checkElement(3) and read the warning
// back from m_pane.entries.
class RoomCoverageCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::host::setOutputPaneWindow(m_pane.window());
        setOutputShowAllModules(1);
        registerElementId(&m_room);
        m_room.setName(u"Bad");
        // A band of 95 % to 105 %, used by the tests that do not set bounds of their own.
        m_record.gdInt3 = 5;
        m_record.gdInt4 = 5;
    }
    void TearDown() override
    {
        // The module items are members of this object, so pointers left in the project's list
        // would dangle once the test ends. For tests that did not add them, std::erase finds
        // nothing and changes nothing.
        std::erase(getCurrentProjekt()->moduleItems(), &m_module96);
        std::erase(getCurrentProjekt()->moduleItems(), &m_module128);
    }

    // The room takes ownership; the returned pointer is only for filling in the figures and must
    // not be used after the room's extensions have been deleted.
    ModuleRecord* addRecord(DWORD id)
    {
        auto* record = new ModuleRecord(id);
        m_room.addExtension(std::unique_ptr<dzt::model::ElementExtension>(record));
        return record;
    }

    // Declared first and therefore destroyed last, after the general data and the room.
    dzt::test::RecordingPane m_pane;
    // No call here hands this record to the room: the check finds the bounds by itself, so
    // changing gdInt3 and gdInt4 is enough to move them.
    CAllgProdaten m_record;
    Raum m_room;
    CZtModuleItem m_module96 { u"Heizlast", u"", 96, nullptr, 1, nullptr };
    CZtModuleItem m_module128 { u"Flächenheizung", u"", 128, nullptr, 1, nullptr };
};

// Coverage is the sum of both outputs over the load, in percent, and it is compared with 100 minus
// the lower and 100 plus the upper bound. All rows share one room and one record, so each row
// replaces every input and empties the pane first.
TEST_F(RoomCoverageCheckTest, CoverageAgainstTheBounds)
{
    struct Case {
        double q1;
        double q2;
        double load; // code 0x7A7A7A8F
        int lower;
        int upper;
        const char* message; // null: none
    };
    // With bounds 5 and 5, 1100 of 1000 is 110 % and lies above 105 %, 1040 is 104 % and passes,
    // 940 is 94 % and lies below 95 %. The comparison uses the unrounded value and the text a
    // whole percent: 989 of 1000 is 98.9 %, which is under 99 % although the message prints 99 %.
    const Case cases[] = {
        { 1100, 0, 1000, 5, 5, "Roduzoru-Deckung überschritten (110% Deckung)." },
        { 1040, 0, 1000, 5, 5, nullptr },
        { 940, 0, 1000, 5, 5, "Roduzoru-Deckung unterschritten (94% Deckung)." },
        { 600, 500, 1000, 5, 5, "Roduzoru-Deckung überschritten (110% Deckung)." },
        // Bounds below 1 % act as 1 %: 99 % and 101 %.
        { 1009, 0, 1000, 0, 0, nullptr },
        { 991, 0, 1000, 0, 0, nullptr },
        { 1011, 0, 1000, 0, 0, "Roduzoru-Deckung überschritten (101% Deckung)." },
        { 989, 0, 1000, -20, 0, "Roduzoru-Deckung unterschritten (99% Deckung)." },
        // The values after construction, 70 and 130: 30 % and 230 %.
        { 2290, 0, 1000, 70, 130, nullptr },
        { 2310, 0, 1000, 70, 130, "Roduzoru-Deckung überschritten (231% Deckung)." },
        { 310, 0, 1000, 70, 130, nullptr },
        { 290, 0, 1000, 70, 130, "Roduzoru-Deckung unterschritten (29% Deckung)." },
        // Exactly on a bound, outputs not answered, no coverage.
        { 1050, 0, 1000, 5, 5, nullptr },
        { 1100, kNone, 1000, 5, 5, nullptr },
        { kNone, 1100, 1000, 5, 5, nullptr },
        { 0, 0, 1000, 5, 5, nullptr },
        { 1100, 0, 0, 5, 5, nullptr },
    };
    // Id 200 is neither 96 nor 128, so the warnings below carry the module 16.
    ModuleRecord* record = addRecord(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.q1) + " + " + std::to_string(c.q2) + " of " + std::to_string(c.load));
        // The pane keeps collecting, so without this the count of one would include warnings of
        // earlier rows.
        m_pane.entries.clear();
        record->doubles
            = { { kCodeFirstCovering, c.q1 }, { kCodeSecondCovering, c.q2 }, { kCodeCoverageLoad, c.load } };
        m_record.gdInt3 = c.lower;
        m_record.gdInt4 = c.upper;
        m_room.setModifiedFlag(true);
        // The result is true with and without a warning: poor coverage does not fail the check.
        EXPECT_TRUE(m_room.checkElement(3));
        if (!c.message) {
            EXPECT_TRUE(m_pane.entries.empty());
            continue;
        }
        // Must stop the test on failure, because the next line takes the first entry.
        ASSERT_EQ(m_pane.entries.size(), 1u);
        const CAusgabeEintrag& entry = *m_pane.entries[0];
        EXPECT_EQ(entry.severity, kSeverityWarning);
        EXPECT_EQ(entry.moduleId, 16);
        EXPECT_EQ(entry.viewPage, 0);
        EXPECT_EQ(entry.elementId, m_room.getId());
        const std::string text = dzt::toUtf8(entry.text.view());
        // Only the end of the text is compared, so whatever precedes the message is left open.
        EXPECT_TRUE(text.ends_with(c.message)) << text;
    }
}

// Without an answer for the load the room's own heat load counts, and without that
// its floor area times its specific heat load.
TEST_F(RoomCoverageCheckTest, LoadFromTheRoomsOwnData)
{
    struct Case {
        double ownLoad;
        double specificLoad;
        const char* message;
    };
    // The own load of 500 wins over the area and gives 1100 / 500 = 220 %. A tiny 1e-11 counts as
    // no own load and falls back to the 1000 W of the area. A load of -500 does not fall back,
    // otherwise it would report 110 % as well; it gives no warning.
    const Case cases[] = {
        { 0, 50, "(110% Deckung)." }, // 20 m2 * 50 W/m2 = 1000 W
        { 500, 50, "(220% Deckung)." },
        { 1e-11, 50, "(110% Deckung)." },
        { -500, 50, nullptr },
        { 0, 0, nullptr },
    };
    ModuleRecord* record = addRecord(200);
    // The load code is left out on purpose: the record then returns false for it and the room has
    // to find the load in its own fields.
    record->doubles = { { kCodeFirstCovering, 1100 }, { kCodeSecondCovering, 0 } };
    m_room.length = 5.0;
    m_room.width = 4.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownLoad);
        m_pane.entries.clear();
        m_room.loads[0] = c.ownLoad;
        m_room.specHeatLoad = c.specificLoad;
        m_room.checkElement(3);
        if (!c.message) {
            EXPECT_TRUE(m_pane.entries.empty());
            continue;
        }
        ASSERT_EQ(m_pane.entries.size(), 1u);
        EXPECT_TRUE(dzt::toUtf8(m_pane.entries[0]->text.view()).ends_with(c.message));
    }
}

// 96 for the first output, 128 for the second, when the room's record of that id sets its
// bit and the project has the module enabled; 16 otherwise.
TEST_F(RoomCoverageCheckTest, ModuleOfTheWarning)
{
    struct Case {
        const char* what;
        double q1;
        double q2;
        bool record96;
        bool bit96;
        bool enabled96;
        bool record128;
        int module;
    };
    // Every row has 1100 against 1000, so exactly one warning appears each time and only its
    // module differs. In the sixth row both outputs contribute, but module 96 is disabled, so the
    // choice moves on to 128.
    const Case cases[] = {
        { "first output", 1100, 0, true, true, true, true, 96 },
        { "second output", 0, 1100, true, true, true, true, 128 },
        { "both, the first wins", 600, 500, true, true, true, true, 96 },
        { "bit clear", 1100, 0, true, false, true, false, 16 },
        { "module disabled", 1100, 0, true, true, false, false, 16 },
        { "first not its own, second", 600, 500, true, true, false, true, 128 },
        { "no records", 1100, 0, false, false, true, false, 16 },
    };
    CProjekt* project = getCurrentProjekt();
    // The project holds only the addresses; TearDown takes them out again.
    project->moduleItems().push_back(&m_module96);
    project->moduleItems().push_back(&m_module128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pane.entries.clear();
        // Drops the records of the previous row before new ones are added. Otherwise a record 96
        // or 128 from an earlier row would still be found in a row that should have none.
        m_room.deleteExtensions();
        ModuleRecord* answers = addRecord(200);
        answers->doubles = { { kCodeFirstCovering, c.q1 }, { kCodeSecondCovering, c.q2 }, { kCodeCoverageLoad, 1000 } };
        if (c.record96)
            addRecord(96)->setBit(96, c.bit96);
        if (c.record128)
            addRecord(128);
        // Only the 96 item is switched; the 128 item keeps the state it was constructed with.
        m_module96.enabled = c.enabled96 ? 1 : 0;
        m_room.checkElement(3);
        ASSERT_EQ(m_pane.entries.size(), 1u);
        EXPECT_EQ(m_pane.entries[0]->moduleId, c.module);
    }
}

// The room has everything needed for a warning and a wall with a wrong number, so any level that
// did its usual work would leave a trace.
TEST_F(RoomCoverageCheckTest, TemplateRoomPassesEveryLevelUntouched)
{
    ModuleRecord* record = addRecord(200);
    // 5000 of 1000 is 500 %, far outside the band of 95 % to 105 %.
    record->doubles = { { kCodeFirstCovering, 5000 }, { kCodeSecondCovering, 0 }, { kCodeCoverageLoad, 1000 } };
    m_room.setTypeField(PT_RAUMVORLAGE);
    auto* wall = new CZtBauteil;
    wall->kind = CZtBauteil::AW;
    m_room.addChild(wall);
    wall->setNumberField(7);
    wall->setProblemCount(3);
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Both flags are set anew for each level. The room's is expected to be cleared and the
        // wall's to survive, which shows that the check ends at the template without going down to
        // its children.
        m_room.setModifiedFlag(true);
        wall->setModifiedFlag(true);
        m_room.setProblemCount(2);
        EXPECT_TRUE(m_room.checkElement(level));
        EXPECT_FALSE(m_room.isModified());
        EXPECT_EQ(m_room.getProblemCount(), 2);
        EXPECT_EQ(wall->getNumber(), 7);
        EXPECT_TRUE(wall->isModified());
        EXPECT_EQ(wall->getProblemCount(), 3);
        EXPECT_TRUE(m_pane.entries.empty());
    }
    // The same room as a room is checked.
    m_room.setTypeField(PT_RAUM);
    // The counter-check: level 0 now numbers the wall from 7 to 1 and level 3 reports the
    // coverage, so it was the type alone that held both back above.
    m_room.setModifiedFlag(true);
    m_room.checkElement(0);
    EXPECT_EQ(wall->getNumber(), 1);
    m_room.checkElement(3);
    EXPECT_EQ(m_pane.entries.size(), 1u);
}

} // namespace
