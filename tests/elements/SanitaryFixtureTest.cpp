// The sanitary fixture: its kind table, setting the kind from a name or a
// fixture code, values along the template chain (a chain that closes on
// itself included), "GD", the properties and icons, and a template that is
// destroyed while a fixture uses it.

#include "elements/CSaniElem.h"
#include "elements/CSaniStdFlaechen.h"

#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using dzt::elements::kFixtureKinds;
using dzt::model::makeValueCode;

// The table can be read at compile time, so a changed size or one of these sample values stops the
// build before any test runs. The index is the kind number, with 0 for no kind and 1 to 19 for
// real fixtures.
static_assert(kFixtureKinds.size() == 20);
static_assert(kFixtureKinds[1].code == u"ALG" && kFixtureKinds[1].minFlowPressure == 150000
    && kFixtureKinds[1].warmFlow == 0.0003 && kFixtureKinds[1].waterBits == 3);
// A cold-only kind: waterBits 1 goes with a warm flow of 0. Bit 1 stands for cold and bit 2 for
// warm water, so 3 means both.
static_assert(kFixtureKinds[15].code == u"WC" && kFixtureKinds[15].minFlowPressure == 50000
    && kFixtureKinds[15].coldFlow == 0.00013 && kFixtureKinds[15].warmFlow == 0 && kFixtureKinds[15].waterBits == 1);
static_assert(kFixtureKinds[7].code == u"DU" && kFixtureKinds[7].mountingHeight == 1.3);
static_assert(kFixtureKinds[18].code == u"TE" && kFixtureKinds[18].minFlowPressure == 0
    && kFixtureKinds[18].mountingHeight == 0.4 && kFixtureKinds[18].waterBits == 1);

// One expected line of the kind table. It repeats the figures by hand instead of deriving them, so
// that an accidental edit of kFixtureKinds shows up as a difference.
struct KindRow {
    const char* code;
    const char* name;
    double pmin, cold, warm, height;
    int bits;
};

// The position is the kind number, so the order must match kFixtureKinds; a row inserted in the
// middle would shift all kinds after it. Other tests here use the numbers directly, such as 10 for
// HWB and 15 for WC.
const KindRow kKindRows[] = {
    { "", "", 0, 0, 0, 0, 0 },
    { "ALG", "Allg. Verbraucher", 150000, 0.0003, 0.0003, 1.2, 3 },
    { "AV", "Auslaufventil", 150000, 0.0003, 0, 1.2, 1 },
    { "AB", "Ausgussbecken", 150000, 0.0003, 0, 1.2, 1 },
    { "BI", "Bidet", 100000, 0.00007, 0.00007, 0.15, 3 },
    { "BW", "Badewanne", 100000, 0.00015, 0.00015, 0.9, 3 },
    { "DE", "Durchlauferhitzer", 100000, 0.0003, 0, 0.9, 1 },
    { "DU", "Dusche", 100000, 0.00015, 0.00015, 1.3, 3 },
    { "EK", "Elekto-Kochendwassergerät", 100000, 0.00015, 0, 1.25, 1 },
    { "GS", "Geschirrspüler", 100000, 0.00015, 0.00015, 1.2, 3 },
    { "HWB", "Handwaschbecken", 100000, 0.00007, 0.00007, 0.6, 3 },
    { "SP", "Spüle", 100000, 0.00007, 0.00007, 0.55, 3 },
    { "TGO", "Übertischgerät", 100000, 0.00015, 0, 1.23, 1 },
    { "TGU", "Untertischgerät", 100000, 0.00015, 0, 1.23, 1 },
    { "UR", "Urinal", 100000, 0.0003, 0, 1.23, 1 },
    { "WC", "WC", 50000, 0.00013, 0, 1.0, 1 },
    { "WM", "Waschmaschine", 100000, 0.00025, 0.00025, 1.2, 3 },
    { "WT", "Waschtisch", 100000, 0.00007, 0.00007, 0.6, 3 },
    { "TE", "Trinkwassererwärmer", 0, 0, 0, 0.4, 1 },
    { "BEL", "Rohrbe-/entlüfter", 0, 0, 0, 1.6, 3 },
};

// Brings texts into UTF-8 so that they can be compared with the narrow literals, umlauts included,
// and print readably when a test fails.
std::string utf8(const CString& text)
{
    return dzt::toUtf8(text.view());
}

// The array reference of five accepts exactly four characters and the terminator, so a code of
// another length does not compile.
double value(CSaniElem& fixture, const char (&code)[5])
{
    return fixture.getSanitaryValue(makeValueCode(code));
}

// The project's table under the variables root, with its nineteen groups.
CSaniStdFlaechen& placeTable()
{
    // The variables root is where fixtures look up their standard fixtures, so a table hung there
    // is found without being passed to them.
    CProElement* variablesRoot = getCurrentProjekt()->getVarsTreeItem();
    auto* table = new CSaniStdFlaechen;
    EXPECT_EQ(variablesRoot->addChild(table), table);
    // Must run before addStandardFixture, which looks up the group of a kind and expects to find
    // it.
    table->ensureFixtureGroups();
    return *table;
}

// Puts a standard fixture into the group of its kind. Group and number together are what a code
// names: kind 15 with number 3 is reached by "WC03". A flow left at 0 means that a user of this
// template keeps its own flow. The group takes over the object, so the returned reference is good
// only while the table and its group hold it.
CSaniElem& addStandardFixture(CSaniStdFlaechen& table, int kind, int number, double cold = 0, double warm = 0)
{
    auto* fixture = new CSaniElem;
    fixture->kind = kind;
    fixture->setNumberField(number);
    fixture->coldFlow = cold;
    fixture->warmFlow = warm;
    CSaniStdFlGruppe* group = table.findFixtureGroup(kind);
    EXPECT_NE(group, nullptr);
    EXPECT_EQ(group->addChild(fixture), fixture);
    return *fixture;
}

// Compares each entry with its expected row, then checks the lookups by kind number and the state
// of a new fixture.
TEST(SanitaryFixtureTest, KindTable)
{
    for (std::size_t kind = 0; kind < std::size(kKindRows); ++kind) {
        SCOPED_TRACE(kind);
        const KindRow& row = kKindRows[kind];
        const dzt::elements::FixtureKind& made = kFixtureKinds[kind];
        EXPECT_EQ(dzt::toUtf8(made.code), row.code);
        EXPECT_EQ(dzt::toUtf8(made.nameKey), row.name);
        EXPECT_EQ(made.minFlowPressure, row.pmin);
        // Exact comparison is right here, as both sides come from the same decimal literals and
        // nothing is calculated.
        EXPECT_EQ(made.coldFlow, row.cold);
        EXPECT_EQ(made.warmFlow, row.warm);
        EXPECT_EQ(made.mountingHeight, row.height);
        EXPECT_EQ(made.waterBits, row.bits);
        EXPECT_EQ(utf8(dzt::elements::fixtureCode(static_cast<int>(kind))), row.code);
    }
    // Kind 0 and kinds outside 1 to 19 have the name of kind 1.
    for (int kind : { 0, -3, 20 })
        EXPECT_EQ(utf8(dzt::elements::fixtureKindName(kind)), "Allg. Verbraucher");
    // Unlike the name, the code has no fallback: outside the table it is empty, just as for kind
    // 0.
    EXPECT_EQ(utf8(dzt::elements::fixtureCode(20)), "");

    CSaniElem fixture;
    EXPECT_EQ(fixture.getType(), PT_SANIELEM);
    EXPECT_EQ(CString(fixture.getNodeName()), CString(u"SaniElem"));
    // Compared with a plain element of the same type, so the test fixes only the bits the fixture
    // adds.
    EXPECT_EQ(fixture.getFlags(), CProElement(PT_SANIELEM).getFlags() | 0x31);
    EXPECT_EQ(fixture.kind, 0);
    EXPECT_EQ(fixture.getExtraNumber(), 1);
    // The index is the template's number less one, so -1 is number 0 and means no template.
    EXPECT_EQ(fixture.templateIndex, -1);
    EXPECT_EQ(fixture.getTemplateFixture(), nullptr);
}

// One text given to setFixtureKindFromText and the state expected afterwards. templateIndex is the
// number in the text less one.
struct KindTextCase {
    const char* text;
    bool result;
    int kind;
    int templateIndex;
    bool withTemplate; // the table's WC fixture number 3
    double pmin; // -1: not asked
    const char* name;
};

// With a table whose WC group holds fixture number 3 (cold flow 0.0002); each case
// starts from a fixture of kind 5 (template index 6, name "Alt", PMIN 7).
const KindTextCase kKindTextCases[] = {
    { "WC03", true, 15, 2, true, 50000, "WC" },
    { "wc03", true, 15, 2, true, 50000, "WC" },
    { "WC 3", false, 0, 6, false, 7, "Alt" },
    { "Dusche", true, 7, 6, false, 100000, "Dusche" },
    { "XY1", false, 0, 6, false, 7, "Alt" },
    // A number that names no standard fixture: no template, no defaults.
    { "WC09", false, 15, 8, false, 7, "Alt" },
    // A character after the digits ends the reading; the digits read so far stay.
    { "WC3x", false, 15, 3, false, 7, "Alt" },
    // "WC" is the kind's name too: taken as a name, so the template index stays.
    { "WC", true, 15, 6, false, 50000, "WC" },
    { "WC1", false, 15, 0, false, 7, "Alt" },
    { "HWB", true, 10, -1, false, 100000, "Handwaschbecken" },
    { "WC99999999999", false, 15, 2147483646, false, 7, "Alt" },
};

// A whole kind name is tried first, then letters followed by digits. "WC03" gives kind 15 and
// number 3, so index 2, and the standard fixture found there becomes the template. "WC09" sets
// kind and index 8 but returns false, leaving pressure and name alone. The number in
// "WC99999999999" stops at 2147483647, hence index 2147483646. "HWB" is a code without digits, so
// its number is 0 and its index -1.
TEST(SanitaryFixtureTest, KindFromText)
{
    CSaniStdFlaechen& table = placeTable();
    CSaniElem& standard = addStandardFixture(table, 15, 3, 0.0002);
    for (const KindTextCase& row : kKindTextCases) {
        SCOPED_TRACE(row.text);
        CSaniElem fixture;
        // Start values that no successful case produces, so a field that was left alone can be
        // told from one that was set. An unknown text sets the kind to 0 and does not keep the 5.
        fixture.kind = 5;
        fixture.templateIndex = 6;
        fixture.minFlowPressure = 7;
        fixture.setName(u"Alt");
        EXPECT_EQ(fixture.setFixtureKindFromText(CString(dzt::fromUtf8(row.text))), row.result);
        EXPECT_EQ(fixture.kind, row.kind);
        EXPECT_EQ(fixture.templateIndex, row.templateIndex);
        // Compares addresses: the fixture must point at the object in the table itself and not at
        // an equal copy.
        EXPECT_EQ(fixture.getTemplateFixture(), row.withTemplate ? &standard : nullptr);
        EXPECT_EQ(fixture.minFlowPressure, row.pmin);
        // The own name is asked because getName answers with the template's name while there is a
        // template.
        EXPECT_EQ(utf8(fixture.getOwnName()), row.name);
    }
    // The WC03 case in full: the kind's defaults, the cold flow from the template.
    CSaniElem fixture;
    ASSERT_TRUE(fixture.setFixtureKindFromText(u"WC03"));
    EXPECT_EQ(fixture.minFlowPressure, 50000);
    // The own flow is the kind's default. The template's 0.0002 is not copied into the field; it
    // appears only when the value is asked for by code.
    EXPECT_EQ(fixture.coldFlow, 0.00013);
    EXPECT_EQ(fixture.warmFlow, 0);
    EXPECT_EQ(fixture.mountingHeight, 1.0);
    EXPECT_EQ(fixture.waterBits, 1);
    EXPECT_EQ(value(fixture, "QKW_"), 0.0002);
    // Water bits 1 allow no warm water, so the answer is 0 whatever the flows hold.
    EXPECT_EQ(value(fixture, "QWW_"), 0);
    // Pressure and height from the end of the chain: the standard fixture's own.
    EXPECT_EQ(value(fixture, "PMIN"), 0);
    // A name keeps the template.
    EXPECT_TRUE(fixture.setFixtureKindFromText(u"Waschtisch"));
    // The kind is now Waschtisch while the link still points to a WC fixture: nothing forces the
    // template to be of the same kind.
    EXPECT_EQ(fixture.kind, 17);
    EXPECT_EQ(fixture.getTemplateFixture(), &standard);
}

// With no table to search, a code with a number still succeeds and keeps the present link; with a
// table, a number that is not found returns false. A code without a number names no template and
// clears the link in either case.
TEST(SanitaryFixtureTest, KindFromTextWithoutATableKeepsTheTemplate)
{
    CSaniElem other;
    CSaniElem fixture;
    fixture.setTemplateFixture(&other);
    EXPECT_TRUE(fixture.setFixtureKindFromText(u"HWB02"));
    EXPECT_EQ(fixture.kind, 10);
    EXPECT_EQ(fixture.templateIndex, 1);
    EXPECT_EQ(fixture.getTemplateFixture(), &other);
    EXPECT_TRUE(fixture.setFixtureKindFromText(u"HWB"));
    EXPECT_EQ(fixture.getTemplateFixture(), nullptr);
}

// A flow is answered in steps: 0 when the water bit is missing, else the direct template's flow if
// it is not 0, else the fixture's own. With own 0.1 and template 0.3, bits 3 give 0.3, bits 2 give
// 0 for cold, and a template flow of 0 gives 0.1.
TEST(SanitaryFixtureTest, FlowsAlongTheTemplateAndWaterBits)
{
    struct Case {
        const char* what;
        int bits;
        double ownCold, ownWarm;
        double templateCold, templateWarm;
        double cold, warm;
    };
    const Case cases[] = {
        { "both from the template", 3, 0.1, 0.2, 0.3, 0.4, 0.3, 0.4 },
        { "cold only answers no warm flow", 1, 0.1, 0.2, 0.3, 0.4, 0.3, 0 },
        { "warm only answers no cold flow", 2, 0.1, 0.2, 0.3, 0.4, 0, 0.4 },
        { "a template flow of 0 gives the own", 3, 0.1, 0.2, 0, 0, 0.1, 0.2 },
        { "no bits", 0, 0.1, 0.2, 0.3, 0.4, 0, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CSaniElem standard;
        // The plain and the continuous flow get the same value, so one expected column serves both
        // the "QKW_" and "QKD_" codes, and likewise for warm.
        standard.coldFlow = standard.coldContinuousFlow = row.templateCold;
        standard.warmFlow = standard.warmContinuousFlow = row.templateWarm;
        standard.waterBits = 0; // the template's own bits are not asked
        CSaniElem fixture;
        fixture.waterBits = row.bits;
        fixture.coldFlow = fixture.coldContinuousFlow = row.ownCold;
        fixture.warmFlow = fixture.warmContinuousFlow = row.ownWarm;
        fixture.setTemplateFixture(&standard);
        EXPECT_EQ(value(fixture, "QKW_"), row.cold);
        EXPECT_EQ(value(fixture, "QWW_"), row.warm);
        EXPECT_EQ(value(fixture, "QKD_"), row.cold);
        EXPECT_EQ(value(fixture, "QWD_"), row.warm);
    }
    // Only the direct template is asked for a flow; pressure and height follow the chain.
    CSaniElem last;
    // The chain is fixture, middle, last, each with its own figures. The cold flow stays at 0.1
    // because middle has none and the 0.5 of last is not reached, while the pressure passes the
    // 80000 of middle and ends at the 90000 of last.
    last.coldFlow = 0.5;
    last.minFlowPressure = 90000;
    last.mountingHeight = 2.0;
    CSaniElem middle;
    middle.minFlowPressure = 80000;
    middle.setTemplateFixture(&last);
    CSaniElem fixture;
    fixture.waterBits = 1;
    fixture.coldFlow = 0.1;
    fixture.minFlowPressure = 70000;
    fixture.mountingHeight = 1.2;
    fixture.setTemplateFixture(&middle);
    EXPECT_EQ(value(fixture, "QKW_"), 0.1);
    EXPECT_EQ(value(fixture, "PMIN"), 90000);
    EXPECT_EQ(fixture.getMountingHeight(), 2.0);
    // An unknown code is answered with 0 and not with an error.
    EXPECT_EQ(value(fixture, "XXXX"), 0);
    // "HUEB" is the own height over the parent's.
    EXPECT_EQ(value(fixture, "HUEB"), 1.2);
}

// A room that answers its "HUEB".
class LevelRoom : public CProElement {
public:
    // Takes the type of a room, and is what getSanitaryParent returns for a fixture placed in it.
    LevelRoom()
        : CProElement(PT_RAUM)
    {
    }
    // Other codes pass the caller's default through, so the stand-alone level of 3.0 cannot leak
    // into other values.
    double getDoubleValue(DWORD code, double defaultValue) override
    {
        return code == makeValueCode("HUEB") ? 3.0 : defaultValue;
    }
};

TEST(SanitaryFixtureTest, HeightAboveTheRoom)
{
    LevelRoom room;
    // Allocated on the heap because the room takes the child over when it is added; the test does
    // not delete it.
    auto* fixture = new CSaniElem;
    fixture->mountingHeight = 1.2;
    ASSERT_EQ(room.addChild(fixture), fixture);
    EXPECT_EQ(fixture->getSanitaryParent(), &room);
    // 3.0 from the room plus 1.2 of the fixture. The sum is rounded in binary, so it is compared
    // with a tolerance, unlike the stored values elsewhere.
    EXPECT_DOUBLE_EQ(value(*fixture, "HUEB"), 4.2);
}

// A template chain that closes on itself ends at the last fixture before the repeat.
TEST(SanitaryFixtureTest, TemplateCycleEnds)
{
    CSaniElem a, b, c;
    // Different figures for each fixture, so the answer tells at which one the walk stopped.
    a.minFlowPressure = 1;
    a.mountingHeight = 1.1;
    b.minFlowPressure = 2;
    b.mountingHeight = 2.2;
    c.minFlowPressure = 3;
    c.mountingHeight = 3.3;

    // The shortest cycle: the first step already leads back, so the fixture itself is the end and
    // its own values count.
    a.setTemplateFixture(&a);
    EXPECT_EQ(a.getMinFlowPressure(), 1);
    EXPECT_EQ(a.getMountingHeight(), 1.1);

    // Replaces the link to itself. From a the walk goes to b and would return to a, so b answers
    // with 2; started at b it ends at a and answers 1.
    a.setTemplateFixture(&b);
    b.setTemplateFixture(&a);
    EXPECT_EQ(a.getMinFlowPressure(), 2);
    EXPECT_EQ(b.getMinFlowPressure(), 1);

    // c leads into the cycle a -> b -> a: the last before the repeat is b.
    c.setTemplateFixture(&a);
    EXPECT_EQ(c.getMinFlowPressure(), 2);
    EXPECT_EQ(c.getMountingHeight(), 2.2);

    // A standard fixture whose code names itself, read into the table.
    CSaniStdFlaechen& table = placeTable();
    CSaniElem& standard = addStandardFixture(table, 15, 3);
    // Kind 15 with number 3 is this very fixture, so the lookup links it to itself. The call also
    // writes the kind's defaults, which is where the 50000 below comes from.
    ASSERT_TRUE(standard.setFixtureKindFromText(u"WC03"));
    EXPECT_EQ(standard.getTemplateFixture(), &standard);
    EXPECT_EQ(standard.getMinFlowPressure(), 50000);
    EXPECT_EQ(utf8(standard.makeFixtureCode()), "WC03");
}

// The fixture's link is cleared when its template is destroyed, so it is never read.
TEST(SanitaryFixtureTest, DestroyedTemplateIsCleared)
{
    // The fixture outlives its template twice: first the single standard fixture is removed, then
    // the whole table. After each the link must be null, and every value must come from the
    // fixture itself.
    CSaniStdFlaechen& table = placeTable();
    CSaniElem& standard = addStandardFixture(table, 10, 7, 0.4);
    standard.setName(u"Waschbecken klein");
    CSaniElem fixture;
    ASSERT_TRUE(fixture.setFixtureKindFromText(u"HWB07"));
    ASSERT_EQ(fixture.getTemplateFixture(), &standard);
    // While linked, the name comes from the template, although the fixture's own name is already
    // that of the kind.
    EXPECT_EQ(utf8(fixture.getName()), "Waschbecken klein");
    EXPECT_EQ(value(fixture, "QKW_"), 0.4);

    CProElement* group = table.findFixtureGroup(10);
    // Passing true destroys the child as well, so the reference named standard must not be used
    // after this line.
    ASSERT_TRUE(group->removeChild(&standard, true));
    EXPECT_EQ(fixture.getTemplateFixture(), nullptr);
    // The fixture falls back on the default flow written into it when its kind was set, not on 0.
    EXPECT_EQ(value(fixture, "QKW_"), 0.00007);
    EXPECT_EQ(utf8(fixture.getName()), "Handwaschbecken");
    // The two digits come from the template's number, so they vanish with it.
    EXPECT_EQ(utf8(fixture.makeFixtureCode()), "HWB");

    // The whole table going takes the links of all its users.
    CSaniElem& second = addStandardFixture(table, 10, 7);
    ASSERT_TRUE(fixture.setFixtureKindFromText(u"HWB07"));
    ASSERT_EQ(fixture.getTemplateFixture(), &second);
    // Destroys the groups and standard fixtures along with the table, so table and second are
    // dangling references from here on.
    ASSERT_TRUE(getCurrentProjekt()->getVarsTreeItem()->removeChild(&table, true));
    EXPECT_EQ(fixture.getTemplateFixture(), nullptr);
    // And after-load finds no table to resolve from.
    fixture.afterLoad();
    // The fixture still holds index 6 from "HWB07", so this is a lookup that fails and not one
    // that is skipped.
    EXPECT_EQ(fixture.getTemplateFixture(), nullptr);
}

// The saved data holds only kind and index; afterLoad turns them into a link by looking for number
// index + 1 in the group of the kind. The standard fixture is WC number 2, so kind 15 with index 1
// finds it, index 0 asks for number 1, and kind 7 searches the wrong group.
TEST(SanitaryFixtureTest, AfterLoadResolvesTheTemplate)
{
    CSaniStdFlaechen& table = placeTable();
    CSaniElem& standard = addStandardFixture(table, 15, 2);
    struct Case {
        int kind;
        int templateIndex;
        bool found;
    };
    for (const Case& row : { Case { 15, 1, true }, Case { 15, 0, false }, Case { 7, 1, false } }) {
        CSaniElem fixture;
        fixture.kind = row.kind;
        fixture.templateIndex = row.templateIndex;
        fixture.afterLoad();
        EXPECT_EQ(fixture.getTemplateFixture(), row.found ? &standard : nullptr);
    }
    // A negative index leaves the link alone.
    CSaniElem fixture;
    // The index of a new fixture is -1 and setting the link directly is enough here: afterLoad
    // neither resolves anything nor clears what is set.
    fixture.setTemplateFixture(&standard);
    fixture.afterLoad();
    EXPECT_EQ(fixture.getTemplateFixture(), &standard);
}

// The code is built from the kind and the number of the template, with at least two digits.
// Without a template only the letters remain, and reading the result again gives back the same
// kind and template.
TEST(SanitaryFixtureTest, FixtureCode)
{
    CSaniStdFlaechen& table = placeTable();
    addStandardFixture(table, 10, 7);
    CSaniElem fixture;
    fixture.kind = 10;
    EXPECT_EQ(utf8(fixture.makeFixtureCode()), "HWB");
    ASSERT_TRUE(fixture.setFixtureKindFromText(u"HWB07"));
    EXPECT_EQ(utf8(fixture.makeFixtureCode()), "HWB07");
    EXPECT_EQ(utf8(fixture.getFixtureKindName()), "Handwaschbecken");
}

// Writes a fixture, reads the result into a second one and writes that again; equal texts both
// times show that no field is lost or rounded on the way.
TEST(SanitaryFixtureTest, GdIsWrittenAndReadBack)
{
    CSaniStdFlaechen& table = placeTable();
    addStandardFixture(table, 15, 3);
    CSaniElem fixture;
    fixture.setNumberField(2);
    // Setting the kind fills the fields with its defaults, so it has to come before the values set
    // by hand below.
    ASSERT_TRUE(fixture.setFixtureKindFromText(u"WC03"));
    fixture.setExtraNumber(4);
    fixture.warmFlow = 0.5;
    fixture.coldContinuousFlow = 0.25;
    // The caller owns the node that getProNode builds.
    std::unique_ptr<CProNodeBase> node(fixture.getProNode());
    ASSERT_NE(node, nullptr);
    CProAttBase* gd = node->findAttribute(u"GD", nullptr);
    ASSERT_NE(gd, nullptr);
    // In order: code, number 2, extra number 4, water bits 1, pressure 50000, the continuous
    // flows, the cold and warm flow, and the height 1. The warm flow of 0.5 is written although
    // the water bits allow no warm water: the stored fields are saved, not the answers by code.
    EXPECT_EQ(utf8(CString(gd->getValue().view())), "WC03:2:4:1:50000:0.25:0:0.00013:0.5:1:");

    CSaniElem back;
    // release() hands the node over to the fixture, so the test must not free it.
    back.setProNode(node.release(), true);
    EXPECT_EQ(back.kind, 15);
    EXPECT_EQ(back.templateIndex, 2);
    EXPECT_EQ(back.getExtraNumber(), 4);
    EXPECT_EQ(back.warmFlow, 0.5);
    // Reading resolves the link too, since the table is still in place; no separate afterLoad call
    // is needed here.
    EXPECT_NE(back.getTemplateFixture(), nullptr);
    std::unique_ptr<CProNodeBase> again(back.getProNode());
    EXPECT_EQ(utf8(CString(again->findAttribute(u"GD", nullptr)->getValue().view())),
        "WC03:2:4:1:50000:0.25:0:0.00013:0.5:1:");

    struct ReadCase {
        const char* what;
        const char* text;
        int kind;
        int bits;
        double pmin;
        int extra;
        const char* name;
        bool keptAttribute;
    };
    // Empty or absent water bits are taken from the kind, so "DU" gives 3, while a given 1 stays.
    // An empty pressure becomes 0 and not the kind's 100000. In the short text the extra number is
    // absent and reads as 0, although a new fixture has 1. With the unknown code "XY" the kind is
    // 0 and the name from "ProEl" remains.
    const ReadCase cases[] = {
        // The code names the kind, whatever "ProEl" says.
        { "code over name", "[SaniElem]\r\nProEl:1:0::Anders:0:0:\r\nGD:DU:-1:1:::::::\r\n[ENDE_SaniElem]\r\n", 7, 3,
            0, 1, "Dusche", false },
        { "bits given", "[SaniElem]\r\nGD:DU:-1:1:1:100:::::\r\n[ENDE_SaniElem]\r\n", 7, 1, 100, 1, "Dusche", false },
        { "short", "[SaniElem]\r\nGD:WT:\r\n[ENDE_SaniElem]\r\n", 17, 3, 0, 0, "Waschtisch", false },
        { "no kind", "[SaniElem]\r\nProEl:1:0::Alt:0:0:\r\nGD:XY:-1:1:::::::\r\n[ENDE_SaniElem]\r\n", 0, 0, 0, 1,
            "Alt", false },
        // Only "GD" itself is the fixture's: another spelling is kept and written back.
        { "other case", "[SaniElem]\r\nProEl:1:0::Alt:0:0:\r\ngd:DU:\r\n[ENDE_SaniElem]\r\n", 0, 0, 0, 1, "Alt", true },
    };
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.what);
        CSaniElem read;
        // A new fixture is used for each text, so values not named in it are those of construction
        // or of the reading itself.
        read.setProNode(dzt::test::parseText(row.text).release(), true);
        EXPECT_EQ(read.kind, row.kind);
        EXPECT_EQ(read.waterBits, row.bits);
        EXPECT_EQ(read.minFlowPressure, row.pmin);
        EXPECT_EQ(read.getExtraNumber(), row.extra);
        EXPECT_EQ(utf8(read.getOwnName()), row.name);
        EXPECT_EQ(read.keptAttributes().size(), row.keptAttribute ? 1u : 0u);
    }
}

// Property results travel as one integer that may hold a number or a pointer; which of them it is,
// and who frees it, depends on the code asked for.
TEST(SanitaryFixtureTest, PropertiesAndIcons)
{
    CSaniElem fixture;
    fixture.kind = 18;
    fixture.waterBits = 1;
    DWORD_PTR result = 0;
    ASSERT_TRUE(fixture.getProperty(makeValueCode("STLP"), result));
    // This pointer leads to the fixture's own list, so it must not be freed and ends with the
    // fixture.
    EXPECT_EQ(reinterpret_cast<CStringList*>(result), &fixture.texts);
    ASSERT_TRUE(fixture.getProperty(makeValueCode("GNam"), result));
    auto* name = reinterpret_cast<char16_t*>(result);
    EXPECT_EQ(dzt::toUtf8(name), "Trinkwassererwärmer");
    // The name is a separate allocation that belongs to the caller and has to be released with
    // free, not delete.
    std::free(name);
    ASSERT_TRUE(fixture.getProperty(makeValueCode("GMSK"), result));
    EXPECT_EQ(result, 1u);
    // Answers 1 for kind 18 and 0 for kind 17, so it follows the kind and not the water bits.
    ASSERT_TRUE(fixture.getProperty(makeValueCode("ISTE"), result));
    EXPECT_EQ(result, 1u);
    fixture.kind = 17;
    ASSERT_TRUE(fixture.getProperty(makeValueCode("ISTE"), result));
    EXPECT_EQ(result, 0u);

    // "GEBD": -2/-1 clear, 1/2 set, anything else leaves the flags; always handled.
    struct FlagCase {
        int set;
        unsigned expected;
    };
    // The rows build on each other and must keep their order: 1 sets the first flag, -1 clears it,
    // 2 sets the second (value 2), 1 adds the first (value 3), 3 changes nothing, and -2 leaves 1.
    for (const FlagCase& row : { FlagCase { 1, 1 }, FlagCase { -1, 0 }, FlagCase { 2, 2 }, FlagCase { 1, 3 },
             FlagCase { 3, 3 }, FlagCase { -2, 1 }, FlagCase { 0, 1 } }) {
        SCOPED_TRACE(row.set);
        // Narrowing to DWORD first keeps a negative number in 32 bits; a direct cast would extend
        // its sign over the full width on a 64-bit build.
        EXPECT_TRUE(fixture.setProperty(makeValueCode("GEBD"), static_cast<DWORD_PTR>(static_cast<DWORD>(row.set))));
        ASSERT_TRUE(fixture.getProperty(makeValueCode("GEBD"), result));
        EXPECT_EQ(result, row.expected);
    }
    // A code the fixture does not know is accepted as well, so true does not prove that something
    // was set.
    EXPECT_TRUE(fixture.setProperty(0x7A7A7A7D, 5));

    // Icons: the sanitary strip, 8 on for kinds 18 and 19, 2/4/6 by the flags, 1 for a problem.
    const int base = dzt::model::baseTreeImages().sanitaryFixtures;
    struct IconCase {
        int kind;
        bool first, second;
        int problems;
        int offset;
    };
    // The parts add up: kind 19 gives 8, both flags give 2 + 4, and a problem gives 1, which makes
    // 15. Each combination therefore has an icon of its own.
    for (const IconCase& row : { IconCase { 15, false, false, 0, 0 }, IconCase { 15, true, false, 0, 2 },
             IconCase { 15, false, true, 0, 4 }, IconCase { 15, true, true, 0, 6 }, IconCase { 19, true, true, 1, 15 },
             IconCase { 18, false, false, 0, 8 } }) {
        SCOPED_TRACE(row.offset);
        fixture.kind = row.kind;
        fixture.firstFlag = row.first;
        fixture.secondFlag = row.second;
        fixture.setProblemCount(row.problems);
        EXPECT_EQ(fixture.getIconIndex(), base + row.offset);
    }

    // No children, and nothing for the CAD passes.
    auto* child = new CSaniElem;
    EXPECT_EQ(fixture.addChild(child), nullptr);
    // The refused child was not taken over, so the test still owns it and has to delete it.
    delete child;
    EXPECT_FALSE(fixture.removeChild(nullptr, false));
    EXPECT_EQ(fixture.getFirstChildPosition(static_cast<enProType>(0)), nullptr);
    EXPECT_EQ(fixture.updateCadLabels(), 1);
    EXPECT_EQ(fixture.syncCadObjects(), 1);
}

} // namespace
