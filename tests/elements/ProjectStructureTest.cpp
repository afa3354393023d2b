// The project's buildings, construction sections, rooms, display switches,
// template links, add-child rules, extension registration and CAD passes, on
// the library's building and the test kit's classes for sections to rooms.

#include "base/host/CadLink.h"
#include "base/host/HostRequests.h"
#include "base/locale/SiblingLibraries.h"
#include "base/services/BuildingServices.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "elements/CAllgProdaten.h"
#include "elements/CGebaeude.h"
#include "elements/CProjdaten.h"
#include "model/element/CProElex.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "platform/afx/CHostCallback.h"
#include "platform/module/ModuleTable.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::test::IoApartment;
using dzt::test::IoFloor;
using dzt::test::IoRoom;
using dzt::test::IoSection;
using dzt::test::RoomExtension;

// Tells the type registry which test class stands for each level below the building, which is the
// library's own. SetUp repeats this for each test because one of them empties the registry.
void registerStructure()
{
    registerChildType(PT_GEBAEUDE, PT_BAUABSCHNITT, RUNTIME_CLASS(IoSection), u"BAUABSCHNITT", u"S", true);
    registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(IoFloor), u"GESCHOSS", u"G", true);
    registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(IoApartment), u"WOHNUNG", u"W", true);
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(IoRoom), u"RAUM", u"R", true);
}

// Sets the number before the element reaches addChild and returns the concrete type, so an element
// can be created, numbered and added in one expression.
template<class T> T* numbered(T* element, int number)
{
    element->setNumberField(number);
    return element;
}

// Scripted answers in place of real dialogs. Name and number are filled in even when answerOk is
// false, so a caller that ignored the cancel would create a section named "Süd" and be noticed.
// chooseChild notes who asked and chooses nothing.
struct Dialogs : dzt::DialogServices {
    bool runNewBauabschnittDialog(CString& name, int& number) override
    {
        ++shown;
        name = u"Süd";
        number = 9;
        return answerOk;
    }
    CProElement* chooseChild(CProElement& parent) override
    {
        chosenFor.push_back(&parent);
        return nullptr;
    }
    int shown = 0;
    bool answerOk = false;
    std::vector<CProElement*> chosenFor;
};

// Records which items are hidden.
struct Tree : dzt::ElementTree {
    void setItem(HTREEITEM, const CString&, int, int) override { }
    void setItemImage(HTREEITEM, int, int) override { }
    int getItemImage(HTREEITEM) override { return 0; }
    void setItemText(HTREEITEM, const CString&) override { }
    HTREEITEM getParentItem(HTREEITEM) override { return nullptr; }
    HTREEITEM getChildItem(HTREEITEM) override { return nullptr; }
    HTREEITEM getNextSiblingItem(HTREEITEM) override { return nullptr; }
    CProElement* getItemData(HTREEITEM) override { return nullptr; }
    void sortChildren(HTREEITEM) override { }
    // Calls are kept in order, so a test can tell which toggle caused which entry.
    void showItem(HTREEITEM item, bool hide) override { shown.emplace_back(item, hide); }
    std::vector<std::pair<HTREEITEM, bool>> shown;
};

// Hands out the same tree whichever element asks, so that all show and hide calls land in one
// list.
struct TreeUi : dzt::TreeUiServices {
    dzt::ElementTree* getTreeCtrl(CProElement&) override { return &tree; }
    Tree tree;
};

// Google Test builds a new fixture object for each test, so counters and recorded calls start
// empty. SetUp has to store the new members' addresses in the global service record before a test
// uses the project.
class ProjectStructureTest : public testing::Test {
protected:
    void SetUp() override
    {
        registerStructure();
        dzt::services().dialogs = &dialogs;
        dzt::services().treeUi = &treeUi;
        project = getCurrentProjekt();
    }
    // Not a plain lookup: the first call creates the building. A test that expects an empty
    // building list must check it before using this or addSection.
    CProElement* building() { return project->getFirstGebaeude(); }
    CProElement* addSection(int number)
    {
        return building()->addChild(numbered(new IoSection, number));
    }

    Dialogs dialogs;
    TreeUi treeUi;
    CProjekt* project = nullptr;
};

TEST_F(ProjectStructureTest, FirstBuildingIsMadeOnce)
{
    // Must come first, since the next call creates the building.
    EXPECT_TRUE(project->buildings().empty());
    CProElement* first = project->getFirstGebaeude();
    ASSERT_NE(dynamic_cast<CGebaeude*>(first), nullptr);
    // The parent is the buildings root and not the project itself, and both are found in the id
    // registry.
    EXPECT_EQ(first->getParent(), project->getProjTreeItem());
    EXPECT_EQ(getElementById(first->getId()), first);
    EXPECT_EQ(getElementById(project->getProjTreeItem()->getId()), project->getProjTreeItem());
    EXPECT_EQ(project->getFirstGebaeude(), first);
    EXPECT_EQ(getCurrentGebaeude(), first);
    EXPECT_EQ(project->buildings().size(), 1u);
    // The buildings root answers the same building.
    POSITION position = project->getProjTreeItem()->getFirstChildPosition(PT_NONE);
    // The position turns null with the only child, which is how a walk over the buildings root
    // ends.
    EXPECT_EQ(project->getProjTreeItem()->getNextChild(position, PT_NONE), first);
    EXPECT_EQ(position, nullptr);
}

TEST_F(ProjectStructureTest, ProjectDataFolderWithItsAddressEntries)
{
    CProElement* root = project->getProjdatenRoot();
    ASSERT_NE(dynamic_cast<CProjdatenRoot*>(root), nullptr);
    // Asking again must return the existing folder and not build a second one.
    EXPECT_EQ(project->getProjdatenRoot(), root);
    EXPECT_EQ(root->getOwnName(), CString(u"Projekte"));
    EXPECT_NE(root->getId(), CProElement::kNoId);
    // The folder and its entries were only just created, yet nothing may look modified: setting up
    // this standard content is not a change to the project.
    EXPECT_FALSE(root->isModified());
    ASSERT_EQ(root->getChildCount(), 1);
    auto* folder = dynamic_cast<CProjdatenAddr*>(root->getChildAt(0));
    ASSERT_NE(folder, nullptr);
    // Folder and entries share one class, and only isFolder tells them apart: 1 here, 0 for the
    // five entries below.
    EXPECT_EQ(folder->isFolder, 1);
    EXPECT_EQ(folder->getOwnName(), CString(u"Adressen"));
    EXPECT_FALSE(folder->isModified());
    const char16_t* names[] = { u"Projekt", u"Firma", u"Bauherr", u"Architekt", u"Planer" };
    ASSERT_EQ(folder->getChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* entry = dynamic_cast<CProjdatenAddr*>(folder->getChildAt(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isFolder, 0);
        // Numbers start at 1 while the address array starts at 0: "Projekt" is number 1 and uses
        // addresses[0], "Planer" is number 5 and uses addresses[4].
        EXPECT_EQ(entry->getNumber(), i + 1);
        EXPECT_EQ(entry->getOwnName(), CString(names[i]));
        // Compares addresses: the entry refers to the project's own record, so an edit through one
        // is seen through the other.
        EXPECT_EQ(entry->addressRecord, &project->addresses[i]);
        EXPECT_FALSE(entry->isModified());
    }
}

TEST_F(ProjectStructureTest, SectionNumbersAndLookup)
{
    EXPECT_EQ(project->getFreeBauabschnittNumber(), 1);
    EXPECT_EQ(project->getBauabschnittCount(), 0);
    for (int number : { 1, 2, 4 })
        addSection(number);
    // The lowest gap is taken and not the highest number plus one: 1, 2 and 4 give 3, not 5.
    EXPECT_EQ(project->getFreeBauabschnittNumber(), 3);
    EXPECT_EQ(project->getBauabschnittCount(), 3);
    EXPECT_EQ(project->getBauabschnitt(2, false)->getNumber(), 2);

    // With false the call only looks, so a missing number gives null and the count stays at 3.
    EXPECT_EQ(project->getBauabschnitt(7, false), nullptr);
    EXPECT_EQ(project->getBauabschnittCount(), 3);
    // With true a missing section is created under the building with the number asked for, even
    // though 3 is free, and gets the placeholder name. The repeated call further down finds it
    // again and adds no other.
    CProElement* seventh = project->getBauabschnitt(7, true);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->getNumber(), 7);
    EXPECT_EQ(seventh->getOwnName(), CString(u"Unbenannt"));
    EXPECT_EQ(seventh->getParent(), building());
    EXPECT_EQ(project->getBauabschnittCount(), 4);
    EXPECT_EQ(project->getBauabschnitt(7, true), seventh);

    // Without a class for sections nothing is made.
    clearTypeRegistry();
    // The class for a new section comes from the type registry. With that empty, the call gives
    // null and must not leave a half-made entry in the count.
    EXPECT_EQ(project->getBauabschnitt(8, true), nullptr);
    EXPECT_EQ(project->getBauabschnittCount(), 4);
}

// Rooms count and list at the fourth level only; the list is sorted by the element comparison.
TEST_F(ProjectStructureTest, RoomsUnderApartmentsAreCountedAndListed)
{
    EXPECT_EQ(project->getRaumCount(), 0);
    EXPECT_EQ(project->getFirstRaum(), nullptr);
    EXPECT_EQ(project->getNextRaum(), nullptr);

    CProElement* section = addSection(1);
    CProElement* floor = section->addChild(numbered(new IoFloor, 1));
    CProElement* apartment = floor->addChild(numbered(new IoApartment, 1));
    // Room 3 is added before room 1 on purpose: the walk below must return them as 1, 3, which
    // insertion order would not.
    CProElement* room3 = apartment->addChild(numbered(new IoRoom, 3));
    CProElement* room1 = apartment->addChild(numbered(new IoRoom, 1));
    // Hangs directly under the floor, one level too high, so the count stays at 2 and the walk
    // leaves it out.
    CProElement* underFloor = floor->addChild(numbered(new IoRoom, 2));
    ASSERT_TRUE(room3 && room1 && underFloor);

    EXPECT_EQ(project->getRaumCount(), 2);
    std::vector<CProElement*> walked;
    // The project itself remembers where the walk stands: getFirstRaum starts it and getNextRaum
    // takes no argument. Two walks at the same time would therefore disturb each other.
    for (CProElement* room = project->getFirstRaum(); room; room = project->getNextRaum())
        walked.push_back(room);
    EXPECT_EQ(walked, (std::vector<CProElement*> { room1, room3 }));
    // Asked twice, because going on past the end must keep answering null and not start over.
    EXPECT_EQ(project->getNextRaum(), nullptr);
    EXPECT_EQ(project->getNextRaum(), nullptr);
}

TEST_F(ProjectStructureTest, SectionModeSwitchesAndLevels)
{
    struct LevelRow {
        enProType type;
        int sectionFlags;
        int apartmentFlag;
        bool used;
    };
    // In the section and apartment rows the other level's flag has the opposite sense, so reading
    // the wrong field would fail. Floors and rooms count as used even with both at 0.
    const LevelRow levels[] = {
        { PT_BAUABSCHNITT, 0, 1, false },
        { PT_BAUABSCHNITT, 2, 0, true },
        { PT_WOHNUNG, 1, 0, false },
        { PT_WOHNUNG, 0, 1, true },
        { PT_GESCHOSS, 0, 0, true },
        { PT_RAUM, 0, 0, true },
    };
    for (const LevelRow& row : levels) {
        project->sectionFlags = row.sectionFlags;
        project->apartmentFlag = row.apartmentFlag;
        EXPECT_EQ(project->isLevelUsed(row.type), row.used) << row.type;
    }

    CProElement* section = addSection(1);
    // An invented handle that the recording tree only stores. It gives the section a tree item, so
    // that the calls to show and hide it can be checked.
    section->setTreeItem(reinterpret_cast<HTREEITEM>(std::uintptr_t(77)));
    project->sectionFlags = 2;
    // Starting from 2, the first toggle gives 1 and leaves the section visible; the second gives
    // 0, which puts the level out of use and hides the section.
    project->toggleBauabschnittMode();
    EXPECT_EQ(project->sectionFlags, 1);
    EXPECT_FALSE(section->hasFlag(CProElement::kHidden));
    project->toggleBauabschnittMode();
    EXPECT_EQ(project->sectionFlags, 0);
    EXPECT_TRUE(section->hasFlag(CProElement::kHidden));
    // Each toggle makes exactly one call to the tree. The second carries the section's item and
    // true, meaning hide.
    ASSERT_EQ(treeUi.tree.shown.size(), 2u);
    EXPECT_EQ(treeUi.tree.shown[1], std::make_pair(section->getTreeItem(), true));

    // Two sections: nothing changes.
    addSection(2);
    project->toggleBauabschnittMode();
    EXPECT_EQ(project->sectionFlags, 0);
    EXPECT_TRUE(section->hasFlag(CProElement::kHidden));
    // Takes the invented handle off again so that it does not stay on the section after the test.
    section->setTreeItem(nullptr);
}

TEST_F(ProjectStructureTest, ApartmentsFollowTheApartmentFlag)
{
    CProElement* floor = addSection(1)->addChild(numbered(new IoFloor, 1));
    CProElement* first = floor->addChild(numbered(new IoApartment, 1));
    CProElement* second = floor->addChild(numbered(new IoApartment, 2));
    project->apartmentFlag = 0;
    // The flag is written as a plain field, so this call is what brings the apartments in line
    // with it. Two of them are used to show that the update does not stop at the first.
    project->updateWohnungDisplay();
    EXPECT_TRUE(first->hasFlag(CProElement::kHidden));
    EXPECT_TRUE(second->hasFlag(CProElement::kHidden));
    project->apartmentFlag = 1;
    project->updateWohnungDisplay();
    EXPECT_FALSE(first->hasFlag(CProElement::kHidden));
    EXPECT_FALSE(second->hasFlag(CProElement::kHidden));
}

TEST_F(ProjectStructureTest, TemplateLinksRecordBothPairsOnce)
{
    IoRoom templateRoom;
    // The template needs a valid id before anything can link to it, because links are recorded as
    // pairs of ids.
    registerElementId(&templateRoom);
    const DWORD templateId = templateRoom.getId();
    struct Row {
        DWORD flags;
        bool reversed;
    };
    // A plain user is recorded in both directions, user under template and template under user.
    // With kSeparateId only the first of these is kept.
    for (const Row& row : { Row { 0, true }, Row { CProElement::kSeparateId, false } }) {
        IoRoom user;
        user.setFlag(row.flags, row.flags != 0);
        // Linked twice on purpose: the counts below must still be 1, so repeating a link adds no
        // second pair.
        setTemplateLink(&user, templateId);
        setTemplateLink(&user, templateId);
        // The test does not register the user itself, yet after linking it must have an id, since
        // the pair could not be stored without one.
        ASSERT_NE(user.getId(), CProElement::kNoId);
        EXPECT_EQ(user.getTemplateId(), templateId);
        const auto users = dzt::model::ElementIdRegistry::instance().templateUserIds(templateId);
        EXPECT_EQ(std::count(users.begin(), users.end(), user.getId()), 1);
        const auto reversed = dzt::model::ElementIdRegistry::instance().templateUserIds(user.getId());
        EXPECT_EQ(std::count(reversed.begin(), reversed.end(), templateId), row.reversed ? 1 : 0);
        // The registry is a single instance that outlives the local user, so the link and both
        // directions are removed by hand. For the second row the reversed pair does not exist, and
        // the call is made all the same.
        user.setTemplateId(0);
        dzt::model::ElementIdRegistry::instance().removeTemplateUser(user.getId(), templateId);
        dzt::model::ElementIdRegistry::instance().removeTemplateUser(templateId, user.getId());
    }
}

TEST_F(ProjectStructureTest, ExtensionsForTheProjectAndTheBuilding)
{
    CRuntimeClass* general = RUNTIME_CLASS(CAllgProdaten);
    // Compares the runtime class by address, so an extension of a derived class would not be
    // counted.
    auto countOf = [general](CProElement* element) {
        return std::count_if(element->extensions().begin(), element->extensions().end(),
            [general](const auto& e) { return e->GetRuntimeClass() == general; });
    };
    const std::size_t registered = dzt::model::ExtensionRegistry::instance().size();
    dzt::buildingServices().registerElementExtension(PT_PROJEKT, general);
    // Registering the same class again must not give the project a second extension, although the
    // registry does store the repeated entry, as the final size shows.
    dzt::buildingServices().registerElementExtension(PT_PROJEKT, general);
    EXPECT_EQ(countOf(project), 1);
    EXPECT_EQ(project->getGeneralData(), project->getElex(u"AllgProdaten"));
    EXPECT_EQ(project->getElex(u"AllgProdaten")->getOwner(), project);

    EXPECT_TRUE(project->buildings().empty());
    // For the building type the registration takes effect at once: it creates the first building
    // if there is none and attaches the extension to it.
    dzt::buildingServices().registerElementExtension(PT_GEBAEUDE, RUNTIME_CLASS(RoomExtension));
    ASSERT_EQ(project->buildings().size(), 1u);
    EXPECT_EQ(building()->extensions().size(), 1u);
    EXPECT_EQ(building()->extensions()[0]->getOwner(), building());

    // Other types: registered for new elements only.
    CProElement* floor = addSection(1)->addChild(numbered(new IoFloor, 1));
    dzt::buildingServices().registerElementExtension(PT_GESCHOSS, RUNTIME_CLASS(RoomExtension));
    // The existing floor stays without the extension, while a floor constructed afterwards has it
    // from the start.
    EXPECT_TRUE(floor->extensions().empty());
    IoFloor newFloor;
    EXPECT_EQ(newFloor.extensions().size(), 1u);
    // Four calls make four entries: two for the project, one for the building and one for the
    // floor. Duplicates are held back at the element and not in the registry.
    EXPECT_EQ(dzt::model::ExtensionRegistry::instance().size(), registered + 4);
}

TEST_F(ProjectStructureTest, ProjectAddChild)
{
    EXPECT_EQ(project->addChild(nullptr), nullptr);

    auto* building = new CGebaeude;
    // A building goes into the project's building list but gets the buildings root as its parent.
    // Adding it again returns it without a second entry.
    EXPECT_EQ(project->addChild(building), building);
    EXPECT_EQ(project->buildings().back(), building);
    EXPECT_EQ(building->getParent(), project->getProjTreeItem());
    EXPECT_EQ(project->getFirstGebaeude(), building);
    EXPECT_EQ(project->addChild(building), building);
    EXPECT_EQ(project->buildings().size(), 1u);

    auto* section = numbered(new IoSection, 3);
    // Through the project a section lands directly under the buildings root, not inside the
    // building.
    EXPECT_EQ(project->addChild(section), section);
    EXPECT_EQ(section->getParent(), project->getProjTreeItem());
    EXPECT_EQ(project->getProjTreeItem()->getChildIndex(section), 0);

    // Any other element joins the project's own children.
    auto* filter = new dzt::test::IoFilter;
    EXPECT_EQ(project->addChild(filter), filter);
    EXPECT_EQ(filter->getParent(), project);
    EXPECT_EQ(project->getChildIndex(filter), 0);
    // A building in a mode that would create through a dialog is not taken.
    CGebaeude kept;
    // Null means that the element was not taken: it has no parent and still belongs to the caller,
    // here as a local variable.
    EXPECT_EQ(project->addChild(&kept, 2), nullptr);
    EXPECT_EQ(kept.getParent(), nullptr);

    // A copied building joins the list; the original stays where it was.
    CGebaeude original;
    original.setDefaultVerteilerVorlaufTemperatur(30.0, true);
    // With kClone the return value is the new element and not the argument, so a local object can
    // serve as the source. The temperature of 30 shows that the content came along.
    auto* copy = dynamic_cast<CGebaeude*>(project->addChild(&original, CProElement::kClone));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->getDefaultVerteilerVorlaufTemperatur(true), 30.0);
    // The building from the start of the test and the copy make two; the original and the refused
    // one are not in the list.
    EXPECT_EQ(project->buildings().size(), 2u);
}

TEST_F(ProjectStructureTest, BuildingsRootAddChild)
{
    CProjTreeItem* root = project->getProjTreeItem();
    // No child, sections not in use: the first section (made) asks for its new element.
    project->sectionFlags = 0;
    // The result is null because chooseChild picks nothing, but the section that had to ask was
    // created on the way and remains.
    EXPECT_EQ(root->addChild(nullptr), nullptr);
    ASSERT_EQ(project->getBauabschnittCount(), 1);
    CProElement* first = project->getBauabschnitt(1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOwnName(), CString(u"Unbenannt"));
    ASSERT_EQ(dialogs.chosenFor.size(), 1u);
    EXPECT_EQ(dialogs.chosenFor[0], first);
    EXPECT_EQ(dialogs.shown, 0);

    // Sections in use: the dialog; cancel adds nothing.
    project->sectionFlags = 1;
    // answerOk is still false, so the dialog is shown and cancelled: the count of shown dialogs
    // rises to 1 and the section count stays at 1.
    EXPECT_EQ(root->addChild(nullptr), nullptr);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(project->getBauabschnittCount(), 1);
    dialogs.answerOk = true;
    // Name and number come from the dialog, so the section becomes number 9 although 2 is the
    // first free one.
    CProElement* fromDialog = root->addChild(nullptr);
    ASSERT_NE(fromDialog, nullptr);
    EXPECT_EQ(fromDialog->getOwnName(), CString(u"Süd"));
    EXPECT_EQ(fromDialog->getNumber(), 9);
    EXPECT_EQ(fromDialog->getParent(), building());

    // A floor goes through the building into its first section.
    auto* floor = new IoFloor;
    // The building now holds sections 1 and 9, and the floor must end up in the first and not in
    // the one added last.
    EXPECT_EQ(root->addChild(floor), floor);
    EXPECT_EQ(floor->getParent(), first);

    // Another element is appended to the building.
    auto* room = new IoRoom;
    EXPECT_EQ(root->addChild(room), room);
    EXPECT_EQ(room->getParent(), building());
    EXPECT_EQ(building()->getChildIndex(room), building()->getChildCount() - 1);

    // Copied, any element becomes a new section with the first free number.
    IoRoom source;
    source.setName(u"Bad");
    // The source is a room, yet the result is a section. Numbers 1 and 9 are taken, so it gets 2.
    // The source stays without a parent.
    CProElement* copied = root->addChild(&source, CProElement::kClone);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getType(), PT_BAUABSCHNITT);
    EXPECT_EQ(copied->getNumber(), 2);
    EXPECT_EQ(copied->getParent(), building());
    EXPECT_NE(copied->getId(), CProElement::kNoId);
    EXPECT_EQ(source.getParent(), nullptr);
}

// The CAD stand-in's script, found in the loaded CAD library.
struct CadScript {
    void (*script)(std::int32_t available, std::int32_t busy, std::int32_t bracketOpens) = nullptr;
    // A non-zero argument empties the log after reading, so each row sees only its own calls.
    const char16_t* (*callLog)(std::int32_t clear) = nullptr;
};

class CadProduct : public CHostCallback {
public:
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR) override
    {
        // Says yes to one exact question only; any other request code or argument gets 0, as does
        // this one while hasCad is false.
        return code == HR_HAS_PRODUCT_FLAGS && a == 0 && b == 1 && hasCad ? 1 : 0;
    }
    bool hasCad = true;
};

// Shared by all PassElement objects, so it shows the order across different branches of the
// project. It has to be cleared before each row.
std::vector<std::string> g_passes;

class PassElement : public CProElement {
public:
    PassElement(enProType type, std::string name)
        : CProElement(type)
        , m_name(std::move(name))
    {
    }
    // The comma expression records the visit first and then returns 1.
    int updateCadLabels() override { return g_passes.push_back("labels " + m_name), 1; }
    int syncCadObjects() override { return g_passes.push_back("sync " + m_name), 1; }

private:
    std::string m_name;
};

TEST_F(ProjectStructureTest, CadPassesRunInsideTheBracket)
{
    g_passes.clear();
    // Has to run before the module is asked for, because it is this call that loads the library.
    dzt::host::cad::connectionAvailable(0); // binds the CAD stand-in
    HMODULE cadModule = dzt::siblings::cadCon.module();
    ASSERT_NE(cadModule, nullptr);
    CadScript cad;
    cad.script = reinterpret_cast<decltype(cad.script)>(GetProcAddress(cadModule, "dztCadScript"));
    cad.callLog = reinterpret_cast<decltype(cad.callLog)>(GetProcAddress(cadModule, "dztCadCallLog"));
    // GetProcAddress gives null for a name that is not exported, so both pointers are checked
    // before the first call through them.
    ASSERT_TRUE(cad.script && cad.callLog);
    CadProduct host;
    project->setHostCallback(&host);
    building()->addChild(numbered(new PassElement(PT_BAUABSCHNITT, "section"), 1));
    // Sits directly under the building and is no section, so neither pass may visit it: "room" is
    // missing from the expected lists.
    building()->addChild(new PassElement(PT_RAUM, "room"));
    project->getStrangTreeItem()->addChild(new PassElement(PT_ROOTGAS, "gas"));
    // Drops whatever binding the library and building the structure have logged, so the first row
    // starts from an empty log.
    cad.callLog(1);

    struct Row {
        bool hasCad;
        int bracketOpens;
        int result;
        std::u16string calls;
        std::vector<std::string> passes;
    };
    // Without the product the bracket is not even tried. If it does not open, it is still closed,
    // but no element is visited and the result is 0. Only an open bracket lets the passes run,
    // sections before the gas branch.
    const Row rows[] = {
        { false, 1, 0, u"", {} },
        { true, 0, 0, u"begin;end;", {} },
        { true, 1, 5100, u"begin;end;", { "sync section", "sync gas", "labels section", "labels gas" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        g_passes.clear();
        host.hasCad = row.hasCad;
        cad.script(1, 0, row.bracketOpens);
        EXPECT_EQ(project->syncCadObjects(), row.result);
        EXPECT_EQ(project->updateCadLabels(), row.result);
        std::u16string once = row.calls;
        // Each of the two passes opens and closes its own bracket, so the row's calls appear
        // twice: "begin;end;" is logged as "begin;end;begin;end;".
        EXPECT_EQ(std::u16string(cad.callLog(1)), once + once);
        EXPECT_EQ(g_passes, row.passes);
    }
    cad.script(0, 0, 1);
    // The callback is a local object, so the project must let go of it before the test returns.
    project->setHostCallback(nullptr);
}

} // namespace
