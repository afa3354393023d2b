/*
 * Runs the base module's registration and its project-loaded step against recording services, then
 * reads back what they left in the shared registries and the current project. The fixture installs
 * the services and prepares the module first, and most tests then call registerTypes before
 * looking up pages, classes or callbacks. The recorder logs each service call and samples the
 * project's state at that moment, which is how the order of the steps becomes checkable. Module,
 * project and registries are reached through global accessors, so registrations act on state
 * shared between calls. The remaining tests cover placeholder classes, icon indexes and the
 * default lookup of variable tables.
 */
#include "model/project/myExtensionModule.h"

#include "base/host/ProjectModified.h"
#include "model/element/CProElement.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementTypeTable.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "model/project/ModelBuildingServices.h"
#include "model/project/proEleViewParam.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/CObject.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::model::baseModule;

// Gives a readable text for a missing class, so a failed comparison prints a name instead of
// reading through null.
std::string className(const CRuntimeClass* c)
{
    return c && c->m_lpszClassName ? c->m_lpszClassName : "<null>";
}

// Records what the module asks of the layers not built here, and when.
class RecordingServices {
public:
    // The nested structs have no access of their own to the enclosing object, so each gets a
    // pointer back to it. A copied recorder would still point to the original one.
    RecordingServices() { building.owner = host.owner = this; }
    void install()
    {
        dzt::services().elements = &building;
        dzt::services().host = &host;
    }

    struct Building : dzt::model::ModelBuildingServices {
        RecordingServices* owner = nullptr;
        // Logs first, then passes the call on to the base class, so the real extension registry is
        // filled and can be checked too. The page count is overwritten on each call and ends up as
        // the one seen at the last extension.
        void registerElementExtension(enProType type, CRuntimeClass* runtimeClass) override
        {
            owner->log.push_back("extension " + std::to_string(type) + " " + className(runtimeClass));
            owner->pagesAtExtensions = getCurrentProjekt()->viewPages().size();
            ModelBuildingServices::registerElementExtension(type, runtimeClass);
        }
        CProElement* variableTableFolder(CProElement*) override { return owner->folder; }
        // Presence of the key decides; the bool stored with it is not read.
        bool hasVariableTable(CProElement*, LPCTSTR letter) override { return owner->present.count(letter) != 0; }
        // Flattens the node into one line, its name followed by name=value for each attribute in
        // node order, so a test can compare whole nodes as strings. The returned element is new on
        // each call and goes to the caller.
        CProElement* createVariableTable(CProNodeBase* node) override
        {
            std::string text = dzt::toUtf8(node->getName().c_str());
            for (const CProAttBase* att : node->attributes())
                text += " " + dzt::toUtf8(att->getName().c_str()) + "=" + dzt::toUtf8(att->getValue().c_str());
            owner->created.push_back(text);
            return new CProElement(PT_VARTABELLE);
        }
    } building;
    struct Host : dzt::HostServices {
        RecordingServices* owner = nullptr;
        // Samples are overwritten on each call, so they show the state at the last image. The
        // returned indexes count up from 101, which lets a test tell which call supplied which
        // image.
        int addHostTreeBitmap(UINT id) override
        {
            owner->log.push_back("bitmap " + std::to_string(id));
            owner->pagesAtBitmaps = getCurrentProjekt()->viewPages().size();
            owner->typesAtBitmaps = getNextChildClass(PT_BAUTEILGRUPPE, nullptr) != nullptr;
            owner->optionPagesAtBitmaps = getCurrentProjekt()->optionPages().size();
            owner->titleAtBitmaps = baseModule().moduleItem.title;
            return 101 + owner->bitmaps++;
        }
    } host;

    std::vector<std::string> log;
    int bitmaps = 0;
    // Starts at 99 because the expected value is 0: if the hook were not called, the check would
    // fail instead of passing by accident. The members expected to be filled start at 0 or false
    // for the same reason.
    std::size_t pagesAtExtensions = 99;
    std::size_t pagesAtBitmaps = 0;
    bool typesAtBitmaps = false;
    std::size_t optionPagesAtBitmaps = 99;
    CString titleAtBitmaps;
    CProElement* folder = nullptr;
    std::map<std::u16string, bool> present;
    std::vector<std::string> created;
};

class BaseModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Services come before anything else on the module, because registration calls through
        // them.
        services.install();
        baseModule().prepareEntry();
    }

    RecordingServices services;
};

// The module registers extensions, view pages, its titles, the types, the tree
// images and the option pages in this order.
TEST_F(BaseModuleTest, RegistrationOrderAndRegistryContents)
{
    baseModule().registerTypes();

    // The number after "extension" is the element type, the one after "bitmap" the resource id
    // passed in. Three extensions go to type 0 and one to type 12.
    const std::vector<std::string> expectedLog = {
        "extension 0 CAllgProdaten",
        "extension 0 CBaustoffListe",
        "extension 0 CBauteilListe",
        "extension 12 CElexBauteil",
        "bitmap 141",
        "bitmap 4760",
        "bitmap 148",
        "bitmap 151",
        "bitmap 154",
    };
    EXPECT_EQ(services.log, expectedLog);
    // No page existed at the last extension, and at the last image the count already equalled the
    // final one, so the pages were registered between the two.
    EXPECT_EQ(services.pagesAtExtensions, 0u);
    EXPECT_EQ(services.pagesAtBitmaps, getCurrentProjekt()->viewPages().size());
    EXPECT_TRUE(services.typesAtBitmaps);
    // Still none at the last image, although four option pages are found below: they are added
    // after the images.
    EXPECT_EQ(services.optionPagesAtBitmaps, 0u);
    EXPECT_EQ(services.titleAtBitmaps, u"-Allgemein-");

    const auto& extensions = dzt::model::ExtensionRegistry::instance();
    ASSERT_EQ(extensions.size(), 4u);
    EXPECT_EQ(extensions.types()[3], PT_BAUTEIL);

    myExtensionModule& module = baseModule();
    // Two different ids: the module's own is 0x100A0, the one in its tree item is 16 (0x10). Both
    // serve as page keys in the table further down.
    EXPECT_EQ(module.moduleId, 0x100A0);
    EXPECT_EQ(module.moduleItem.moduleId, 16);
    EXPECT_EQ(module.moduleItem.title, u"-Allgemein-");
    EXPECT_EQ(module.moduleItem.secondTitle, u"Allgemein");
    EXPECT_EQ(module.reservedValue, 0u);
    for (BYTE option : module.optionBytes)
        EXPECT_EQ(option, 0);

    // Every base registration, in the table's order, under its parent.
    std::map<int, CRuntimeClass*> lastOfParent;
    for (const auto& row : dzt::model::baseTypeRegistrations()) {
        SCOPED_TRACE(row.typeName);
        // Walks the children of each parent by passing the class returned last. The map yields
        // null for a parent not met before, which starts that walk at its first child. The walk
        // matches only if the registry keeps the table's order per parent.
        CRuntimeClass* next = getNextChildClass(row.parent, lastOfParent[row.parent]);
        EXPECT_EQ(className(next), row.className);
        lastOfParent[row.parent] = next;
        // Lookup by tag and lookup by type have to end at the same class.
        EXPECT_EQ(getClassByTag(row.parent, row.tag), getAllowedChildClass(row.parent, row.type));
    }
    EXPECT_EQ(CString(getTypeDisplayName(PT_STRANG)), u"Strang");
    EXPECT_EQ(CString(getTypeDisplayName(PT_SANIELEM)), u"Sanitärverbraucher");
    EXPECT_FALSE(isMovableType(PT_TEEFILTER));

    // The tree images: materials, fixtures, folders, components, trade roots.
    const auto& images = dzt::model::baseTreeImages();
    // Follows the call order in the log: bitmap 141 was answered with 101, 4760 with 102, and so
    // on up to 154 with 105.
    EXPECT_EQ(images.materials, 101);
    EXPECT_EQ(images.sanitaryFixtures, 102);
    EXPECT_EQ(images.variables, 103);
    EXPECT_EQ(images.roomComponents, 104);
    EXPECT_EQ(images.tradeRoots, 105);
    EXPECT_EQ(varsFolderTreeImage, 103);

    std::vector<std::string> optionPages;
    for (CRuntimeClass* page : getCurrentProjekt()->optionPages())
        optionPages.push_back(className(page));
    const std::vector<std::string> expectedPages
        = { "COptAllgemeinPage", "COptOptionenPage", "COptCADAllgemeinPage", "COptCADBeschrifterPage" };
    EXPECT_EQ(optionPages, expectedPages);
    EXPECT_EQ(dzt::model::ElementCallbacks::instance().count(2), 1);
}

// One expected page, found by key and type together. A row has either a view class and no
// variants, or a null view class and at least one variant.
struct PageCase {
    int key;
    int type;
    const char16_t* title;
    const char* viewClass; // null: a group of variants
    std::vector<std::pair<const char16_t*, const char*>> variants; // second title, class
};

// The row order does not matter to the test, since each page is looked up by type and key. The row
// count does: it has to equal the number of registered pages, so a new page needs a row here.
const PageCase kPageCases[] = {
    { 0x10, 4505, u"Standardflächen", "CStdFlaechenPage", {} },
    { 0x10, 4503, u"Tabelle der Variablen", "CVarTabelleView", {} },
    { 0x10, 4506, u"Tabelle der Raumvorlagen", "CRaumvorlagenTabelleView", {} },
    { 0x100A0, 19, u"Tabelle der Baustoffe", "CBaustoffView", {} },
    { 0x100A0, 11, u"Tabelle der Bauteile", "CBauteilListeView", {} },
    { 0x100A0, 12, u"Zusammengesetztes Bauteil", nullptr,
        { { u"Zusammensetzung", "CBauteilView" }, { u"Temperaturverlauf", "CTempGraphView" } } },
    { 0x100A0, 14, u"Zusammengesetztes Bauteil", nullptr,
        { { u"Zusammensetzung", "CBauteilView" }, { u"Temperaturverlauf", "CTempGraphView" } } },
    { 0x100A0, 15, u"Fenster", "CBauteilViewVF", {} },
    { 0x10, 2, u"Allgemeine Bauabschnittsdaten", "CBauabView", {} },
    { 0x10, 3, u"Allgemeine Geschossdaten", "CGeschView", {} },
    { 0x10, 4, u"Allgemeine Wohnungsdaten", "CWohnView", {} },
    { 0x10, 5, u"Allgemeine Raumdaten", "CRaumPropView", {} },
    { 0x10, 4507, u"Allgemeine Raumdaten", "CRaumPropView", {} },
    { 0x10, 0, u"Gebäudedaten", nullptr, { { u"Gebäudedaten", "CAllgDatenView" } } },
    { 0x20, 6000, u"Gebäudedaten", nullptr, { { u"Gebäudedaten", "CAllgDatenView" } } },
    { 0x10, 4516, u"Projektdaten und Bemerkungen", nullptr, { { u"Projektdaten", "CProjDatenView" } } },
    { 0x10, 4518, u"Projektadresse", nullptr, { { u"Projektadr.", "CProjAdresseView" } } },
    { 0x10, 8, u"Strang", "CStrangView", {} },
    { 0x10, 9, u"Verteiler", "CVerteilerView", {} },
    { 0x10, 10, u"Verteiler", "CVerteilerView", {} },
};

TEST_F(BaseModuleTest, ViewPageOfEachElementType)
{
    baseModule().registerTypes();
    CProjekt* project = getCurrentProjekt();
    ASSERT_EQ(project->viewPages().size(), std::size(kPageCases));
    // Sorted by key; pages of one key keep their registration order.
    for (std::size_t i = 1; i < project->viewPages().size(); ++i)
        EXPECT_LE(project->viewPages()[i - 1]->key, project->viewPages()[i]->key);

    CProElement element(PT_BAUTEIL);
    for (const auto& row : kPageCases) {
        SCOPED_TRACE(row.type);
        proEleViewParam* page = project->getFirstproEleViewParam(static_cast<enProType>(row.type), row.key);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title, row.title);
        EXPECT_EQ(page->typeValue, 0);
        EXPECT_TRUE(page->pages.empty());
        EXPECT_EQ(page->firstFlag, (row.type == 12 || row.type == 14 || row.type == 15) ? 1 : 0);
        if (row.viewClass)
            EXPECT_EQ(className(page->viewClass), row.viewClass);
        else
            EXPECT_EQ(page->viewClass, nullptr);
        // An assertion rather than an expectation, because the iterator below advances once per
        // row variant and must not run past the page's own list.
        ASSERT_EQ(page->variants.size(), row.variants.size());
        auto variant = page->variants.begin();
        for (const auto& [title, view] : row.variants) {
            EXPECT_EQ((*variant)->secondTitle, title);
            EXPECT_EQ(className((*variant)->viewClass), view);
            ++variant;
        }
        // A page answers its first variant, or itself.
        EXPECT_EQ(page->getCurrentVariant(&element), row.variants.empty() ? page : page->variants.front());
        // Type 12 has two variants and counts 2; type 19 has none and counts itself as 1.
        EXPECT_EQ(page->countVisible(), row.variants.empty() ? 1 : static_cast<int>(row.variants.size()));
    }
    // The other key finds nothing.
    EXPECT_EQ(project->getFirstproEleViewParam(PT_RAUM, 0x100A0), nullptr);
}

// The host's notice (kind 2) hides the general-data pages unless the option's bit 4 is set.
TEST_F(BaseModuleTest, HostNoticeHidesGeneralDataPages)
{
    baseModule().registerTypes();
    CProjekt* project = getCurrentProjekt();
    proEleViewParam* building = project->getFirstproEleViewParam(PT_PROJEKT, 0x10);
    proEleViewParam* host = project->getFirstproEleViewParam(static_cast<enProType>(6000), 0x20);
    ASSERT_TRUE(building && host);

    // Bit 4 means the bit with value 4. The byte 5 has it set, so the page stays visible; 0xFB
    // below has every bit except that one, so no other bit can keep the page shown.
    getCurrentProjekt()->projectOptionByte = 4 | 1;
    fireElementCallbacks(2, nullptr, 0);
    EXPECT_EQ(building->countVisible(), 1);

    getCurrentProjekt()->projectOptionByte = 0xFB;
    fireElementCallbacks(2, nullptr, 0);
    EXPECT_EQ(building->countVisible(), 0);
    EXPECT_EQ(host->countVisible(), 0);
    // The room page has the same key 0x10 but stays visible, so hiding goes by page and not by
    // key.
    EXPECT_EQ(project->getFirstproEleViewParam(PT_RAUM, 0x10)->countVisible(), 1);

    // A second registration keeps one notice callback.
    baseModule().registerTypes();
    EXPECT_EQ(dzt::model::ElementCallbacks::instance().count(2), 1);
}

TEST_F(BaseModuleTest, NormVariantHidesStructurePages)
{
    // The mode is set before registration, so the pages are already looked up in their hidden
    // state without any notice being fired.
    setSnipMode();
    baseModule().registerTypes();
    CProjekt* project = getCurrentProjekt();
    for (int type : { 2, 3, 4, 5, 4507 }) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(project->getFirstproEleViewParam(static_cast<enProType>(type), 0x10)->hidden);
    }
    EXPECT_FALSE(project->getFirstproEleViewParam(PT_STRANG, 0x10)->hidden);
}

// Classes that are not built yet: their elements and extensions are not made,
// and their nodes are kept and written back. The test's own names stand for such
// classes beside the module's registrations, so it holds as the real classes arrive.
TEST_F(BaseModuleTest, UnbuiltClassesCreateNothing)
{
    baseModule().registerTypes();
    const auto parentType = static_cast<enProType>(9100);
    const auto unbuiltType = static_cast<enProType>(9101);
    const auto extendedType = static_cast<enProType>(9102);
    // An unknown name yields a placeholder record rather than null, so the type can be registered
    // with its tag although nothing can be created from it.
    CRuntimeClass* unbuilt = dzt::model::moduleRuntimeClass("CTestNochNichtGebaut");
    registerChildType(parentType, unbuiltType, unbuilt, u"UNGEBAUT", u"Ungebaut", true);
    EXPECT_TRUE(dzt::model::isPlaceholderClass(getClassOfType(unbuiltType)));
    EXPECT_EQ(createElementByType(unbuiltType), nullptr);

    // Registered before the element is made, so an empty extension list means that the placeholder
    // produced no object, not that the registration came too late.
    dzt::buildingServices().registerElementExtension(
        extendedType, dzt::model::moduleRuntimeClass("CTestNochNichtGebauteElex"));
    CProElement extended(extendedType);
    EXPECT_TRUE(extended.extensions().empty());
    // The component catalogue's record is built: the project makes it.
    dzt::model::resetProjektForTests();
    // The project is fetched again after the reset instead of using a pointer from before it.
    EXPECT_NE(getCurrentProjekt()->getElex(u"BAUTEILTAB"), nullptr);

    CProElement parent(parentType);
    auto* node = new CProNodeBase(u"ELTERN");
    CProNodeBase* child = node->addChild(u"UNGEBAUT");
    child->addAttribute(u"Wert", u"1:2:");
    child->addChild(u"ENKEL");
    // Passing true hands the node over to the element, so the test does not delete it. The
    // UNGEBAUT child becomes no element, but its node has to survive for writing.
    parent.setProNode(node, true);
    EXPECT_TRUE(parent.children().empty());
    std::unique_ptr<CProNodeBase> written(parent.getProNode());
    ASSERT_NE(written, nullptr);
    const CProNodeBase* kept = written->findChild(u"UNGEBAUT");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->findAttribute(u"Wert"), nullptr);
    EXPECT_EQ(std::u16string(kept->findAttribute(u"Wert")->getValue().c_str()), u"1:2:");
    // The grandchild shows that the whole subtree is kept, not just the node and its attributes.
    EXPECT_NE(kept->findChild(u"ENKEL"), nullptr);
}

TEST(ModuleClassRecordsTest, BuiltClassesWinOverStandIns)
{
    // The same record comes back for a repeated name, so placeholders can be compared by pointer
    // like built classes.
    CRuntimeClass* standIn = dzt::model::moduleRuntimeClass("CNichtGebaut");
    EXPECT_EQ(dzt::model::moduleRuntimeClass("CNichtGebaut"), standIn);
    EXPECT_TRUE(dzt::model::isPlaceholderClass(standIn));
    EXPECT_EQ(standIn->CreateObject(), nullptr);
    EXPECT_EQ(dzt::model::moduleRuntimeClass("CObject"), &CObject::classCObject);
    EXPECT_FALSE(dzt::model::isPlaceholderClass(&CObject::classCObject));

    // A class that comes later is found from then on.
    dzt::RuntimeClassRecord built("CNichtGebaut", &CObject::classCObject, []() -> CObject* { return nullptr; });
    EXPECT_EQ(dzt::model::moduleRuntimeClass("CNichtGebaut"), built.get());
    EXPECT_EQ(dzt::model::moduleRuntimeClass(nullptr), nullptr);
}

TEST(BaseModuleIconTest, IconIndexes)
{
    // Types 2 to 10 follow twice the type plus 6, for example 2 gives 10 and 9 gives 24, except 6,
    // which answers 0. Types without an icon, negative ones included, also answer 0.
    const std::pair<int, int> rows[] = { { 2, 10 }, { 3, 12 }, { 4, 14 }, { 5, 16 }, { 7, 20 }, { 8, 22 }, { 9, 24 },
        { 10, 26 }, { 5000, 28 }, { 5001, 30 }, { 4514, 32 }, { 0, 0 }, { 1, 0 }, { 6, 0 }, { 9999, 0 }, { -1, 0 } };
    for (const auto& [type, index] : rows) {
        SCOPED_TRACE(type);
        EXPECT_EQ(baseModule().getIconIndex(static_cast<enProType>(type)), index);
    }
}

TEST_F(BaseModuleTest, DefaultVariableTables)
{
    CProElement folder(PT_VARIABLEN);
    services.folder = &folder;
    services.present = { { u"P", true } };
    baseModule().onProjectLoaded();
    // P is reported as present, so only the R table is made. The text is the node name followed by
    // its ProEl and GD attributes, as the recorder writes them.
    const std::vector<std::string> onlyR = { "VarTabelle ProEl=0:-1:R:R-Werte: GD=R:R:0:99:" };
    EXPECT_EQ(services.created, onlyR);
    ASSERT_EQ(folder.children().size(), 1u);
    EXPECT_EQ(folder.children()[0]->getType(), PT_VARTABELLE);

    // The recorder only appends, so its list is cleared before each round. The folder keeps the
    // table added in the first round.
    services.created.clear();
    services.present = { { u"P", true }, { u"R", true } };
    baseModule().onProjectLoaded();
    EXPECT_TRUE(services.created.empty());

    services.present.clear();
    baseModule().onProjectLoaded();
    // Both tables are made again although the folder already holds one, because the answer about
    // existing tables comes from the recorder's map and not from the folder. P comes before R.
    const std::vector<std::string> both
        = { "VarTabelle ProEl=0:-1:P:Psi-Werte: GD=P:P:0:99:", "VarTabelle ProEl=0:-1:R:R-Werte: GD=R:R:0:99:" };
    EXPECT_EQ(services.created, both);

    // Without the folder nothing is made.
    services.created.clear();
    services.folder = nullptr;
    baseModule().onProjectLoaded();
    EXPECT_TRUE(services.created.empty());
}

// The defaults find the folder and tables among ordinary elements.
TEST(ModelBuildingServicesTest, DefaultFolderAndTableLookup)
{
    dzt::model::ModelBuildingServices defaults;
    CProElement root(PT_VARIABLEN);
    // The root has the folder's type itself and still is not the answer: the search looks at the
    // children. A null root gives null.
    EXPECT_EQ(defaults.variableTableFolder(&root), nullptr);
    EXPECT_EQ(defaults.variableTableFolder(nullptr), nullptr);
    // A child of another type stands first, so the folder has to be found by type and not by
    // position.
    root.addChild(new CProElement(PT_STDFLAECHEN));
    CProElement* folder = root.addChild(new CProElement(PT_VARIABLEN));
    EXPECT_EQ(defaults.variableTableFolder(&root), folder);

    auto* table = new CProElement(PT_VARTABELLE);
    // The name pattern is what the letter is compared with, so this table answers for P and not
    // for R.
    table->setNamePattern(u"P");
    folder->addChild(table);
    EXPECT_TRUE(defaults.hasVariableTable(folder, u"P"));
    EXPECT_FALSE(defaults.hasVariableTable(folder, u"R"));
    // The table is made by the class built under the name, from a copy of the node.
    CProNodeBase node(u"VarTabelle");
    node.addAttribute(u"GD", u"Q:Q:0:99:");
    // The node lives on the stack, so the call must not take ownership of it; the new element
    // belongs to the test. The pattern Q is the first field of GD, and the last check shows that
    // the source node keeps its attribute.
    std::unique_ptr<CProElement> made(defaults.createVariableTable(&node));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), PT_VARTABELLE);
    EXPECT_EQ(made->getNamePattern(), CString(u"Q"));
    EXPECT_NE(node.findAttribute(u"GD"), nullptr);
}

} // namespace
