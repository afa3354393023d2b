// Element extensions: creation from the registry, order by id, lookups, the
// modification and check cycle, bits over rooms, and reading that keeps
// nothing unknown.

#include "model/element/CProElex.h"

#include "model/element/ExtensionRegistry.h"
#include "model/element/ValueCode.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dzt::test;

class Room : public CProElement {
public:
    Room()
        : CProElement(PT_RAUM)
    {
    }
    ~Room() override = default;
};

class Floor : public CProElement {
public:
    Floor()
        : CProElement(PT_GESCHOSS)
    {
    }
    ~Floor() override = default;
};

// Registry entries become extensions of every new element of their type, ordered by id.
TEST(CProElexTest, RegisteredClassesAreCreatedInIdOrder)
{
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(RoomExtension));
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(NamelessExtension));
    dzt::model::ExtensionRegistry::instance().add(PT_GESCHOSS, RUNTIME_CLASS(RoomExtension));
    Room room;
    ASSERT_EQ(room.extensions().size(), 2u);
    EXPECT_EQ(room.extensions()[0]->getExtensionId(), 0x10u);
    EXPECT_EQ(room.extensions()[1]->getExtensionId(), 0x100A0u);
    EXPECT_EQ(room.extensions()[0]->getOwner(), &room);
    EXPECT_NE(room.getElex(u"EBT"), nullptr);
    EXPECT_EQ(room.getElex(u"ebt"), nullptr); // tags compare with case
    CProElement other(PT_WOHNUNG);
    EXPECT_TRUE(other.extensions().empty());
}

TEST(CProElexTest, ConstructionState)
{
    IdExtension extension(0);
    EXPECT_TRUE(extension.isModified());
    EXPECT_EQ(extension.getBits(), 0xFu);
    EXPECT_EQ(extension.getOwner(), nullptr);
    EXPECT_TRUE(extension.getRemark().IsEmpty());
    DWORD value = 99;
    EXPECT_EQ(extension.reserved27(value), 7u);
    EXPECT_EQ(value, 0u);
}

struct IdCase {
    DWORD asked;
    int expectedIndex; // -1: none
};

// Extensions 0x10 and 0x100A0: the exact id first, else the id without its low four bits.
const IdCase kIdCases[] = {
    { 0, -1 },
    { 0x10, 0 },
    { 0x100A0, 1 },
    { 0x100A5, 1 },
    { 0x15, 0 },
    { 0x20, -1 },
    { 0x100B0, -1 },
};

TEST(CProElexTest, GetElexByIdFallsBackToTheModuleKey)
{
    CProElement element(PT_RAUM);
    element.addExtension(std::make_unique<IdExtension>(0x100A0));
    element.addExtension(std::make_unique<IdExtension>(0x10));
    for (const IdCase& row : kIdCases) {
        SCOPED_TRACE(row.asked);
        CProElex* found = element.getElexById(row.asked);
        if (row.expectedIndex < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, element.extensions()[static_cast<std::size_t>(row.expectedIndex)].get());
    }
    // An exact id wins over the fallback.
    element.addExtension(std::make_unique<IdExtension>(0x100A5));
    EXPECT_EQ(element.getElexById(0x100A5)->getExtensionId(), 0x100A5u);
    EXPECT_EQ(element.getElexById(0x100A0)->getExtensionId(), 0x100A0u);
}

// A notice marks the owner down the tree with the extension id; a level-3 check of a
// problem-free owner clears the mark.
TEST(CProElexTest, NoticeMarksOwnerAndCheckClears)
{
    CProElement parent(PT_WOHNUNG);
    auto* room = new Room;
    parent.addChild(room);
    parent.setModifiedFlag(false);
    room->setModifiedFlag(false);
    auto* extension = static_cast<IdExtension*>(room->addExtension(std::make_unique<IdExtension>(0x20)));
    extension->setModifiedFlag(false);
    extension->onModified();
    EXPECT_TRUE(extension->isModified());
    EXPECT_TRUE(room->isModified());
    EXPECT_TRUE(parent.isModified());

    room->setProblemCount(1);
    EXPECT_TRUE(extension->check(3));
    EXPECT_TRUE(extension->isModified());
    room->setProblemCount(0);
    EXPECT_TRUE(extension->check(2));
    EXPECT_TRUE(extension->isModified());
    EXPECT_TRUE(extension->check(3));
    EXPECT_FALSE(extension->isModified());
}

// A floor's bit is all, none or mixed over its rooms; without rooms it is its own.
TEST(CProElexTest, GetBitOverRooms)
{
    Floor floor;
    auto* own = static_cast<IdExtension*>(floor.addExtension(std::make_unique<IdExtension>(0x10)));
    EXPECT_EQ(own->getBit(2), 1);
    own->setBit(2, false);
    EXPECT_EQ(own->getBit(2), 0);
    EXPECT_EQ(own->getBit(2 + 16), 0); // only the low four bits choose the switch

    auto* apartment = new CProElement(PT_WOHNUNG);
    floor.addChild(apartment);
    auto* a = new Room;
    auto* b = new Room;
    apartment->addChild(a);
    apartment->addChild(b);
    auto* bitA = static_cast<IdExtension*>(a->addExtension(std::make_unique<IdExtension>(0x10)));
    b->addExtension(std::make_unique<IdExtension>(0x10));
    EXPECT_EQ(own->getBit(1), 1);
    bitA->setBit(1, false);
    EXPECT_EQ(own->getBit(1), 2);
    own->setBit(1, false);
    EXPECT_EQ(own->getBit(1), 0);
}

// Setting a bit above the rooms reaches every element below that has the extension.
TEST(CProElexTest, SetBitReachesEveryLevelBelow)
{
    CProElement building(PT_GEBAEUDE);
    auto* section = new CProElement(PT_BAUABSCHNITT);
    auto* floor = new Floor;
    auto* room = new Room;
    building.addChild(section);
    section->addChild(floor);
    floor->addChild(room);
    std::vector<CProElex*> extensions;
    for (CProElement* e : std::vector<CProElement*> { &building, section, floor, room })
        extensions.push_back(static_cast<CProElex*>(e->addExtension(std::make_unique<IdExtension>(0x100A0))));
    extensions[0]->setBit(3, false);
    for (CProElex* extension : extensions)
        EXPECT_EQ(extension->getBits() & 0x8u, 0u);
    EXPECT_EQ(extensions[0]->getBit(3), 0);
    extensions[0]->setBit(3, true);
    EXPECT_EQ(extensions[3]->getBit(3), 1);
}

// Reading keeps nothing the class does not consume, and the node is gone afterwards.
TEST(CProElexTest, SetProNodeDropsWhatIsNotConsumed)
{
    RoomExtension extension;
    auto node = std::make_unique<CProNodeBase>(u"HLRaum");
    node->addAttribute(u"Other", u"1:");
    node->addAttribute(u"W", u"12:");
    node->addAttribute(u"W", u"13:"); // repeated: the last one read wins
    node->addChild(u"Child")->addAttribute(u"x", u"y");
    EXPECT_FALSE(extension.setProNode(node.release(), true));
    EXPECT_EQ(extension.value, 13);
    std::unique_ptr<CProNodeBase> written(extension.getProNode());
    EXPECT_EQ(textOf(*written), "[HLRaum]\r\nW:13:\r\n[ENDE_HLRaum]\r\n");
}

// The extension with its own node writes "W" from its table, reads it back and answers
// "W___" for its owner.
TEST(CProElexTest, RoomExtensionFieldsWriteReadAndAnswerByCode)
{
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(RoomExtension));
    Room room;
    auto* extension = static_cast<RoomExtension*>(room.getElex(u"HLRaum"));
    ASSERT_NE(extension, nullptr);
    extension->value = -4;
    std::unique_ptr<CProNodeBase> node(extension->getProNode());
    EXPECT_EQ(textOf(*node), "[HLRaum]\r\nW:-4:\r\n[ENDE_HLRaum]\r\n");
    RoomExtension back;
    back.setProNode(node.release(), true);
    EXPECT_EQ(back.value, -4);
    const DWORD code = dzt::model::makeValueCode("W___");
    EXPECT_EQ(room.getIntValue(code, 0), -4);
    EXPECT_EQ(room.getDoubleValue(code, 0), -4.0);
    extension->value = 0;
    node.reset(extension->getProNode());
    EXPECT_EQ(node->getAttributeCount(), 0u); // 0 is left out
}

// The nameless extension writes "EBT" into its owner's node, reads it back and answers
// "EBT_" for its owner.
TEST(CProElexTest, NamelessExtensionFieldsWriteReadAndAnswerByCode)
{
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(NamelessExtension));
    Room room;
    auto* extension = static_cast<NamelessExtension*>(room.getElex(u"EBT"));
    ASSERT_NE(extension, nullptr);
    extension->text = u"AW:01";
    std::unique_ptr<CProNodeBase> node(room.getProNode());
    ASSERT_NE(node->findAttribute(u"EBT"), nullptr);
    EXPECT_EQ(node->findAttribute(u"EBT")->getValue().str(), u"AW\u00AE01:");
    Room back;
    back.setProNode(node.release(), true);
    EXPECT_EQ(static_cast<NamelessExtension*>(back.getElex(u"EBT"))->text, u"AW:01");
    EXPECT_EQ(CString(back.getStringValue(dzt::model::makeValueCode("EBT_"))), u"AW:01");
    CString copy;
    EXPECT_TRUE(back.copyStringValue(dzt::model::makeValueCode("EBT_"), copy));
    EXPECT_EQ(copy, u"AW:01");
}

} // namespace
