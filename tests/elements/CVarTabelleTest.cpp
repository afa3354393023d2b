/*
 * Checks the variable tables and the store behind them. A CVarTabelle holds no values itself: its
 * prefix and a number are packed into a key of the global VariableRegistry, so tables, codes such
 * as "T05" and formulas meet in the same entries. The tests cover the packing, reading and writing
 * of table nodes, and the default tables a loaded project gets. Since the registry outlives the
 * tables, tests clear it wherever values from an earlier step could hide a failure.
 */
#include "elements/BuildingElementServices.h"
#include "elements/CVarTabelle.h"

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/VariableRegistry.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

std::string text(const CString& s)
{
    return dzt::toUtf8(s.view());
}

// The attributes of a node as (name, value) pairs.
std::set<std::pair<std::string, std::string>> attributesOf(const CProNodeBase& node)
{
    // A set, so two nodes compare equal whatever the order of their attributes.
    std::set<std::pair<std::string, std::string>> out;
    for (CProAttBase* a = node.getFirstAttribute(); a; a = a->getNext())
        out.emplace(dzt::toUtf8(a->getName().view()), dzt::toUtf8(a->getValue().view()));
    return out;
}

std::string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? dzt::toUtf8(a->getValue().view()) : std::string("<none>");
}

// A table node: "ProEl" with the id, "GD" and the numbered attributes in order.
CProNodeBase* tableNode(int id, const char16_t* gd, std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
{
    // The id is the second field of "ProEl", so id 3 gives "0:3:T:Temperaturen:". The caller
    // passes the node on to a table, which then owns it.
    auto* node = new CProNodeBase(u"VarTabelle");
    const std::u16string proEl = u"0:" + dzt::fromUtf8(std::to_string(id)) + u":T:Temperaturen:";
    node->addAttribute(u"ProEl", proEl.c_str());
    node->addAttribute(u"GD", gd);
    for (const auto& [name, value] : rows)
        node->addAttribute(name, value);
    return node;
}

// A prefix and a number with the key they must pack to; a key of 0 says that the pair is refused.
struct KeyCase {
    const char16_t* prefix;
    int number;
    DWORD key; // 0: nothing stored
};

// The first letter fills the top byte, the second letter the next one, and the number the low
// byte. "T" is 0x54, so T and 5 give 0x54000005; "TS" and 12 give 0x5453000C. Numbers above 255 or
// below 0 do not fit and must store nothing.
const KeyCase kKeyCases[] = {
    { u"T", 5, 0x54000005 },
    { u"AB", 0, 0x41420000 },
    { u"TS", 12, 0x5453000C },
    { u"t", 5, 0x74000005 },
    { u"T", 255, 0x540000FF },
    { u"", 5, 0 }, // an empty prefix addresses nothing
    { u"T", 256, 0 }, // beyond the low byte
    { u"T", -1, 0 },
    { u"T", 999, 0 },
};

TEST(VariableStoreTest, KeysPackPrefixAndNumber)
{
    auto& store = dzt::model::VariableRegistry::instance();
    for (const KeyCase& row : kKeyCases) {
        SCOPED_TRACE(text(CString(row.prefix)) + std::to_string(row.number));
        // The registry is one for the whole program; it has to be empty for the size check of the
        // refused pairs to mean anything.
        store.clear();
        registerVariable(7.5, u"v", row.prefix, row.number);
        if (row.key == 0) {
            EXPECT_EQ(store.size(), 0u);
            continue;
        }
        // Name and value are looked up under the same key, so one call must have filled both.
        ASSERT_NE(store.findValue(row.key), nullptr);
        EXPECT_EQ(*store.findValue(row.key), 7.5);
        ASSERT_NE(store.findName(row.key), nullptr);
        EXPECT_EQ(*store.findName(row.key), CString(u"v"));
    }
}

// A code is split into letters and number, so "T05" and "T5" both reach number 5 of prefix T. The
// number must be checked before packing: 261 is 256 + 5, and cut to a byte it would wrongly find
// this variable.
TEST(VariableStoreTest, CodesMeetTheTablesKeys)
{
    CVarTabelle table;
    table.setPrefix(u"T");
    table.setVariableValue(70, 5);
    table.setVariableName(u"Vorlauf", 5);
    double value = -1;
    EXPECT_TRUE(getVariableByCode(value, u"T05"));
    EXPECT_EQ(value, 70);
    EXPECT_TRUE(getVariableByCode(value, u"T5"));
    // Set back so that the last check shows the failed lookups leave the caller's value alone.
    value = -1;
    EXPECT_FALSE(getVariableByCode(value, u"t05")); // packing is case-sensitive
    EXPECT_FALSE(getVariableByCode(value, u"T261")); // 261 would be 5 of the key's low byte
    EXPECT_FALSE(getVariableByCode(value, u"T99999999999"));
    EXPECT_EQ(value, -1);
}

// A number can have a value without a name, or lose its name and keep the value. Failed lookups
// return false and do not touch the output argument.
TEST(VariableStoreTest, NamesAndValuesApart)
{
    CVarTabelle table;
    table.setPrefix(u"H");
    CString name(u"unchanged");
    double value = -1;
    EXPECT_FALSE(table.getVariableName(name, 1));
    EXPECT_FALSE(table.getVariableValue(value, 1));
    EXPECT_EQ(name, CString(u"unchanged"));
    EXPECT_EQ(value, -1);

    table.setVariableValue(2.5, 1);
    EXPECT_FALSE(table.getVariableName(name, 1));
    EXPECT_TRUE(table.getVariableValue(value, 1));
    EXPECT_EQ(value, 2.5);
    table.setVariableName(u"EG", 1);
    EXPECT_TRUE(table.getVariableName(name, 1));
    EXPECT_EQ(name, CString(u"EG"));
    // An empty name removes the name; the value stays.
    table.setVariableName(u"", 1);
    EXPECT_FALSE(table.getVariableName(name, 1));
    EXPECT_TRUE(table.getVariableValue(value, 1));

    // A table without a prefix addresses nothing.
    CVarTabelle empty;
    empty.setVariableValue(1, 1);
    empty.setVariableName(u"x", 1);
    EXPECT_FALSE(empty.getVariableValue(value, 1));
    // Only number 1 of H is in the store; the table without a prefix has added nothing.
    EXPECT_EQ(dzt::model::VariableRegistry::instance().size(), 1u);

    // Two tables of one prefix share their variables.
    CVarTabelle other;
    // Nothing is copied between the tables. The same prefix leads to the same key, so a value set
    // through one is seen through the other at once.
    other.setPrefix(u"H");
    EXPECT_TRUE(other.getVariableValue(value, 1));
    other.setVariableValue(3.0, 1);
    EXPECT_TRUE(table.getVariableValue(value, 1));
    EXPECT_EQ(value, 3.0);
}

// A table is a leaf: its variables are not child elements, it takes no children, and walking its
// children ends at once. It cannot be deleted through the element interface either.
TEST(CVarTabelleTest, ConstructedAsATable)
{
    CVarTabelle table;
    EXPECT_EQ(table.getType(), PT_VARTABELLE);
    EXPECT_TRUE(table.hasFlag(CVarTabelle::kNoPlaceholderRow));
    EXPECT_EQ(table.highestNumber(), 99);
    EXPECT_TRUE(table.prefix().IsEmpty());
    EXPECT_EQ(std::u16string(table.getNodeName()), u"VarTabelle");
    EXPECT_EQ(table.getIconIndex(), 4);
    EXPECT_FALSE(table.canDelete(nullptr));

    auto* child = new CProElement(PT_VARTABELLE);
    EXPECT_EQ(table.addChild(child), nullptr);
    EXPECT_TRUE(table.children().empty());
    EXPECT_FALSE(table.removeChild(child, false));
    // The table refused the child and did not take it over, so it still belongs to the test.
    delete child;
    EXPECT_EQ(table.getFirstChildPosition(PT_NONE), nullptr);
    POSITION position = nullptr;
    EXPECT_EQ(table.getNextChild(position, PT_NONE), nullptr);
}

TEST(CVarTabelleTest, FoundByItsName)
{
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("CVarTabelle");
    // A placeholder would mean that the name is known but has no real class behind it.
    EXPECT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    EXPECT_NE(dynamic_cast<CVarTabelle*>(made.get()), nullptr);
}

// A numbered attribute and what reading it must give. A number of -1 says the table does not
// understand it and keeps it as it is.
struct AttributeCase {
    const char16_t* name;
    const char16_t* value;
    int number; // -1: kept unread
    const char16_t* variableName;
    double variableValue;
};

// The attribute's name is the variable's number and its text is "name:value:". The value may have
// a decimal comma, so "55,5" reads as 55.5, and a missing value reads as 0. 300 and -2 lie outside
// the range that fits a key.
const AttributeCase kAttributeCases[] = {
    { u"5", u"Vorlauf:70:", 5, u"Vorlauf", 70 },
    { u"12", u"Rücklauf:55,5:", 12, u"Rücklauf", 55.5 }, // a decimal comma
    { u"X", u"Nicht gezeigt:1:", 0, u"Nicht gezeigt", 1 }, // not a number: number 0
    { u"7", u"Ohne Wert:", 7, u"Ohne Wert", 0 },
    { u"300", u"Zu groß:3:", -1, nullptr, 0 },
    { u"-2", u"Negativ:3:", -1, nullptr, 0 },
};

TEST(CVarTabelleTest, ReadsItsAttributes)
{
    for (const AttributeCase& row : kAttributeCases) {
        SCOPED_TRACE(text(CString(row.name)));
        // Without this, variables of the row before would still be found under prefix T.
        dzt::model::VariableRegistry::instance().clear();
        CVarTabelle table;
        table.setProNode(tableNode(3, u"T:T::99:", { { row.name, row.value } }), true);
        EXPECT_EQ(table.prefix(), CString(u"T"));
        EXPECT_EQ(table.getNamePattern(), CString(u"T"));
        EXPECT_EQ(table.highestNumber(), 99);
        if (row.number < 0) {
            EXPECT_EQ(dzt::model::VariableRegistry::instance().size(), 0u);
            // Kept and written back unchanged.
            std::unique_ptr<CProNodeBase> written(table.getProNode());
            EXPECT_EQ(valueOf(*written, row.name), text(CString(row.value)));
            continue;
        }
        // An attribute turned into a variable must not be kept as raw text as well, or it would be
        // written from two sources.
        EXPECT_TRUE(table.keptAttributes().empty());
        CString name;
        double value = -1;
        EXPECT_TRUE(table.getVariableName(name, row.number));
        EXPECT_EQ(name, CString(row.variableName));
        EXPECT_TRUE(table.getVariableValue(value, row.number));
        EXPECT_DOUBLE_EQ(value, row.variableValue);
    }
}

// A "?" in "GD" leaves the present setting, so Q and 20 survive the first reading; real fields
// replace them in the second one.
TEST(CVarTabelleTest, ReadsGdFields)
{
    CVarTabelle table;
    table.setPrefix(u"Q");
    table.setHighestNumber(20);
    table.setProNode(tableNode(3, u"?:?:0:?:", {}), true);
    EXPECT_EQ(table.prefix(), CString(u"Q"));
    EXPECT_EQ(table.highestNumber(), 20);
    table.setProNode(tableNode(3, u"H:H:0:50:", {}), true);
    EXPECT_EQ(table.prefix(), CString(u"H"));
    EXPECT_EQ(table.highestNumber(), 50);
    // The name is compared without regard to case.
    auto* node = new CProNodeBase(u"VarTabelle");
    node->addAttribute(u"gd", u"D:D::12:");
    table.setProNode(node, true);
    EXPECT_EQ(table.prefix(), CString(u"D"));
    EXPECT_EQ(table.highestNumber(), 12);

    // Numbered attributes before any prefix are dropped.
    dzt::model::VariableRegistry::instance().clear();
    CVarTabelle early;
    // Attributes are handled in node order. "5" comes while the table has no prefix yet, so no key
    // can be formed for it, and the later "GD" does not bring it back.
    auto* unordered = new CProNodeBase(u"VarTabelle");
    unordered->addAttribute(u"5", u"Früh:1:");
    unordered->addAttribute(u"GD", u"T:T::99:");
    early.setProNode(unordered, true);
    EXPECT_EQ(dzt::model::VariableRegistry::instance().size(), 0u);
}

// Only named variables of the table's own prefix are written. A name without a value is written
// with 0, a value without a name is left out, and 0.123456789 is shortened to 0.123457.
TEST(CVarTabelleTest, WritesItsVariables)
{
    CVarTabelle table;
    table.setProNode(tableNode(3, u"T:T::99:", {}), true);
    table.setVariableName(u"Vorlauf", 5);
    table.setVariableValue(70, 5);
    table.setVariableName(u"Genau", 2);
    table.setVariableValue(0.123456789, 2);
    table.setVariableName(u"Ohne Wert", 9);
    table.setVariableValue(4, 11); // a value without a name is not written
    // The same number under another prefix; it must not slip into the T table.
    registerVariable(1, u"Andere", u"H", 5);

    std::unique_ptr<CProNodeBase> written(table.getProNode());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(valueOf(*written, u"GD"), "T:T::99:");
    EXPECT_EQ(valueOf(*written, u"5"), "Vorlauf:70:");
    EXPECT_EQ(valueOf(*written, u"2"), "Genau:0.123457:");
    EXPECT_EQ(valueOf(*written, u"9"), "Ohne Wert:0:");
    EXPECT_EQ(valueOf(*written, u"11"), "<none>");
    EXPECT_EQ(attributesOf(*written).size(), 5u); // ProEl, GD and three variables

    // Removing the name drops the attribute while the value stays in the store.
    table.setVariableName(u"", 5);
    written.reset(table.getProNode());
    EXPECT_EQ(valueOf(*written, u"5"), "<none>");
    double value = 0;
    EXPECT_TRUE(table.getVariableValue(value, 5));
}

// An id of -1 in the node is replaced by a fresh registered one, while a real id such as 4711 is
// kept as read.
TEST(CVarTabelleTest, IdsOfReadTables)
{
    CVarTabelle fresh;
    fresh.setProNode(tableNode(-1, u"T:T::99:", {}), true);
    EXPECT_NE(fresh.getId(), CProElement::kUnregisteredId);
    EXPECT_NE(fresh.getId(), CProElement::kNoId);
    EXPECT_EQ(getElementById(fresh.getId()), &fresh);

    CVarTabelle kept;
    kept.setProNode(tableNode(4711, u"H:H::99:", {}), true);
    EXPECT_EQ(kept.getId(), 4711u);
}

TEST(CVarTabelleTest, RoundTripIsStable)
{
    auto first = std::make_unique<CVarTabelle>();
    // Number 300 cannot become a variable, so it has to make the trip as a kept attribute, beside
    // the three that pass through the registry.
    first->setProNode(tableNode(12, u"T:T::99:",
                         { { u"5", u"Vorlauf:70:" }, { u"1", u"Außen:-12:" }, { u"300", u"Fremd:1:" },
                             { u"40", u"Innen:20.5:" } }),
        true);
    std::unique_ptr<CProNodeBase> once(first->getProNode());
    const auto attributes = attributesOf(*once);
    first.reset(); // its id is free again for the second reading

    // Otherwise the second table could write variables left behind by the first one and pass
    // without having read anything.
    dzt::model::VariableRegistry::instance().clear();
    auto* copy = new CProNodeBase;
    copy->copyFrom(*once);
    CVarTabelle second;
    second.setProNode(copy, true);
    std::unique_ptr<CProNodeBase> twice(second.getProNode());
    EXPECT_EQ(attributesOf(*twice), attributes);
    EXPECT_EQ(valueOf(*twice, u"300"), "Fremd:1:");
    EXPECT_EQ(valueOf(*twice, u"1"), "Außen:-12:");
}

// Master-data roots as plain elements, so the project has a variables root to hang a folder on.
struct Roots final : dzt::elements::BuildingElementServices {
    CProElement* createMasterDataRoot(enProType type) override { return new CProElement(type); }
};

class DefaultTablesTest : public testing::Test {
protected:
    // Needed before the project is asked for its variables root, which is created through this
    // service.
    void SetUp() override { dzt::services().elements = &m_roots; }

    // Makes an empty variables folder below that root. The folder belongs to the root, so tests
    // use the pointer without deleting it.
    CProElement* makeFolder()
    {
        CProElement* root = getCurrentProjekt()->getVarsTreeItem();
        return root->addChild(new CProElement(PT_VARIABLEN));
    }

    Roots m_roots;
};

TEST(BuildingElementServicesTest, TheLibraryInstallsThem)
{
    // Runs without the fixture, so the library's own service is examined and not the Roots
    // replacement.
    EXPECT_NE(dynamic_cast<dzt::elements::BuildingElementServices*>(&dzt::buildingServices()), nullptr);
}

TEST_F(DefaultTablesTest, LoadedProjectsGetPsiAndRTables)
{
    // Without a folder nothing is made.
    dzt::model::baseModule().onProjectLoaded();
    CProElement* folder = makeFolder();
    auto* existing = new CVarTabelle;
    // Carries R in the second field of "GD", which is enough for it to count as the R table: only
    // the P table is added below.
    existing->setProNode(tableNode(3, u"X:R::99:", {}), true);
    folder->addChild(existing);

    dzt::model::baseModule().onProjectLoaded();
    ASSERT_EQ(folder->children().size(), 2u);
    // The new table is appended behind the existing one, hence index 1.
    auto* psi = dynamic_cast<CVarTabelle*>(folder->children()[1].get());
    ASSERT_NE(psi, nullptr);
    EXPECT_EQ(psi->prefix(), CString(u"P"));
    EXPECT_EQ(psi->getNamePattern(), CString(u"P"));
    EXPECT_EQ(psi->highestNumber(), 99);
    // A table made by default must be registered like a read one, so that it can be found by its
    // id.
    EXPECT_NE(psi->getId(), CProElement::kUnregisteredId);
    EXPECT_EQ(getElementById(psi->getId()), psi);

    // Once there, they are not made again.
    dzt::model::baseModule().onProjectLoaded();
    EXPECT_EQ(folder->children().size(), 2u);

    // The evaluator reads the folder's tables by letter.
    psi->setVariableValue(0.25, 3);
    EXPECT_EQ(dzt::formulaServices().findVariableTable(u'P'), static_cast<dzt::FormulaVariableTable*>(psi));
    // "P03" is number 3 of the P table, set to 0.25 above, so the formula gives 0.25 * 2 = 0.5.
    EXPECT_DOUBLE_EQ(formulaToDouble(CString(u"P03*2")), 0.5);
}

} // namespace
