// The conversion of older-generation projects: hand-written old files beside
// the new trees they must give, the project data, the floor-heating room
// lines, the restructuring of the root, variable references, room components,
// master tables, heating and sanitary data, the closing message, and the load
// that converts.

#include "model/convert/OldProjectConverter.h"

#include "base/host/CHostState.h"
#include "base/host/ProjectModified.h"
#include "base/locale/RegistrySettings.h"
#include "model/convert/OldMasterTables.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::test::TempDir;
using dzt::test::writeFileBytes;
using Tree = std::unique_ptr<CProNodeBase>;

// Comparisons are made on UTF-8 strings because gtest prints them as readable text when they
// differ.
std::string utf8(std::u16string_view text)
{
    return dzt::toUtf8(text);
}

// Writes the tree out as file text, starting at depth 0. The length is asked for first and the
// buffer made to fit, because writeText is given no size: the two calls must agree on the depth
// and on an unchanged tree.
std::u16string textOf(const CProNodeBase& tree)
{
    std::u16string text(tree.getTextLength(0), u'\0');
    tree.writeText(text.data(), 0);
    return text;
}

// The caller owns the parsed tree. Text that cannot be parsed gives an empty Tree, which is why
// several tests assert the result before they use it and others use the parse itself as the check.
Tree parse(const std::u16string& text)
{
    return Tree(parseProNodeText(text.c_str()));
}

// Fixtures lie in the folder "old" of the test data. As with parse, an empty Tree means the file
// gave no tree.
Tree readFixture(const std::string& name)
{
    return Tree(readProNodeFile(dzt::sys::fromFsPath(dzt::test::dataDir() / "old" / name).c_str()));
}

// The whole old project converted into a new root of its name.
Tree convertProject(CProNodeBase& old)
{
    // The new root starts under the old name, but the conversion may rename it. The old tree is
    // emptied on the way, so a test that still needs something from it must read that before
    // calling.
    auto made = std::make_unique<CProNodeBase>(old.getName().view());
    convertOldProject(nullptr, &old, made.get());
    return made;
}

// Converts one node by the branch of its own tag, without the folders and records a project root
// gets. The made node can end up under another name: LSEPAR becomes Heizung and LTWPAR becomes
// Sanitaer.
Tree convertNode(CProNodeBase& old)
{
    auto* made = new CProNodeBase(old.getName().view());
    convertOldProjectNode(nullptr, &old, made);
    return Tree(made);
}

// Keeps the order and the repeats, since some names occur several times in one node, such as the
// seven MStat2 lines of a new root.
std::vector<std::string> attributeNames(const CProNodeBase& node)
{
    std::vector<std::string> names;
    for (const CProAttBase* a : node.attributes())
        names.push_back(utf8(a->getName().view()));
    return names;
}

// Direct children only, in their order. Tests of nested nodes call it again on the child they
// mean.
std::vector<std::string> childNames(const CProNodeBase& node)
{
    std::vector<std::string> names;
    for (const CProNodeBase* c : node.children())
        names.push_back(utf8(c->getName().view()));
    return names;
}

// name=value of every line of the node.
std::vector<std::string> linesOf(const CProNodeBase& node)
{
    // Order and repeated names count here too: two Hk2r lines give two entries, which a lookup by
    // name could not tell apart.
    std::vector<std::string> lines;
    for (const CProAttBase* a : node.attributes())
        lines.push_back(utf8(a->getName().view()) + "=" + utf8(a->getValue().view()));
    return lines;
}

std::string value(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? utf8(a->getValue().view()) : "<none>";
}

// Walks down one tag at a time and stays null once a tag is not found, so a caller needs a single
// check at the end. The result points into the tree of root and lives no longer than it does.
const CProNodeBase* path(const CProNodeBase& root, std::initializer_list<const char16_t*> tags)
{
    const CProNodeBase* node = &root;
    for (const char16_t* tag : tags) {
        node = node ? node->findChild(tag) : nullptr;
    }
    return node;
}

class OldProjectConverterTest : public ::testing::Test {
protected:
    // The recorded message boxes are shared by the process, and every convertProject call adds the
    // closing message to them. Without the reset, the tests that count boxes would see those of
    // earlier tests.
    void SetUp() override { dzt::win::MessageBoxScript::resetForTests(); }
};

// --- hand-written old files and the new trees they give ---

struct FixtureCase {
    // Name without an ending: the old tree is read from it with ".pro" and the wanted one with
    // ".expected.pro".
    const char* file;
    bool wholeProject; // through the entry, else one node through the node conversion
};

TEST_F(OldProjectConverterTest, FixturesGiveTheirExpectedTrees)
{
    // The two rows marked true are converted as whole projects, so their expected files also hold
    // the records and folders of a new root. The other six run through convertNode and their
    // expected files hold just the one node.
    for (const FixtureCase& row : { FixtureCase { "project-root", true }, FixtureCase { "building", false },
             FixtureCase { "unknown-tags", false }, FixtureCase { "surfaces-without-room", false },
             FixtureCase { "heating", false }, FixtureCase { "sanitary", false },
             FixtureCase { "room-components", false }, FixtureCase { "master-tables", true } }) {
        SCOPED_TRACE(row.file);
        Tree old = readFixture(std::string(row.file) + ".pro");
        Tree expected = readFixture(std::string(row.file) + ".expected.pro");
        ASSERT_TRUE(old);
        ASSERT_TRUE(expected);
        Tree made = row.wholeProject ? convertProject(*old) : convertNode(*old);
        ASSERT_TRUE(made);
        // The serialized texts are compared, so names, values, order and nesting are all checked
        // at once, and a difference shows up as file text.
        EXPECT_EQ(utf8(textOf(*made)), utf8(textOf(*expected)));
        // The old tree is consumed; only its emptied root is left.
        EXPECT_EQ(old->getFirstChild(), nullptr);
    }
}

TEST_F(OldProjectConverterTest, NewRootBeginsWithItsRecordsAndFoldersAndEndsWithTheCounters)
{
    // The smallest input with both optional parts, a version line and remarks. They account for
    // VERSION and Bemerkung below; the other lines and the seven folders appear although the old
    // file has nothing for them.
    Tree old = parse(u"[PROJEKT]\r\nVERSION:4:\r\n[BEMERKUNGEN]\r\nx:\r\n[ENDE_BEMERKUNGEN]\r\n[ENDE_PROJEKT]\r\n");
    Tree made = convertProject(*old);
    EXPECT_EQ(attributeNames(*made),
        (std::vector<std::string> { "VERSION", "ProGD", "Pr_Projekt", "Pr_Bauherr", "Pr_Planer", "Bemerkung", "nxtPin",
            "MStat2", "MStat2", "MStat2", "MStat2", "MStat2", "MStat2", "MStat2" }));
    // The folders are made even when empty, in this fixed order. Other tests rely on it when they
    // look for what comes behind BAUTEILTAB.
    EXPECT_EQ(childNames(*made),
        (std::vector<std::string> {
            "GEBAEUDE", "AllgProdaten", "Variablen", "VarsRaumliste", "StdFlaechen", "BAUSTOFFTAB2", "BAUTEILTAB" }));
    // A lookup by name would give a single MStat2 line, so all of them are gathered. Their order
    // matters and 96 occurs twice, so they cannot be treated as a set.
    std::vector<std::string> kinds;
    for (const CProAttBase* a : made->attributes()) {
        if (a->getName() == u"MStat2")
            kinds.push_back(utf8(a->getValue().view()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string> { "32:1:", "64:1:", "96:1:", "96:1:", "80:1:", "160:1:", "176:1:" }));
    // "VERSION" missing or remarks missing: no record of them.
    Tree bare = parse(u"[PROJEKT]\r\n[ENDE_PROJEKT]\r\n");
    Tree none = convertProject(*bare);
    EXPECT_EQ(none->findAttribute(u"VERSION"), nullptr);
    EXPECT_EQ(none->findAttribute(u"Bemerkung"), nullptr);
}

// --- project data ---

struct ProjectDataCase {
    // Printed by SCOPED_TRACE to name the failing row.
    const char* what;
    int lines; // lines "L1:" ... "Ln:" (-1: no project-data node)
    const char* proGd;
    const char* planer;
};

TEST_F(OldProjectConverterTest, ProjectDataIsPaddedAtTheFrontToNineteenLines)
{
    const ProjectDataCase cases[] = {
        { "nineteen lines", 19, "L1:L2:L3:", "L14&r&nL15:L16:L17:L18::" },
        { "eighteen lines", 18, ":L1:L2:", "L13&r&nL14:L15:L16:L17::" },
        { "three lines", 3, ":::", "&r&n::L1:L2::" },
        { "twenty lines", 20, "L1:L2:L3:", "L14&r&nL15:L16:L17:L18::" },
        { "no project data", -1, ":::", "&r&n:::::" },
    };
    for (const ProjectDataCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::u16string text = u"[PROJEKT]\r\n";
        // The value -1 leaves the node out altogether, which must give the same ProGD as too few
        // lines do: three empty fields.
        if (row.lines >= 0) {
            text += u"[PROJEKTDATEN]\r\n";
            for (int i = 1; i <= row.lines; ++i)
                text += u"L" + dzt::fromUtf8(std::to_string(i)) + u":\r\n";
            text += u"[ENDE_PROJEKTDATEN]\r\n";
        }
        text += u"[ENDE_PROJEKT]\r\n";
        Tree old = parse(text);
        Tree made = convertProject(*old);
        EXPECT_EQ(value(*made, u"ProGD"), row.proGd);
        EXPECT_EQ(value(*made, u"Pr_Planer"), row.planer);
        // Each line in the general data is read and none is left.
        EXPECT_EQ(old->getFirstChild(), nullptr);
    }
}

TEST_F(OldProjectConverterTest, GeneralDataSetsTheCountersAndTheBuildingArea)
{
    // g9 = 10 and g10 = 8 give 36; a field that is no number counts 0; g23 is the
    // next id, g26 the design value the radiator catalogue's wrapper gets.
    struct Case {
        const char* g9;
        const char* g10;
        const char* last;
    };
    // The expected number is twice the sum of the two fields: 2 * (10 + 8) = 36. The second row
    // shows that a decimal comma is read and that x counts as 0, so 2 * (2.5 + 0) = 5. Two empty
    // fields give 0.
    for (const Case& row : { Case { "10", "8", "36" }, Case { "2,5", "x", "5" }, Case { "", "", "0" } }) {
        SCOPED_TRACE(row.g9);
        std::u16string g = u"G:";
        // Writes the general line with 33 fields, each closed by a colon. The fields are told
        // apart by their place alone, so the empty ones must be written as well.
        for (int i = 1; i <= 33; ++i) {
            if (i == 9)
                g += dzt::fromUtf8(row.g9);
            else if (i == 10)
                g += dzt::fromUtf8(row.g10);
            else if (i == 23)
                g += u"500";
            else if (i == 26)
                g += u"12";
            g += u":";
        }
        // The catalogue holds a room component, a kind of node the conversion keeps, so that there
        // is something left to wrap.
        Tree old = parse(u"[PROJEKT]\r\n[PROJEKTDATEN]\r\n" + g
            + u"\r\n[ENDE_PROJEKTDATEN]\r\n"
              u"[HKKATALOG]\r\n[Raumbauteil]\r\nX:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_HKKATALOG]\r\n[ENDE_PROJEKT]\r\n");
        Tree made = convertProject(*old);
        const CProNodeBase* general = made->findChild(u"AllgProdaten");
        ASSERT_TRUE(general);
        const std::string gebDaten = value(*general, u"GebDaten");
        // Cuts out the last field with its closing colon. The search starts at the second to last
        // character to step over that colon: in "a:36:" it finds the colon at index 1 and the rest
        // is "36:". With a single field nothing is found, and npos + 1 is 0, which takes the whole
        // value.
        EXPECT_EQ(gebDaten.substr(gebDaten.rfind(':', gebDaten.size() - 2) + 1), std::string(row.last) + ":");
        EXPECT_EQ(value(*made, u"nxtPin"), "500:");
        // The id registry of the process has to agree with the counter written to the file, or
        // elements made later could get ids the project already uses.
        EXPECT_EQ(dzt::model::ElementIdRegistry::instance().getNextId(), 500u);
        // The catalogue is wrapped where it stood, with the design value.
        EXPECT_EQ(childNames(*made).back(), "HKAUSLEGUNG");
        const CProNodeBase* design = made->findChild(u"HKAUSLEGUNG");
        ASSERT_TRUE(design);
        EXPECT_EQ(value(*design, u"GD"), "12:");
        EXPECT_EQ(childNames(*design), (std::vector<std::string> { "HKKATALOG" }));
    }
}

// --- floor-heating room lines ---

const char16_t kRooms[] = u"[PROJEKT]\r\n[BAUABSCHNITT]\r\nKOPFDATEN:1:A:::20:\r\n[GESCHOSS]\r\nKOPFDATEN:0:EG:\r\n"
                          u"[WOHNUNG]\r\nKOPFDATEN:1:W:\r\n"
                          u"[RAUM]\r\nKOPFDATEN:1:Bad:\r\n[ENDE_RAUM]\r\n"
                          u"[RAUM]\r\nKOPFDATEN:2:Flur::::::::::::::::::::::31:\r\n[ENDE_RAUM]\r\n"
                          u"[RAUM]\r\nKOPFDATEN:3:Flur 2::::::::::::::::::::::31:\r\n[ENDE_RAUM]\r\n"
                          u"[ENDE_WOHNUNG]\r\n[ENDE_GESCHOSS]\r\n[ENDE_BAUABSCHNITT]\r\n";

struct FloorHeatingCase {
    const char* what;
    const char16_t* line;
    const char* name; // the attribute on the room of id 31, or "<none>"
    const char* value;
};

TEST_F(OldProjectConverterTest, FloorHeatingRoomLinesGoToTheFirstRoomOfTheirId)
{
    // The second field is the room's id and the third the kind: 0 gives FbhStclkEstr, 1 gives
    // FbhStclkThrm and 2 a line without a name. The fourth is dropped, d and e are copied, and
    // then comes a count, where 1 takes three more fields: "1:x:y:z:rest:" keeps x, y and z and
    // drops rest. A count of 0 takes none. A negative count is written as 0, while one that is too
    // large stays as written and takes what the line has.
    const FloorHeatingCase cases[] = {
        { "screed", u"R:31:0:drop:d:e:1:x:y:z:rest:", "FbhStclkEstr", ":::d:e:1:x:y:z:" },
        { "thermal", u"R:31:1::d:e:0:x:", "FbhStclkThrm", ":::d:e:0:" },
        { "other kind", u"R:31:2::d:e:0:", "", ":::d:e:0:" },
        // The count is no licence to read past the line.
        { "count past the line", u"R:31:0::d:e:1000000:x:", "FbhStclkEstr", ":::d:e:1000000:x:" },
        { "negative count", u"R:31:0::d:e:-4:x:y:z:", "FbhStclkEstr", ":::d:e:0:" },
        { "unknown room", u"R:99:0::d:e:0:", "<none>", "" },
    };
    for (const FloorHeatingCase& row : cases) {
        SCOPED_TRACE(row.what);
        Tree old = parse(
            std::u16string(kRooms) + u"[FBHRAUMD]\r\n" + row.line + u"\r\n[ENDE_FBHRAUMD]\r\n[ENDE_PROJEKT]\r\n");
        Tree made = convertProject(*old);
        EXPECT_EQ(made->findChild(u"FBHRAUMD"), nullptr);
        const CProNodeBase* apartment = path(*made, { u"GEBAEUDE", u"BAUABSCHNITT", u"GESCHOSS", u"WOHNUNG" });
        ASSERT_TRUE(apartment);
        // The three rooms keep their old order. Bad has no id, and Flur and Flur 2 both carry 31,
        // so a line for 31 must show up in Flur and leave the other two alone.
        const CProNodeBase* bad = apartment->getChildAt(0);
        const CProNodeBase* flur = apartment->getChildAt(1);
        const CProNodeBase* flur2 = apartment->getChildAt(2);
        ASSERT_TRUE(bad && flur && flur2);
        // These four lines are what a room gets without floor heating, so a fifth one in Flur is
        // the line handed over.
        EXPECT_EQ(attributeNames(*bad), (std::vector<std::string> { "GD", "ProEl", "Exp", "HLRaumdatenSNIP" }));
        EXPECT_EQ(attributeNames(*flur2), (std::vector<std::string> { "GD", "ProEl", "Exp", "HLRaumdatenSNIP" }));
        if (std::string(row.name) == "<none>") {
            EXPECT_EQ(flur->getAttributeCount(), 4u);
        } else {
            // Asserted rather than expected, because the next two lines read the last attribute
            // and would otherwise check one of the four ordinary lines.
            ASSERT_EQ(flur->getAttributeCount(), 5u);
            EXPECT_EQ(utf8(flur->getLastAttribute()->getName().view()), row.name);
            EXPECT_EQ(utf8(flur->getLastAttribute()->getValue().view()), row.value);
        }
    }
}

// --- the restructuring of the root ---

TEST_F(OldProjectConverterTest, SectionsMoveIntoTheBuilding)
{
    Tree old = parse(u"[PROJEKT]\r\n[BAUABSCHNITT]\r\nKOPFDATEN:1:A:::20:\r\n[ENDE_BAUABSCHNITT]\r\n"
                     u"[KESSEL]\r\n[Erzeuger]\r\n[Vorher]\r\nA:1:\r\n[ENDE_Vorher]\r\n[FBHVERTEILER]\r\n"
                     u"[V1]\r\nB:1:\r\n[ENDE_V1]\r\n[V2]\r\nC:1:\r\n[ENDE_V2]\r\n[ENDE_FBHVERTEILER]\r\n"
                     u"[Nachher]\r\nD:1:\r\n[ENDE_Nachher]\r\n[ENDE_Erzeuger]\r\n[ENDE_KESSEL]\r\n[ENDE_PROJEKT]\r\n");
    // No converted child remains under "KESSEL": it is dropped.
    Tree made = convertProject(*old);
    // findChild looks at direct children: the section is found below GEBAEUDE and no longer at the
    // root, so it was moved and not copied.
    EXPECT_EQ(childNames(*made->findChild(u"GEBAEUDE")), (std::vector<std::string> { "BAUABSCHNITT" }));
    EXPECT_EQ(made->findChild(u"BAUABSCHNITT"), nullptr);
}

TEST_F(OldProjectConverterTest, DistributorsTakeTheirContainersPlace)
{
    // Kept components carry the nodes through the child pass.
    Tree old = parse(u"[PROJEKT]\r\n[KESSEL]\r\n[Erzeuger]\r\n[Raumbauteil]\r\nA:1:\r\n[ENDE_Raumbauteil]\r\n"
                     u"[FBHVERTEILER]\r\n[Raumbauteil]\r\nB:1:\r\n[ENDE_Raumbauteil]\r\n[Raumbauteil]\r\nC:1:\r\n"
                     u"[ENDE_Raumbauteil]\r\n[ENDE_FBHVERTEILER]\r\n[Raumbauteil]\r\nD:1:\r\n[ENDE_Raumbauteil]\r\n"
                     u"[FBHVERTEILER]\r\n[Raumbauteil]\r\nE:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_FBHVERTEILER]\r\n"
                     u"[ENDE_Erzeuger]\r\n[ENDE_KESSEL]\r\n[ENDE_PROJEKT]\r\n");
    Tree made = convertProject(*old);
    const CProNodeBase* generator = path(*made, { u"KESSEL", u"Erzeuger" });
    ASSERT_TRUE(generator);
    std::vector<std::string> order;
    // Each entry is the tag and the name of the first line, since the component tags are all the
    // same and only A to E tell them apart. A node without lines leaves the part behind the slash
    // empty.
    for (const CProNodeBase* c : generator->children())
        order.push_back(utf8(c->getName().view()) + "/"
            + utf8(c->getFirstAttribute() ? c->getFirstAttribute()->getName().view() : u""));
    // Only the first container is taken apart.
    EXPECT_EQ(order,
        (std::vector<std::string> {
            "Raumbauteil/A", "Raumbauteil/B", "Raumbauteil/C", "Raumbauteil/D", "FBHVERTEILER/" }));
}

TEST_F(OldProjectConverterTest, ContainersOfComponentsAndCircuitsAreDissolvedAndDeleted)
{
    Tree old
        = parse(u"[Alt]\r\n[FBHHEIZZONE]\r\n[FBHHEIZKREIS_TMP]\r\n[Raumbauteil]\r\nK:1:\r\n[ENDE_Raumbauteil]\r\n"
                u"[ENDE_FBHHEIZKREIS_TMP]\r\n[Raumbauteil]\r\nZ:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_FBHHEIZZONE]\r\n"
                u"[RAUM]\r\n[RAUMBAUTEILE]\r\n[Raumbauteil]\r\nW:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_RAUMBAUTEILE]\r\n"
                u"[Raumbauteil]\r\nR:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_RAUM]\r\n[ENDE_Alt]\r\n");
    // The freed children go to the end of the parent, behind those it had already. K stood before
    // Z in the old zone and W before R in the old room, yet K and W must come last. Distributors
    // differ: there the children take the place of their container.
    Tree made = convertNode(*old);
    const CProNodeBase* zone = made->findChild(u"FBHHEIZZONE");
    const CProNodeBase* room = made->findChild(u"RAUM");
    ASSERT_TRUE(zone && room);
    EXPECT_EQ(childNames(*zone), (std::vector<std::string> { "Raumbauteil", "Raumbauteil" }));
    EXPECT_EQ(utf8(zone->getLastChild()->getFirstAttribute()->getName().view()), "K");
    EXPECT_EQ(childNames(*room), (std::vector<std::string> { "Raumbauteil", "Raumbauteil" }));
    EXPECT_EQ(utf8(room->getLastChild()->getFirstAttribute()->getName().view()), "W");
}

TEST_F(OldProjectConverterTest, SanitaryAndHeatingFoldersCollectTheirParts)
{
    // The folders' restructuring run on a root that has them already.
    Tree old = parse(u"[Alt]\r\n[Sanitaer]\r\n[Raumbauteil]\r\nS:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_Sanitaer]\r\n"
                     u"[Heizung]\r\n[Raumbauteil]\r\nH:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_Heizung]\r\n"
                     u"[SEWCTAB]\r\n[Raumbauteil]\r\nW:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_SEWCTAB]\r\n"
                     u"[SEABTAB]\r\n[Raumbauteil]\r\nA:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_SEABTAB]\r\n"
                     u"[LTWNETZ]\r\n[Raumbauteil]\r\nN:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_LTWNETZ]\r\n"
                     u"[LSEMEDIUM]\r\n[Raumbauteil]\r\nM:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_LSEMEDIUM]\r\n"
                     u"[LSENETZ]\r\n[Raumbauteil]\r\nL:1:\r\n[ENDE_Raumbauteil]\r\n[ENDE_LSENETZ]\r\n[ENDE_Alt]\r\n");
    // The root's tag is Alt, so none of the seven project folders is made and the child list shows
    // the regrouping alone.
    Tree made = convertProject(*old);
    // SEABTAB stays at the root while SEWCTAB moves into the templates. LTWNETZ goes into
    // Sanitaer, the other two nodes into Heizung.
    EXPECT_EQ(childNames(*made), (std::vector<std::string> { "Sanitaer", "Heizung", "SEABTAB" }));
    EXPECT_EQ(childNames(*made->findChild(u"Sanitaer")),
        (std::vector<std::string> { "Raumbauteil", "SaniTempl", "LTWNETZ" }));
    // The fixture table loses its own tag when it moves below SaniTempl and becomes SaniFlGruppe.
    EXPECT_EQ(childNames(*path(*made, { u"Sanitaer", u"SaniTempl" })), (std::vector<std::string> { "SaniFlGruppe" }));
    // LSENETZ comes first although LSEMEDIUM stood before it in the old file: the order is that of
    // the regrouping, not of the input.
    EXPECT_EQ(
        childNames(*made->findChild(u"Heizung")), (std::vector<std::string> { "Raumbauteil", "LSENETZ", "LSEMEDIUM" }));
}

// --- variable references, CAD lines, the string map ---

TEST(ConvertVariableReferenceTest, RewritesOldRAndUValueNames)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // A leading K, in either case, becomes B with at least two digits, so K7 gives B07. A leading
    // R adds 100, so r3 gives B103, which keeps the old R-values apart from the U-values. Reading
    // stops at the first character that is no digit, and no digits count as 0. The last row shows
    // the limit: the number is held at 999999999 and 100 is added, giving B1000000099. Text with
    // any other start is left alone.
    for (const Case& row : { Case { u"B12", u"B12" }, Case { u"12", u"12" }, Case { u"", u"" }, Case { u"r3", u"B103" },
             Case { u"R5", u"B105" }, Case { u"K7", u"B07" }, Case { u"k12x", u"B12" }, Case { u"R", u"B100" },
             Case { u"K", u"B00" }, Case { u"R99999999999999999999", u"B1000000099" } }) {
        // The function rewrites the string in place, so each row needs its own CString.
        CString text(row.in);
        convertVariableReference(text);
        EXPECT_EQ(utf8(text.view()), utf8(row.out)) << utf8(row.in);
    }
}

TEST(OldCadLineTest, PlainAndFillingForms)
{
    using dzt::model::convert::OldFields;
    struct Case {
        const char16_t* line;
        const char* plain;
        const char* filling;
    };
    // The plain form writes Cad2D when a4 is set and Cad3D when a1 is set, each in the order
    // second, first, third of its group. The filling form writes Cad3D alone and borrows from the
    // other group: in the third row a1 is empty and a4 stands in for it, a3 is empty and a6 stands
    // in, giving "a2:a4:a6:". With a1 and a4 both empty, as in the second row, neither form writes
    // a line.
    const Case cases[] = {
        { u"a1:a2:a3:a4:a5:a6:", "Cad2D=a5:a4:a6: Cad3D=a2:a1:a3:", "Cad3D=a2:a1:a3:" },
        { u":a2:a3::a5:a6:", "", "" },
        { u":a2::a4:a5:a6:", "Cad2D=a5:a4:a6:", "Cad3D=a2:a4:a6:" },
        { u"a1:a2::a4:a5:a6:", "Cad2D=a5:a4:a6: Cad3D=a2:a1::", "Cad3D=a2:a1:a6:" },
        { u"", "", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(utf8(row.line));
        for (bool filling : { false, true }) {
            // Both functions append to the node they are given, so each form starts with an empty
            // one.
            CProNodeBase node;
            const OldFields fields(row.line);
            if (filling)
                dzt::model::convert::appendCadFilling(node, fields);
            else
                dzt::model::convert::appendCadPlain(node, fields);
            std::string got;
            for (const CProAttBase* a : node.attributes())
                got += (got.empty() ? "" : " ") + utf8(a->getName().view()) + "=" + utf8(a->getValue().view());
            EXPECT_EQ(got, filling ? row.filling : row.plain);
        }
    }
}

TEST_F(OldProjectConverterTest, StringMapLinesAreNamedByTheirPlace)
{
    Tree old = parse(u"[STRMAP]\r\nEstrich:\r\nPutz:alt:\r\n:\r\n[ENDE_STRMAP]\r\n");
    Tree made = convertNode(*old);
    // The number is the place of the line, counted from 0. The empty third line still takes S2,
    // because leaving it out would shift the number of each line after it. Of a line with several
    // fields the first is kept, so "Putz:alt:" gives Putz.
    EXPECT_EQ(attributeNames(*made), (std::vector<std::string> { "S0", "S1", "S2" }));
    EXPECT_EQ(value(*made, u"S0"), "Estrich");
    EXPECT_EQ(value(*made, u"S1"), "Putz");
    EXPECT_EQ(value(*made, u"S2"), "");
}

// --- the closing message ---

TEST_F(OldProjectConverterTest, ClosingMessageIsShownAfterEveryConversion)
{
    // The application name set here is what the box must show as its caption.
    setRegCompanyAndApplication(u"Firma", u"Heizlast");
    Tree old = parse(u"[Alt]\r\n[ENDE_Alt]\r\n");
    Tree made = convertProject(*old);
    const auto& calls = dzt::win::MessageBoxScript::instance().calls();
    // An assertion, because the lines below read the first recorded call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, std::u16string(dzt::model::convert::kClosingMessageKey));
    EXPECT_EQ(calls[0].caption, u"Heizlast");
    EXPECT_EQ(calls[0].owner, getHostState()->hostMainWnd);
    EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    const std::string text = utf8(calls[0].text);
    // rfind with position 0 tries the start of the text and nowhere else, so this asks whether the
    // message begins with the sentence.
    EXPECT_EQ(text.rfind("Die Konvertierung von einem Plavonik 4 - Projekt ist abgeschlossen.\n\n", 0), 0u);
    EXPECT_NE(
        text.find(" 5. Die Standardflächen für ER, ERW und ERWU können nicht übernommen werden.\n"), std::string::npos);
    // Nothing of the run is kept for the next.
    EXPECT_EQ(dzt::model::convert::conversionState().building, nullptr);
}

// --- room components ---

// The components one "RAUMBAUTEILE" node gives, each as "code/its children's codes".
std::vector<std::string> componentsOf(const std::u16string& lines)
{
    Tree old = parse(u"[RAUMBAUTEILE]\r\n" + lines + u"[ENDE_RAUMBAUTEILE]\r\n");
    Tree made = convertNode(*old);
    std::vector<std::string> found;
    auto codeOf = [](const CProNodeBase& c) {
        const std::string gd = value(c, u"GD");
        return gd.substr(0, gd.find(':'));
    };
    for (const CProNodeBase* c : made->children()) {
        std::string entry = utf8(c->getName().view()) + " " + codeOf(*c) + "/";
        // Goes one level down, which is as deep as windows and doors are nested. The comma behind
        // each code makes an empty list and a list of one easy to tell apart.
        for (const CProNodeBase* inner : c->children())
            entry += codeOf(*inner) + ",";
        found.push_back(entry);
    }
    return found;
}

TEST_F(OldProjectConverterTest, RoomComponentLinesGiveTheirRecords)
{
    struct Case {
        const char16_t* code;
        const char16_t* orientation;
        const char16_t* f8;
        const char* gd;
        const char* perimeter; // the second field of "HLRbtZusatzdaten"
        bool f16;              // whether "HLRaumbauteilDatenSNIP" keeps f16
    };
    // Read the first row against the line built below: NO becomes 2, the fields 3:5:4:6:0 are
    // copied, and 1.2 is followed by 90. S gives 5, SO 4, W 7 and N 1, while an unknown text such
    // as xy is kept. FB, DE, DA and the components against the ground have 9 whatever the line
    // says. ER turns into FB, ERW and ERWU into AW, and their old R-value is inverted: 1 / 2 =
    // 0.50 and 1 / 4 = 0.25.
    const Case cases[] = {
        // orientations and the U-value as a number and as a variable
        { u"AW", u"NO", u"1.2", "AW:2:3:5:4:6:0:1.2:90::::::::", "", true },
        { u"AW", u"SO", u"K3", "AW:4:3:5:4:6:0:B03:90::::::::", "", true },
        { u"AW", u"xy", u"R5", "AW:xy:3:5:4:6:0:B105:90::::::::", "", true },
        // inner components face north; the kind says whether one side is "a"
        { u"IW", u"S", u"", "IW:1:3:5:4:6:0::90:::::::3:", "", true },
        { u"IW", u"a", u"", "IW:1:3:5:4:6:0::90:::::::1:", "", true },
        { u"IT", u"O", u"", "IT:1:3:5:4:6:0::90:0.80::::0.5:80:3:", "", true },
        { u"IF", u"a", u"", "IF:1:3:5:4:6:0::90:0.80::::0.5:80:1:", "", true },
        { u"AF", u"S", u"1.4", "AF:5:3:5:4:6:0:1.4:90:0.80::::0.5:80::", "", true },
        { u"AT", u"W", u"", "AT:7:3:5:4:6:0::90:0.80::::0.5:80::", "", true },
        { u"FB", u"H", u"0.5", "FB:9:3:5:4:6:0:0.5::::::::3:", "", true },
        { u"DE", u"S", u"", "DE:9:3:5:4:6:0:::::::::3:", "", true },
        { u"DA", u"N", u"", "DA:9:3:5:4:6:0::::::::::", "", true },
        // components against the ground: old R-values become U-values, 0.80 for a variable
        { u"ER", u"N", u"2", "FB:9:3:5:4:6:0:0.50::::::::2:", "18.00", true },
        { u"ER", u"N", u"R2", "FB:9:3:5:4:6:0:0.80::::::::2:", "18.00", true },
        { u"ERW", u"S", u"4", "AW:9:3:5:4:6:0:0.25:90:::::::2:", "", true },
        { u"ERWU", u"S", u"4", "AW:9:3:5:4:6:0:0.25:90:::::::2:", "", false },
        { u"ERWU", u"S", u"R2", "AW:9:3:5:4:6:0:0.80:90:::::::2:", "", true },
        { u"ERWU", u"S", u"", "AW:9:3:5:4:6:0:0.80:90:::::::2:", "", true },
        // the code decides case-sensitively, the orientation's override without case
        { u"ro", u"N", u"1", "ro:1:3:5:4:6:0:1:::::::::", "", true },
        { u"iw", u"S", u"", "iw:1:3:5:4:6:0::::::::::", "", true },
        { u"da", u"S", u"", "da:9:3:5:4:6:0::::::::::", "", true },
        { u"Er", u"S", u"2", "Er:9:3:5:4:6:0:2:::::::::", "", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(utf8(row.code) + " " + utf8(row.orientation) + " " + utf8(row.f8));
        // The names t9 to t20 and x10 to x13 carry their field number, so the expected values show
        // which field went where. Those with an x turn up in none of the expected values.
        const std::u16string line = u"KOPFDATEN:" + std::u16string(row.code) + u":" + row.orientation + u":3:5:4:6:0:"
            + row.f8 + u":t9:x10:x11:x12:x13:t14:t15:t16:t17:t18:t19:t20:\r\n";
        Tree old = parse(u"[RAUMBAUTEILE]\r\n" + line + u"[ENDE_RAUMBAUTEILE]\r\n");
        Tree made = convertNode(*old);
        ASSERT_EQ(made->getChildCount(), 1);
        const CProNodeBase& component = *made->getFirstChild();
        EXPECT_EQ(utf8(component.getName().view()), "Raumbauteil");
        // The lines must come in this order for each code, also for those that no rule knows, such
        // as ro.
        EXPECT_EQ(attributeNames(component),
            (std::vector<std::string> { "GD", "HLRbtZusatzdaten", "HLRaumbauteilDatenSNIP" }));
        EXPECT_EQ(value(component, u"GD"), row.gd);
        // The thermal-bridge surcharge is the fixed 0.05.
        EXPECT_EQ(value(component, u"HLRbtZusatzdaten"), std::string(":") + row.perimeter + ":0.05:t9::t14:");
        // t16 is the fourth field. It is left empty for an ERWU with an R-value given as a number,
        // while a variable or an empty value keeps it.
        EXPECT_EQ(value(component, u"HLRaumbauteilDatenSNIP"),
            row.f16 ? "t9:t18:t15:t16:t19:t20:t17:t14:" : "t9:t18:t15::t19:t20:t17:t14:");
        // The header lines are turned into child nodes and must not be copied to the new node as
        // well.
        EXPECT_EQ(made->getAttributeCount(), 0);
    }
}

TEST_F(OldProjectConverterTest, WindowsAndDoorsNestUnderTheMainComponentAfterThem)
{
    struct Case {
        const char* what;
        const char16_t* lines;
        std::vector<std::string> made;
    };
    // The seventh field decides. With 0, no number or nothing, the line is a main component and
    // takes all parts waiting at that moment, in their order. With any other number the line waits
    // for the next main component, and if none follows it is lost. A skipped line takes nothing:
    // in the fourth case AF waits past RO12 and PEx until ro, which differs from RO by its case
    // and is an ordinary component.
    const Case cases[] = {
        { "window and door before their wall",
            u"KOPFDATEN:AF:S:::::1:\r\nKOPFDATEN:AT:S:::::1:\r\nKOPFDATEN:AW:S:::::0:\r\nKOPFDATEN:IW:N:::::0:\r\n",
            { "Raumbauteil AW/AF,AT,", "Raumbauteil IW/" } },
        { "a trailing window is lost", u"KOPFDATEN:AW:S:::::0:\r\nKOPFDATEN:AF:S:::::1:\r\n",
            { "Raumbauteil AW/" } },
        { "any other value waits, no number is a main component",
            u"KOPFDATEN:AF:S:::::2:\r\nKOPFDATEN:AT:S:::::-1:\r\nKOPFDATEN:AW:S:::::x:\r\nKOPFDATEN:DA:S::::::\r\n",
            { "Raumbauteil AW/AF,AT,", "Raumbauteil DA/" } },
        { "roller-shutter boxes and ventilators are skipped, even as main components",
            u"KOPFDATEN:AF:S:::::1:\r\nKOPFDATEN:RO12:S:::::0:\r\nKOPFDATEN:PEx:S:::::0:\r\nKOPFDATEN:PE:S:::::1:\r\n"
            u"KOPFDATEN:ro:S:::::0:\r\n",
            { "Raumbauteil ro/AF," } },
        { "other lines are dropped, header lines read without case",
            u"Notiz:AW:S:::::0:\r\nkopfdaten:AW:S:::::0:\r\nREFELS:1:\r\n", { "Raumbauteil AW/" } },
        { "no lines", u"", {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(componentsOf(row.lines), row.made);
    }
}

TEST_F(OldProjectConverterTest, RoomComponentsFollowTheRoomsOtherChildren)
{
    // The component list stands first in the old room and must come last in the new one, behind
    // the zone and the heating surface.
    Tree old = parse(u"[WOHNUNG]\r\n[RAUM]\r\nKOPFDATEN:1:Bad:\r\n[RAUMBAUTEILE]\r\nKOPFDATEN:AW:S:::::0:\r\n"
                     u"[ENDE_RAUMBAUTEILE]\r\n[FBHHEIZZONE]\r\n1:x:1:2:\r\n[ENDE_FBHHEIZZONE]\r\n[HEIZFLAECHEN]\r\n"
                     u"KOPFDATEN:1:\r\n[ENDE_HEIZFLAECHEN]\r\n[ENDE_RAUM]\r\n[ENDE_WOHNUNG]\r\n");
    Tree made = convertNode(*old);
    const CProNodeBase* room = made->findChild(u"RAUM");
    ASSERT_TRUE(room);
    EXPECT_EQ(childNames(*room), (std::vector<std::string> { "FBHHEIZZONE", "HEIZFLAECHE", "Raumbauteil" }));
}

// --- master tables ---

// The whole old project of these tables, converted.
Tree convertTables(const std::u16string& tables)
{
    // The tables must be complete nodes, as the function below writes them, because they are
    // placed directly under the project.
    Tree old = parse(u"[PROJEKT]\r\n" + tables + u"[ENDE_PROJEKT]\r\n");
    return convertProject(*old);
}

// Writes one node with its closing tag. The lines are put in as they are, so each must bring its
// own line end, or the closing tag would run into the last one.
std::u16string table(const char16_t* tag, const std::u16string& lines)
{
    return u"[" + std::u16string(tag) + u"]\r\n" + lines + u"[ENDE_" + tag + u"]\r\n";
}

TEST_F(OldProjectConverterTest, VariableTablesJoinTheVariablesFolder)
{
    struct Case {
        const char16_t* tag;
        std::vector<std::string> lines;
    };
    // Each table gets a heading with its letter and name. Its lines follow with their number as
    // the line's name, so "1:A:1:" is read back as "1=A:1:". AWERTEVTAB is the exception: given
    // the same two lines it keeps its heading and nothing else.
    const Case cases[] = {
        { u"AWERTEVTAB", { "ProEl=0:-1:W:Wärmebrückenzuschläge:", "GD=W:W::99:" } },
        { u"DICKENVTAB", { "ProEl=0:-1:D:Deckendicken:", "GD=D:D::99:", "1=A:1:", "2=B:2:" } },
        { u"HOEHENVTAB", { "ProEl=0:-1:H:Höhen:", "GD=H:H::99:", "1=A:1:", "2=B:2:" } },
        { u"TEMPVTAB", { "ProEl=0:-1:T:Temperaturen:", "GD=T:T::99:", "1=A:1:", "2=B:2:" } },
        { u"ZLASTVTAB", { "ProEl=0:-1:Z:Zusatzlasten:", "GD=Z:Z::99:", "1=A:1:", "2=B:2:" } },
        { u"GWERTTAB", { "ProEl=0:-1:G:Energiedurchlaßgrad Glas/TWD:", "GD=G:G::99:", "1=A:1:", "2=B:2:" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(utf8(row.tag));
        Tree made = convertTables(table(row.tag, u"1:A:1:\r\n2:B:2:\r\n"));
        const CProNodeBase* variables = made->findChild(u"Variablen");
        ASSERT_TRUE(variables);
        // Behind the two tables the project branch makes.
        ASSERT_EQ(variables->getChildCount(), 3);
        // The new table is the last child, so it is reached from the end and the two in front of
        // it need not be known here.
        EXPECT_EQ(utf8(variables->getLastChild()->getName().view()), "VarTabelle");
        EXPECT_EQ(linesOf(*variables->getLastChild()), row.lines);
        EXPECT_EQ(made->findChild(row.tag), nullptr);
    }
}

TEST_F(OldProjectConverterTest, RoomNamesBecomeRoomTemplates)
{
    // The three lines cover the usual form, a field too many, and a first field that is no number
    // together with no temperature. The extra x is dropped, "keine" counts as number 0, and the
    // temperature that is not there gives an empty field.
    Tree made = convertTables(table(u"RAUMBEZVTAB", u"1:Wohnen:20:\r\n3:Bad:24:x:\r\nkeine:Flur:\r\n"));
    const CProNodeBase* templates = made->findChild(u"VarsRaumliste");
    ASSERT_TRUE(templates);
    std::vector<std::string> rooms;
    for (const CProNodeBase* room : templates->children())
        rooms.push_back(utf8(room->getName().view()) + " " + value(*room, u"ProEl")
            + " " + value(*room, u"GD"));
    EXPECT_EQ(rooms,
        (std::vector<std::string> { "RAUM 1:-1:&DNR2:Wohnen: 20:", "RAUM 3:-1:&DNR2:Bad: 24:", "RAUM 0:-1:&DNR2:Flur: :" }));
    EXPECT_EQ(made->findChild(u"RAUMBEZVTAB"), nullptr);
}

TEST_F(OldProjectConverterTest, StandardAreaTablesReadTheLayoutOfTheirCode)
{
    // The tag alone chooses the layout; the input lines are the same for all rows.
    struct Case {
        const char16_t* tag;
        const char* group;
        const char* gd;
        const char* energy; // "EnEVElex"
        const char* proEl;
    };
    // The names p5 to p12 give the place of a field, counted from 0, so each row shows where its
    // layout puts them. AF and AT use p9 to p11 in GD and p12 in EnEVElex, while the walls use p5
    // and p6. K3 is a variable and becomes B03, except for Z, where it is dropped. The pattern is
    // the code and the number with two digits, so 3 gives AF03. ERWVTAB and ERWUVTAB end as AW,
    // and ERVTAB as FB.
    const Case cases[] = {
        { u"AFVTAB", "0:0:AF:Außenfenster:", "AF::1:1.5:1.25:::B03::p10::3::p11:p9::", "p12:", "3::AF03:Fenster Nord:" },
        { u"ATVTAB", "0:0:AT:Außentüren:", "AT::1:1.5:1.25:::B03::p10::3::p11:p9::", "p12:", "3::AT03:Fenster Nord:" },
        { u"AWVTAB", "0:0:AW:Außenwände:", "AW::1:1.5:1.25:::B03::::3:::p5::", "p6:", "3::AW03:Fenster Nord:" },
        { u"ERWVTAB", "0:0:AW:Außenwände:", "AW::1:1.5:1.25:::B03::::3:::p5::", "p6:", "3::AW03:Fenster Nord:" },
        { u"ERWUVTAB", "0:0:AW:Außenwände:", "AW::1:1.5:1.25:::B03::::3:::p5::", "p6:", "3::AW03:Fenster Nord:" },
        { u"DAVTAB", "0:0:DA:Dächer:", "DA::1:1.5:1.25:::B03::::3:::::", "p5:", "3::DA03:Fenster Nord:" },
        { u"IFVTAB", "0:0:IF:Innenfenster:", "IF::1:1.5:1.25:::B03::::3:::::", ":", "3::IF03:Fenster Nord:" },
        { u"ITVTAB", "0:0:IT:Innentüren:", "IT::1:1.5:1.25:::B03::::3:::::", ":", "3::IT03:Fenster Nord:" },
        { u"IWVTAB", "0:0:IW:Innenwände:", "IW::1:1.5:1.25:::B03::::3:::::", ":", "3::IW03:Fenster Nord:" },
        { u"FBVTAB", "0:0:FB:Fußböden:", "FB::1:1.5:1.25:::B03::::3:::::", ":", "3::FB03:Fenster Nord:" },
        { u"ERVTAB", "0:0:FB:Fußböden:", "FB::1:1.5:1.25:::B03::::3:::::", ":", "3::FB03:Fenster Nord:" },
        { u"DEVTAB", "0:0:DE:Decken:", "DE::1:1.5:1.25:::B03::::3:::::", ":", "3::DE03:Fenster Nord:" },
        { u"ZDVTAB", "0:0:Z:Zusatzlasten:", "Z::1:1.5:1.25:::::::3:::::", ":", "3::Z03:Fenster Nord:" },
        // The conservatory's first text is no U-value: it is copied as it stands.
        { u"WGVTAB", "0:0:WG:Wintergarten:", "WG::1:1.5:1.25:::::p6::3::p7:p5::", "K3:", "3::WG03:Fenster Nord:" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(utf8(row.tag));
        Tree made
            = convertTables(table(row.tag, u"3:Fenster Nord:1.5:1.25:K3:p5:p6:p7:p8:p9:p10:p11:p12:\r\n-4:Neg:\r\n"));
        const CProNodeBase* areas = made->findChild(u"StdFlaechen");
        ASSERT_TRUE(areas);
        ASSERT_EQ(areas->getChildCount(), 1);
        const CProNodeBase& group = *areas->getFirstChild();
        EXPECT_EQ(utf8(group.getName().view()), "StdFlGruppe");
        EXPECT_EQ(value(group, u"ProEl"), row.group);
        // The second line stops after its name and must still give an area: a short line is filled
        // with empty fields and not refused.
        ASSERT_EQ(group.getChildCount(), 2);
        const CProNodeBase& area = *group.getFirstChild();
        EXPECT_EQ(utf8(area.getName().view()), "Raumbauteil");
        EXPECT_EQ(attributeNames(area), (std::vector<std::string> { "GD", "EnEVElex", "ProEl" }));
        EXPECT_EQ(value(area, u"GD"), row.gd);
        EXPECT_EQ(value(area, u"EnEVElex"), row.energy);
        EXPECT_EQ(value(area, u"ProEl"), row.proEl);
        // A negative number keeps its sign in the pattern.
        const std::string negative = value(*group.getLastChild(), u"ProEl");
        EXPECT_EQ(negative.rfind("-4::", 0), 0u) << negative;
        EXPECT_NE(negative.find("-4:Neg:"), std::string::npos) << negative;
        EXPECT_EQ(made->findChild(row.tag), nullptr);
    }
}

TEST_F(OldProjectConverterTest, RollerShutterAndVentilatorTablesAreDropped)
{
    // Neither table leaves a node at the root or an empty group among the standard areas, so the
    // result is that of a project without tables.
    Tree made = convertTables(table(u"ROVTAB", u"1:Kasten:1:\r\n") + table(u"PEVTAB", u"1:Luefter:1:\r\n"));
    EXPECT_EQ(childNames(*made),
        (std::vector<std::string> {
            "GEBAEUDE", "AllgProdaten", "Variablen", "VarsRaumliste", "StdFlaechen", "BAUSTOFFTAB2", "BAUTEILTAB" }));
    EXPECT_EQ(made->findChild(u"StdFlaechen")->getChildCount(), 0);
}

TEST(OldMaterialTextTest, HeadingsHaveAPointSecondOrThird)
{
    using dzt::model::convert::isMaterialGroupHeading;
    using dzt::model::convert::materialGroupName;
    struct Case {
        const char16_t* text;
        bool heading;
        const char16_t* name;
    };
    // A point at the second or third place makes a heading, whatever stands before it: "a." is one
    // and ".5 Folie" is not. The name loses the whole leading number and the blanks behind it, so
    // "1.5 mm Folie" becomes "mm Folie" and not "5 mm Folie". Later blanks stay in the name. Texts
    // too short to have a second character are no heading.
    for (const Case& row : {
             Case { u"1. Mauerwerk", true, u"Mauerwerk" },
             Case { u"12. Holz und Holzwerkstoffe", true, u"Holz und Holzwerkstoffe" },
             Case { u"3.  Dämmstoffe", true, u"Dämmstoffe" },
             Case { u"1.5 mm Folie", true, u"mm Folie" },
             Case { u"a.", true, u"" },
             Case { u"Kalksandstein", false, u"" },
             Case { u".5 Folie", false, u"" },
             Case { u"x", false, u"" },
             Case { u"", false, u"" },
         }) {
        SCOPED_TRACE(utf8(row.text));
        EXPECT_EQ(isMaterialGroupHeading(row.text), row.heading);
        // The name is asked for headings alone; for other texts the column is just a filler.
        if (row.heading) {
            EXPECT_EQ(utf8(materialGroupName(row.text)), utf8(row.name));
        }
    }
}

TEST_F(OldProjectConverterTest, MaterialsTakeNewIdsAndMapTheirOldNumbers)
{
    // Builds the general line up to field 23, the next free id. Starting at 500 keeps the new ids
    // clearly apart from the old numbers 7 and 12.
    std::u16string data = u"[PROJEKTDATEN]\r\nG:";
    for (int field = 1; field <= 23; ++field)
        data += field == 23 ? u"500:" : u":";
    data += u"\r\n[ENDE_PROJEKTDATEN]\r\n";
    // The lines numbered 1 and 2 are headings, because their texts have a point at the second
    // place. 7 comes before both, and 2 has no material after it, so one group opens without a
    // heading and one stays empty.
    Tree made = convertTables(data
        + table(u"BAUSTOFFTAB",
            u"7:Lehm:1700:0.8:1:::\r\n1:1. Mauerwerk:\r\n12:Kalksandstein:1800:0.99:1:MAUER:0.99:x:\r\n"
            u"2:1.5 mm Folie:\r\n"));
    const CProNodeBase* materials = made->findChild(u"BAUSTOFFTAB2");
    ASSERT_TRUE(materials);
    std::vector<std::string> groups;
    // Each entry shows a group and its materials on one line, so a material in the wrong group is
    // seen at once.
    for (const CProNodeBase* group : materials->children()) {
        std::string entry = utf8(group->getName().view()) + " " + value(*group, u"ProEl");
        for (const CProNodeBase* material : group->children())
            entry += " | " + utf8(material->getName().view()) + " " + value(*material, u"ProEl") + " "
                + value(*material, u"GD");
        groups.push_back(entry);
    }
    // A material before the first heading opens a group without a name.
    EXPECT_EQ(groups,
        (std::vector<std::string> { "BauTab 0:-1::: | BauEle 0:500::Lehm: 1700:0.8:1:::::",
            "BauTab 0:-1::Mauerwerk: | BauEle 0:501::Kalksandstein: 1800:0.99:1:MAUER:::0.99:",
            "BauTab 0:-1::mm Folie:" }));
    const auto& map = dzt::model::convert::oldMaterialNumberMap();
    // Ids are given in the order of the lines: 7 gets 500 and 12 gets 501. Number 1 belongs to a
    // heading, which takes no id and no entry in the map, and a number without an entry is looked
    // up as 0.
    EXPECT_EQ(map.lookup(7), 500u);
    EXPECT_EQ(map.lookup(12), 501u);
    EXPECT_EQ(map.lookup(1), 0u);
    // The counter written back counts the materials.
    EXPECT_EQ(value(*made, u"nxtPin"), "502:");
    // The project's reset leaves the map alone; the process state's reset empties it.
    getCurrentProjekt()->resetProjekt();
    // The map is read by later steps that still meet old numbers, so it has to outlive the
    // project's reset.
    EXPECT_EQ(map.lookup(12), 501u);
    dzt::test::resetProcessState();
    EXPECT_TRUE(dzt::model::convert::oldMaterialNumberMap().empty());
}

// One line of a KWERTTAB and the component it must become.
struct ComponentCase {
    const char* what;
    const char16_t* line;
    const char* node;
    const char* proEl;
    std::vector<std::string> lines; // the component's lines after "ProEl"
    bool container;                  // a layer container
    std::vector<std::string> layers; // the layers' "GD"
};

TEST_F(OldProjectConverterTest, ComponentTablesByType)
{
    // The second field is the type: u, nothing, z or something else. In a layered line the fields
    // 5 and x6 are dropped and the layers start behind the tenth field. There "3:0.24:7:" is
    // material 3 with 0.24, the 7 is dropped, and 0 closes the list. A negative number brings its
    // own values, written in another order: "-1:0.015:1400:0.7:Putz:" becomes
    // "0:-1:Putz:0.015:0.7:1400:0:". The last field of GD is 1 with layers and 0 without.
    const ComponentCase cases[] = {
        { "U-value", u"1:u:Fenster:1.4:0.5:x5:x6:x7:x8:", "BauteilBV", "1:0:B01:Fenster:", { "GD=1.4:0.5:" }, false, {} },
        { "numbers that are none read 0", u"1:u:Fenster:abc::", "BauteilBV", "1:0:B01:Fenster:", { "GD=0:0:" }, false, {} },
        { "layered, a material layer", u"12::Wand:20:-12:5:x6:0.13:0.04:1:3:0.24:7:0:", "BauteilB", "12:0:B12:Wand:",
            { "GD=20:-12:0.13:0.04:1:1:" }, true, { "0:3::0.24:0:0:0:" } },
        { "layered, layers of their own values",
            u"2::Wand:20:-12:5:x6:0.13:0.04:1:-1:0.015:1400:0.7:Putz:-2:0.04:1.2:0.2:Luft:3:-3:0.1:2:0.5:Rest:9:0:",
            "BauteilB", "2:0:B02:Wand:", { "GD=20:-12:0.13:0.04:1:1:" }, true,
            // Only -2 reads a fifth value: after -3 the 9 opens a layer of material 9.
            { "0:-1:Putz:0.015:0.7:1400:0:", "0:-2:Luft:0.04:0.2:1.2:3:", "0:-3:Rest:0.1:0.5:2:0:", "0:9::0:0:0:0:" } },
        { "layered, the list not closed ends at the end of the value",
            u"2::Wand:20:-12:5:x6:0.13:0.04:1:3:0.24:7:4:0.1:1", "BauteilB", "2:0:B02:Wand:",
            { "GD=20:-12:0.13:0.04:1:1:" }, true, { "0:3::0.24:0:0:0:", "0:4::0.1:0:0:0:" } },
        { "layered, cut off inside a material layer", u"2::Wand:20:-12:5:x6:0.13:0.04:1:3:0.24", "BauteilB",
            "2:0:B02:Wand:", { "GD=20:-12:0.13:0.04:1:1:" }, true, { "0:3::0.24:0:0:0:" } },
        { "layered, cut off inside a layer of its own values", u"2::Wand:20:-12:5:x6:0.13:0.04:1:-2:0.04:1.2",
            "BauteilB", "2:0:B02:Wand:", { "GD=20:-12:0.13:0.04:1:1:" }, true, { "0:-2::0.04:0:1.2:0:" } },
        { "layered without layers", u"2::Wand:20:-12:", "BauteilB", "2:0:B02:Wand:", { "GD=20:-12:0:0:1:0:" }, true, {} },
        { "composite", u"3:z:Verbund:x3:x4:x5:x6:x7:x8:x9:2:0.1:0.6:-1:0.2:0.3:0.4:Rest:0:5:1:1:", "BauteilBZ",
            "3:0:B03:Verbund:", { "GD=", "Bauteil=2:0:0.6:", "Bauteil=-1:0.4:0.2:" }, false, {} },
        { "composite cut off", u"3:z:Verbund:x3:x4:x5:x6:x7:x8:x9:2:0.1", "BauteilBZ", "3:0:B03:Verbund:",
            { "GD=", "Bauteil=2:0:0:" }, false, {} },
        { "any other type", u"4:q:Anders:1:2:3:", "BauteilB", "4:0:B04:Anders:", { "GD=" }, false, {} },
    };
    for (const ComponentCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A fresh project for each row, so the group holds one component and its number cannot
        // meet that of another row.
        Tree made = convertTables(table(u"KWERTTAB", std::u16string(row.line) + u"\r\n"));
        const CProNodeBase* group = path(*made, { u"BAUTEILTAB", u"BauteilGruppe" });
        ASSERT_TRUE(group);
        EXPECT_EQ(value(*group, u"ProEl"), "0:-1::U-Werte:");
        ASSERT_EQ(group->getChildCount(), 1);
        const CProNodeBase& component = *group->getFirstChild();
        EXPECT_EQ(utf8(component.getName().view()), row.node);
        std::vector<std::string> lines = linesOf(component);
        ASSERT_FALSE(lines.empty());
        // ProEl has to be the first line. It is taken off here so that the rows can list the rest
        // alone.
        EXPECT_EQ(lines.front(), std::string("ProEl=") + row.proEl);
        lines.erase(lines.begin());
        EXPECT_EQ(lines, row.lines);
        const CProNodeBase* container = component.findChild(u"bsch");
        // The container is made for the layered type even when it has no layers, and for no other
        // type. An empty layer list would not show that difference, so it is checked apart from
        // the layers.
        EXPECT_EQ(container != nullptr, row.container);
        EXPECT_EQ(component.getChildCount(), row.container ? 1 : 0);
        std::vector<std::string> layers;
        if (container) {
            EXPECT_EQ(container->getAttributeCount(), 0);
            for (const CProNodeBase* layer : container->children())
                layers.push_back(value(*layer, u"GD"));
        }
        EXPECT_EQ(layers, row.layers);
        EXPECT_EQ(made->findChild(u"KWERTTAB"), nullptr);
    }
}

TEST_F(OldProjectConverterTest, OldRValueEntriesFollowTheUValueEntries)
{
    // Number 7 stands in both tables on purpose. The U-value entry keeps it, while the old R-value
    // entry becomes 107 and B107, so the two do not collide in the one component folder.
    Tree made = convertTables(table(u"KWERTTAB", u"7:u:Neu:1:\r\n") + table(u"RWERTTAB", u"7:u:Alt:0.8:0:\r\n5::Wand:\r\n"));
    const CProNodeBase* components = made->findChild(u"BAUTEILTAB");
    ASSERT_TRUE(components);
    // Each table makes a group of its own, and the group of old R-values must come second.
    ASSERT_EQ(components->getChildCount(), 2);
    EXPECT_EQ(value(*components->getFirstChild(), u"ProEl"), "0:-1::U-Werte:");
    const CProNodeBase& old = *components->getLastChild();
    EXPECT_EQ(value(old, u"ProEl"), "0:-1::Alte R-Werte:");
    ASSERT_EQ(old.getChildCount(), 2);
    EXPECT_EQ(value(*old.getFirstChild(), u"ProEl"), "107:0:B107:Alt:");
    EXPECT_EQ(value(*old.getLastChild(), u"ProEl"), "105:0:B105:Wand:");
    // R5 in a component value names this entry.
    CString reference(u"R5");
    // The table conversion and the rewriting of references add 100 separately. If one of them
    // changed, references would point at components that do not exist.
    convertVariableReference(reference);
    EXPECT_EQ(utf8(reference.view()), "B105");
}

TEST_F(OldProjectConverterTest, TablesOutsideAProjectStayWhereTheyStood)
{
    // No folders of the project branch: what the tables make stays where they stood, in order.
    Tree old = parse(u"[Alt]\r\n" + table(u"TEMPVTAB", u"1:A:1:\r\n") + table(u"RAUMBEZVTAB", u"1:Bad:24:\r\n")
        + table(u"AFVTAB", u"1:F:1:1:1:\r\n") + table(u"BAUSTOFFTAB", u"12:Lehm:1:\r\n")
        + table(u"KWERTTAB", u"1:u:F:1:\r\n") + u"[ENDE_Alt]\r\n");
    Tree made = convertNode(*old);
    // Five tables give five nodes in the same order, each under the new tag that it would also
    // have inside a project folder.
    EXPECT_EQ(childNames(*made),
        (std::vector<std::string> { "VarTabelle", "RAUM", "StdFlGruppe", "BauTab", "BauteilGruppe" }));
    // A table as the root keeps its name, so the tree still writes a valid file.
    Tree lone = parse(table(u"BAUSTOFFTAB", u"12:Lehm:1:\r\n"));
    Tree root = convertProject(*lone);
    EXPECT_EQ(utf8(root->getName().view()), "BAUSTOFFTAB");
    EXPECT_EQ(childNames(*root), (std::vector<std::string> { "BauTab" }));
    // The written text must parse again, which it could not if the root had been left without a
    // name.
    EXPECT_TRUE(parse(textOf(*root)));
}

// --- heating data ---

TEST_F(OldProjectConverterTest, ZoneLinesPackTheirFirstTwoFields)
{
    struct Case {
        const char16_t* line;
        const char* packed;
    };
    // The third field goes into the top eight bits and the fourth into the lower 24: 2 * 16777216
    // + 17 = 33554449. As a signed 32-bit number 200 * 16777216 reads as -939524096, and 255 with
    // 16777215 sets all bits and reads as -1. A leading # means the number is packed already: 305
    // is taken as it is and the 17 is not used. Text that is no number counts as 0, so "abc:5"
    // gives 5.
    for (const Case& row : {
             Case { u"1:x:#305:17:", "305" },
             Case { u"1:x:2:17:", "33554449" },
             // A first part of 128 or more fills the top bit: no overflow, the bits are kept.
             Case { u"1:x:200:0:", "-939524096" },
             Case { u"1:x:255:16777215:", "-1" },
             Case { u"1:x:#:9:", "0" },
             Case { u"1:x:abc:5:", "5" },
         }) {
        SCOPED_TRACE(utf8(row.line));
        Tree old = parse(u"[FBHHEIZZONE]\r\n" + std::u16string(row.line) + u"\r\n[ENDE_FBHHEIZZONE]\r\n");
        Tree made = convertNode(*old);
        const std::string gd = value(*made, u"GD");
        // The packed number is the first field of GD; the others do not matter here.
        EXPECT_EQ(gd.substr(0, gd.find(':')), row.packed);
    }
}

// Shared by the heating and the water parameters, which are both a list of lines read in a fixed
// order with counts in between.
struct ParameterCase {
    const char* what;
    const char16_t* lines;
    std::vector<std::string> made; // name=value of every line of the new node
};

TEST_F(OldProjectConverterTest, HeatingParametersReadTheirCountsNoFurtherThanTheLastLine)
{
    // The order is: first line, circuit count and that many Hk2r lines, return line and its Rlv
    // lines, riser line and its Strv lines, then defSF and actRohrHer. Lines after that are
    // dropped. A count that is too large takes the lines there are, and nothing is left for the
    // later parts. A negative count takes none, so after -3 the line "X:1:" is already the return
    // line and gives "RlvA=1::". GD and StrvA keep their count as written, while RlvA leaves it
    // out.
    const ParameterCase cases[] = {
        { "zero counts", u"A:1:\r\n0:2:\r\n0:c1:c2:\r\n0:d1:d2:\r\n",
            { "GD=A:1::::::0:2::::", "RlvA=c1:c2:", "StrvA=0:d1:d2:" } },
        { "first line only", u"A:1:\r\n", { "GD=A:1::::::" } },
        { "no lines", u"", {} },
        { "circuit count past the end", u"A:\r\n1000000:\r\nH1:x:\r\nH2:x:\r\n",
            { "GD=A:::::::1000000:::::", "Hk2r=H1", "Hk2r=H2" } },
        { "return count past the end", u"A:\r\n0:\r\n9:c1:\r\nR1:x:\r\n",
            { "GD=A:::::::0:::::", "RlvA=c1::", "Rlv=R1" } },
        { "riser count past the end", u"A:\r\n0:\r\n0:\r\n2147483647:\r\nS1:x:\r\n",
            { "GD=A:::::::0:::::", "RlvA=::", "StrvA=2147483647:::", "Strv=S1" } },
        { "negative counts read as none", u"A:\r\n-3:\r\nX:1:\r\n0:\r\n0:\r\nR:1:\r\n",
            { "GD=A:::::::-3:::::", "RlvA=1::", "StrvA=0:::", "defSF=0:", "actRohrHer=R:1:" } },
        { "closing lines", u"A:\r\n0:\r\n0:\r\n0:\r\nD:1:\r\nR:S:\r\nW:1:\r\nV:2:\r\n",
            { "GD=A:::::::0:::::", "RlvA=::", "StrvA=0:::", "defSF=D:1:", "actRohrHer=R:S:" } },
    };
    for (const ParameterCase& row : cases) {
        SCOPED_TRACE(row.what);
        Tree old = parse(u"[LSEPAR]\r\n" + std::u16string(row.lines) + u"[ENDE_LSEPAR]\r\n");
        ASSERT_TRUE(old);
        Tree made = convertNode(*old);
        // The node takes the name of the heating folder, which is how a project gets that folder
        // where the parameters stood.
        EXPECT_EQ(utf8(made->getName().view()), "Heizung");
        EXPECT_EQ(linesOf(*made), row.made);
    }
}

TEST_F(OldProjectConverterTest, PipeSectionHeadersReadTheirPartsByType)
{
    struct Case {
        const char16_t* header;
        const char* gd;
        const char* first; // the network node the first element goes into
    };
    // The names show the blocks: s1 to s4 and r1 to r4, each with a count behind it, then t1 to
    // t5. Types 3 and 6 have both blocks, 12 has s, 15 has r and 1 has neither. GD has the same
    // places for all types, so a block that is not there leaves three empty fields. Type 6 has one
    // more number after the type, which the others show as 0. The first element goes into VL when
    // there is an s block, else into RL.
    for (const Case& row : {
             Case { u"3:s1:0:s3:s4:2:r1:0:r3:r4:4:t1:t2:t3:t4:t5:", "3:0:s1:s3:s4:r1:r3:r4:t1:t2:t3:t4:t5:", "VL" },
             Case { u"6:8:s1:0:s3:s4:1:r1:0:r3:r4:1:t1:", "6:8:s1:s3:s4:r1:r3:r4:t1:::::", "VL" },
             Case { u"12:s1:0:s3:s4:1:t1:t2:t3:t4:t5:", "12:0:s1:s3:s4::::t1:t2:t3:t4:t5:", "VL" },
             Case { u"15:r1:0:r3:r4:3:t1:t2:t3:t4:t5:", "15:0::::r1:r3:r4:t1:t2:t3:t4:t5:", "RL" },
             Case { u"1:t1:t2:t3:t4:t5:", "1:0:::::::t1:t2:t3:t4:t5:", "RL" },
             // Counts past the lines there are loop over no more than the lines.
             Case { u"3:s1:0:s3:s4:2147483647:r1:0:r3:r4:-2147483648:", "3:0:s1:s3:s4:r1:r3:r4::::::", "VL" },
         }) {
        SCOPED_TRACE(utf8(row.header));
        // A single element line follows the header, although some headers announce more or a
        // negative number of them.
        Tree old = parse(u"[LSETS]\r\n" + std::u16string(row.header) + u"\r\n1:a:\r\n[ENDE_LSETS]\r\n");
        Tree made = convertNode(*old);
        EXPECT_EQ(value(*made, u"GD"), row.gd);
        // One network node and no second, empty one beside it.
        EXPECT_EQ(childNames(*made), (std::vector<std::string> { row.first }));
        EXPECT_EQ(childNames(*made->getFirstChild()), (std::vector<std::string> { "Rohr" }));
    }
}

TEST_F(OldProjectConverterTest, DistributorsAreFlattenedUnderTheGeneratorAndTheCatalogueWrapped)
{
    // The distributor lies inside a riser and holds two entries with a STUECKL line before each.
    // The heating nodes at the end come in the order parameters, medium, network.
    Tree old = parse(u"[PROJEKT]\r\n[KESSEL]\r\nKOPFDATEN:1:\r\n[STRANG]\r\nKOPFDATEN:1:S::::::7:\r\n"
                     u"[FBHVERTEILER]\r\nSTUECKL:vorne:\r\n1:V1:\r\nSTUECKL:M:\r\n2:V2:\r\n[ENDE_FBHVERTEILER]\r\n"
                     u"[ENDE_STRANG]\r\n[ENDE_KESSEL]\r\n[HKKATALOG]\r\nH:1:2:\r\n[ENDE_HKKATALOG]\r\n"
                     u"[LSEPAR]\r\nA:\r\n0:\r\n[ENDE_LSEPAR]\r\n[LSEMEDIUM]\r\nW:1:\r\n[ENDE_LSEMEDIUM]\r\n"
                     u"[LSENETZ]\r\n1:a:b:c:\r\n[ENDE_LSENETZ]\r\n[ENDE_PROJEKT]\r\n");
    Tree made = convertProject(*old);
    const CProNodeBase* riser = path(*made, { u"KESSEL", u"STRANG" });
    ASSERT_TRUE(riser);
    EXPECT_EQ(childNames(*riser), (std::vector<std::string> { "FBHVERTEILER", "FBHVERTEILER" }));
    // Mat is taken from the STUECKL line that follows the entry, here M, and not from the one
    // before it. In the tree the two entries are now two nodes directly under the riser.
    EXPECT_EQ(
        linesOf(*riser->getFirstChild()), (std::vector<std::string> { "GD=:::::::", "ProEl=1:0::V1:", "Mat=M:" }));
    EXPECT_EQ(value(*riser->getLastChild(), u"ProEl"), "2:0::V2:");
    const CProNodeBase* design = made->findChild(u"HKAUSLEGUNG");
    ASSERT_TRUE(design);
    // There is no project data here, so the design value of the wrapper is 0.
    EXPECT_EQ(value(*design, u"GD"), "0:");
    EXPECT_EQ(value(*design->findChild(u"HKKATALOG"), u"GD"), "H:1:2:");
    const CProNodeBase* heating = made->findChild(u"Heizung");
    ASSERT_TRUE(heating);
    EXPECT_EQ(childNames(*heating), (std::vector<std::string> { "LSENETZ", "LSEMEDIUM" }));
    // A network still at the root would mean that it was copied into the folder and would be saved
    // twice.
    EXPECT_EQ(made->findChild(u"LSENETZ"), nullptr);
}

TEST_F(OldProjectConverterTest, FloorHeatingSystemAsTheRootKeepsItsName)
{
    // Nothing to hand its lines to: with no name the converted file could not be read back.
    Tree old = parse(u"[FBHSYSTEM]\r\nS:1:2:3:4:\r\n[ENDE_FBHSYSTEM]\r\n");
    Tree made = convertProject(*old);
    EXPECT_EQ(utf8(made->getName().view()), "FBHSYSTEM");
    // The line's own name S becomes the first field of the value, because the new line is named
    // FBHSYS.
    EXPECT_EQ(value(*made, u"FBHSYS"), "S:1:2:3:4:");
    EXPECT_TRUE(parse(textOf(*made)));
}

// --- sanitary data ---

TEST_F(OldProjectConverterTest, FixtureTablesNameTheirKindAndReadTheirDimensionLayout)
{
    struct Case {
        const char16_t* tag;
        const char* table; // the table's own "ProEl"
        const char* proEl;
        const char* gd;
    };
    // Fields: name, flow, then the dimensions and the closing text.
    const std::u16string line = u"3:Name:0.1:10:20:30:40:Text:";
    // Dimensions are divided by 1000 and the second half is written first: 10, 20, 30 and 40
    // become 0.03:0.04:0.01:0.02. The tags of the other layout have two dimensions, so 10 and 20
    // become 0.02:0:0.01:0 and the next field, 30, is taken as the closing text. Giving all tags
    // the same line shows which layout each one uses.
    for (const Case& row : {
             Case {
                 u"SEALGTAB", "0:-1:ALG:Allg. Verbraucher:", "3:-1:ALG:Name:", "ALG:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEABTAB", "0:-1:AB:Ausgussbecken:", "3:-1:AB:Name:", "AB:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEBITAB", "0:-1:BI:Bidet:", "3:-1:BI:Name:", "BI:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEBWTAB", "0:-1:BW:Badewanne:", "3:-1:BW:Name:", "BW:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEDETAB", "0:-1:DE:Durchlauferhitzer:", "3:-1:DE:Name:", "DE:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SEAVTAB", "0:-1:AV:Auslaufventil:", "3:-1:AV:Name:", "AV:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SEDUTAB", "0:-1:DU:Dusche:", "3:-1:DU:Name:", "DU:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEEKTAB", "0:-1:EK:Elekto-Kochendwassergerät:", "3:-1:EK:Name:", "EK:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SEGSTAB", "0:-1:GS:Geschirrspüler:", "3:-1:GS:Name:", "GS:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEHBWTAB", "0:-1:HBW:Handwaschbecken:", "3:-1:HBW:Name:", "HBW:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SESPKWTAB", "0:-1:SP:Spüle:", "3:-1:SP:Name:", "SP:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEURTAB", "0:-1:UR:Urinal:", "3:-1:UR:Name:", "UR:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SEWCTAB", "0:-1:WC:WC:", "3:-1:WC:Name:", "WC:-1::10:0.02:0:0.01:0:30:" },
             Case { u"SEWMTAB", "0:-1:WM:Waschmaschine:", "3:-1:WM:Name:", "WM:-1::10:0.03:0.04:0.01:0.02:Text:" },
             Case { u"SEWTKWTAB", "0:-1:WT:Waschtisch:", "3:-1:WT:Name:", "WT:-1::10:0.03:0.04:0.01:0.02:Text:" },
         }) {
        const std::u16string tag(row.tag);
        SCOPED_TRACE(utf8(tag));
        // The second line has a text where the number belongs and no other fields, and must still
        // give a fixture.
        Tree old = parse(u"[" + tag + u"]\r\n" + line + u"\r\nNichts:\r\n[ENDE_" + tag + u"]\r\n");
        ASSERT_TRUE(old);
        Tree made = convertNode(*old);
        // The table keeps its old tag here. It becomes SaniFlGruppe later, when a project's tables
        // are moved into the templates.
        EXPECT_EQ(utf8(made->getName().view()), utf8(tag));
        EXPECT_EQ(linesOf(*made), (std::vector<std::string> { std::string("ProEl=") + row.table }));
        ASSERT_EQ(made->getChildCount(), 2);
        EXPECT_EQ(value(*made->getFirstChild(), u"ProEl"), row.proEl);
        EXPECT_EQ(value(*made->getFirstChild(), u"GD"), row.gd);
        // A line that is no number is fixture 0.
        EXPECT_EQ(value(*made->getLastChild(), u"ProEl").substr(0, 5), "0:-1:");
    }
}

TEST_F(OldProjectConverterTest, WaterParametersReadTheirCountNoFurtherThanTheLastLine)
{
    // The first line and the second share one GD line, the second starting at a fixed place, so A
    // stays thirteen colons away from B. Field 4 of the first line is dropped: "A:1:2:3:4:5:"
    // gives "A:1:2:3:5:". The third line holds a count and two values, of which StrvVall keeps the
    // values. That many Strv lines follow, at most as many as there are, and after a count of -1
    // the next line is already defSF.
    const ParameterCase cases[] = {
        { "no lines", u"", {} },
        { "first line only", u"A:1:2:3:4:5:\r\n", { "GD=A:1:2:3:5:::::::::" } },
        { "no valve line", u"A:\r\nB:1:\r\n", { "GD=A:::::::::::::B:1::::::::::" } },
        { "zero count", u"A:\r\nB:\r\n0:v1:v2:\r\nD:1:\r\nR:2:\r\nW:\r\n",
            { "GD=A:::::::::::::B:::::::::::", "StrvVall=v1:v2:", "defSF=D:1:", "actRohrHer=R:2:" } },
        { "count past the end", u"A:\r\nB:\r\n2147483647:v1:\r\nS1:x:\r\n",
            { "GD=A:::::::::::::B:::::::::::", "StrvVall=v1::", "Strv=S1" } },
        { "negative count", u"A:\r\nB:\r\n-1:\r\nD:\r\n",
            { "GD=A:::::::::::::B:::::::::::", "StrvVall=::", "defSF=D:" } },
    };
    for (const ParameterCase& row : cases) {
        SCOPED_TRACE(row.what);
        Tree old = parse(u"[LTWPAR]\r\n" + std::u16string(row.lines) + u"[ENDE_LTWPAR]\r\n");
        ASSERT_TRUE(old);
        Tree made = convertNode(*old);
        // As with the heating parameters, the node itself turns into the folder that later
        // collects the sanitary parts.
        EXPECT_EQ(utf8(made->getName().view()), "Sanitaer");
        EXPECT_EQ(linesOf(*made), row.made);
    }
}

TEST_F(OldProjectConverterTest, WaterHeatersTakeTheNextOneOrTwoOldChildren)
{
    // The three heaters of type 13 may take two children each, but there are only three: the first
    // gets X and Y, the second Z, and the third stays empty.
    Tree old = parse(u"[LTWTS]\r\nK:\r\n13:a:\r\n13:b:\r\n13:c:\r\n[Raumbauteil]\r\nX:1:\r\n[ENDE_Raumbauteil]\r\n"
                     u"[Raumbauteil]\r\nY:1:\r\n[ENDE_Raumbauteil]\r\n[Raumbauteil]\r\nZ:1:\r\n[ENDE_Raumbauteil]\r\n"
                     u"[ENDE_LTWTS]\r\n");
    Tree made = convertNode(*old);
    ASSERT_EQ(made->getChildCount(), 3);
    EXPECT_EQ(made->getChildAt(0)->getChildCount(), 2);
    EXPECT_EQ(utf8(made->getChildAt(0)->getLastChild()->getFirstAttribute()->getName().view()), "Y");
    ASSERT_EQ(made->getChildAt(1)->getChildCount(), 1);
    EXPECT_EQ(utf8(made->getChildAt(1)->getFirstChild()->getFirstAttribute()->getName().view()), "Z");
    EXPECT_EQ(made->getChildAt(2)->getChildCount(), 0);
    // Whatever a heater takes must also leave the old tree, or the pass over the remaining
    // children would convert it a second time.
    EXPECT_EQ(old->getFirstChild(), nullptr);
}

TEST_F(OldProjectConverterTest, WaterHeatersNestedDeeplyKeepEveryChild)
{
    // Each heater holds the next pipe-section node: nested conversions up to a
    // depth, the rest through the child pass. Nothing is lost either way.
    Tree old(new CProNodeBase(u"LTWTS"));
    CProNodeBase* node = old.get();
    const int depth = 3000;
    // Each level has one heater line and one child, so the heater takes the next section and the
    // chain grows by one level each time. The tree is built by calls rather than from text.
    for (int i = 0; i < depth; ++i) {
        node->addAttribute(u"K", u"");
        node->addAttribute(u"13", u"w:");
        node = node->addChild(u"LTWTS");
    }
    node->addChild(u"Raumbauteil")->addAttribute(u"GD", u"AW:");
    Tree made = convertNode(*old);
    int sections = 0;
    bool kept = false;
    const CProNodeBase* at = made.get();
    // The search is a loop because the made tree is as deep as the old one. It goes on through a
    // section or through a node that has children, which covers the heaters between two sections,
    // and it stops at the room component put at the very end.
    while (at && !kept) {
        if (at->getName().view() == u"LTWTS")
            ++sections;
        const CProNodeBase* next = nullptr;
        for (const CProNodeBase* c : at->children()) {
            if (c->getName().view() == u"Raumbauteil") {
                kept = value(*c, u"GD") == "AW:";
            } else if (c->getName().view() == u"LTWTS" || c->getFirstChild()) {
                next = c;
            }
        }
        at = next;
    }
    // The root and the 3000 sections added below it.
    EXPECT_EQ(sections, depth + 1);
    EXPECT_TRUE(kept);
    // The depth counter must be back at 0, or the next conversion would start with part of its
    // allowed depth already used.
    EXPECT_EQ(dzt::model::convert::conversionState().nestedHeaters, 0);
}

TEST_F(OldProjectConverterTest, SanitaryAndHeatingDataEndInTheirFolders)
{
    // The parts are mixed on purpose: tables before and after the parameter nodes, medium before
    // network, and one table without lines. The place of a part in the old file must not decide
    // which folder it gets into.
    Tree old
        = parse(u"[PROJEKT]\r\n[SEABTAB]\r\n1:Becken:0.1:1:2:3:4:x:\r\n[ENDE_SEABTAB]\r\n[LSEPAR]\r\nA:\r\n0:\r\n"
                u"[ENDE_LSEPAR]\r\n[SEWCTAB]\r\n1:WC:0.1:1:2:x:\r\n[ENDE_SEWCTAB]\r\n[LTWNETZ]\r\nN:1:\r\n[LTWTS]\r\n"
                u"K:\r\n1:r:\r\n[ENDE_LTWTS]\r\n[ENDE_LTWNETZ]\r\n[LTWPAR]\r\nA:\r\nB:\r\n[ENDE_LTWPAR]\r\n"
                u"[SEHBWTAB]\r\n1:HBW:0.1:1:2:x:\r\n[ENDE_SEHBWTAB]\r\n[SESPKWTAB]\r\n1:S:0.1:1:2:3:4:x:\r\n"
                u"[ENDE_SESPKWTAB]\r\n[SEDETAB]\r\n[ENDE_SEDETAB]\r\n[LSEMEDIUM]\r\nW:1:\r\n[ENDE_LSEMEDIUM]\r\n"
                u"[SANITAER]\r\nKOPFDATEN:Bad:1:5:\r\n[ENDE_SANITAER]\r\n[LSENETZ]\r\n1:a:b:c:\r\n[ENDE_LSENETZ]\r\n"
                u"[ENDE_PROJEKT]\r\n");
    Tree made = convertProject(*old);
    // The folders stand where their parameter nodes stood; three tables stay under their own tags.
    EXPECT_EQ(childNames(*made),
        (std::vector<std::string> { "GEBAEUDE", "AllgProdaten", "Variablen", "VarsRaumliste", "StdFlaechen",
            "BAUSTOFFTAB2", "BAUTEILTAB", "SEABTAB", "Heizung", "Sanitaer", "SEHBWTAB", "SEDETAB", "SaniRaum" }));
    const CProNodeBase* sanitary = made->findChild(u"Sanitaer");
    ASSERT_TRUE(sanitary);
    EXPECT_EQ(value(*sanitary, u"GD"), "A:::::::::::::B:::::::::::");
    EXPECT_EQ(childNames(*sanitary), (std::vector<std::string> { "SaniTempl", "LTWNETZ" }));
    const CProNodeBase* templates = sanitary->findChild(u"SaniTempl");
    ASSERT_TRUE(templates);
    // Sink before toilet, although the toilet table stood first in the old file.
    EXPECT_EQ(childNames(*templates), (std::vector<std::string> { "SaniFlGruppe", "SaniFlGruppe" }));
    EXPECT_EQ(value(*templates->getFirstChild(), u"ProEl"), "0:-1:SP:Spüle:");
    EXPECT_EQ(value(*templates->getLastChild(), u"ProEl"), "0:-1:WC:WC:");
    // The pipe section inside the network moves along with it.
    EXPECT_EQ(childNames(*sanitary->findChild(u"LTWNETZ")), (std::vector<std::string> { "LTWTS" }));
    const CProNodeBase* heating = made->findChild(u"Heizung");
    ASSERT_TRUE(heating);
    EXPECT_EQ(childNames(*heating), (std::vector<std::string> { "LSENETZ", "LSEMEDIUM" }));
    // A table that stays at the root is converted like the others; just its tag is the old one.
    EXPECT_EQ(value(*made->findChild(u"SEABTAB"), u"ProEl"), "0:-1:AB:Ausgussbecken:");
}

TEST_F(OldProjectConverterTest, DeepOldTreesConvertWithoutRecursion)
{
    Tree old(new CProNodeBase(u"PROJEKT"));
    CProNodeBase* node = old.get();
    // Deep enough that one call per level could use up the stack. The component at the bottom is a
    // node the conversion keeps, so the chain above it is kept too.
    for (int i = 0; i < 9000; ++i)
        node = node->addChild(u"Ebene");
    node->addChild(u"Raumbauteil")->addAttribute(u"GD", u"AW:");
    Tree made = convertProject(*old);
    int depth = 0;
    for (const CProNodeBase* n = made->findChild(u"Ebene"); n; n = n->getFirstChild())
        ++depth;
    // The 9000 levels and the component at the end of the chain.
    EXPECT_EQ(depth, 9001);
}

// --- the load ---

class OldProjectLoadTest : public OldProjectConverterTest {
protected:
    // Writes the given text as a project file, with a small .pri file beside it, and loads it into
    // the emptied project. It can be called several times in one test, since both files are
    // written anew and the project is reset each time.
    bool load(const std::string& text)
    {
        writeFileBytes(dir / "Projekt.pri", "[PRI]\r\n[ENDE_PRI]\r\n");
        writeFileBytes(dir / "alt.pro", text);
        project->resetProjekt();
        return project->loadProjectFile(dzt::sys::fromFsPath(dir / "alt.pro").c_str(), false);
    }
    // A copy of the texts so far, in the order in which the boxes came up.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& call : dzt::win::MessageBoxScript::instance().calls())
            texts.push_back(utf8(call.text));
        return texts;
    }
    // This override hides the one of the base class, so that one is called by hand; without it the
    // message counts would include boxes of earlier tests. The timestamp is fixed so that no run
    // depends on the clock.
    void SetUp() override
    {
        OldProjectConverterTest::SetUp();
        setProgramTimestamp(1704110400, 0);
        dzt::test::registerIoStructure();
    }
    // The one project of the process, not owned by the fixture. That is why load resets it before
    // each use.
    CProjekt* project = getCurrentProjekt();
    TempDir dir;
};

TEST_F(OldProjectLoadTest, VersionFourIsConvertedAndLoadsAsACurrentFile)
{
    ASSERT_TRUE(load("[PROJEKT]\r\nVERSION:4:\r\n[PROJEKTDATEN]\r\nP-1:\r\n[ENDE_PROJEKTDATEN]\r\n"
                     "[BAUABSCHNITT]\r\nKOPFDATEN:1:Haus:::21:\r\n[GESCHOSS]\r\nKOPFDATEN:0:EG:H:D:1::B:22:\r\n"
                     "[ENDE_GESCHOSS]\r\n[ENDE_BAUABSCHNITT]\r\n[ENDE_PROJEKT]\r\n"));
    const std::vector<std::string> texts = messages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Die Konvertierung", 0), 0u);
    // The file said version 4, and after the conversion the project reports 5, the version it
    // would have if it had been saved in the new form.
    EXPECT_EQ(project->getDataVersion(), 5);
    CProElement* building = project->getFirstGebaeude();
    ASSERT_TRUE(building);
    ASSERT_EQ(building->getChildCount(), 1);
    CProElement* section = building->getChildAt(0);
    EXPECT_EQ(section->getType(), PT_BAUABSCHNITT);
    // The last field of an old header line is the element's id. It must survive both the
    // conversion and the load, so that references by id still fit: 21 for the section and 22 for
    // the floor below it.
    EXPECT_EQ(section->getId(), 21u);
    ASSERT_EQ(section->getChildCount(), 1);
    EXPECT_EQ(section->getChildAt(0)->getId(), 22u);
    EXPECT_EQ(utf8(CString(section->getChildAt(0)->getName()).view()), "EG");
}

TEST_F(OldProjectLoadTest, VersionFiveIsNotConverted)
{
    // An old root's tag in a file of version 5 is read as it stands, with the older-version message only.
    ASSERT_TRUE(load("[PROJEKT]\r\nVERSION:5:\r\n[BAUABSCHNITT]\r\nKOPFDATEN:1:Haus:::21:\r\n[ENDE_BAUABSCHNITT]\r\n"
                     "[ENDE_PROJEKT]\r\n"));
    const std::vector<std::string> texts = messages();
    // One box and no second: the closing message of a conversion would be another one.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Dieses Projekt wurde mit einer älteren Programmversion erstellt.", 0), 0u) << texts[0];
    EXPECT_EQ(project->getDataVersion(), 5);
    ASSERT_TRUE(project->getFirstGebaeude());
    // The section stood directly under the root, and without a conversion nothing moved it into a
    // building. The project has its building, but an empty one.
    EXPECT_EQ(project->getFirstGebaeude()->getChildCount(), 0);
}

TEST_F(OldProjectLoadTest, RoomComponentsAndMasterTablesAreConvertedOnLoad)
{
    // Files holding these tables were refused while their branches were still to come.
    for (const char* table : { "RAUMBAUTEILE", "KWERTTAB", "AWERTEVTAB", "BAUSTOFFTAB", "RWERTTAB", "AFVTAB" }) {
        SCOPED_TRACE(table);
        // The boxes of the row before would otherwise be counted in this one.
        dzt::win::MessageBoxScript::resetForTests();
        const std::string text = std::string("[PROJEKT]\r\nVERSION:4:\r\n[BAUABSCHNITT]\r\nKOPFDATEN:1:Haus:::21:\r\n"
                                             "[ENDE_BAUABSCHNITT]\r\n[")
            + table + "]\r\n[ENDE_" + table + "]\r\n[ENDE_PROJEKT]\r\n";
        EXPECT_TRUE(load(text));
        const std::vector<std::string> texts = messages();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("Die Konvertierung", 0), 0u);
        ASSERT_TRUE(project->getFirstGebaeude());
        // The section arrives in the building, so the empty table beside it did not stop the rest
        // of the file from being read.
        EXPECT_EQ(project->getFirstGebaeude()->getChildCount(), 1);
    }
}

} // namespace
