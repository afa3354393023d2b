// The element base: construction, value access by code, modification and
// checking, templates, deletion checks and destruction.

#include "base/services/ServiceRecord.h"
#include "tests/testkit/StubProject.h"
#include "model/element/CProElement.h"

#include "base/host/HostRequests.h"
#include "base/host/IHostProject.h"
#include "platform/afx/CHostCallback.h"

#include "base/services/CadServices.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ValueCode.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/PartnerList.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using dzt::model::makeValueCode;
using namespace dzt::test;

// The cast is unchecked, so this works only for extensions that TestServices created. An index
// past the end throws through at() and fails the test.
TestExtension* ext(CProElement& e, std::size_t i)
{
    return static_cast<TestExtension*>(e.extensions().at(i).get());
}

// Five characters hold the four of the code and the terminating null.
struct CodeCase {
    const char text[5];
    DWORD code;
};

// The first character fills the lowest byte: A is 0x41, so ABCD gives 0x44434241. The row with
// 0xFF checks that a character above 0x7F is not sign-extended, which would overwrite the three
// bytes above it.
const CodeCase kCodeCases[] = {
    { "RTI_", 0x5F495452 },
    { "ABCD", 0x44434241 },
    { "UW  ", 0x20205755 },
    { "\xFF\x01\x02\x03", 0x030201FF },
};

TEST(CProElementTest, ValueCodesPutTheFirstCharacterLowest)
{
    for (const auto& row : kCodeCases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(makeValueCode(row.text), row.code);
    }
    // The code must also be computable at compile time, not just in the loop.
    static_assert(makeValueCode("ABCD") == 0x44434241);
}

TEST(CProElementTest, ConstructionSetsDefaultsAndCreatesExtensionsInIdOrder)
{
    TestServices services;
    // Must be set before the room is built, because the constructor creates the extensions. The
    // ids are out of order and one is doubled: the result is sorted by id, and both 0x10
    // extensions are kept.
    services.extensionsByType[PT_RAUM] = { 0x100A0, 0x10, 0x10 };
    TRoom room;
    EXPECT_EQ(room.getType(), PT_RAUM);
    EXPECT_EQ(room.getNumber(), 0);
    EXPECT_EQ(room.getId(), 0u);
    EXPECT_TRUE(room.isPrintSelected());
    EXPECT_FALSE(room.isModified());
    EXPECT_EQ(room.getParent(), nullptr);
    ASSERT_EQ(room.extensions().size(), 3u);
    EXPECT_EQ(ext(room, 0)->getExtensionId(), 0x10u);
    EXPECT_EQ(ext(room, 1)->getExtensionId(), 0x10u);
    EXPECT_EQ(ext(room, 2)->getExtensionId(), 0x100A0u);
    EXPECT_EQ(ext(room, 0)->getOwner(), &room);
}

TEST(CProElementTest, ValuesComeFromTheFirstAnsweringExtension)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10, 0x20 };
    TRoom room;
    const DWORD area = makeValueCode("AREA"), name = makeValueCode("NAME"), level = makeValueCode("LEVL");
    ext(room, 0)->doubles[area] = 12.5;
    // The second extension knows the same code with another value, so the checks can tell which of
    // the two answered.
    ext(room, 1)->doubles[area] = 99.0;
    ext(room, 1)->ints[level] = 3;
    ext(room, 1)->strings[name] = u"Bad";
    EXPECT_EQ(room.getDoubleValue(area, -1), 12.5);
    // When no extension knows the code, the caller's default comes back. Texts have no default and
    // give a null pointer instead.
    EXPECT_EQ(room.getDoubleValue(makeValueCode("NONE"), -1), -1);
    EXPECT_EQ(room.getIntValue(level, 0), 3);
    EXPECT_EQ(CString(room.getStringValue(name)), u"Bad");
    EXPECT_EQ(room.getStringValue(makeValueCode("NONE")), nullptr);
    // Writing follows the same order as reading: the first extension that knows the code takes the
    // value, and the second keeps its 99.0.
    EXPECT_TRUE(room.setDoubleValue(area, 4.0));
    EXPECT_EQ(ext(room, 0)->doubles[area], 4.0);
    EXPECT_EQ(ext(room, 1)->doubles[area], 99.0);
    EXPECT_FALSE(room.setDoubleValue(makeValueCode("NONE"), 1));
    EXPECT_TRUE(room.setStringValue(name, u"WC"));
    EXPECT_EQ(ext(room, 1)->strings[name], u"WC");
    DWORD_PTR out = 0;
    // Properties are asked for separately from numbers: a double stored under the same code does
    // not answer here.
    EXPECT_FALSE(room.getProperty(area, out));
    EXPECT_FALSE(room.setProperty(area, 1));
    EXPECT_FALSE(room.valueReserved(area, 1));
}

TEST(CProElementTest, NumericValuesFollowTheTemplateButTextsDoNot)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10 };
    const DWORD area = makeValueCode("AREA"), name = makeValueCode("NAME");
    // The order matters: user is destroyed before templ. The other way round, templ would try to
    // delete a linked user that lives on the stack.
    TRoom templ, user;
    ext(templ, 0)->doubles[area] = 20.0;
    ext(templ, 0)->ints[area] = 20;
    ext(user, 0)->doubles[area] = 5.0;
    ext(user, 0)->ints[area] = 5;
    ext(user, 0)->strings[name] = u"eigen";
    templ.linkTemplateUser(&user);
    EXPECT_EQ(user.getDoubleValue(area, 0), 20.0);
    EXPECT_EQ(user.getIntValue(area, 0), 20);
    EXPECT_EQ(CString(user.getStringValue(name)), u"eigen");
    // A numeric write to a user goes through to its template as well, so the new 21.0 is found in
    // the template's extension.
    EXPECT_TRUE(user.setDoubleValue(area, 21.0));
    EXPECT_EQ(ext(templ, 0)->doubles[area], 21.0);
    // A template id that names no element: the element's own values answer.
    user.setTemplateId(987654);
    EXPECT_EQ(user.getDoubleValue(area, 0), 5.0);
}

TEST(CProElementTest, TemplateCyclesFromDamagedFilesDoNotRecurseForever)
{
    TRoom a, b;
    // Both rooms need an id first, since the template link is stored as an id and 0 means no
    // template.
    registerElementId(&a);
    registerElementId(&b);
    a.setTemplateId(b.getId());
    b.setTemplateId(a.getId());
    a.numbered(3);
    // Neither room has an extension that answers, so the search must stop in the ring and return
    // the default.
    EXPECT_EQ(a.getDoubleValue(makeValueCode("AREA"), 7.0), 7.0);
    EXPECT_EQ(a.getIntValue(makeValueCode("AREA"), 7), 7);
    EXPECT_EQ(CString(a.getName()), u"");
    a.getNumberText();
    a.getIconIndex();
    // The order of the two is left open; what counts is that the comparison returns and gives the
    // same answer twice.
    EXPECT_EQ(a.compareTo(&b), a.compareTo(&b));
    // Opens the ring before the rooms are destroyed, so their destruction does not run into it.
    a.setTemplateId(0);
    b.setTemplateId(0);
}

TEST(CProElementTest, IconIndexFromTypeOrTemplate)
{
    class IconRoom : public TestElement {
    public:
        IconRoom()
            : TestElement(PT_RAUM)
        {
        }
        // A value different from the room's own 16, so the result shows whether the template was
        // asked.
        int getIconIndex() override { return 40; }
    };
    IconRoom templ; // declared first: a template deletes its parentless users
    TRoom room;
    EXPECT_EQ(room.getIconIndex(), 16);
    templ.linkTemplateUser(&room);
    EXPECT_EQ(room.getIconIndex(), 40);
}

TEST(CProElementTest, SetModifiedSelectsExtensionsByExactId)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10, 0x20, 0x30, 0x40 };
    TApartment apartment;
    auto* room = apartment.addChild(new TRoom);
    // Attaching the room may already have notified its extensions, so the counters are zeroed to
    // count only the calls below.
    for (auto& e : room->extensions())
        static_cast<TestExtension*>(e.get())->notices = 0;
    apartment.setModifiedFlag(false);
    room->setModifiedFlag(false);
    // Only an extension with exactly this id is told: 0x30 shares a bit with 0x20 but stays at 0.
    // The modified flag itself is set on the room and passed up to the apartment.
    room->setModified(0x20, false);
    EXPECT_TRUE(room->isModified());
    EXPECT_TRUE(apartment.isModified());
    EXPECT_EQ(ext(*room, 0)->notices, 0);
    EXPECT_EQ(ext(*room, 1)->notices, 1);
    EXPECT_EQ(ext(*room, 2)->notices, 0);
    // An id of 0 selects every extension.
    room->setModified(0, false);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_GE(ext(*room, i)->notices, 1);
}

TEST(CProElementTest, SetModifiedDownSelectsExtensionsByCommonBits)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10, 0x20, 0x30, 0x40 };
    TApartment apartment;
    auto* room = apartment.addChild(new TRoom);
    for (auto& e : room->extensions())
        static_cast<TestExtension*>(e.get())->notices = 0;
    apartment.setModifiedFlag(false);
    room->setModifiedFlag(false);
    // Here the value is a mask: 0x10 and 0x20 each share a bit with 0x30, while 0x40 shares none
    // and is not told.
    apartment.setModifiedDown(0x30);
    EXPECT_TRUE(apartment.isModified());
    EXPECT_TRUE(room->isModified());
    EXPECT_EQ(ext(*room, 0)->notices, 1);
    EXPECT_EQ(ext(*room, 1)->notices, 1);
    // 0x30 also matches exactly when the unmodified room is first marked.
    EXPECT_EQ(ext(*room, 2)->notices, 2);
    EXPECT_EQ(ext(*room, 3)->notices, 0);
}

// A user's values live in its template, so changing the user must mark the template too, both
// through setModified and through setModifiedDown.
TEST(CProElementTest, ModificationReachesTheTemplate)
{
    TRoom templ, user;
    templ.linkTemplateUser(&user);
    user.setModified(0, false);
    EXPECT_TRUE(templ.isModified());
    templ.setModifiedFlag(false);
    user.setModifiedDown(0);
    EXPECT_TRUE(templ.isModified());
}

TEST(CProElementTest, CheckCountsProblemsOfModifiedChildrenOnly)
{
    class Faulty : public TestElement {
    public:
        Faulty()
            : TestElement(PT_RAUM)
        {
        }
        bool checkElement(int level) override
        {
            // The base call comes first because it resets the count at level 0; the two problems
            // added before it would be lost.
            CProElement::checkElement(level);
            m_problemCount += 2;
            return false;
        }
    };
    TestServices services;
    TApartment apartment;
    auto* bad = new Faulty;
    apartment.addChild(bad);
    apartment.addChild(new TRoom);
    EXPECT_FALSE(apartment.checkElement(0));
    EXPECT_EQ(apartment.getProblemCount(), 2);
    EXPECT_FALSE(apartment.checkElement(3));
    // Counts add up over the levels until the next level 0: 2 + (2 + 2).
    EXPECT_EQ(apartment.getProblemCount(), 6);
    // A failed check leaves the parent modified, so it will be checked again.
    EXPECT_TRUE(apartment.isModified());

    // An unmodified child with problems is not asked and not counted.
    bad->setModifiedFlag(false);
    // The child still holds its old problem count, but being unmodified it is skipped, so the
    // apartment's count drops to 0 and the level 3 check clears its modified flag.
    EXPECT_TRUE(apartment.checkElement(0));
    EXPECT_TRUE(apartment.checkElement(3));
    EXPECT_EQ(apartment.getProblemCount(), 0);
    EXPECT_FALSE(apartment.isModified());
}

TEST(CProElementTest, CheckAddsFormulaErrorsAndAsksModifiedExtensions)
{
    TestServices services;
    services.extensionsByType[PT_RAUM] = { 0x10 };
    FakeTree tree;
    services.tree = &tree;
    TRoom room;
    HTREEITEM item = tree.addItem(&room);
    services.formulaErrors = 1;
    // Formula errors raise the problem count but do not make the check fail. After level 3 they
    // show as the problem icon, and the extension stays modified.
    EXPECT_TRUE(room.checkElement(0));
    EXPECT_EQ(room.getProblemCount(), 1);
    EXPECT_TRUE(room.checkElement(3));
    EXPECT_EQ(tree.item(item).image, room.getIconIndex() + 1);
    EXPECT_TRUE(ext(room, 0)->isModified());
    ext(room, 0)->checkAnswer = false;
    EXPECT_FALSE(room.checkElement(0));
    EXPECT_FALSE(room.checkElement(3));
    EXPECT_EQ(room.getProblemCount(), 0);
    EXPECT_FALSE(ext(room, 0)->isModified());
    EXPECT_EQ(tree.item(item).image, room.getIconIndex());
    // A clean extension is no longer asked.
    EXPECT_TRUE(room.checkElement(3));
}

TEST(CProElementTest, CanDeleteRefusesWhileAUserOutsideRemains)
{
    TComponentGroup catalogue;
    auto* material = catalogue.addChild((new TComponent)->numbered(1)->named(u"Ziegel"));
    TComponentGroup components;
    components.numbered(2);
    auto* wall = components.addChild((new TComponent)->numbered(4)->named(u"Außenwand"));
    // The first argument is the element being used, the second its user: the wall uses the
    // material.
    setElementUser(material, wall);
    // The argument is the element at the top of the deletion. The wall lies outside it and would
    // lose its material, so the deletion is refused and the message names the wall by full number
    // and name.
    EXPECT_FALSE(material->canDelete(material));
    auto& boxes = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Element wird in '02/04 Außenwand' benutzt und kann nicht gelöscht werden");
    // The parent refuses for its child.
    EXPECT_FALSE(catalogue.canDelete(&catalogue));
    // A user inside what is deleted does not hold it.
    EXPECT_TRUE(components.canDelete(&components));
    setElementUser(wall, wall->addChild((new TComponent)->numbered(1)));
    EXPECT_TRUE(components.canDelete(&components));
}

TEST(CProElementTest, CanDeleteNamesTheFirstNamedHolder)
{
    TComponent material;
    TComponentGroup group;
    group.numbered(3)->named(u"Wände");
    // The user has a number but no name, so the message goes up to the first parent with a name
    // and shows 03 Wände. If no name is found up to the top, as with anonymous below, the text
    // without a place is used.
    auto* user = group.addChild((new TComponent)->numbered(1));
    setElementUser(&material, user);
    EXPECT_FALSE(material.canDelete(&material));
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().back().text,
        u"Element wird in '03 Wände' benutzt und kann nicht gelöscht werden");
    TComponent lone;
    TComponent anonymous;
    setElementUser(&lone, &anonymous);
    EXPECT_FALSE(lone.canDelete(&lone));
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().back().text,
        u"Element wird benutzt und kann nicht gelöscht werden");
}

TEST(CProElementTest, DestroyingAnElementForgetsItInTheUsersMap)
{
    // An element built later at the same address inherits nothing.
    alignas(TComponent) unsigned char storage[sizeof(TComponent)];
    TComponent user, used;
    auto* first = new (storage) TComponent;
    setElementUser(first, &user);
    // Puts the element into the map in both roles, as used and as user, since destruction must
    // remove it from both.
    setElementUser(&used, first);
    first->~TComponent();
    EXPECT_EQ(getElementUser(&used), nullptr);
    auto* second = new (storage) TComponent;
    EXPECT_EQ(getElementUser(second), nullptr);
    EXPECT_TRUE(second->canDelete(second));
    second->~TComponent();
    // user and used are still alive, so an empty map shows that the entries went with the
    // destroyed element and not with its partners.
    EXPECT_EQ(dzt::model::ElementUsersMap::instance().size(), 0u);
}

TEST(CProElementTest, TemplateUsersAreDeletedOnceWhereverTheyStand)
{
    int deletions = 0;
    // Static, so that the lambda can reach it without a capture; it is pointed at this run's
    // counter.
    static int* counter = nullptr;
    counter = &deletions;
    addElementCallback(dzt::model::kElementDeleted, [](CProElement*, DWORD) { ++*counter; });
    // Puts the template before, between and after its users. While the apartment deletes its list,
    // the template deletes users from that same list, so the position changes what is left to
    // visit.
    for (int templatePosition : { 0, 1, 2 }) {
        SCOPED_TRACE(templatePosition);
        deletions = 0;
        {
            TApartment apartment;
            CProElement* rooms[3];
            for (auto& r : rooms)
                r = apartment.addChild(new TRoom);
            CProElement* templ = rooms[templatePosition];
            for (auto* r : rooms) {
                if (r != templ)
                    templ->linkTemplateUser(r);
            }
        }
        // Three rooms and the apartment, each reported once. A higher count would mean that a user
        // was deleted both by its template and by the parent.
        EXPECT_EQ(deletions, 4);
        EXPECT_EQ(dzt::model::ElementIdRegistry::instance().size(), 0u);
    }
}

TEST(CProElementTest, DeletingATemplateDeletesItsUsers)
{
    TApartment apartment, other;
    auto* templ = apartment.addChild(new TRoom);
    auto* user = other.addChild(new TRoom);
    // Has no parent, so nobody but the template would delete it.
    TRoom* loose = new TRoom;
    templ->linkTemplateUser(user);
    templ->linkTemplateUser(loose);
    // The ids are read now because both pointers are dead after the removal; the registry is then
    // asked by id.
    DWORD userId = user->getId(), looseId = loose->getId();
    EXPECT_TRUE(apartment.removeChild(templ, true));
    EXPECT_EQ(other.getChildCount(), 0);
    EXPECT_EQ(getElementById(userId), nullptr);
    EXPECT_EQ(getElementById(looseId), nullptr);
}

TEST(CProElementTest, AUserThatChangedItsTemplateLeavesTheOldOne)
{
    TApartment apartment;
    auto* oldTemplate = apartment.addChild(new TRoom);
    auto* newTemplate = apartment.addChild(new TRoom);
    auto* user = apartment.addChild(new TRoom);
    oldTemplate->linkTemplateUser(user);
    // Linking to a second template also takes the user out of the first one's links. If it stayed
    // there, removing the old template would delete it.
    newTemplate->linkTemplateUser(user);
    EXPECT_EQ(user->getTemplateId(), newTemplate->getId());
    EXPECT_EQ(oldTemplate->getTemplateLinkedId(PT_RAUM), 0u);
    apartment.removeChild(oldTemplate, true);
    // Only the new template and the user are left, so the user stands at index 1.
    EXPECT_EQ(apartment.getChildIndex(user), 1);
}

TEST(CProElementTest, TemplateLinks)
{
    TRoom templ, user;
    TApartment apartment;
    // Linking gives both elements an id if they have none, because the link is kept by id.
    // getTemplateLinked then works from both ends: the user finds its template and the template
    // its user.
    templ.linkTemplateUser(&user);
    EXPECT_NE(templ.getId(), 0u);
    EXPECT_NE(user.getId(), 0u);
    EXPECT_EQ(user.getTemplateId(), templ.getId());
    EXPECT_EQ(user.getTemplateLinked(PT_RAUM), &templ);
    EXPECT_EQ(templ.getTemplateLinked(PT_RAUM), &user);
    EXPECT_EQ(templ.getTemplateLinked(PT_WOHNUNG), nullptr);
    EXPECT_EQ(templ.getTemplateLinkedId(PT_RAUM), user.getId());
    // The after-load pass records the pair again from the template id.
    dzt::model::ElementIdRegistry::instance().resetForProject();
    EXPECT_EQ(templ.getTemplateLinkedId(PT_RAUM), 0u);
    user.afterLoad();
    EXPECT_EQ(templ.getTemplateLinkedId(PT_RAUM), user.getId());
}

TEST(CProElementTest, CopiedUsersFollowTheCopiedTemplate)
{
    TRoom templ, user, templCopy, userCopy;
    templ.linkTemplateUser(&user);
    linkPartners(&templCopy, &templ);
    linkPartners(&userCopy, &user);
    registerElementId(&templCopy);
    // A copied user at first still carries the id of the original template. updateElement finds
    // the template's partner, the copied template, and takes its id instead; the original user is
    // not touched.
    userCopy.setTemplateId(templ.getId());
    userCopy.updateElement();
    EXPECT_EQ(userCopy.getTemplateId(), templCopy.getId());
    EXPECT_EQ(user.getTemplateId(), templ.getId());
    dzt::model::PartnerList::instance().clearLinks();
    EXPECT_EQ(userCopy.getPartner(), nullptr);
    EXPECT_EQ(templ.getPartner(), nullptr);
}

TEST(CProElementTest, DestructionTellsTheHostAndDropsPartnerLinks)
{
    TestServices services;
    FakeTree tree;
    services.tree = &tree;
    TRoom partner;
    HTREEITEM item;
    // Kept only to compare the address after the room is gone; it must not be followed.
    CProElement* dying;
    {
        TRoom room;
        dying = &room;
        item = tree.addItem(&room);
        linkPartners(&room, &partner);
        // linkPartners puts its first argument into the list. The room is the listed side here,
        // and in the second block it is the surviving partner, so both directions of the cleanup
        // are covered.
        EXPECT_TRUE(isPartnerListed(&room));
    }
    EXPECT_EQ(services.deletedItems, std::vector<HTREEITEM> { item });
    EXPECT_EQ(services.forgotten, std::vector<CProElement*> { dying });
    EXPECT_EQ(partner.getPartner(), nullptr);
    EXPECT_EQ(dzt::model::PartnerList::instance().size(), 0u);
    {
        TRoom copy;
        linkPartners(&partner, &copy);
    }
    // The listed partner left the list and no longer points at the dead copy.
    EXPECT_FALSE(isPartnerListed(&partner));
    EXPECT_EQ(partner.getPartner(), nullptr);
}

TEST(CProElementTest, WithoutInstalledServicesTheHostDeletesTheTreeItem)
{
    // Records each request code with its first argument and answers 0.
    struct Callback : CHostCallback {
        INT_PTR request(int code, INT_PTR a, INT_PTR, INT_PTR) override
        {
            requests.emplace_back(code, a);
            return 0;
        }
        std::vector<std::pair<int, INT_PTR>> requests;
    };
    struct Project : dzt::test::StubProject {
        CHostCallback* hostCallback() override { return &callback; }
        Callback callback;
    };
    Project project;
    // The project must be the current one while the room is destroyed, as the request goes through
    // its callback. It is taken out again before the local project ends.
    dzt::host::setCurrentHostProject(&project);
    HTREEITEM item = handleFromKey<HTREEITEM>(77);
    {
        TRoom room;
        room.setTreeItem(item);
    }
    dzt::host::setCurrentHostProject(nullptr);
    ASSERT_FALSE(project.callback.requests.empty());
    // Destruction may send other requests first, so only the last one is compared.
    EXPECT_EQ(project.callback.requests.back(),
        (std::pair<int, INT_PTR>(HR_DELETE_TREE_ITEM, reinterpret_cast<INT_PTR>(item))));
}

TEST(CProElementTest, PassesReachChildrenAndExtensions)
{
    TestServices services;
    services.extensionsByType[PT_WOHNUNG] = { 0x10 };
    class Answering : public TestElement {
    public:
        Answering()
            : TestElement(PT_RAUM)
        {
        }
        bool testChildren() override { return true; }
        void broadcast(DWORD code, DWORD value) override { seen = code + value; }
        DWORD seen = 0;
    };
    TApartment apartment;
    auto* room = new Answering;
    // A plain room stands in front of the answering one, so the pass has to go beyond the first
    // child.
    apartment.addChild(new TRoom);
    apartment.addChild(room);
    EXPECT_TRUE(apartment.testChildren());
    // The qualified call bypasses the override and runs the base version, which finds no children
    // and says false.
    EXPECT_FALSE(room->CProElement::testChildren());
    apartment.broadcast(3, 4);
    EXPECT_EQ(room->seen, 7u);
    EXPECT_EQ(ext(apartment, 0)->broadcasts.size(), 1u);
    apartment.updateElement();
    apartment.afterLoad();
    EXPECT_EQ(ext(apartment, 0)->updates, 1);
    EXPECT_EQ(ext(apartment, 0)->afterLoads, 1);
    EXPECT_EQ(apartment.updateCadLabels(), 1);
    EXPECT_EQ(apartment.syncCadObjects(), 1);
}

TEST(CProElementTest, PrintSelectionAndHiddenFlag)
{
    TestServices services;
    FakeTree tree;
    services.tree = &tree;
    TApartment apartment;
    auto* room = apartment.addChild(new TRoom);
    auto* component = room->addChild(new TRoomComponent);
    // The selection goes down to the grandchild, not just to the direct children.
    apartment.setPrintSelected(false);
    EXPECT_FALSE(component->isPrintSelected());
    HTREEITEM item = tree.addItem(room);
    // The flag and the visibility of the tree item change together.
    room->hideInTree(true);
    EXPECT_TRUE(room->hasFlag(CProElement::kHidden));
    EXPECT_FALSE(tree.item(item).visible);
    room->hideInTree(false);
    EXPECT_FALSE(room->hasFlag(CProElement::kHidden));
    EXPECT_TRUE(tree.item(item).visible);
}

} // namespace

namespace {

// Answers handles of the active drawing from a table of (view, kind, handle) rows.
class HandleTable : public dzt::CadServices {
public:
    struct Row {
        dzt::CadView view;
        dzt::CadHandleKind kind;
        const char16_t* handle;
        CProElement* element;
    };
    ~HandleTable() override = default;
    CProElement* findElementByHandle(
        dzt::CadView view, LPCTSTR drawingId, LPCTSTR handle, dzt::CadHandleKind kind) override
    {
        // The first row that matches view, kind and handle wins, and only calls without a drawing
        // id are answered.
        for (const Row& row : rows) {
            if (!drawingId && row.view == view && row.kind == kind && std::u16string_view(row.handle) == handle)
                return row.element;
        }
        return nullptr;
    }
    std::vector<Row> rows;
};

} // namespace

TEST(CProElementTest, CadHandleLooksInThe3DMapsBeforeThe2DMaps)
{
    using dzt::CadHandleKind;
    using dzt::CadView;
    PlainElement entity3D(PT_RAUM), label3D(PT_RAUM), entity2D(PT_RAUM), label2D(PT_RAUM);
    HandleTable cad;
    // A plain pointer to a local object, so it is set back to null at the end, before the table is
    // destroyed.
    dzt::services().cad = &cad;
    // The rows stand in the reverse of the expected order, so the calls decide and not the table.
    // A1 is in all four maps and must give the 3D entity; B2 lacks that one and gives the 3D label
    // before any 2D hit; C3 is found only as a 2D label.
    cad.rows = {
        { CadView::TwoD, CadHandleKind::Label, u"A1", &label2D },
        { CadView::TwoD, CadHandleKind::Entity, u"A1", &entity2D },
        { CadView::ThreeD, CadHandleKind::Label, u"A1", &label3D },
        { CadView::ThreeD, CadHandleKind::Entity, u"A1", &entity3D },
        { CadView::TwoD, CadHandleKind::Label, u"B2", &label2D },
        { CadView::TwoD, CadHandleKind::Entity, u"B2", &entity2D },
        { CadView::ThreeD, CadHandleKind::Label, u"B2", &label3D },
        { CadView::TwoD, CadHandleKind::Label, u"C3", &label2D },
    };
    PlainElement asking(PT_GEBAEUDE);
    EXPECT_EQ(asking.getElementByCadHandle(u"A1"), &entity3D);
    EXPECT_EQ(asking.getElementByCadHandle(u"B2"), &label3D);
    EXPECT_EQ(asking.getElementByCadHandle(u"C3"), &label2D);
    EXPECT_EQ(asking.getElementByCadHandle(u"D4"), nullptr);
    // A null handle gives no element, just like an unknown one.
    EXPECT_EQ(asking.getElementByCadHandle(nullptr), nullptr);
    dzt::services().cad = nullptr;
}
