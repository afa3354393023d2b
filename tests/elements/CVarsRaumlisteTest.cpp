/*
 * Checks the folder of template rooms in three ways: creation through the class lookup, a round
 * trip through project nodes, and rooms added by call. Read or added, a room ends up with the type
 * PT_RAUMVORLAGE instead of the one it came with. The last test depends on its order, because
 * registering a child class changes what addChild(nullptr) answers.
 */
#include "elements/CVarsRaumliste.h"
#include "elements/Raum.h"

#include "model/element/ElementTypeRegistry.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RoomTemplatesTest, MadeByNameAsAFolder)
{
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("CVarsRaumliste");
    // Stops before CreateObject, so a name that resolves to a placeholder class fails here and not
    // in the casts below.
    ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    auto* folder = dynamic_cast<CVarsRaumliste*>(made.get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getType(), PT_VARSRAUMLISTE);
    EXPECT_EQ(folder->getFlags(), 0x24u);
    EXPECT_EQ(folder->getOwnName(), CString(u"Raumvorlagen"));
    EXPECT_EQ(std::u16string(folder->getNodeName()), u"VarsRaumliste");
    EXPECT_FALSE(folder->canDelete(nullptr));
}

// "RAUM" nodes become template rooms (no number, the template type); a foreign
// node is kept and written back, before the rooms.
TEST(RoomTemplatesTest, ReadsTemplateRoomsAndKeepsOtherNodes)
{
    auto* node = new CProNodeBase(u"VarsRaumliste");
    node->addAttribute(u"ProEl", u"0:-1::Raumvorlagen:0:0:");
    node->addAttribute(u"Fremd", u"1:");
    // The leading 3 is a room number; a template drops it, so getNumber() has to give 0 for this
    // room too.
    node->addChild(u"RAUM")->addAttribute(u"ProEl", u"3:51::Bad:0:0:");
    node->addChild(u"Anderes")->addAttribute(u"a", u"b:");
    CProNodeBase* kitchen = node->addChild(u"RAUM");
    kitchen->addAttribute(u"ProEl", u"0:-1::Küche:0:0:");
    // The fields 4 and 3 are the sides of the room and give the floor area 4 * 3 = 12 expected
    // below.
    kitchen->addAttribute(u"GD", u"22:4:3:::::0::0:0:0:0:24:0::0:0:0:0:");
    CVarsRaumliste folder;
    folder.setProNode(node, true);
    EXPECT_NE(folder.getId(), CProElement::kUnregisteredId);
    EXPECT_NE(folder.getId(), CProElement::kNoId);
    // The unknown attribute "Fremd" on the folder itself is dropped, while the unknown child node
    // survives.
    EXPECT_TRUE(folder.keptAttributes().empty());

    ASSERT_EQ(folder.children().size(), 2u);
    for (const auto& child : folder.children()) {
        auto* room = dynamic_cast<Raum*>(child.get());
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->getType(), PT_RAUMVORLAGE);
        EXPECT_EQ(room->getNumber(), 0);
        EXPECT_TRUE(room->hasFlag(CProElement::kUnnumbered));
        EXPECT_EQ(room->getParent(), &folder);
        EXPECT_NE(room->getId(), CProElement::kUnregisteredId);
        EXPECT_NE(room->getId(), CProElement::kNoId);
    }
    // Needs no null check, since the loop above has already asserted that both children are rooms.
    auto* second = dynamic_cast<Raum*>(folder.children()[1].get());
    EXPECT_EQ(second->getOwnName(), CString(u"Küche"));
    EXPECT_DOUBLE_EQ(second->getFloorArea(), 12);

    std::unique_ptr<CProNodeBase> written(folder.getProNode());
    ASSERT_NE(written, nullptr);
    // The two rooms plus "Anderes", which stood between them in the input and now comes first.
    ASSERT_EQ(written->getChildCount(), 3u);
    EXPECT_EQ(written->getChildAt(0)->getName().view(), u"Anderes");
    EXPECT_EQ(written->getChildAt(1)->getName().view(), u"RAUM");
    EXPECT_EQ(written->getChildAt(2)->getName().view(), u"RAUM");
    // A template writes no "Exp".
    EXPECT_EQ(written->getChildAt(2)->findAttribute(u"Exp"), nullptr);
    EXPECT_NE(written->getChildAt(2)->findAttribute(u"GD"), nullptr);
}

// A room of the test's own for type 5.
class TestRoom : public CProElement {
    DECLARE_DYNCREATE(TestRoom)
public:
    TestRoom()
        : CProElement(PT_RAUM)
    {
    }
};
IMPLEMENT_DYNCREATE(TestRoom, CObject)

TEST(RoomTemplatesTest, AddedRoomsBecomeTemplates)
{
    // This refusal has to be tested before registerChildType below, which gives the folder a class
    // to create.
    CVarsRaumliste folder;
    // Without a room class nothing is made.
    EXPECT_EQ(folder.addChild(nullptr), nullptr);

    // TestRoom is constructed as PT_RAUM, so the template type checked next can come only from
    // addChild.
    CProElement* dropped = folder.addChild(new TestRoom);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->getType(), PT_RAUMVORLAGE);
    EXPECT_TRUE(dropped->hasFlag(CProElement::kUnnumbered));

    // The class is registered for apartments, not for this folder: the folder borrows the room
    // class known for PT_WOHNUNG.
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(TestRoom), u"RAUM", u"Raum", true);
    CProElement* empty = folder.addChild(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getType(), PT_RAUMVORLAGE);
    EXPECT_EQ(empty->getParent(), &folder);
    // The dropped room and the created one; the refused first call left no entry behind.
    EXPECT_EQ(folder.children().size(), 2u);
}

} // namespace
