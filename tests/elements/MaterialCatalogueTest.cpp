/*
 * Exercises the material catalogue: materials with their stored fields, nested groups, the
 * project's record that holds the groups, and the links into the material library. Articles are
 * found by reference text or by handle, and a linked article supplies names and values. The
 * fixture starts each test on a fresh project, because record and tree root are both reached
 * through the current project. Import, merge and load are judged by what they add and by what they
 * leave alone, and printing by the rows it puts into a data tree.
 */
#include "elements/CBaustoffElement.h"
#include "elements/CBaustoffElementGruppe.h"
#include "elements/CBaustoffListe.h"
#include "elements/CBauteilSchicht.h"
#include "elements/MaterialLibrary.h"

#include "base/locale/PrintLanguage.h"
#include "base/services/PrintServices.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace matlib = dzt::elements::matlib;

// Copies the text before releasing the buffer, which the node allocates with new[] and leaves to
// the caller.
std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::u16string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? std::u16string(a->getValue().c_str()) : u"<none>";
}

// Turns a null pointer into an empty text and converts to UTF-8, so a failed comparison prints
// readably.
std::string text(LPCTSTR t)
{
    return dzt::toUtf8(std::u16string_view(t ? t : u""));
}

// The stand-in's table (siblings/dorMat100x32/Baustoffe.txt): five articles from handle 1.
constexpr int kArticles = 5;

// Resets the project before and after each test, so groups added to its record by one test are not
// seen by the next.
class MaterialCatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        dzt::model::resetProjektForTests();
    }
    void TearDown() override { dzt::model::resetProjektForTests(); }

    // A function that returns a value cannot use ASSERT_NE, so a missing record is reported with
    // EXPECT_NE.
    static CBaustoffListe& record()
    {
        CBaustoffListe* r = dzt::elements::materialRecord();
        EXPECT_NE(r, nullptr);
        return *r;
    }
};

TEST_F(MaterialCatalogueTest, TheProjectCarriesTheRecordAndMakesTheRoot)
{

    ASSERT_NE(dzt::elements::materialRecord(), nullptr);
    CProElement* root = getCurrentProjekt()->getBaustoffTreeItem();
    ASSERT_NE(dynamic_cast<CBaustoffTreeItem*>(root), nullptr);
    EXPECT_EQ(text(root->getName()), "Baustoffe");
    // Passing null asks the root to make the new child itself. The group then shows up in the
    // record, because the root has no list of its own.
    CProElement* group = root->addChild(nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getParent(), root);
    ASSERT_EQ(record().groups().size(), 1u);
    POSITION p = root->getFirstChildPosition(PT_BAUTAB);
    // getNextChild returns the child at p and moves p on. With a single group p is null
    // afterwards, which ends a walk.
    EXPECT_EQ(root->getNextChild(p, PT_BAUTAB), group);
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(root->removeChild(group, true));
    EXPECT_TRUE(record().groups().empty());
}

TEST_F(MaterialCatalogueTest, MaterialFieldsNamesAndNumbers)
{
    CBaustoffElement brick;
    brick.setName(u"Ziegel");
    brick.lambda = 0.81;
    // The shown name carries the conductivity with three decimals, so 0.81 appears as 0.810.
    EXPECT_EQ(text(brick.getName()), "Ziegel (Lambda: 0.810)");
    brick.lambda = 0.8;
    EXPECT_DOUBLE_EQ(brick.getResistance(0.24), 0.3);
    // A conductivity of 0 gives resistance 0 instead of a division by zero. With 0.8 the result is
    // 0.24 / 0.8 = 0.3.
    brick.lambda = 0;
    EXPECT_EQ(brick.getResistance(0.24), 0);
    brick.setName(u"");
    // Without a name the material counts as empty, and the conductivity suffix is left out as
    // well.
    EXPECT_TRUE(brick.isEmpty());
    EXPECT_EQ(text(brick.getName()), "");

    // "GD": the fourth field "2" is the pattern BETON; empty fields set 0.
    CBaustoffElement read;
    // Preset to a value other than 0, so that the empty seventh field is seen to overwrite it.
    read.lambdaMoist = 5;
    EXPECT_TRUE(read.setProNodeAttribut(u"gd", u"1800:0.81:0.92:2:1:0::MW-0815:0.9:", true));
    EXPECT_EQ(read.hatchPattern, CString(u"BETON"));
    EXPECT_DOUBLE_EQ(read.density, 1800);
    EXPECT_DOUBLE_EQ(read.specificHeat, 0.92);
    EXPECT_TRUE(read.hatchFlag1);
    EXPECT_EQ(read.lambdaMoist, 0);
    EXPECT_EQ(read.articleRef, CString(u"MW-0815"));
    EXPECT_DOUBLE_EQ(read.libValue0, 0.9);

    // The article reference is written with the library part in front, unless it holds one.
    read.articleHandle = matlib::articleByReference(u"MW-0815");
    ASSERT_EQ(read.articleHandle, 1);
    std::unique_ptr<CProNodeBase> node(read.getProNode());
    // The pattern is written by name although it was read as a number, and the empty field comes
    // back as 0. The article handle supplies "Mauerwerk" in front of the reference.
    EXPECT_EQ(valueOf(*node, u"GD"), u"1800:0.81:0.92:BETON:1:0:0:Mauerwerk\\MW-0815:0.9:");
    // The handle still points to article 1, but a reference that already holds a backslash is
    // written as it stands.
    read.articleRef = u"Beton\\BE-0100";
    node.reset(read.getProNode());
    EXPECT_EQ(valueOf(*node, u"GD"), u"1800:0.81:0.92:BETON:1:0:0:Beton\\BE-0100:0.9:");
    // A linked article names the material.
    EXPECT_EQ(text(read.getName()), "Vollziegel");
}

TEST_F(MaterialCatalogueTest, AfterLoadNumbersAndLinks)
{
    CBaustoffElementGruppe group;
    group.setName(u"2. Mauerwerk");
    std::vector<CBaustoffElement*> materials;
    for (int i = 0; i < 5; ++i) {
        // The group takes over the raw pointer, so the test does not delete the materials.
        auto* m = new CBaustoffElement();
        ASSERT_EQ(group.addChild(m), m);
        materials.push_back(m);
    }
    materials[4]->articleRef = u"Mauerwerk\\MW-0816";
    materials[4]->afterLoad();
    // The number joins the leading "2" of the group's name with the position in the group: the
    // fifth child becomes 2.5.
    EXPECT_EQ(materials[4]->getNumberText(), CString(u"2.5"));
    EXPECT_EQ(materials[4]->articleHandle, 2);
    materials[3]->articleRef = u"unbekannt";
    // A stale handle. Loading looks the reference up again, and as the library does not know it,
    // the handle falls back to 0.
    materials[3]->articleHandle = 9;
    materials[3]->afterLoad();
    EXPECT_EQ(materials[3]->articleHandle, 0);
}

TEST_F(MaterialCatalogueTest, ImportTwiceAddsNoDuplicates)
{
    CBaustoffElementGruppe group;
    group.setName(u"Bibliothek");
    auto* sub = new CBaustoffElementGruppe();
    ASSERT_EQ(group.addChild(sub), sub);
    auto* present = new CBaustoffElement();
    // This material has neither name nor reference, so the import can recognise it by its article
    // handle alone.
    present->articleHandle = 3;
    registerElementId(present);
    ASSERT_EQ(sub->addChild(present), present);

    group.ImportMaterialsFromLibrary();
    // Five articles less the one already present make four. The search for existing materials
    // reaches into sub-groups, while new ones go into the group on which the import was called.
    ASSERT_EQ(group.getChildCount(), kArticles - 1); // article 3 is in the sub-group
    auto* first = dynamic_cast<CBaustoffElement*>(group.getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->articleHandle, 1);
    EXPECT_EQ(first->articleRef, CString(u"MW-0815"));
    EXPECT_DOUBLE_EQ(first->lambda, 0.81);
    EXPECT_DOUBLE_EQ(first->density, 1800);
    EXPECT_DOUBLE_EQ(first->specificHeat, 0.92);
    EXPECT_DOUBLE_EQ(first->libValue0, 0.9);
    EXPECT_EQ(first->hatchPattern, CString(u"mauer_h"));
    EXPECT_NE(first->getId(), 0u);
    // Imported materials are registered as well, so layers can refer to them by id at once.
    EXPECT_EQ(getElementById(first->getId()), first);
    EXPECT_EQ(group.findMaterialIdByArticle(3), present->getId());

    // The second run finds the five handles in the group or its sub-group and adds nothing.
    group.ImportMaterialsFromLibrary();
    EXPECT_EQ(group.getChildCount(), kArticles - 1);
    EXPECT_EQ(sub->getChildCount(), 1);
}

TEST_F(MaterialCatalogueTest, RecordSortsGroupsAndKeepsForeignNodes)
{
    auto* node = new CProNodeBase(u"BAUSTOFFTAB2");
    // The lower-case "beton" is there for the sorting: by plain character codes it would come
    // after "Holz" and "Ziegel", but the expected order ignores case and puts it first.
    for (const char16_t* name : { u"beton", u"Ziegel", u"Holz" }) {
        CProNodeBase* group = node->addChild(u"BauTab");
        group->addAttribute(u"ProEl", (u"3:0::" + std::u16string(name) + u":").c_str());
        CProNodeBase* material = group->addChild(u"BauEle");
        material->addAttribute(u"ProEl", u"1:0::Stoff:");
        material->addAttribute(u"GD", u"500:0.5:1:::::::");
    }
    // A node type the record does not know. It has to be kept beside the groups and appear again
    // when the record is written.
    node->addChild(u"Fremd")->addAttribute(u"X", u"1:");
    record().setProNode(node, true);
    ASSERT_EQ(record().groups().size(), 3u);
    EXPECT_EQ(text(record().groups()[0]->getName()), "beton");
    EXPECT_EQ(text(record().groups()[1]->getName()), "Holz");
    EXPECT_EQ(text(record().groups()[2]->getName()), "Ziegel");
    // The groups are held by the record, yet their parent is the root item of the material tree.
    EXPECT_EQ(record().groups()[0]->getParent(), getCurrentProjekt()->getBaustoffTreeItem());
    EXPECT_EQ(record().groups()[0]->getChildCount(), 1);
    ASSERT_EQ(record().foreignNodes().size(), 1u);

    std::unique_ptr<CProNodeBase> written(record().getProNode());
    const std::u16string once = textOf(*written);
    EXPECT_NE(once.find(u"[Fremd]"), std::u16string::npos);
    EXPECT_NE(once.find(u"GD:500:0.5:1:"), std::u16string::npos);
}

TEST_F(MaterialCatalogueTest, MergeFillsGroupsOfTheSameName)
{
    CProElement* root = getCurrentProjekt()->getBaustoffTreeItem();
    auto* wood = new CBaustoffElementGruppe();
    wood->setName(u"Holz");
    root->addChild(wood);
    auto* spruce = new CBaustoffElement();
    spruce->setName(u"Fichte");
    spruce->lambda = 0.13;
    wood->addChild(spruce);

    auto* node = new CProNodeBase(u"BAUSTOFFTAB2");
    CProNodeBase* group = node->addChild(u"BauTab");
    group->addAttribute(u"ProEl", u"3:0::Holz:");
    CProNodeBase* same = group->addChild(u"BauEle");
    same->addAttribute(u"ProEl", u"1:0::Fichte:");
    // The same name as the existing material but another conductivity, 0.99 against 0.13, which
    // shows whose data wins.
    same->addAttribute(u"GD", u"450:0.99:1.6:::::::");
    CProNodeBase* oak = group->addChild(u"BauEle");
    oak->addAttribute(u"ProEl", u"2:0::Eiche:");
    oak->addAttribute(u"GD", u"700:0.18:1.6:::::::");
    node->addChild(u"BauTab")->addAttribute(u"ProEl", u"3:0::Neu:");
    std::unique_ptr<CProNodeBase> incoming(node);
    // Only a plain pointer is passed, so the caller keeps the incoming tree. Nodes that were
    // merged are taken out of it, and what remains tells the caller what found no place.
    EXPECT_TRUE(record().mergeProNode(incoming.get(), 0));
    ASSERT_EQ(wood->getChildCount(), 2);
    EXPECT_DOUBLE_EQ(spruce->lambda, 0.13); // merged into, keeping its own data
    auto* read = dynamic_cast<CBaustoffElement*>(wood->getChildAt(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getOwnName(), CString(u"Eiche"));
    EXPECT_DOUBLE_EQ(read->lambda, 0.18);
    // A group the record does not hold stays in the incoming node.
    ASSERT_EQ(incoming->getChildCount(), 1u);
    EXPECT_EQ(text(incoming->getFirstChild()->findAttribute(u"ProEl")->getValue().c_str()), "3:0::Neu:");
}

TEST_F(MaterialCatalogueTest, MaterialTableRows)
{
    CProElement* root = getCurrentProjekt()->getBaustoffTreeItem();
    auto* empty = new CBaustoffElementGruppe();
    // This group holds a sub-group but no material of its own, so its row would have nothing to
    // list.
    empty->setName(u"Leer");
    root->addChild(empty);
    auto* sub = new CBaustoffElementGruppe();
    sub->setName(u"Ziegel");
    empty->addChild(sub);
    auto* brick = new CBaustoffElement();
    brick->setName(u"Vollziegel");
    brick->lambda = 0.81;
    brick->density = 1800;
    sub->addChild(brick);

    // Collects the trees handed to the printer without owning them.
    struct Engine : dzt::IPrintEngine {
        std::vector<dzt::IPrintDataTree*> trees;
        void addDataTree(dzt::IPrintDataTree* tree) override { trees.push_back(tree); }
    } engine;
    EXPECT_TRUE(record().printMaterialTable(&engine));
    ASSERT_EQ(engine.trees.size(), 1u);
    auto* table = dynamic_cast<dzt::MemoryDataTree*>(engine.trees[0]);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows().size(), 1u);
    // The levels are the table, one top row, the group rows and below them the material rows.
    const dzt::MemoryDataTree& top = *table->rows()[0];
    ASSERT_EQ(top.rows().size(), 1u); // the empty group's row is gone, the sub-group's stays
    const dzt::MemoryDataTree& groupRow = *top.rows()[0];
    ASSERT_NE(groupRow.value(u"NAME_GRUPPE"), nullptr);
    // Ancestors that have a parent themselves come first: the catalogue root has the master-data folder.
    EXPECT_EQ(text(*groupRow.value(u"NAME_GRUPPE")), "Baustoffe \\ Leer \\ Ziegel");
    ASSERT_EQ(groupRow.rows().size(), 1u);
    const dzt::MemoryDataTree& row = *groupRow.rows()[0];
    // The group name has no leading number, so the material is numbered by position alone, padded
    // to three digits. Conductivity is printed with three decimals and density with none.
    EXPECT_EQ(*row.value(u"BAUSTOFF_NR"), CString(u"001"));
    EXPECT_EQ(*row.value(u"baustoff_bez"), CString(u"Vollziegel (Lambda: 0.810)"));
    EXPECT_EQ(*row.value(u"LAMBDA"), CString(u"0.810"));
    EXPECT_EQ(*row.value(u"DICHTE"), CString(u"1800"));

    // A second call empties the table first.
    EXPECT_TRUE(record().printMaterialTable(&engine));
    // The pointer from the first call is still good, since the record fills the same table again.
    // Rows that piled up would give 2 here.
    EXPECT_EQ(table->rows().size(), 1u);
}

TEST_F(MaterialCatalogueTest, LayerMaterialReferenceThroughTheLibrary)
{
    CBauteilSchicht layer;
    layer.size = 0.24;
    // The reference has a library entry and a material entry, and both are set to article 2.
    layer.materialRef.library.entry = matlib::entryOf(2);
    layer.materialRef.material.entry = matlib::entryOf(2);
    layer.materialRef.value = 4;
    EXPECT_EQ(text(layer.getMaterialName()), "Lochziegel");
    EXPECT_TRUE(layer.hasMaterial());
    std::unique_ptr<CProNodeBase> node(layer.getProNode());
    // Written are the article's reference, its path in the library and the plain value. No handle
    // is stored, so reading has to find the article again by its text.
    EXPECT_EQ(valueOf(*node, u"mmdAdr"), u"MW-0816:Mauerwerk\\Ziegel\\Lochziegel:4:");

    CBauteilSchicht read;
    read.setProNode(node.release(), true);
    EXPECT_EQ(matlib::articleOf(read.materialRef.library.entry), 2);
    EXPECT_EQ(matlib::articleOf(read.materialRef.material.entry), 2);
    EXPECT_EQ(read.materialRef.value, 4);

    // A name the library does not know is kept and written back.
    CBauteilSchicht unknown;
    unknown.setProNodeAttribut(u"mmdAdr", u"XX-1:Irgendwo\\Fremd:1:", true);
    // The entry stays null, but the texts are kept in the reference, so a file survives on a
    // machine that lacks this library.
    EXPECT_EQ(unknown.materialRef.material.entry, nullptr);
    std::unique_ptr<CProNodeBase> again(unknown.getProNode());
    EXPECT_EQ(valueOf(*again, u"mmdAdr"), u"XX-1:Irgendwo\\Fremd:1:");
}

TEST_F(MaterialCatalogueTest, HatchImageFollowsTheLayersDirection)
{
    dzt::test::TempDir dir;
    // The pattern folder is looked up relative to the program's path. The executable itself is
    // never created, only the folder beside it.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "Prog" / "host.exe");
    std::filesystem::create_directories(dir / "Prog" / "User-Standards" / "HatchPatterns");
    // One byte is enough as content, because only the existence of the file matters.
    for (const char* name : { "beton_v.jpg", "beton_h.jpg" })
        dzt::test::writeFileBytes(dir / "Prog" / "User-Standards" / "HatchPatterns" / name, "x");
    CBaustoffElement concrete;
    concrete.setHatchPattern(u"Beton_h");
    concrete.hatchFlag1 = true;
    CString path;
    // Both flags start opposite to what is expected, so the call has to write both of them.
    bool flag1 = false;
    bool flag2 = true;
    // The direction argument decides the suffix, not the stored name: "Beton_h" gives the _v file
    // for true and the _h file for false.
    concrete.getHatchImagePath(path, flag1, flag2, true);
    EXPECT_NE(text(path).find("beton_v.jpg"), std::string::npos) << text(path);
    EXPECT_TRUE(flag1);
    EXPECT_FALSE(flag2);
    concrete.getHatchImagePath(path, flag1, flag2, false);
    EXPECT_NE(text(path).find("beton_h.jpg"), std::string::npos) << text(path);
    // A pattern whose file is missing gives no path.
    concrete.setHatchPattern(u"Holz");
    concrete.getHatchImagePath(path, flag1, flag2, true);
    EXPECT_TRUE(path.IsEmpty());
    // Without a pattern the flags stay.
    CBaustoffElement plain;
    // Set again on purpose: the calls before have written to the flag, and the last check needs a
    // known value.
    flag1 = true;
    plain.getHatchImagePath(path, flag1, flag2, true);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(flag1);
    // The override applies to the whole process, so it is removed before the temporary folder goes
    // away.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt);
}

TEST_F(MaterialCatalogueTest, PrintLanguageBracketCallsTheLibrary)
{
    // The capture has to exist before the first call, because it records the debug lines by which
    // the library reports its calls.
    dzt::sys::DebugCapture capture;
    // The push returns the language it was given, and the library sees 7 as "de". Each push needs
    // its pop to restore the language before it.
    EXPECT_EQ(pushPrintLanguage(7), 7u);
    popPrintLanguage();
    EXPECT_TRUE(capture.contains(u"dorMat100x32: pushLanguage(de)"));
    EXPECT_TRUE(capture.contains(u"dorMat100x32: popLanguage()"));
}

} // namespace
