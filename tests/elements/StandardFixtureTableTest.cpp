// The standard-fixture table: its groups completed once per kind, a group's
// kind from its fixtures or its pattern, the fixtures found by kind and
// number, and its node read and written at node level.

#include "elements/CSaniElem.h"
#include "elements/CSaniStdFlaechen.h"

#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small fixture tables, either in memory through addGroup and addFixture or from node text
// through parseText and setProNode, and compares them as lists of group kinds or as written text.
// Children are created with new and held by their parent from addChild on; a node is released into
// setProNode, and the one from getProNode is taken into a unique_ptr. Tests that read node text
// into a table register the element types first. The later tests also attach the table to the
// current project, whose root and id registry are shared, so readAsTheHost resets the ids and
// removes its table again.
std::string utf8(const CString& text)
{
    return dzt::toUtf8(text.view());
}

// Gives the kinds in child order, so a comparison checks order as well as content. A child that is
// not a group is skipped, so stray children show only in getChildCount.
std::vector<int> groupKinds(const CSaniStdFlaechen& table)
{
    std::vector<int> kinds;
    for (const auto& child : table.children()) {
        if (auto* group = dynamic_cast<CSaniStdFlGruppe*>(child.get()))
            kinds.push_back(group->kind);
    }
    return kinds;
}

// The kind is set directly, so neither a pattern nor a fixture is needed to decide it. The check
// on addChild proves that this very group was attached; the returned pointer is valid only as long
// as the table keeps it.
CSaniStdFlGruppe* addGroup(CSaniStdFlaechen& table, int kind)
{
    auto* group = new CSaniStdFlGruppe;
    group->kind = kind;
    EXPECT_EQ(table.addChild(group), group);
    return group;
}

// Kind and number are the two values findStandardFixture is asked for. The fixture's kind is set
// separately from the group's, so the caller has to pass a matching one.
CSaniElem* addFixture(CSaniStdFlGruppe& group, int kind, int number)
{
    auto* fixture = new CSaniElem;
    fixture->kind = kind;
    fixture->setNumberField(number);
    EXPECT_EQ(group.addChild(fixture), fixture);
    return fixture;
}

TEST(StandardFixtureTableTest, EnsureFixtureGroups)
{
    CSaniStdFlaechen table;
    table.ensureFixtureGroups();
    std::vector<int> all;
    for (int kind = 1; kind <= 19; ++kind)
        all.push_back(kind);
    EXPECT_EQ(groupKinds(table), all);
    CSaniStdFlGruppe* wc = table.findFixtureGroup(15);
    ASSERT_NE(wc, nullptr);
    // Groups are made in ascending order from kind 1, so in a table that started empty kind 15
    // sits at index 14.
    EXPECT_EQ(wc, table.getChildAt(14));
    EXPECT_EQ(utf8(wc->getOwnName()), "WC");
    EXPECT_EQ(utf8(wc->getNamePattern()), "WC");
    EXPECT_EQ(wc->getParent(), &table);
    // Kind 10 has a pattern that differs from its name. For the WC both are the same text, so a
    // mix-up of the two would not show there.
    EXPECT_EQ(utf8(table.findFixtureGroup(10)->getNamePattern()), "HWB");
    EXPECT_EQ(utf8(table.findFixtureGroup(10)->getOwnName()), "Handwaschbecken");
    // Run again it adds nothing.
    table.ensureFixtureGroups();
    EXPECT_EQ(groupKinds(table), all);
    // 0 is the kind of a group that has not been given one, and no group is completed for it.
    EXPECT_EQ(table.findFixtureGroup(0), nullptr);

    // With the WC group missing only that one is appended, at the end.
    CSaniStdFlaechen partial;
    for (int kind = 1; kind <= 19; ++kind) {
        if (kind != 15)
            addGroup(partial, kind);
    }
    partial.ensureFixtureGroups();
    std::vector<int> expected;
    for (int kind = 1; kind <= 19; ++kind) {
        if (kind != 15)
            expected.push_back(kind);
    }
    // The result runs 1 to 14, 16 to 19, then 15. Kind 15 is now at index 18, so a group must be
    // looked up by its kind and not by its position.
    expected.push_back(15);
    EXPECT_EQ(groupKinds(partial), expected);
}

TEST(StandardFixtureTableTest, FindStandardFixtureWalksEveryGroupOfTheKind)
{
    CSaniStdFlaechen table;
    CSaniStdFlGruppe* first = addGroup(table, 15);
    addGroup(table, 7);
    // A second group of the same kind, with another kind between them: the search has to go on
    // past the first match and past the group of kind 7.
    CSaniStdFlGruppe* second = addGroup(table, 15);
    addFixture(*first, 15, 1);
    // Has the same number 3 as the wanted WC but another kind, so a search by number alone would
    // return the wrong fixture.
    CSaniElem* shower = addFixture(*table.findFixtureGroup(7), 7, 3);
    CSaniElem* wanted = addFixture(*second, 15, 3);
    // The group lookup stops at the first group of kind 15, although number 3 lies only in the
    // second. The fixture lookup therefore cannot rely on this one group.
    EXPECT_EQ(table.findFixtureGroup(15), first);
    EXPECT_EQ(table.findStandardFixture(15, 3), wanted);
    EXPECT_EQ(table.findStandardFixture(7, 3), shower);
    EXPECT_EQ(table.findStandardFixture(15, 4), nullptr);
    // No group of kind 16 exists here, and the search gives null instead of creating one.
    EXPECT_EQ(table.findStandardFixture(16, 1), nullptr);
}

TEST(StandardFixtureTableTest, ReadingTheGroups)
{
    dzt::model::baseModule().registerTypes();
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> kinds;
        std::vector<int> fixtures; // per group
    };
    // In the second case the pattern DU alone would give kind 7, as in the first; the fixtures WC
    // and then WT override it, and the later one gives 17. In the last case XY matches no kind, so
    // the group stays in the table with kind 0.
    const Case cases[] = {
        { "kind from the pattern",
            "[SaniTempl]\r\n[SaniFlGruppe]\r\nProEl:0:0:DU:Duschen:0:0:\r\n[ENDE_SaniFlGruppe]\r\n[ENDE_SaniTempl]\r\n",
            { 7 }, { 0 } },
        { "the last fixture decides",
            "[SaniTempl]\r\n[SaniFlGruppe]\r\nProEl:0:0:DU:Gemischt:0:0:\r\n[SaniElem]\r\nProEl:1:0::WC:0:0:\r\n"
            "GD:WC:\r\n[ENDE_SaniElem]\r\n[SaniElem]\r\nProEl:2:0::WT:0:0:\r\nGD:WT:\r\n[ENDE_SaniElem]\r\n"
            "[ENDE_SaniFlGruppe]\r\n[ENDE_SaniTempl]\r\n",
            { 17 }, { 2 } },
        { "a room and other nodes are dropped",
            "[SaniTempl]\r\nFremd:1:\r\n[RAUM]\r\n[ENDE_RAUM]\r\n[SaniFlGruppe]\r\nProEl:0:0:WC:WC:0:0:\r\n[RAUM]\r\n"
            "ProEl:1:0::Bad:0:0:\r\n[ENDE_RAUM]\r\n[SaniElem]\r\nProEl:3:0::WC:0:0:\r\nGD:WC:\r\n[ENDE_SaniElem]\r\n"
            "[ENDE_SaniFlGruppe]\r\n[ENDE_SaniTempl]\r\n",
            { 15 }, { 1 } },
        { "a pattern that names no kind", "[SaniTempl]\r\n[SaniFlGruppe]\r\nProEl:0:0:XY:Frei:0:0:\r\n"
            "[ENDE_SaniFlGruppe]\r\n[ENDE_SaniTempl]\r\n",
            { 0 }, { 0 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CSaniStdFlaechen table;
        // The groups are not completed after the read, so the kinds below come from the text
        // alone.
        ASSERT_TRUE(table.setProNode(dzt::test::parseText(row.text).release(), true));
        EXPECT_EQ(groupKinds(table), row.kinds);
        // This must stop the test on a mismatch, because the loop below uses the child index to
        // reach into row.fixtures.
        ASSERT_EQ(table.getChildCount(), static_cast<int>(row.fixtures.size()));
        for (int i = 0; i < table.getChildCount(); ++i) {
            CProElement* group = table.getChildAt(i);
            ASSERT_EQ(group->getChildCount(), row.fixtures[static_cast<std::size_t>(i)]);
            for (const auto& fixture : group->children()) {
                EXPECT_EQ(fixture->getType(), PT_SANIELEM);
                // Fixtures read into the table carry the hidden flag, whichever group they are in.
                EXPECT_TRUE(fixture->hasFlag(CProElement::kHidden));
            }
        }
        // What the table drops is not set aside for writing either. The search in the written text
        // below also covers the room inside a group.
        EXPECT_TRUE(table.keptAttributes().empty());
        EXPECT_TRUE(table.keptNodes().empty());
        std::unique_ptr<CProNodeBase> written(table.getProNode());
        ASSERT_NE(written, nullptr);
        const std::string text = dzt::test::textOf(*written);
        EXPECT_EQ(text.find("[RAUM]"), std::string::npos) << text;
        EXPECT_EQ(text.find("Fremd"), std::string::npos) << text;
    }
}

// A table read and written at node level, twice: the second text is the first.
TEST(StandardFixtureTableTest, RoundTrip)
{
    dzt::model::baseModule().registerTypes();
    const std::string source = "[SaniTempl]\r\nProEl:0:0::Sanitär:0:0:\r\n"
                               "[SaniFlGruppe]\r\nProEl:0:0:WC:WC:0:0:\r\nFremd:2:\r\n"
                               "[SaniElem]\r\nProEl:1:0::WC Standard:0:0:\r\nGD:WC:-1:1:1:60000:0:0:0.00012:0:0.9:\r\n"
                               "[ENDE_SaniElem]\r\n"
                               "[SaniElem]\r\nProEl:3:0::WC spülrandlos:0:0:\r\nGD:WC01:0:1:1:0:0:0:0:0:0.8:\r\n"
                               "[ENDE_SaniElem]\r\n[ENDE_SaniFlGruppe]\r\n"
                               "[SaniFlGruppe]\r\nProEl:0:0:DU:Duschen:0:0:\r\n[ENDE_SaniFlGruppe]\r\n"
                               "[ENDE_SaniTempl]\r\n";
    std::string texts[2];
    std::unique_ptr<CProNodeBase> node = dzt::test::parseText(source);
    // Each pass reads into a fresh table, and its output is the input of the next. The parse at
    // the end of the second pass only proves that the last text can be read too.
    for (std::string& text : texts) {
        CSaniStdFlaechen table;
        ASSERT_TRUE(table.setProNode(node.release(), true));
        std::unique_ptr<CProNodeBase> written(table.getProNode());
        ASSERT_NE(written, nullptr);
        text = dzt::test::textOf(*written);
        node = dzt::test::parseText(text);
        ASSERT_NE(node, nullptr);
    }
    // The first output is the reference, not the source, because reading may change a name and the
    // source would then differ.
    EXPECT_EQ(texts[1], texts[0]);
    // A fixture whose code is taken carries its kind's name.
    EXPECT_EQ(texts[0].find("WC Standard"), std::string::npos) << texts[0];
    // The unknown attribute stands inside a group here and survives, whereas one directly under
    // the table is dropped. The GD line must come back with every value unchanged.
    for (const char* kept : { "[SaniFlGruppe]", "Fremd:2:", "GD:WC:-1:1:1:60000:0:0:0.00012:0:0.9:" })
        EXPECT_NE(texts[0].find(kept), std::string::npos) << kept << "\n" << texts[0];
}

TEST(StandardFixtureTableTest, SlotTable)
{
    CSaniStdFlaechen table;
    EXPECT_EQ(table.getType(), PT_SANITEMPL);
    EXPECT_EQ(CString(table.getNodeName()), CString(u"SaniTempl"));
    // The flags are those of a plain element of this type with the bits 0x20 and 0x01 added.
    EXPECT_EQ(table.getFlags(), CProElement(PT_SANITEMPL).getFlags() | 0x21);
    EXPECT_EQ(utf8(table.getName()), "Sanitäreinrichtungen");
    // The table answers true for an attribute it does not know, while a group answers false below.
    // This fits the reading tests, where the attribute vanishes under the table but is written
    // back under a group.
    EXPECT_TRUE(table.setProNodeAttribut(u"Fremd", u"1:", true));
    EXPECT_EQ(table.getIconIndex(), CProElement(PT_SANITEMPL).getIconIndex());
    dzt::test::PlainElement parent(PT_VARIABLEN);
    table.setParentField(&parent);
    // Without a parent the table shows the base icon of its type; with one it takes the parent's.
    EXPECT_EQ(table.getIconIndex(), parent.getIconIndex());
    // The parent is declared after the table and so destroyed before it; without the reset the
    // table would be left pointing at a dead object.
    table.setParentField(nullptr);
    // Clearing the children leaves the groups.
    table.ensureFixtureGroups();
    table.clearChildren();
    EXPECT_EQ(table.getChildCount(), 19);

    CSaniStdFlGruppe group;
    EXPECT_EQ(group.getType(), PT_SANIFLGRUPPE);
    EXPECT_EQ(CString(group.getNodeName()), CString(u"SaniFlGruppe"));
    EXPECT_EQ(group.getFlags(), CProElement(PT_SANIFLGRUPPE).getFlags() | 0x21);
    EXPECT_EQ(group.getId(), CProElement::kUnregisteredId);
    EXPECT_EQ(group.kind, 0);
    EXPECT_FALSE(group.canDelete(nullptr));
    EXPECT_EQ(group.getIconIndex(), 2);
    group.setParentField(&table);
    // The icon depends on the parent: 2 for a group on its own, 4 under the table.
    EXPECT_EQ(group.getIconIndex(), 4);
    group.setParentField(nullptr);
    // Its own attributes are the base's: unknown ones are kept and written back.
    EXPECT_FALSE(group.setProNodeAttribut(u"Fremd", u"1:", true));
}

} // namespace

namespace {

// A table read as the host reads it, under the variables root, and written; each read starts
// from the same id counter.
std::string readAsTheHost(std::unique_ptr<CProNodeBase> node)
{
    // The registry is one instance for the whole process, so ids from an earlier round would
    // otherwise run on into this one.
    dzt::model::ElementIdRegistry::instance().resetForProject();
    CProElement* variablesRoot = getCurrentProjekt()->getVarsTreeItem();
    auto* table = new CSaniStdFlaechen;
    // The table is attached before it is read, so reading, completing the groups and afterLoad all
    // run with the project's root above it. Missing groups are added only after the read, so those
    // in the text come first.
    EXPECT_EQ(variablesRoot->addChild(table), table);
    table->setProNode(node.release(), true);
    table->ensureFixtureGroups();
    table->afterLoad();
    std::unique_ptr<CProNodeBase> written(table->getProNode());
    std::string text = written ? dzt::test::textOf(*written) : std::string();
    // The root outlives this call, so the table has to leave it before the next round adds
    // another. The text is already copied, and the table is not used afterwards.
    variablesRoot->removeChild(table, true);
    return text;
}

// Files the fuzzer found: ids that meet ones in use, codes broken by bytes beyond ASCII, a table
// node inside a fixture; a fixture with two "GD" whose template is of another kind. A code whose
// number names no fixture is written without it, and the next read names the fixture after its
// kind, so a text settles within two more reads; from then on writing and reading agree.
TEST(StandardFixtureTableTest, FoundFilesSettle)
{
    dzt::model::baseModule().registerTypes();
    for (const char* file : { "fuzz-sanitable-id-churn.pro", "fuzz-sanitable-missing-template.pro" }) {
        SCOPED_TRACE(file);
        auto read = dzt::elements::tryReadFixtureTableFile((dzt::test::dataDir() / file).u16string().c_str());
        ASSERT_FALSE(read.isError()) << read.error().toString().toUtf8();
        std::string texts[4] = { readAsTheHost(read.releaseValue()) };
        ASSERT_FALSE(texts[0].empty());
        bool settled = false;
        for (std::size_t round = 1; round < std::size(texts) && !settled; ++round) {
            texts[round] = readAsTheHost(dzt::test::parseText(texts[round - 1]));
            // Round 1 cannot settle, since the first rewrite may still change names. Accepted are
            // text 2 equal to text 1, or else text 3 equal to text 2.
            settled = round >= 2 && texts[round] == texts[round - 1];
        }
        // On failure all rounds have run, so texts 2 and 3 are the last pair that still differed.
        EXPECT_TRUE(settled) << texts[2] << "\n---\n" << texts[3];
    }
}

TEST(StandardFixtureTableTest, TableFileReader)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "table.pro", "[SaniTempl]\r\n[SaniFlGruppe]\r\n[ENDE_SaniFlGruppe]\r\n[ENDE_SaniTempl]\r\n");
    dzt::test::writeFileBytes(dir / "project.pro", "[ZTPROJEKT8]\r\n[ENDE_ZTPROJEKT8]\r\n");
    dzt::test::writeFileBytes(dir / "cut.pro", "[SaniTempl]\r\n[SaniFlGruppe]\r\n");
    // The temporary string behind c_str() lives until the end of the whole expression, so the
    // pointer is valid during the call but must not be stored.
    auto table = dzt::elements::tryReadFixtureTableFile((dir / "table.pro").u16string().c_str());
    ASSERT_FALSE(table.isError());
    EXPECT_EQ(table.value()->getChildCount(), 1u);
    struct Case {
        const char* file;
        const char* message;
    };
    // The first file is well formed but has the wrong top node, the second lacks its closing tags,
    // and the third was never written. For the last two only the file name is expected in the
    // message, as their wording is not fixed here.
    for (const Case& row : { Case { "project.pro", "the top node is \"ZTPROJEKT8\", not \"SaniTempl\"" },
             Case { "cut.pro", "cut.pro" }, Case { "none.pro", "none.pro" } }) {
        SCOPED_TRACE(row.file);
        auto read = dzt::elements::tryReadFixtureTableFile((dir / row.file).u16string().c_str());
        ASSERT_TRUE(read.isError());
        const std::string message = read.error().toString().toUtf8();
        EXPECT_NE(message.find(row.message), std::string::npos) << message;
        EXPECT_NE(message.find(row.file), std::string::npos) << message;
    }
    // Text in memory follows the same rule for the top node; a table without any group is
    // accepted.
    EXPECT_FALSE(dzt::elements::tryReadFixtureTableBytes("[SaniTempl]\r\n[ENDE_SaniTempl]\r\n").isError());
    EXPECT_TRUE(dzt::elements::tryReadFixtureTableBytes("[RAUM]\r\n[ENDE_RAUM]\r\n").isError());
}

} // namespace
