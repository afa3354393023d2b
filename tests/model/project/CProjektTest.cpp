// The project object: the one current project, its reset, its name, the
// embedded roots, the registries (strings, variables, users, partners, view
// pages, option pages, modules) and the print header.

#include "base/services/ServiceRecord.h"
#include "model/project/CProjekt.h"

#include "base/host/CHostState.h"
#include "base/host/IHostProject.h"
#include "model/element/CProElex.h"
#include "base/services/CadServices.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CCadSettings.h"
#include "model/project/CZtExtensionModule.h"
#include "model/project/CZtModuleItem.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/project/IProjectDocument.h"
#include "model/element/PartnerList.h"
#include "base/services/BuildingServices.h"
#include "base/locale/RegistrySettings.h"
#include "base/services/MaterialServices.h"
#include "base/services/PrintServices.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "model/project/proEleViewParam.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/SystemInfo.h"
#include "platform/sys/Clock.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <new>

namespace {

// A bare element of any type, for tests that need a node in the tree and not the behaviour of a
// certain class. Without an argument it is a PT_RAUM.
class Element : public CProElement {
public:
    explicit Element(enProType type = PT_RAUM)
        : CProElement(type)
    {
    }
    ~Element() override = default;
};

// A project extension that the registry can make from its runtime class alone; that is how the
// project gets one without the test handing it over. DECLARE_DYNCREATE needs the default
// constructor.
class GeneralData : public CProElex {
    DECLARE_DYNCREATE(GeneralData)
public:
    // The tag is the name under which getElex finds the extension.
    GeneralData() { m_tag = u"AllgProdaten", m_extensionId = 0x10; }
    ~GeneralData() override;
    bool setAttribute(LPCTSTR, LPCTSTR, bool) override { return false; }
    CProNodeBase* getProNode() override { return nullptr; }
};
GeneralData::~GeneralData() = default;
IMPLEMENT_DYNCREATE(GeneralData, CObject)

class Module : public CZtExtensionModule {
public:
    ~Module() override = default;
    // Counts the calls, so the reset test can see that each module is told exactly once.
    void onProjectReset() override { ++resets; }
    void registerPrintTopics() override { }
    void registerTypes() override { }
    void reserved4(DWORD_PTR, DWORD_PTR) override { }
    void onProjectLoaded() override { }
    bool reserved7(DWORD_PTR, DWORD_PTR) override { return true; }
    bool reserved8(DWORD_PTR, DWORD_PTR) override { return true; }
    bool reserved9(DWORD_PTR, DWORD_PTR) override { return true; }
    void reserved13(DWORD_PTR) override { }
    int resets = 0;
};

// Has a title and no path; the project's name is worked out from the title.
class Document : public IProjectDocument {
public:
    explicit Document(const char16_t* title)
        : m_title(title)
    {
    }
    ~Document() override = default;
    void SetModifiedFlag(BOOL) override { }
    bool hasJustAutoSaved() override { return false; }
    CString GetTitle() override { return m_title; }
    CString GetPathName() override { return CString(); }

private:
    CString m_title;
};

// Counts how often the project has the drawing handles cleared.
class CadDouble : public dzt::CadServices {
public:
    ~CadDouble() override = default;
    void clearDwgHdlMaps() override { ++clears; }
    int clears = 0;
};

// The building and material doubles the project asks, with one shared record of calls.
class Services {
public:
    // A nested struct has no link to the object around it, so each double gets a pointer back to
    // the shared record. The pointers fix the address: a copied or moved Services would still
    // report to the old one.
    Services()
    {
        building.owner = materials.owner = this;
    }
    // The service record holds plain pointers to the members, so this object has to live as long
    // as the project may call them.
    void install()
    {
        dzt::services().elements = &building;
        dzt::services().materials = &materials;
    }

    int buildingsMade = 0;
    // When false, findMaterialList reports that there is no such list.
    bool listExists = true;
    std::vector<CString> asked;
    std::vector<const void*> articles;
    int loads = 0;

    struct Building : dzt::BuildingServices {
        Services* owner = nullptr;
        // The comma expression counts first and then yields the new building.
        CProElement* createBuilding() override { return ++owner->buildingsMade, new Element(PT_GEBAEUDE); }
        CProElement* createMasterDataRoot(enProType type) override { return new Element(type); }
    } building;
    struct Materials : dzt::MaterialServices {
        Services* owner = nullptr;
        // Answers 0 for found and 1 for not found, the reverse of a bool. The id is written in
        // both cases, so the caller must check the return value.
        int findMaterialList(LPCTSTR name, int& id) override
        {
            owner->asked.push_back(CString(name));
            id = 7;
            return owner->listExists ? 0 : 1;
        }
        // Defined further down, because it needs AccessoryList, which in turn needs Services.
        std::unique_ptr<dzt::IAccessoryList> createAccessoryList(int id) override;
    } materials;
};

// The list is handed over in a unique_ptr, so it writes loads and articles into the Services
// object, where the test can read them whatever becomes of the list.
class AccessoryList : public dzt::IAccessoryList {
public:
    AccessoryList(Services& services, int id)
        : m_services(services)
        , m_id(id)
    {
    }
    ~AccessoryList() override = default;
    int libraryId() const override { return m_id; }
    void setLibraryId(int id) override { m_id = id; }
    void clear() override { }
    void load() override { ++m_services.loads; }
    void addArticle(const void* article) override { m_services.articles.push_back(article); }

private:
    Services& m_services;
    int m_id;
};

std::unique_ptr<dzt::IAccessoryList> Services::Materials::createAccessoryList(int id)
{
    return std::make_unique<AccessoryList>(*owner, id);
}

// Collects the header values by name. Reading a name with [] adds an empty entry, so a value that
// must not be set has to be checked with count.
class Header : public dzt::IPrintHeaderTarget {
public:
    ~Header() override = default;
    void setValue(LPCTSTR name, LPCTSTR value) override { values[dzt::toUtf8(name)] = dzt::toUtf8(value); }
    std::map<std::string, std::string> values;
};

// The doubles are members and gtest makes a new fixture for each test, so every counter starts at
// 0. Requests for buildings, material lists and drawing data end in them and not in a host
// program.
class CProjektTest : public testing::Test {
protected:
    void SetUp() override
    {
        services.install();
        dzt::services().cad = &cad;
    }
    Services services;
    CadDouble cad;
};

// There is one project; it answers the host-facing requests and its own id never registers.
TEST_F(CProjektTest, OneCurrentProject)
{
    CProjekt* project = getCurrentProjekt();
    EXPECT_EQ(getCurrentProjekt(), project);
    EXPECT_EQ(dzt::host::currentHostProject(), project);
    EXPECT_EQ(project->asElement(), project);
    // The project itself never takes part in the numbering of elements.
    EXPECT_EQ(project->getId(), CProElement::kUnregisteredId);
    EXPECT_EQ(project->getPrecision(), 2);
    EXPECT_EQ(project->componentInsertionFlag, 1);
    EXPECT_EQ(project->getCadSettings()->metric, 1);
    EXPECT_EQ(project->getCadSettings()->option, 0);
    // The backup list root is made on the first call and stays the same.
    dzt::test::TempDir temp;
    // Set before the list is asked for, because the list shows the backups of the temporary
    // folder.
    dzt::sys::setPathOverride(dzt::sys::PathKind::TempFolder, temp.path());
    CProElement* backups = project->getAutoSaveList();
    ASSERT_NE(backups, nullptr);
    EXPECT_EQ(backups->getType(), PT_ASPRJ);
    EXPECT_EQ(project->getAutoSaveList(), backups);
    // The building group of this test makes no project-data folder.
    EXPECT_EQ(project->getProjdatenRoot(), nullptr);
    EXPECT_EQ(CString(project->getNodeName()), CString(u"ZTPROJEKT8"));
    // The buildings root is embedded in the project and cannot be taken out of it.
    EXPECT_FALSE(project->removeChild(project->getProjTreeItem(), false));
    // The host hands its callback through the host-facing interface.
    auto* callback = reinterpret_cast<CHostCallback*>(0x10);
    // The pointer is made up; it may be stored and compared but not used, and it is taken back
    // below because the project outlives the test.
    dzt::host::currentHostProject()->setHostCallback(callback);
    EXPECT_EQ(project->hostCallback(), callback);
    project->setHostCallback(nullptr);
}

// Reset empties the project as specified and keeps the date and the precision.
TEST_F(CProjektTest, ResetLeavesTheSpecifiedState)
{
    dzt::test::TempDir temp;
    // Registered before the reset, so the project can make this extension both for the getElex
    // call below and anew afterwards.
    dzt::model::ExtensionRegistry::instance().add(PT_PROJEKT, RUNTIME_CLASS(GeneralData));
    CProjekt* project = getCurrentProjekt();
    Module module;
    // The project gets the address of a local object. It is taken out at the end of the test,
    // before the module goes.
    project->extensionModules().push_back(&module);
    project->projectNumber = u"P-1";
    project->projectKey = u"K";
    project->projectDate = u"01.02.2026";
    project->projectRemark = u"R";
    project->addresses[CProjekt::kClientAddress].fields[4] = u"Weg 1";
    // Differs from the default of 2, so keeping it can be told from setting it back.
    project->setPrecision(5);
    project->setDataVersion(11);
    project->sectionFlags = 3;
    project->apartmentFlag = 1;
    project->firstSectionValue = 4;
    project->sourceDrawingId = u"DWG";
    registerVariable(2.5, u"Höhe", u"H", 1);
    stringTableAdd(u"text");
    // The elements made with new here are left to the project; the test does not delete them.
    project->buildings().push_back(new Element(PT_GEBAEUDE));
    project->getStammdatenItem()->addChild(new Element(PT_BAUTAB));
    project->addChild(new Element(PT_TEEFILTER));
    project->keptNodes().push_back(new CProNodeBase(u"Fremd"));
    // This element belongs to the test and lives on the stack. The reset may empty it but must
    // neither delete it nor strike it from the list; its child is made with new and goes.
    Element top(PT_HOST_WOLUROOT);
    top.addChild(new Element);
    project->topElements().push_back(&top);
    project->standardComponents().push_back(new Element(PT_RAUMBAUTEIL));
    // Both embedded roots get an id here, so the zeros after the reset mean something.
    registerElementId(project->getProjTreeItem());
    registerElementId(project->getStrangTreeItem());
    // A high next number shows that the counter itself goes back, to 2, and does not merely go on.
    dzt::model::ElementIdRegistry::instance().setNextId(500);
    const auto tempFile = temp.path() / "report.bmp";
    std::ofstream(tempFile) << "x";
    // The reset deletes the files on this list from the disk and not just their names.
    project->temporaryFiles().push_back(CString(dzt::fromUtf8(tempFile.string())));
    project->temporaryFiles().push_back(u"/nonexistent/dzt/file.tmp"); // errors are ignored
    // Makes sure an extension exists before the reset. The pointer is not used afterwards, since
    // the object may be gone by then.
    CProElex* oldGeneral = project->getElex(u"AllgProdaten");
    ASSERT_NE(oldGeneral, nullptr);

    project->resetProjekt();

    EXPECT_TRUE(project->projectNumber.IsEmpty());
    EXPECT_TRUE(project->projectKey.IsEmpty());
    EXPECT_TRUE(project->projectRemark.IsEmpty());
    EXPECT_TRUE(project->addresses[CProjekt::kClientAddress].fields[4].IsEmpty());
    EXPECT_EQ(project->projectDate, CString(u"01.02.2026"));
    EXPECT_EQ(project->getPrecision(), 5);
    // The version was 11; a reset project starts at 8.
    EXPECT_EQ(project->getDataVersion(), 8);
    EXPECT_EQ(project->sectionFlags, 0);
    EXPECT_EQ(project->apartmentFlag, 0);
    EXPECT_EQ(project->firstSectionValue, 0);
    EXPECT_DOUBLE_EQ(project->defaultStoreyHeight, 2.8);
    EXPECT_DOUBLE_EQ(project->defaultCeilingThickness, 0.2);
    EXPECT_TRUE(project->sourceDrawingId.IsEmpty());
    double value = 0;
    // H01 is the variable registered above with the letter H and the number 1.
    EXPECT_FALSE(getVariableByCode(value, u"H01"));
    EXPECT_EQ(dzt::model::ProjectStringTable::instance().size(), 0u);
    EXPECT_TRUE(project->buildings().empty());
    EXPECT_EQ(project->getStammdatenItem()->getChildCount(), 0);
    EXPECT_EQ(project->getChildCount(), 0);
    EXPECT_TRUE(project->keptNodes().empty());
    EXPECT_EQ(top.getChildCount(), 0);
    // The list keeps its entry while the children below it went: top elements belong to others.
    EXPECT_EQ(project->topElements().size(), 1u);
    EXPECT_TRUE(project->standardComponents().empty());
    EXPECT_EQ(module.resets, 1);
    EXPECT_EQ(cad.clears, 1);
    EXPECT_EQ(project->getProjTreeItem()->getId(), 0u);
    EXPECT_EQ(project->getStrangTreeItem()->getId(), 0u);
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().getNextId(), 2u);
    EXPECT_FALSE(std::filesystem::exists(tempFile));
    EXPECT_TRUE(project->temporaryFiles().empty());
    // Exactly one: the general data is there again after the reset and not twice.
    ASSERT_EQ(project->extensions().size(), 1u);
    EXPECT_NE(project->getElex(u"AllgProdaten"), nullptr);
    EXPECT_EQ(project->getGeneralData(), project->getElex(u"AllgProdaten"));
    EXPECT_EQ(project->getGeneralData()->getOwner(), project);
    // The module and the top element are locals of this test, and the project must not keep their
    // addresses.
    project->extensionModules().clear();
    project->topElements().clear();
}

struct NameCase {
    const char16_t* title; // null: no document
    const char16_t* name;
};

// A three-letter extension is cut off, even when nothing stands before it. A single letter after
// the dot is not taken for an extension, and a title without a dot stays whole.
const NameCase kNameCases[] = {
    { u"Haus.prj", u"Haus" },
    { u"Haus.a", u"Haus.a" },
    { u".prj", u"" },
    { u"abc", u"abc" },
    { u"", u"" },
    { nullptr, u"" },
};

TEST_F(CProjektTest, NameIsTheDocumentTitleWithoutExtension)
{
    CProjekt* project = getCurrentProjekt();
    for (const NameCase& row : kNameCases) {
        SCOPED_TRACE(row.title ? dzt::toUtf8(row.title) : "no document");
        Document document(row.title ? row.title : u"");
        // Sets the document, which lives just for this pass of the loop; the project is made anew
        // at the end of the pass and so drops the pointer.
        project->getDocument(row.title ? &document : nullptr);
        if (!row.title) {
            // Starts from a project that never had a document, so no earlier title can answer.
            dzt::model::resetProjektForTests();
            project = getCurrentProjekt();
        }
        EXPECT_EQ(CString(project->getName()), CString(row.name));
        EXPECT_EQ(project->getDocument(), row.title ? &document : nullptr);
        dzt::model::resetProjektForTests();
        // The old pointer is invalid once the project was made anew and has to be fetched again.
        project = getCurrentProjekt();
    }
}

TEST_F(CProjektTest, DateTodayIsUtcDayMonthYear)
{
    // 1767225600 is 1.1.2026 00:00:00 UTC. The base is one second before it and the tick count of
    // 1000 ms adds that second, so the expected day is the first of January. A local time west of
    // Greenwich would still give 31.12.2025.
    dzt::sys::ManualClock clock(1000, 1767225600 - 1); // 31.12.2025 23:59:59 UTC, one second on
    dzt::sys::setClock(&clock);
    CProjekt* project = getCurrentProjekt();
    project->setDateToday();
    EXPECT_EQ(project->projectDate, CString(u"01.01.2026"));
    EXPECT_TRUE(project->isDateSet());
    project->clearDateSet();
    EXPECT_FALSE(project->isDateSet());
    // The clock is a local object, so the global pointer to it is cleared.
    dzt::sys::setClock(nullptr);
}

struct VariableCase {
    const char16_t* code;
    DWORD key;
};

// Letters fill the key from the top byte and the number is joined into the low bits: "H01" is 0x48
// << 24 with 1, "TS12" is 0x54 and 0x53 with 0x0C. Four letters take all four bytes, so in "ABCD7"
// the 7 falls into the byte of the D: 0x44 | 7 is 0x47.
const VariableCase kVariableCases[] = {
    { u"H01", 0x48000001 },
    { u"TS12", 0x5453000C },
    { u"H", 0x48000000 },
    { u"ABCD7", 0x41424344 | 7 },
    { u"7", 7 },
    { u"", 0 },
};

TEST_F(CProjektTest, VariableKeysPackPrefixAndNumber)
{
    for (const VariableCase& row : kVariableCases) {
        SCOPED_TRACE(dzt::toUtf8(row.code));
        EXPECT_EQ(dzt::model::variableKeyOfCode(row.code), row.key);
    }
    EXPECT_EQ(dzt::model::variableKey(u"TS", 12), 0x5453000Cu);

    registerVariable(2.5, u"Höhe EG", u"H", 1);
    registerVariable(0.3, u"Decke", u"D", 0);
    double value = -1;
    EXPECT_TRUE(getVariableByCode(value, u"H01"));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_TRUE(getVariableByCode(value, u"D")); // no digits: number 0
    EXPECT_DOUBLE_EQ(value, 0.3);
    // A marker: neither failed lookup below, unknown code or null, may touch the output.
    value = -1;
    EXPECT_FALSE(getVariableByCode(value, u"H02"));
    EXPECT_FALSE(getVariableByCode(value, nullptr));
    EXPECT_DOUBLE_EQ(value, -1);
    // The same prefix and number registered again replaces both the value and the name.
    registerVariable(2.7, u"neu", u"H", 1);
    // "H1" and "H01" give the same key, since the digits are read as a number.
    EXPECT_TRUE(getVariableByCode(value, u"H1"));
    EXPECT_DOUBLE_EQ(value, 2.7);
    EXPECT_EQ(*dzt::model::VariableRegistry::instance().findName(0x48000001), CString(u"neu"));
}

TEST_F(CProjektTest, StringTable)
{
    EXPECT_EQ(stringTableAdd(u"a"), 0);
    EXPECT_EQ(stringTableAdd(u"b"), 1);
    // A text already in the table gives back its old index, so an index can stand for the text.
    EXPECT_EQ(stringTableAdd(u"a"), 0);
    // Empty and null texts are not stored, and -1 is no valid index.
    EXPECT_EQ(stringTableAdd(u""), -1);
    EXPECT_EQ(stringTableAdd(nullptr), -1);
    EXPECT_EQ(stringTableFind(u"b"), 1);
    EXPECT_EQ(stringTableFind(u"c"), -1);
    EXPECT_EQ(stringTableGet(1), CString(u"b"));
    // An index outside the table gives an empty string and not an error.
    EXPECT_TRUE(stringTableGet(2).IsEmpty());
    EXPECT_TRUE(stringTableGet(-1).IsEmpty());
    stringTableClear();
    EXPECT_EQ(stringTableFind(u"a"), -1);
}

// The users map keeps the first user, and an element that goes takes its entries along,
// so an element made later at its address inherits nothing.
TEST_F(CProjektTest, ElementUsersFollowTheElementsLife)
{
    Element used;
    Element other;
    // Raw memory lets the test end one element and make the next at the very same address, which
    // plain new would not promise.
    alignas(Element) unsigned char storage[sizeof(Element)];
    auto* user = new (storage) Element;
    setElementUser(&used, user);
    setElementUser(&other, user);
    // A second user for the same element is ignored; the check below still finds the first.
    setElementUser(&used, &other);
    EXPECT_EQ(getElementUser(&used), user);
    // Ends the element but keeps its memory. As the user of two elements it has to vanish from
    // both entries.
    user->~Element();
    EXPECT_EQ(getElementUser(&used), nullptr);
    EXPECT_EQ(getElementUser(&other), nullptr);

    // This time the element is on the used side, so its own entry must go with it.
    auto* usedAgain = new (storage) Element;
    setElementUser(usedAgain, &other);
    usedAgain->~Element();
    auto* fresh = new (storage) Element;
    // Same address as the element before. A map entry left under that address would show up here
    // as a user.
    EXPECT_EQ(getElementUser(fresh), nullptr);
    fresh->~Element();
}

TEST_F(CProjektTest, PartnerLinksAreDissolvedTogether)
{
    Element a, b, c;
    // Just the first element of a pair is listed, and a link to null lists nothing.
    linkPartners(&a, &b);
    linkPartners(&c, nullptr);
    EXPECT_TRUE(isPartnerListed(&a));
    EXPECT_FALSE(isPartnerListed(&b));
    EXPECT_FALSE(isPartnerListed(&c));
    // Works from the listed elements, yet both ends lose their partner: b was never listed and is
    // cleared through a.
    getCurrentProjekt()->clearPartnerLinks();
    EXPECT_EQ(a.getPartner(), nullptr);
    EXPECT_EQ(b.getPartner(), nullptr);
    EXPECT_FALSE(isPartnerListed(&a));
}

void fill(proEleViewParam& p, int key, enProType type, const char16_t* title, CRuntimeClass* viewClass)
{
    // The hidden flag is set on purpose, so a test can see that the project's copy clears it.
    p.key = key;
    p.elementType = type;
    p.title = title;
    p.viewClass = viewClass;
    p.hidden = 1;
}

// Pages are sorted by key; a second page of a key and type turns the first into a set.
TEST_F(CProjektTest, ViewPagesAndVariants)
{
    dzt::RuntimeClassRecord viewA("ViewA"), viewB("ViewB");
    CProjekt* project = getCurrentProjekt();
    proEleViewParam rooms;
    fill(rooms, 0x10, PT_RAUM, u"Raum", viewA);
    proEleViewParam floors;
    fill(floors, 0x10, PT_GESCHOSS, u"Geschoss", viewA);
    proEleViewParam components;
    fill(components, 0x100A0, PT_BAUTEIL, u"Bauteil", viewB);
    proEleViewParam early;
    fill(early, 0x8, PT_GEBAEUDE, u"Gebäude", viewB);
    // Added out of order: 0x10, 0x100A0, 0x10, 0x8. The result is sorted, and the two pages with
    // key 0x10 keep the order in which they came. They differ in type, so they stay two entries.
    project->addViewPage(&rooms);
    project->addViewPage(&components);
    project->addViewPage(&floors);
    project->addViewPage(&early);
    ASSERT_EQ(project->viewPages().size(), 4u);
    EXPECT_EQ(project->viewPages()[0]->key, 0x8);
    EXPECT_EQ(project->viewPages()[1]->elementType, PT_RAUM);
    EXPECT_EQ(project->viewPages()[2]->elementType, PT_GESCHOSS);
    EXPECT_EQ(project->viewPages()[3]->key, 0x100A0);
    EXPECT_EQ(project->viewPages()[1]->hidden, 0); // copies start visible
    // The project stores copies, so the locals here may change or go.
    EXPECT_NE(project->viewPages()[1], &rooms);

    proEleViewParam second;
    fill(second, 0x10, PT_RAUM, u"Raum 2", viewB);
    // Key and type both match the room page. That entry becomes a set whose pages hold the former
    // page first and this one second, with the first as the current page.
    project->addViewPage(&second);
    proEleViewParam* set = project->getFirstproEleViewParam(PT_RAUM, 0x10);
    ASSERT_EQ(set->pages.size(), 2u);
    EXPECT_EQ(set->pages.front()->title, CString(u"Raum"));
    EXPECT_EQ(set->currentPage, set->pages.front());
    EXPECT_EQ(set->pages.back()->title, CString(u"Raum 2"));
    // The type alone is not enough; the key has to match too.
    EXPECT_EQ(project->getFirstproEleViewParam(PT_RAUM, 0x20), nullptr);

    proEleViewParam tabA;
    fill(tabA, 0x100A0, PT_BAUTEIL, u"Zusammensetzung", viewA);
    proEleViewParam tabB;
    fill(tabB, 0x100A0, PT_BAUTEILBV, u"Zusammensetzung", viewA);
    tabB.sharedCurrent = 1;
    // For PT_BAUTEIL an entry with this key exists and gains a variant.
    addViewParam(&tabA, false);
    // For PT_BAUTEILBV there is none, so one is made without a view class of its own; the class is
    // held by its single variant, which is also the default.
    addViewParam(&tabB, true);
    proEleViewParam* entry = project->getFirstproEleViewParam(PT_BAUTEILBV, 0x100A0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->viewClass, nullptr);
    ASSERT_EQ(entry->variants.size(), 1u);
    EXPECT_EQ(entry->defaultVariant, entry->variants.front());
    EXPECT_EQ(entry->variants.front()->viewClass, viewA.get());
    EXPECT_EQ(entry->variants.front()->sharedCurrent, 1);
    EXPECT_EQ(project->getFirstproEleViewParam(PT_BAUTEIL, 0x100A0)->variants.size(), 1u);

    // Goes by view class through entries, their pages and their variants, and changes every place
    // that uses it. The PT_BAUTEIL entry itself has viewB and stays visible, although its variant
    // uses viewA.
    project->setViewParamVisible(viewA, FALSE);
    EXPECT_EQ(project->viewPages()[1]->hidden, 1); // the set's own class
    EXPECT_EQ(set->pages.front()->hidden, 1);
    EXPECT_EQ(set->pages.back()->hidden, 0);
    EXPECT_EQ(entry->variants.front()->hidden, 1);
    EXPECT_EQ(project->getFirstproEleViewParam(PT_BAUTEIL, 0x100A0)->hidden, 0);
    // The second room page and the page with key 0x8 use viewB and get the new title; the set's
    // own class is viewA, so it keeps "Raum".
    project->setViewParamTitle(viewB, u"Neu");
    EXPECT_EQ(set->pages.back()->title, CString(u"Neu"));
    EXPECT_EQ(project->viewPages()[0]->title, CString(u"Neu"));
    EXPECT_EQ(set->title, CString(u"Raum"));
}

TEST_F(CProjektTest, OptionPagesAndModuleItems)
{
    dzt::RuntimeClassRecord pageA("PageA"), pageB("PageB");
    CProjekt* project = getCurrentProjekt();
    project->registerOptionPage(pageA, true);
    project->registerOptionPage(pageB, true);
    // Registering a page twice changes nothing, so one call with false is enough to remove it.
    project->registerOptionPage(pageA, true);
    EXPECT_EQ(project->optionPages().size(), 2u);
    project->registerOptionPage(pageA, false);
    ASSERT_EQ(project->optionPages().size(), 1u);
    EXPECT_EQ(project->optionPages()[0], pageB.get());

    CZtModuleItem first, second;
    first.moduleId = 16;
    second.moduleId = 16;
    // Two items share the id 16 to show that the first one wins. Both are locals, so the list is
    // emptied before the test ends.
    project->moduleItems() = { &first, &second };
    EXPECT_EQ(project->getModuleItem(16), &first);
    EXPECT_EQ(project->getModuleItem(17), nullptr);
    project->moduleItems().clear();
}

// The buildings root answers the first building, making it when missing.
TEST_F(CProjektTest, BuildingsRootIteratesTheFirstBuilding)
{
    CProjekt* project = getCurrentProjekt();
    CProjTreeItem* root = project->getProjTreeItem();
    EXPECT_EQ(CString(root->getNodeName()), CString(u"ProjRootItem"));
    EXPECT_TRUE(root->hasFlag(CProElement::kSeparateId | CProElement::kExpanded));
    // Asking for a position under a type that does not belong here gives null and makes no
    // building.
    EXPECT_EQ(root->getFirstChildPosition(PT_PROJEKT), nullptr);
    EXPECT_EQ(project->getFirstChildPosition(PT_PROJEKT), nullptr);
    POSITION position = nullptr;
    // A null position means the start. The building is made at this point, and the type asked for
    // plays no part: PT_RAUM still yields the building.
    CProElement* building = root->getNextChild(position, PT_RAUM);
    ASSERT_NE(building, nullptr);
    // Null again after the first building, which ends a loop over the children.
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(building->getParent(), root);
    EXPECT_NE(building->getId(), 0u);
    EXPECT_NE(root->getId(), 0u);
    // With the position back at null the walk starts over and finds the same building, so the
    // count of made buildings stays at 1.
    EXPECT_EQ(root->getNextChild(position, PT_PROJEKT), building);
    EXPECT_EQ(services.buildingsMade, 1);

    // The project itself does look at the type: PT_GEBAEUDE gives a position, PT_RAUM none.
    position = project->getFirstChildPosition(PT_GEBAEUDE);
    EXPECT_EQ(project->getNextChild(position, PT_GEBAEUDE), building);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(project->getFirstChildPosition(PT_RAUM), nullptr);

    // An element that is no child of the root is refused.
    EXPECT_FALSE(root->removeChild(project, false));
    EXPECT_TRUE(root->removeChild(building, true));
    EXPECT_TRUE(project->buildings().empty());
}

TEST_F(CProjektTest, MasterDataRootsAreMadeOnce)
{
    CProjekt* project = getCurrentProjekt();
    CProElement* vars = project->getVarsTreeItem();
    // The first request has the master data root made and hangs it below the project's master data
    // item; the next one finds it there.
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getType(), PT_VARIABLEN);
    EXPECT_EQ(vars->getParent(), project->getStammdatenItem());
    EXPECT_EQ(project->getVarsTreeItem(), vars);
    EXPECT_EQ(project->getBauteilTreeItem()->getType(), PT_BAUTEILTAB);
    // Two different roots were asked for and one of them repeatedly, yet each exists once.
    EXPECT_EQ(project->getStammdatenItem()->getChildCount(), 2);
}

TEST_F(CProjektTest, AccessoryLists)
{
    int id = 0;
    EXPECT_TRUE(openProjectAccessoryList(id));
    EXPECT_EQ(id, 7);
    ASSERT_NE(dzt::model::projectAccessoryList(), nullptr);
    // The address of any variable will do: the article is passed on as a pointer and the double
    // merely stores it.
    int article = 0;
    EXPECT_TRUE(addProjectAccessory(u"HL", &article));
    // The list to look for is named after the given prefix with a fixed ending.
    EXPECT_EQ(services.asked.back(), CString(u"HL.ProjektZubehoer"));
    ASSERT_EQ(services.articles.size(), 1u);
    services.listExists = false;
    // Without a list the call fails before an article is handed on, so the count stays at 1.
    EXPECT_FALSE(addProjectAccessory(u"HL", &article));
    EXPECT_EQ(services.articles.size(), 1u);
    EXPECT_EQ(getFixedConstant(1, 2), 1224.0);
}

TEST_F(CProjektTest, OpeningTheAccessoryListLoadsItOncePerLibrary)
{
    int id = 0;
    ASSERT_TRUE(openProjectAccessoryList(id));
    // The list made by the first opening holds what the library keeps.
    EXPECT_EQ(services.loads, 1);
    ASSERT_TRUE(openProjectAccessoryList(id));
    EXPECT_EQ(services.loads, 1);
    // Another library id makes the list look as if it belonged elsewhere. The next opening notices
    // the difference from 7, sets the id back and loads again.
    dzt::model::projectAccessoryList()->setLibraryId(3);
    ASSERT_TRUE(openProjectAccessoryList(id));
    EXPECT_EQ(services.loads, 2);
    EXPECT_EQ(dzt::model::projectAccessoryList()->libraryId(), 7);
}

struct HeaderCase {
    const char16_t* name;
    const char* line1;
    const char* line2; // null: not set
};

// The name is split at the first line feed, and a carriage return before it is dropped. A line
// feed at the very start splits nothing. After "X\r\n" the second line is set but empty, which
// differs from not set.
const HeaderCase kHeaderCases[] = {
    { u"Neubau\r\nHaus 2", "Neubau", "Haus 2" },
    { u"Neubau", "Neubau", nullptr },
    { u"Neubau\nHaus 2", "Neubau", "Haus 2" }, // a bare LF keeps the character before it
    { u"\nHaus", "\nHaus", nullptr },
    { u"X\r\n", "X", "" },
};

TEST_F(CProjektTest, PrintHeaderSplitsTheProjectName)
{
    CProjekt* project = getCurrentProjekt();
    project->projectNumber = u"4711";
    project->projectDate = u"24.12.2026";
    for (const HeaderCase& row : kHeaderCases) {
        SCOPED_TRACE(dzt::toUtf8(row.name));
        project->addresses[CProjekt::kProjectAddress].fields[0] = row.name;
        // A new header for each row, so a second line from the row before cannot remain in it.
        Header header;
        fillPrintHeader(&header);
        EXPECT_EQ(header.values["PR_NR"], "4711");
        EXPECT_EQ(header.values["PR_DATUM"], "24.12.2026");
        EXPECT_EQ(header.values["PR_1"], row.line1);
        // Null in the table means the name must be absent. This is checked with count, because []
        // would create the entry and read an empty text.
        if (row.line2)
            EXPECT_EQ(header.values["PR_2"], row.line2);
        else
            EXPECT_EQ(header.values.count("PR_2"), 0u);
        EXPECT_EQ(header.values.count("PROGRAM"), 1u);
    }
    // A null target must be accepted without a call on it.
    fillPrintHeader(nullptr);
}

TEST_F(CProjektTest, PrintHeaderLogoFallsBackToTheLocalisedLayoutFolder)
{
    dzt::test::TempDir temp;
    const auto logo = temp.path() / "logo.png";
    std::ofstream(logo) << "png";
    CProjekt* project = getCurrentProjekt();
    project->headerLogo = CString(dzt::fromUtf8(logo.string()));
    Header present;
    fillPrintHeader(&present);
    // A logo that exists at its given path is passed on unchanged.
    EXPECT_EQ(present.values["HEADLOGO"], logo.string());

    // A program whose user-standards folder has the German variant of the layout folder's logo.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, temp.path() / "dzthost");
    // The user standards are looked for next to the executable, whose path was just moved into the
    // temporary folder.
    std::filesystem::create_directories(temp.path() / "User-Standards" / "PrintLayouts");
    std::ofstream(temp.path() / "User-Standards" / "PrintLayouts" / "fehlt_de.png") << "png";
    setRegCompanyAndApplication(u"Dorvan GmbH", u"Planer");
    // The language supplies the ending of the localised name: "fehlt.png" is looked for as
    // "fehlt_de.png".
    setProgramLanguage(u"de");
    project->headerLogo = u"fehlt.png";
    Header missing;
    fillPrintHeader(&missing);
    std::string value = missing.values["HEADLOGO"];
    // The search is for the end part, since the front depends on the temporary folder. The value
    // is joined with backslashes.
    EXPECT_NE(value.find("PrintLayouts\\fehlt_de.png"), std::string::npos) << value;

    // Found nowhere, the layout folder's name stands as it is.
    project->headerLogo = u"nirgends.png";
    Header nowhere;
    fillPrintHeader(&nowhere);
    value = nowhere.values["HEADLOGO"];
    EXPECT_NE(value.find("PrintLayouts\\nirgends.png"), std::string::npos) << value;
    // The temporary folder goes with this test, so the program path must not point there any
    // longer.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt);
}

// The element base asks the project whether rooms may stand directly under floors.
TEST_F(CProjektTest, ApartmentFlagDecidesWhereRoomsMayStand)
{
    dzt::RuntimeClassRecord room("Room");
    // Rooms are registered under apartments and not under floors. With the apartment flag at 0 the
    // question for floors is answered from this entry all the same.
    registerChildType(PT_WOHNUNG, PT_RAUM, room, u"RAUM", u"Raum", true);
    EXPECT_EQ(getAllowedChildClass(PT_GESCHOSS, PT_RAUM), room.get());
    getCurrentProjekt()->apartmentFlag = 1;
    // With the flag set a room needs an apartment around it, so the floor no longer allows one.
    EXPECT_EQ(getAllowedChildClass(PT_GESCHOSS, PT_RAUM), nullptr);
}

// Global because a window procedure is a plain function and has no test object to write to.
std::vector<UINT> g_mainMessages;

// Notes messages from WM_USER up and leaves out what the system sends when a window is made or its
// title changes. Everything still goes on to DefWindowProc.
LRESULT mainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg >= WM_USER)
        g_mainMessages.push_back(msg);
    return DefWindowProc(h, msg, w, l);
}

// The program name is the main window's title, taken once; a title change tells the main window.
TEST_F(CProjektTest, ProgramNameAndTitleNoticeUseTheMainWindow)
{
    g_mainMessages.clear();
    WNDCLASS wc {};
    wc.lpfnWndProc = mainProc;
    wc.lpszClassName = u"ProjektMain";
    RegisterClass(&wc);
    HWND main = CreateWindowEx(0, u"ProjektMain", u"Heizlast", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Has to be set before the name is first asked for: the title is read once and kept, as the
    // rename below shows.
    getHostState()->hostMainWnd = main;
    EXPECT_EQ(getProgramName(), CString(u"Heizlast"));
    SetWindowText(main, u"Anders");
    EXPECT_EQ(getProgramName(), CString(u"Heizlast"));

    dzt::RuntimeClassRecord view("View");
    getCurrentProjekt()->setViewParamTitle(view, u"T");
    // Exactly one notice is sent. 0x4DE lies above WM_USER, 0x400, so the window procedure records
    // it.
    EXPECT_EQ(g_mainMessages, std::vector<UINT> { 0x4DE });
    // The host state is global, so the window is taken out of it for the tests that follow.
    getHostState()->hostMainWnd = nullptr;
}

} // namespace
