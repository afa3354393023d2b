// The project's load and save: foreign items and the string table survive a
// round trip in the fixed order, older and newer data versions, the older
// layouts and address forms, and saves that fail or must ask first.

#include "base/host/CHostState.h"
#include "base/host/ProjectModified.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/IProjectDocument.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::test::readFileBytes;
using dzt::test::TempDir;
using dzt::test::writeFileBytes;

// Drives the project through loads and saves and judges the results by the files as well as by the
// project's state. Most tests load a text or fixture into the one current project, save it into a
// temporary folder, and then read the file back as a plain node tree, so the check does not depend
// on the project's own reading. The project is shared by all steps of a test, which is why it is
// reset between loads. Message boxes are scripted: their texts are collected, and answers are
// queued before the save that asks. The program time is fixed, which keeps the stamps predictable.
std::u16string wide(const std::filesystem::path& path)
{
    return dzt::sys::fromFsPath(path);
}

std::string utf8(dzt::ProText text)
{
    return dzt::toUtf8(text.view());
}

std::vector<std::string> attributeNames(const CProNodeBase& node)
{
    std::vector<std::string> names;
    for (const CProAttBase* a : node.attributes())
        names.push_back(utf8(a->getName()));
    return names;
}

std::vector<std::string> childNames(const CProNodeBase& node)
{
    std::vector<std::string> names;
    for (const CProNodeBase* c : node.children())
        names.push_back(utf8(c->getName()));
    return names;
}

// The value without its last separator.
std::string attribute(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    if (!a)
        return "<none>";
    // One closing separator is dropped and no more: "1:" becomes "1", while a value ending in "::"
    // keeps one colon.
    std::string value = utf8(a->getValue());
    if (!value.empty() && value.back() == ':')
        value.pop_back();
    return value;
}

std::vector<std::string> messageTexts()
{
    std::vector<std::string> texts;
    for (const auto& call : dzt::win::MessageBoxScript::instance().calls())
        texts.push_back(dzt::toUtf8(call.text));
    return texts;
}

bool loadText(const std::string& text, bool asTemplate = false)
{
    // The folder goes away when this returns, so a test can use the project afterwards but not the
    // path it was loaded from.
    TempDir dir;
    // A project folder of its own: whatever lies above the temporary folder is not read.
    writeFileBytes(dir / "Projekt.pri", "[PRI]\r\n[ENDE_PRI]\r\n");
    writeFileBytes(dir / "in.pro", text);
    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    return project->loadProjectFile(wide(dir / "in.pro").c_str(), asTemplate);
}

std::unique_ptr<CProNodeBase> readBack(const std::filesystem::path& path)
{
    // The tree belongs to the caller and is independent of the project, so it stays valid across a
    // later reset.
    return std::unique_ptr<CProNodeBase>(readProNodeFile(wide(path).c_str()));
}

// Supplies a fixed title and path. The path has nothing to do with the temporary folder, so
// finding it in a saved file proves that it came from the document.
class Document : public IProjectDocument {
public:
    void SetModifiedFlag(BOOL) override { }
    bool hasJustAutoSaved() override { return false; }
    CString GetTitle() override { return u"Haus.pro"; }
    CString GetPathName() override { return u"/projekte/Haus.pro"; }
};

class ProjectLoadSaveTest : public ::testing::Test {
protected:
    // Noon UTC on 1 January 2024. Saves write the program time into the version attribute, so
    // without a fixed time the expected stamps would change from day to day.
    void SetUp() override { setProgramTimestamp(1704110400, 0); }
    CProjekt* project = getCurrentProjekt();
    TempDir dir;
};

TEST_F(ProjectLoadSaveTest, RoundTripKeepsForeignItemsTextsAndOrder)
{
    const std::filesystem::path fixture = dzt::test::dataDir() / "project-load-save.pro";
    ASSERT_TRUE(project->loadProjectFile(wide(fixture).c_str(), false));
    EXPECT_EQ(project->getDataVersion(), 11);
    EXPECT_EQ(dzt::toUtf8(project->addresses[CProjekt::kProjectAddress].fields[8].view()), "neun");
    // Beyond the greatest id read (the table's 61) and the electrical root's, which the
    // building makes at after-load.
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().getNextId(), 63u);

    // The first save may differ from the fixture, since it renews the stamp and writes older
    // address forms anew. The comparison is therefore between the first and the second save, with
    // a reset in between so that the second can draw only on what the first file holds.
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "first.pro").c_str()));
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(wide(dir / "first.pro").c_str(), false));
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "second.pro").c_str()));
    EXPECT_EQ(readFileBytes(dir / "first.pro"), readFileBytes(dir / "second.pro"));

    auto root = readBack(dir / "first.pro");
    ASSERT_TRUE(root);
    EXPECT_EQ(utf8(root->getName()), "ZTPROJEKT8");
    EXPECT_EQ(attributeNames(*root),
        (std::vector<std::string> { "ProEl", "Fremdattribut", "VERSION", "ProGD", "Proj_Projekt", "Proj_Firma",
            "Proj_Bauherr", "Proj_Architekt", "Proj_Planer", "nxtPin", "QuellDrawingID", "Bemerkung" }));
    // The string table first; the building and the foreign node are kept, the variables
    // folder is written by its class.
    const std::vector<std::string> children = childNames(*root);
    // front() on an empty list is undefined, so the test must stop here if there are no children.
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.front(), "STRMAP");
    for (const char* kept : { "GEBAEUDE", "Fremdknoten", "Variablen" })
        EXPECT_NE(std::find(children.begin(), children.end(), kept), children.end()) << kept;
    // The creation stays, the save stamp is the program time's day (1 January 2024).
    EXPECT_EQ(attribute(*root, u"VERSION").rfind("11::0:12000:Heizlast:12680:", 0), 0u);
    // "Pr_Firma" is written in the newer form with postal code and town apart.
    EXPECT_EQ(attribute(*root, u"Proj_Firma"), "Firma:Gasse 1::12345:Musterstadt:0761 1:0761 2::");
    // Kept nodes still find their texts under the indices they refer to, the empty one too.
    const CProNodeBase* map = root->findChild(u"STRMAP");
    ASSERT_TRUE(map);
    EXPECT_EQ(attribute(*map, u"A0"), "Außenwand");
    EXPECT_EQ(attribute(*map, u"A2"), "Fenster");
    const CProNodeBase* foreign = root->findChild(u"Fremdknoten");
    ASSERT_TRUE(foreign && foreign->findChild(u"Kind"));
    // The kept node still holds the reference and not the text. It stays right only because the
    // table still has "Fenster" under index 2; renumbering the table on save would silently change
    // what such nodes say.
    EXPECT_EQ(attribute(*foreign->findChild(u"Kind"), u"y"), "$2");
}

TEST_F(ProjectLoadSaveTest, BuildingOfARegisteredClassIsReadAndWritten)
{
    // Registers the test classes, so that buildings and sections are read into elements the test
    // can count.
    dzt::test::registerIoStructure();
    ASSERT_TRUE(loadText("[ZTPROJEKT8]\r\n[GEBAEUDE]\r\nProEl:1:5:$NR2:Haus:0:0:\r\n[BAUABSCHNITT]\r\n"
                         "ProEl:1:6:$NR2:A:0:0:\r\n[ENDE_BAUABSCHNITT]\r\nFremd:1:\r\n[ENDE_GEBAEUDE]\r\n"
                         "[GEBAEUDE]\r\n[BAUABSCHNITT]\r\nProEl:2:7:$NR2:B:0:0:\r\n[ENDE_BAUABSCHNITT]\r\n"
                         "[ENDE_GEBAEUDE]\r\n[ENDE_ZTPROJEKT8]\r\n"));
    // Both nodes are read into the one building.
    ASSERT_EQ(project->buildings().size(), 1u);
    // One section from each of the two building nodes.
    EXPECT_EQ(project->buildings()[0]->getChildCount(), 2);
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "first.pro").c_str()));
    auto root = readBack(dir / "first.pro");
    ASSERT_TRUE(root);
    const CProNodeBase* building = root->findChild(u"GEBAEUDE");
    ASSERT_TRUE(building);
    // The building passes on an attribute it does not know, just as the project does at the root.
    EXPECT_EQ(attribute(*building, u"Fremd"), "1");
    // The electrical root is made at after-load and written after the sections.
    EXPECT_EQ(childNames(*building), (std::vector<std::string> { "BAUABSCHNITT", "BAUABSCHNITT", "RootElek" }));
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(wide(dir / "first.pro").c_str(), false));
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "second.pro").c_str()));
    EXPECT_EQ(readFileBytes(dir / "first.pro"), readFileBytes(dir / "second.pro"));
}

// Loads the same text twice, first as a template and then as a normal project, so that the
// differences come from the flag alone.
TEST_F(ProjectLoadSaveTest, TemplateLoadDropsSectionsAndRenewsTheStamps)
{
    dzt::test::registerIoStructure();
    const std::string text = "[ZTPROJEKT8]\r\nVERSION:11::0:100:Alt:200:Alt:\r\n[GEBAEUDE]\r\n[BAUABSCHNITT]\r\n"
                             "ProEl:1:6:$NR2:A:0:0:\r\n[ENDE_BAUABSCHNITT]\r\n[ENDE_GEBAEUDE]\r\n[ENDE_ZTPROJEKT8]\r\n";
    ASSERT_TRUE(loadText(text, true));
    ASSERT_EQ(project->buildings().size(), 1u);
    // The building itself stays; only the section below it is dropped.
    EXPECT_EQ(project->buildings()[0]->getChildCount(), 0);
    // A template starts a new project: the creation stamp 100 from the text gives way to the
    // program's day, and the save stamp 200 to 0, as the new project has not been saved yet.
    EXPECT_EQ(project->creationDayStamp, 12680); // 1 January 2024
    EXPECT_FALSE(project->creatingProgram.IsEmpty());
    EXPECT_EQ(project->saveDayStamp, 0);
    EXPECT_TRUE(project->savingProgram.IsEmpty());

    // Loaded normally, the section and both stamps are taken as they stand in the file.
    ASSERT_TRUE(loadText(text, false));
    EXPECT_EQ(project->buildings()[0]->getChildCount(), 1);
    EXPECT_EQ(project->creationDayStamp, 100);
    EXPECT_EQ(dzt::toUtf8(project->savingProgram.view()), "Alt");
}

TEST_F(ProjectLoadSaveTest, SavingIntoTheTemplateFolderNamesTheProject)
{
    // The template folder is found from the program's path. Moving that path into the temporary
    // folder lets the test create the template folder itself.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "Programm" / "dzthost");
    std::filesystem::create_directories(dir / "Programm" / "User-Standards" / "Templates");
    project->resetProjekt();
    ASSERT_TRUE(
        project->saveProjectFile(wide(dir / "Programm" / "User-Standards" / "Templates" / "Vorlage EFH.prj").c_str()));
    // The name is the file name without folder and extension.
    EXPECT_EQ(dzt::toUtf8(project->getOwnName().view()), "Vorlage EFH");
    // The name is cleared first, because the one from the save above would otherwise hide whether
    // this save sets it. The file name is the same, so only the folder makes the difference.
    project->setName(u"");
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "Vorlage EFH.prj").c_str()));
    EXPECT_TRUE(project->getOwnName().IsEmpty());
}

TEST_F(ProjectLoadSaveTest, TwoBuildingsKeepTheirHeatingInside)
{
    dzt::test::registerIoStructure();
    ASSERT_TRUE(loadText("[ZTPROJEKT8]\r\n[GEBAEUDE]\r\nProEl:1:5:$NR2:Haus:0:0:\r\n[ENDE_GEBAEUDE]\r\n"
                         "[KESSEL]\r\nk:1:\r\n[ENDE_KESSEL]\r\n[ENDE_ZTPROJEKT8]\r\n"));
    // The test building keeps "RootWarm" as a foreign node; written back as "RootWarm" inside.
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "one.pro").c_str()));
    auto one = readBack(dir / "one.pro");
    ASSERT_TRUE(one && one->findChild(u"GEBAEUDE"));
    // The boiler stood beside the building in the text and is found inside it after the save,
    // under the name "RootWarm".
    EXPECT_NE(one->findChild(u"GEBAEUDE")->findChild(u"RootWarm"), nullptr);

    // With a second building nothing moves out of the building node.
    auto* second = new dzt::test::IoBuilding;
    project->buildings().push_back(second);
    // "Heizung" is a node that a save moves to the root when there is one building. Placing it by
    // hand lets the two saves below differ only in the number of buildings.
    project->buildings()[0]->keptNodes().push_back(new CProNodeBase(u"Heizung"));
    project->buildings()[0]->keptNodes().back()->addAttribute(u"h", u"1:");
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "two.pro").c_str()));
    auto two = readBack(dir / "two.pro");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->findChild(u"Heizung"), nullptr);
    // The test made the second building and deletes it, so it has to leave the project's list
    // first; otherwise the next save would follow a dangling pointer.
    project->buildings().pop_back();
    delete second;
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "back.pro").c_str()));
    auto back = readBack(dir / "back.pro");
    ASSERT_TRUE(back);
    // With one building left the same node moves out to the root again, so the decision is made at
    // each save.
    EXPECT_NE(back->findChild(u"Heizung"), nullptr);
}

TEST_F(ProjectLoadSaveTest, MergeShowsSectionsAndDropsWhatItDoesNotTake)
{
    dzt::test::registerIoStructure();
    ASSERT_TRUE(loadText("[ZTPROJEKT8]\r\n[GEBAEUDE]\r\nProEl:1:5:$NR2:Haus:0:0:\r\n[BAUABSCHNITT]\r\n"
                         "ProEl:1:6:$NR2:A:0:0:\r\n[ENDE_BAUABSCHNITT]\r\n[ENDE_GEBAEUDE]\r\n[ENDE_ZTPROJEKT8]\r\n"));
    CProElement* building = project->buildings()[0];
    // Hides the existing section, so that its being visible afterwards must be the work of the
    // merge.
    building->getChildAt(0)->setFlag(CProElement::kHidden, true);
    CProNodeBase* merged = parseProNodeText(
        u"[ZTPROJEKT]\r\nProGD:neu::\r\n[GEBAEUDE]\r\n[BAUABSCHNITT]\r\nProEl:2:0:$NR2:B:0:0:\r\n"
        u"[ENDE_BAUABSCHNITT]\r\n[ENDE_GEBAEUDE]\r\n[BAUABSCHNITT]\r\n[ENDE_BAUABSCHNITT]\r\n[Fremd]\r\n"
        u"[ENDE_Fremd]\r\n[ENDE_ZTPROJEKT]\r\n");
    ASSERT_TRUE(merged);
    // The merged text has a section inside its building, an empty one directly at the root and a
    // node of an unknown name, so one call covers what is taken and what is dropped.
    EXPECT_TRUE(project->mergeProNode(merged, 0));
    // One section was there and one was added, although the merged text contains two.
    ASSERT_EQ(building->getChildCount(), 2);
    // Only this bit is compared; others may be set.
    EXPECT_EQ(project->sectionFlags & 2, 2);
    EXPECT_FALSE(building->getChildAt(0)->hasFlag(CProElement::kHidden));
    EXPECT_EQ(dzt::toUtf8(project->projectNumber.view()), "neu");
    // A load keeps unknown nodes for the next save, but a merge must not carry them into the
    // project.
    for (const CProNodeBase* kept : project->keptNodes())
        EXPECT_NE(kept->getName().view(), u"Fremd");
}

struct VersionCase {
    const char* what;
    const char* version; // the "VERSION" line, empty for none
    bool asTemplate;
    bool loads;
    const char* message; // the start of the one message box, empty for none
    int dataVersion;
};

// A file without a version and one of generation 4 both end up as data version 8, but only the
// latter brings a message. Loading as a template silences the message for an older version, not
// the one for a newer version.
const VersionCase kVersionCases[] = {
    { "older generation", "VERSION:4:", false, true, "Die Konvertierung von einem Plavonik 4 - Projekt", 8 },
    { "older version", "VERSION:10:", false, true, "Dieses Projekt wurde mit einer älteren", 10 },
    { "older version as template", "VERSION:10:", true, true, "", 10 },
    { "current", "VERSION:11:", false, true, "", 11 },
    { "newer version", "VERSION:12:", false, true, "Dieses Projekt wurde mit einer neueren", 12 },
    { "newer version as template", "VERSION:12:", true, true, "Dieses Projekt wurde mit einer neueren", 12 },
    { "no version", "", false, true, "", 8 },
};

TEST_F(ProjectLoadSaveTest, DataVersions)
{
    for (const VersionCase& row : kVersionCases) {
        SCOPED_TRACE(row.what);
        // Messages pile up across calls, and each row expects exactly one or none of its own.
        dzt::win::MessageBoxScript::resetForTests();
        // A row without a version leaves out the whole line, so the file has no empty line in its
        // place.
        const std::string text = std::string("[ZTPROJEKT8]\r\n") + (*row.version ? row.version : "")
            + (*row.version ? "\r\n" : "") + "[ENDE_ZTPROJEKT8]\r\n";
        EXPECT_EQ(loadText(text, row.asTemplate), row.loads);
        const std::vector<std::string> texts = messageTexts();
        if (*row.message) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].rfind(row.message, 0), 0u) << texts[0];
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(project->getDataVersion(), row.dataVersion);
        // Both counters must be back at zero whichever way the load went; one left raised would
        // carry over into the next row.
        EXPECT_EQ(getHostState()->undoSuppressCount, 0);
        EXPECT_EQ(project->loading, 0);
    }
}

TEST_F(ProjectLoadSaveTest, OlderLayoutMovesIntoTheBuildingAndBackOnSave)
{
    // The older layout has the boiler, the heating, the radiator design and the building data
    // beside the building at the root. Loading gathers them into the building.
    ASSERT_TRUE(loadText("[ZTPROJEKT8]\r\nHLGEBDATEN:1:\r\n[GEBAEUDE]\r\n[GESCHOSS]\r\n[ENDE_GESCHOSS]\r\n"
                         "[ENDE_GEBAEUDE]\r\n[KESSEL]\r\n[ENDE_KESSEL]\r\n[Heizung]\r\n[ENDE_Heizung]\r\n"
                         "[HKAUSLEGUNG]\r\n[ENDE_HKAUSLEGUNG]\r\n[ENDE_ZTPROJEKT8]\r\n"));
    // The building reads the rebuilt node: the boiler became its heating root.
    for (const CProNodeBase* kept : project->keptNodes()) {
        EXPECT_NE(utf8(kept->getName()), "KESSEL");
        EXPECT_NE(utf8(kept->getName()), "Heizung");
        EXPECT_NE(utf8(kept->getName()), "GEBAEUDE");
    }
    // The building must come from the load itself, as this test registers no classes of its own.
    ASSERT_NE(project->getFirstGebaeude(), nullptr);

    // One building: "Heizung" and the building data go back to the root for older readers.
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "out.pro").c_str()));
    auto root = readBack(dir / "out.pro");
    ASSERT_TRUE(root);
    // The heating is moved into the building on load and back out on save, so older readers find
    // it where they expect it.
    EXPECT_NE(root->findChild(u"Heizung"), nullptr);
    EXPECT_EQ(attribute(*root, u"HLGEBDATEN"), "1");
    const CProNodeBase* building = root->findChild(u"GEBAEUDE");
    ASSERT_TRUE(building);
    // "HKAUSLEGUNG" came from the root too but stays in the building, unlike "Heizung". The boiler
    // is here as "RootWarm".
    EXPECT_EQ(childNames(*building),
        (std::vector<std::string> { "HKAUSLEGUNG", "GESCHOSS", "RootWarm", "RootElek" }));
    // The building data is moved to the root, not copied, so it must not appear in both places.
    EXPECT_EQ(building->findAttribute(u"HLGEBDATEN"), nullptr);
}

TEST_F(ProjectLoadSaveTest, OlderAddressForms)
{
    struct Case {
        const char* attribute;
        const char* postalCode;
        const char* town;
    };
    // The text is split at its last run of spaces: "12345   Bad  Krozingen" gives "12345   Bad"
    // and "Krozingen". Without a space, as in "Musterstadt", neither field is touched and both
    // keep the preset "alt".
    for (const Case& row : { Case { "Pr_Projekt:Haus:Weg 1:12345 Musterstadt:1:2:", "12345", "Musterstadt" },
             Case { "Pr_Projekt:Haus:Weg 1:Musterstadt:1:2:", "alt", "alt" },
             Case { "Pr_Projekt:Haus:Weg 1:12345   Bad  Krozingen:1:2:", "12345   Bad", "Krozingen" } }) {
        SCOPED_TRACE(row.attribute);
        project->resetProjekt();
        // The preset makes a field that was left alone distinguishable from one that was set to
        // empty.
        project->addresses[CProjekt::kProjectAddress].fields[2] = u"alt";
        project->addresses[CProjekt::kProjectAddress].fields[3] = u"alt";
        auto* node = new CProNodeBase(u"ZTPROJEKT");
        // The parser takes whole nodes, so the attribute is wrapped in a throwaway node "X" and
        // then handed to the node under test.
        CProNodeBase* parsed
            = parseProNodeText(dzt::fromUtf8(std::string("[X]\r\n") + row.attribute + "\r\n[ENDE_X]\r\n").c_str());
        ASSERT_TRUE(parsed);
        // Must come before the delete: setProNode reads the attribute only after the parsed tree
        // is gone.
        node->addAttribute(parsed->getFirstAttribute());
        delete parsed;
        project->setProNode(node, true);
        const CProjektAddress& address = project->addresses[CProjekt::kProjectAddress];
        EXPECT_EQ(dzt::toUtf8(address.fields[2].view()), row.postalCode);
        EXPECT_EQ(dzt::toUtf8(address.fields[3].view()), row.town);
        EXPECT_EQ(dzt::toUtf8(address.fields[4].view()), "Weg 1");
    }

    // The older address node: only the first "&n" of the name is a line break.
    auto* firm = new CProNodeBase(u"FIRMENADRESSE");
    firm->addAttribute(u"NAME", u"Firma&nZweigstelle&nSued");
    firm->addAttribute(u"PLZ", u"79098");
    firm->addAttribute(u"EMAIL", u"a@b.de");
    project->setProNode(firm, false);
    const CProjektAddress& address = project->addresses[CProjekt::kFirmAddress];
    // The second "&n" stays in the text as it is.
    EXPECT_EQ(dzt::toUtf8(address.fields[0].view()), "Firma\r\nZweigstelle&nSued");
    EXPECT_EQ(dzt::toUtf8(address.fields[2].view()), "79098");
    EXPECT_EQ(dzt::toUtf8(address.fields[7].view()), "a@b.de");
}

TEST_F(ProjectLoadSaveTest, NewerFileIsOverwrittenOnlyWhenAllowed)
{
    // Version 12 is one above the version this program writes, and the extra attribute stands for
    // something only a newer program knows.
    const std::string newer = "\xEF\xBB\xBF[ZTPROJEKT8]\r\nVERSION:12:\r\nZukunft:1:\r\n[ENDE_ZTPROJEKT8]\r\n";
    writeFileBytes(dir / "newer.pro", newer);
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(wide(dir / "newer.pro").c_str(), false));
    EXPECT_EQ(project->getNewerFileVersion(), 12);

    // Another path goes ahead without asking; the unknown attribute is kept.
    dzt::win::MessageBoxScript::resetForTests();
    EXPECT_TRUE(project->saveProjectFile(wide(dir / "other.pro").c_str()));
    EXPECT_EQ(attribute(*readBack(dir / "other.pro"), u"Zukunft"), "1");
    for (const std::string& text : messageTexts())
        EXPECT_EQ(text.find("neueren"), std::string::npos) << text;

    // The same path asks: no refuses and leaves the file as it was; yes writes it.
    dzt::win::MessageBoxScript::instance().pushAnswer(IDNO);
    EXPECT_FALSE(project->saveProjectFile(wide(dir / "newer.pro").c_str()));
    EXPECT_EQ(readFileBytes(dir / "newer.pro"), newer);
    dzt::win::MessageBoxScript::instance().pushAnswer(IDYES);
    EXPECT_TRUE(project->saveProjectFile(wide(dir / "newer.pro").c_str()));
    // After a yes the file is written in this program's own version, so it no longer counts as
    // newer.
    EXPECT_EQ(attribute(*readBack(dir / "newer.pro"), u"VERSION").substr(0, 3), "11:");

    // A new project forgets the newer file: it is saved there without a question.
    writeFileBytes(dir / "newer.pro", newer);
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(wide(dir / "newer.pro").c_str(), false));
    // The reset drops the memory of the newer file. The next save goes to the very same path, so
    // the missing question can only come from that.
    project->resetProjekt();
    dzt::win::MessageBoxScript::resetForTests();
    EXPECT_TRUE(project->saveProjectFile(wide(dir / "newer.pro").c_str()));
    for (const std::string& text : messageTexts())
        EXPECT_EQ(text.find("neueren"), std::string::npos) << text;
}

TEST_F(ProjectLoadSaveTest, FailedWriteAnswersFalseAndKeepsTheOldFile)
{
    project->resetProjekt();
    dzt::win::MessageBoxScript::resetForTests();
    // The target folder does not exist, and the save does not create it. The message must name the
    // path so the user can see where it failed.
    EXPECT_FALSE(project->saveProjectFile(wide(dir / "missing" / "out.pro").c_str()));
    const std::vector<std::string> texts = messageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("missing"), std::string::npos) << texts[0];

    writeFileBytes(dir / "old.pro", "old");
    // Makes the next atomic write fail. The old content has to survive, which would not be so if
    // the save wrote straight into the target.
    dzt::sys::failAtomicWritesForTests(1);
    EXPECT_FALSE(project->saveProjectFile(wide(dir / "old.pro").c_str()));
    EXPECT_EQ(readFileBytes(dir / "old.pro"), "old");
}

TEST_F(ProjectLoadSaveTest, BackupsCarryTheirSourceAndWriteNoExchangeFile)
{
    // Outlives the project, which keeps the pointer.
    static Document document;
    project->getDocument(&document);
    project->resetProjekt();
    // A project folder above: a normal save leaves the heating output there.
    writeFileBytes(dir / "Projekt.pri", "");
    std::filesystem::create_directories(dir / "Haus");
    dzt::win::MessageBoxScript::resetForTests();
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "Haus" / "Haus.pro").c_str()));
    // The exchange file goes into the folder of the information file, one level above the saved
    // project.
    EXPECT_EQ(readFileBytes(dir / "Exchange" / "zt.exc"), "Leistung:0\r\n");
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(attribute(*readBack(dir / "Haus" / "Haus.pro"), u"QPath"), "<none>");

    // Removed so that a file found after the backup could only have been written by it.
    std::filesystem::remove(dir / "Exchange" / "zt.exc");
    // Nothing but the file name tells this save from the one before; its extension "a$pro" makes
    // it a backup.
    ASSERT_TRUE(project->saveProjectFile(wide(dir / "Haus" / "0CC6ED1F.a$pro").c_str()));
    const std::string qpath = attribute(*readBack(dir / "Haus" / "0CC6ED1F.a$pro"), u"QPath");
    // A backup lies under a made-up name, so it carries the path of the document it belongs to.
    EXPECT_EQ(qpath.rfind("/projekte/Haus.pro:", 0), 0u) << qpath;
    EXPECT_FALSE(std::filesystem::exists(dir / "Exchange" / "zt.exc"));
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(ProjectLoadSaveTest, DayStampOfTheProgramTime)
{
    // 17 May 2013, noon UTC.
    setProgramTimestamp(1368792000, 0);
    std::unique_ptr<CProAttBase> version(project->writeVersionAttribut());
    const std::string value = utf8(version->getValue());
    // Both stamps in these tests fit ((year - 1990) * 12 + month) * 31 + day. Here that is (23 *
    // 12 + 5) * 31 + 17 = 8728, and for 1 January 2024 it is (34 * 12 + 1) * 31 + 1 = 12680. With
    // 31 days to every month the difference of two stamps is not a number of days.
    EXPECT_NE(value.find(":8728:"), std::string::npos) << value;
}

} // namespace
