// Element reading and writing: a tree read from a file node writes back byte
// for byte; foreign nodes and attributes survive a read and write (their
// place may change); what the reader drops on purpose stays dropped; damaged
// nodes read without harm; copies take fresh ids and link partners.

#include "base/services/ServiceRecord.h"
#include "model/element/CProElement.h"

#include "model/element/CProElex.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"
#include "model/pronode/ProNodeFiles.h"
#include "tests/testkit/TestSupport.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dzt::test;

class ElementReadWriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        registerIoTypes();
        dzt::services().cad = &cad;
    }
    void TearDown() override { dzt::services().cad = nullptr; }

    std::unique_ptr<CProNodeBase> fixture(const char* name)
    {
        const std::string bytes = readFileBytes(dataDir() / name);
        return std::unique_ptr<CProNodeBase>(dzt::readProNodeBytes(bytes));
    }

    RecordingCad cad;
};

CProElement* descend(CProElement* element, std::initializer_list<int> path)
{
    for (int index : path)
        element = element ? element->getChildAt(index) : nullptr;
    return element;
}

// A tree already in the written order reads and writes back to the same bytes.
TEST_F(ElementReadWriteTest, FileTreeWritesBackByteForByte)
{
    const std::string original = readFileBytes(dataDir() / "project-element-tree.pro");
    auto node = fixture("project-element-tree.pro");
    ASSERT_TRUE(node);
    IoBuilding building;
    EXPECT_TRUE(building.setProNode(node.release(), true));

    CProElement* room = descend(&building, { 0, 0, 0, 0 });
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getNumber(), 3);
    EXPECT_EQ(room->getId(), 17u);
    EXPECT_EQ(CString(room->getOwnName()), CString(u"Bad"));
    EXPECT_TRUE(room->hasFlag(CProElement::kExpanded));
    EXPECT_EQ(getElementById(17), room);
    EXPECT_EQ(building.getRemark(), CString(u"Altbau\nSanierung"));
    EXPECT_EQ(room->getElex(u"HLRaum")->getRemark(), CString(u"warm"));
    EXPECT_EQ(room->getElex(u"EBT")->getRemark(), CString(u"aus Katalog"));
    EXPECT_EQ(static_cast<IoRoom*>(room)->temperature, 24);
    EXPECT_EQ(room->getChildCount(), 3);
    EXPECT_EQ(room->keptNodes().size(), 1u);

    std::unique_ptr<CProNodeBase> written(building.getProNode());
    ASSERT_TRUE(written);
    EXPECT_EQ(dzt::proNodeFileBytes(*written), original);
}

// Foreign items come back (kept nodes before extensions and children, kept attributes
// after "ProEl"); dropped ones stay dropped; handles go to the drawing maps.
TEST_F(ElementReadWriteTest, ForeignItemsSurviveAndDroppedOnesStayDropped)
{
    auto node = fixture("project-foreign-nodes.pro");
    ASSERT_TRUE(node);
    IoRoom room;
    room.setProNode(node.release(), true);
    std::unique_ptr<CProNodeBase> written(room.getProNode());
    EXPECT_EQ(textOf(*written),
        "[RAUM]\r\n"
        "ProEl:3:40:$NR2:Flur:0:0:\r\n"
        "Nur:\r\n"
        "Bemerkung:bleibt:\r\n"
        "[Fremd]\r\nx:1:\r\n[ENDE_Fremd]\r\n"
        "[Nachzug]\r\n[ENDE_Nachzug]\r\n"
        "[HLRaum]\r\nW:8:\r\nBemerkung:kein Anhang:\r\n[ENDE_HLRaum]\r\n"
        "[Raumbauteil]\r\nProEl:1:41::Tür:0:0:\r\n[ENDE_Raumbauteil]\r\n"
        "[ENDE_RAUM]\r\n");

    ASSERT_EQ(cad.entries.size(), 2u);
    EXPECT_EQ(cad.entries[0].view, dzt::CadView::TwoD);
    EXPECT_EQ(cad.entries[0].drawing, CString(u"DWG7"));
    EXPECT_EQ(cad.entries[0].kind, dzt::CadHandleKind::Entity);
    EXPECT_EQ(cad.entries[0].handle, CString(u"2A"));
    EXPECT_EQ(cad.entries[1].kind, dzt::CadHandleKind::Label);
    EXPECT_EQ(cad.entries[1].handle, CString(u"2B"));
    EXPECT_EQ(cad.entries[1].element, &room);
}

struct ProElCase {
    const char16_t* value;
    bool loading;
    int number;
    const char16_t* pattern;
    const char16_t* name;
    DWORD templateId;
    bool expanded;
};

// The element starts as number 9, name "alt", pattern "P", template 0; its class expands by default.
const ProElCase kProElCases[] = {
    { u"3:17:$NR2:Bad:0:1:", true, 3, u"$NR2", u"Bad", 0, true },
    { u"3:17:$NR2:Bad:0:", true, 3, u"$NR2", u"Bad", 0, true },
    { u"3:17:$NR2:Bad:0:0:", true, 3, u"$NR2", u"Bad", 0, false },
    { u"3:17:B&DNR2:Bad:", true, 3, u"B$NR2", u"Bad", 0, true },
    { u"?:?:?:?:?:?:", true, 9, u"P", u"alt", 0, true },
    { u"::::::", true, 0, u"P", u"alt", 0, true },
    { u"", true, 0, u"P", u"alt", 0, true },
    { u"x:y:$NR2::12:z:", true, 0, u"$NR2", u"alt", 12, false },
};

TEST_F(ElementReadWriteTest, ProElFieldsAndDefaults)
{
    for (const ProElCase& row : kProElCases) {
        SCOPED_TRACE(dzt::toUtf8(row.value));
        IoRoom room;
        room.setFlag(CProElement::kExpandByDefault, true);
        room.setNumberField(9);
        room.setName(u"alt");
        room.setNamePattern(u"P");
        EXPECT_TRUE(room.setProNodeAttribut(u"ProEl", row.value, row.loading));
        EXPECT_EQ(room.getNumber(), row.number);
        EXPECT_EQ(room.getNamePattern(), CString(row.pattern));
        EXPECT_EQ(CString(room.getOwnName()), CString(row.name));
        EXPECT_EQ(room.getTemplateId(), row.templateId);
        EXPECT_EQ(room.hasFlag(CProElement::kExpanded), row.expanded);
        EXPECT_NE(room.getId(), 0u); // registered, whatever the field said
    }
}

// Loading takes the file's id when it is free; a copy keeps a fresh id and pairs with
// the element of the copied id.
TEST_F(ElementReadWriteTest, LoadingTakesFileIdsCopiesLinkPartners)
{
    IoRoom original;
    original.setProNodeAttribut(u"ProEl", u"3:17:$NR2:Bad:0:1:", true);
    EXPECT_EQ(original.getId(), 17u);

    IoRoom clash;
    clash.setProNodeAttribut(u"ProEl", u"3:17:$NR2:Bad:0:1:", true);
    EXPECT_NE(clash.getId(), 17u);
    EXPECT_EQ(getElementById(17), &original);

    IoRoom copy;
    copy.setProNodeAttribut(u"ProEl", u"3:17:$NR2:Bad:0:1:", false);
    EXPECT_NE(copy.getId(), 17u);
    EXPECT_NE(copy.getId(), 0u);
    EXPECT_EQ(copy.getPartner(), &original);
    EXPECT_EQ(original.getPartner(), &copy);
    EXPECT_TRUE(isPartnerListed(&copy));
}

// An element with nothing to say writes no "ProEl", and its empty node is left out.
TEST_F(ElementReadWriteTest, EmptyChildNodesAreLeftOut)
{
    IoApartment apartment;
    apartment.setNumberField(1);
    auto* component = new IoComponent;
    component->setFlag(CProElement::kUnnumbered, true);
    apartment.addChild(component);
    unregisterElementId(component);
    std::unique_ptr<CProNodeBase> node(component->getProNode());
    EXPECT_EQ(node->getAttributeCount(), 0u);
    std::unique_ptr<CProNodeBase> parent(apartment.getProNode());
    EXPECT_EQ(parent->getChildCount(), 0u);
}

// The keep-remark-out byte of the project leaves extension remarks out.
TEST_F(ElementReadWriteTest, ExtensionRemarksFollowTheProjectByte)
{
    IoRoom room;
    room.getElex(u"EBT")->setRemark(u"r1");
    room.getElex(u"HLRaum")->setRemark(u"r2");
    std::unique_ptr<CProNodeBase> with(room.getProNode());
    EXPECT_NE(with->findAttribute(u"EBT_Bemerkung"), nullptr);
    ASSERT_NE(with->findChild(u"HLRaum"), nullptr);
    EXPECT_NE(with->findChild(u"HLRaum")->findAttribute(u"Bemerkung"), nullptr);
    getCurrentProjekt()->setKeepRemarkOut(true);
    std::unique_ptr<CProNodeBase> without(room.getProNode());
    EXPECT_EQ(without->findAttribute(u"EBT_Bemerkung"), nullptr);
    EXPECT_EQ(without->findChild(u"HLRaum"), nullptr); // nothing else in it: left out
}

// Damaged element nodes: unknown children, repeated attributes, empty values and values
// of the wrong kind read without harm, and what is kept comes back unchanged.
struct DamagedCase {
    const char* text;
    const char* written;
};

const DamagedCase kDamagedCases[] = {
    { "[RAUM]\r\nFoo:1:\r\nFoo:2:\r\n[ENDE_RAUM]\r\n", "[RAUM]\r\nFoo:1:\r\nFoo:2:\r\n[ENDE_RAUM]\r\n" },
    { "[RAUM]\r\nProEl:abc:def:::xyz:q:\r\n[ENDE_RAUM]\r\n", nullptr },
    { "[RAUM]\r\nProEl:\r\nAllgBemerkung:\r\nRTI:\r\nEBT:\r\n[ENDE_RAUM]\r\n", nullptr },
    { "[RAUM]\r\nProEl:1:5:a:b:0:0:\r\nProEl:2:6:c:d:0:0:\r\n[ENDE_RAUM]\r\n", nullptr },
    // "::" carries only the separator and goes; a line without separator is a nameless attribute.
    { "[RAUM]\r\n:\r\n::\r\nohne\r\n[ENDE_RAUM]\r\n", "[RAUM]\r\n:\r\n:\r\n[ENDE_RAUM]\r\n" },
    { "[RAUM]\r\n[HLRaum]\r\nW:zehn:\r\n[HLRaum]\r\n[ENDE_HLRaum]\r\n[ENDE_HLRaum]\r\n[ENDE_RAUM]\r\n", nullptr },
    { "[RAUM]\r\n[Raumbauteil]\r\n[Raumbauteil]\r\nProEl:1:2:::0:0:\r\n[ENDE_Raumbauteil]\r\n[ENDE_Raumbauteil]\r\n"
      "[ENDE_RAUM]\r\n",
        nullptr },
    { "[RAUM]\r\n[A]\r\n[B]\r\n[C]\r\nv:1:\r\n[ENDE_C]\r\n[ENDE_B]\r\n[ENDE_A]\r\n[ENDE_RAUM]\r\n",
        "[RAUM]\r\n[A]\r\n[B]\r\n[C]\r\nv:1:\r\n[ENDE_C]\r\n[ENDE_B]\r\n[ENDE_A]\r\n[ENDE_RAUM]\r\n" },
};

TEST_F(ElementReadWriteTest, DamagedNodesReadWithoutHarm)
{
    for (const DamagedCase& row : kDamagedCases) {
        SCOPED_TRACE(row.text);
        auto node = parseText(row.text);
        ASSERT_TRUE(node);
        for (bool loading : { true, false }) {
            auto copy = std::make_unique<CProNodeBase>();
            copy->copyFrom(*node);
            std::string text;
            {
                IoRoom room;
                EXPECT_TRUE(room.setProNode(copy.release(), loading));
                std::unique_ptr<CProNodeBase> written(room.getProNode());
                ASSERT_TRUE(written);
                text = textOf(*written);
            }
            if (row.written && loading) {
                EXPECT_EQ(text, row.written);
            }
            // What was written reads again to the same text (its id is free again).
            IoRoom again;
            again.setProNode(parseText(text).release(), true);
            std::unique_ptr<CProNodeBase> rewritten(again.getProNode());
            EXPECT_EQ(textOf(*rewritten), text);
        }
    }
}

// Read as a copy, child nodes of tags that cannot move are dropped; a file load keeps them.
TEST_F(ElementReadWriteTest, CopiesDropNodesThatCannotMove)
{
    const char* text = "[RAUM]\r\n[TEEFILTER]\r\n[ENDE_TEEFILTER]\r\n[XYZ]\r\n[ENDE_XYZ]\r\n"
                       "[SaniElem]\r\nProEl:1:30::WC:0:0:\r\n[ENDE_SaniElem]\r\n[ENDE_RAUM]\r\n";
    IoRoom loaded;
    loaded.setProNode(parseText(text).release(), true);
    EXPECT_EQ(loaded.getChildCount(), 2); // filter and fixture
    EXPECT_EQ(loaded.keptNodes().size(), 1u);
    IoRoom copied;
    copied.setProNode(parseText(text).release(), false);
    ASSERT_EQ(copied.getChildCount(), 1);
    EXPECT_EQ(copied.getChildAt(0)->getType(), PT_SANIELEM);
    EXPECT_TRUE(copied.keptNodes().empty());
}

// copyFrom reads the source's node as a copy: same data, own id, partners.
TEST_F(ElementReadWriteTest, CopyFromTakesDataWithFreshIds)
{
    IoRoom source;
    source.setProNode(parseText("[RAUM]\r\nProEl:2:50:$NR2:Flur:0:0:\r\nRTI:20:\r\n[SaniElem]\r\n"
                                "ProEl:1:51::WC:0:0:\r\n[ENDE_SaniElem]\r\n[ENDE_RAUM]\r\n")
                          .release(),
        true);
    IoRoom copy;
    copy.copyFrom(&source);
    EXPECT_EQ(copy.getNumber(), 2);
    EXPECT_EQ(copy.temperature, 20);
    EXPECT_NE(copy.getId(), 50u);
    ASSERT_EQ(copy.getChildCount(), 1);
    EXPECT_NE(copy.getChildAt(0)->getId(), 51u);
    EXPECT_EQ(copy.getChildAt(0)->getPartner(), source.getChildAt(0));
}

// The room writes its "RTI" after the base's attributes, reads it back and answers "RTI_".
TEST_F(ElementReadWriteTest, RoomFieldsWriteReadAndAnswerByCode)
{
    IoRoom room;
    room.setNumberField(2);
    room.temperature = 21;
    std::unique_ptr<CProNodeBase> node(room.getProNode());
    EXPECT_EQ(textOf(*node), "[RAUM]\r\nProEl:2:0:::0:0:\r\nRTI:21:\r\n[ENDE_RAUM]\r\n");
    IoRoom back;
    back.setProNode(node.release(), true);
    EXPECT_EQ(back.temperature, 21);
    const DWORD code = dzt::model::makeValueCode("RTI_");
    EXPECT_EQ(back.getIntValue(code, 0), 21);
    EXPECT_EQ(back.getDoubleValue(code, 0), 21.0);
    DWORD_PTR value = 0;
    EXPECT_TRUE(back.getProperty(code, value));
    EXPECT_EQ(value, 21u);
    EXPECT_FALSE(back.setDoubleValue(code, 5)); // an int field takes no double
    EXPECT_EQ(back.temperature, 21);
}

// Regression: cloning reads the copy as a copy (data, fresh ids) but leaves the original
// as it was: its partner field, and those of its children, are not touched.
TEST_F(ElementReadWriteTest, CloningLeavesTheOriginalAndItsPartnerUnchanged)
{
    IoApartment apartment;
    apartment.setProNode(parseText("[WOHNUNG]\r\nProEl:1:70::W:0:0:\r\n"
                                   "[RAUM]\r\nProEl:2:71:$NR2:Bad:0:0:\r\nRTI:22:\r\n[SaniElem]\r\n"
                                   "ProEl:1:72::WC:0:0:\r\n[ENDE_SaniElem]\r\n[ENDE_RAUM]\r\n[ENDE_WOHNUNG]\r\n")
                             .release(),
        true);
    ASSERT_EQ(apartment.getChildCount(), 1);
    auto* original = static_cast<IoRoom*>(apartment.getChildAt(0));
    CProElement* fixture = original->getChildAt(0);
    ASSERT_NE(fixture, nullptr);
    // A partner from a copy still in progress stays the original's partner.
    for (bool partnered : { false, true }) {
        SCOPED_TRACE(partnered ? "partnered" : "alone");
        IoRoom earlier;
        if (partnered)
            linkPartners(&earlier, original);
        CProElement* expected = partnered ? &earlier : nullptr;
        const std::size_t listed = dzt::model::PartnerList::instance().size();

        auto* clone = static_cast<IoRoom*>(apartment.addChild(original, CProElement::kClone));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->temperature, 22);
        EXPECT_NE(clone->getId(), 71u);
        ASSERT_EQ(clone->getChildCount(), 1);
        EXPECT_NE(clone->getChildAt(0)->getId(), 72u);

        EXPECT_EQ(original->getPartner(), expected);
        EXPECT_EQ(fixture->getPartner(), nullptr);
        EXPECT_EQ(original->getId(), 71u);
        EXPECT_EQ(original->getNumber(), 2);
        EXPECT_EQ(original->getOwnName(), CString(u"Bad"));
        EXPECT_EQ(dzt::model::PartnerList::instance().size(), listed);
        EXPECT_FALSE(isPartnerListed(clone));
        apartment.removeChild(clone, true);
        if (partnered)
            dzt::model::PartnerList::instance().clearLinks();
    }
}

// Merging: children found by handle or by number and name take the node; others are made;
// children the drawing shows that the import did not bring go.
TEST_F(ElementReadWriteTest, MergeMatchesByHandleAndByNumberAndName)
{
    IoApartment apartment;
    apartment.setProNode(parseText("[WOHNUNG]\r\nProEl:1:60::W:0:0:\r\n"
                                   "[RAUM]\r\nProEl:1:61::Bad:0:0:\r\nRTI:20:\r\n[ENDE_RAUM]\r\n"
                                   "[RAUM]\r\nProEl:2:62::Flur:0:0:\r\nCad3D:E1::L1:\r\n[ENDE_RAUM]\r\n"
                                   "[RAUM]\r\nProEl:3:63::Alt:0:0:\r\nCad2D:E9:::\r\n[ENDE_RAUM]\r\n"
                                   "[ENDE_WOHNUNG]\r\n")
                             .release(),
        true);
    ASSERT_EQ(apartment.getChildCount(), 3);
    CProElement* bad = apartment.getChildAt(0);
    CProElement* flur = apartment.getChildAt(1);

    EXPECT_TRUE(apartment.mergeProNode(parseText("[WOHNUNG]\r\nProEl:9:9::X:0:0:\r\n"
                                                 "[RAUM]\r\nProEl:1:0::Bad:0:0:\r\n[ENDE_RAUM]\r\n"
                                                 "[RAUM]\r\nProEl:7:0::Umbenannt:0:0:\r\nCad3D:E1:::\r\n[ENDE_RAUM]\r\n"
                                                 "[RAUM]\r\nProEl:5:0::Neu:0:0:\r\n[ENDE_RAUM]\r\n"
                                                 "[UNBEKANNT]\r\n[ENDE_UNBEKANNT]\r\n[ENDE_WOHNUNG]\r\n")
                                           .release(),
        0));
    EXPECT_EQ(apartment.getNumber(), 1); // this level keeps its own data
    ASSERT_EQ(apartment.getChildCount(), 3);
    EXPECT_EQ(apartment.getChildAt(0), bad);
    EXPECT_EQ(apartment.getChildAt(1), flur);
    EXPECT_EQ(CString(apartment.getChildAt(2)->getOwnName()), CString(u"Neu"));
    EXPECT_EQ(cad.touched.back(), &apartment);
}

// A destroyed element leaves the drawings' maps: its handles no longer find it.
TEST_F(ElementReadWriteTest, DestroyedElementsLeaveTheHandleMaps)
{
    IoApartment apartment;
    apartment.setProNode(parseText("[WOHNUNG]\r\nProEl:1:60::W:0:0:\r\n"
                                   "[RAUM]\r\nProEl:1:61::Bad:0:0:\r\nCad2D:E5:D7:L5:\r\n[ENDE_RAUM]\r\n"
                                   "[RAUM]\r\nProEl:2:62::Alt:0:0:\r\nCad3D:E9:::\r\n[ENDE_RAUM]\r\n"
                                   "[ENDE_WOHNUNG]\r\n")
                             .release(),
        true);
    ASSERT_EQ(apartment.getChildCount(), 2);
    using dzt::CadHandleKind;
    using dzt::CadView;
    CProElement* kept = apartment.getChildAt(1);
    ASSERT_EQ(cad.findElementByHandle(CadView::ThreeD, nullptr, u"E9", CadHandleKind::Entity), kept);
    EXPECT_TRUE(apartment.removeChild(apartment.getChildAt(0), true));
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"D7", u"E5", CadHandleKind::Entity), nullptr);
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"D7", u"L5", CadHandleKind::Label), nullptr);
    EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, nullptr, u"E9", CadHandleKind::Entity), kept);
}

// Regression: ids from a file that bring the next id up to the last one gave
// the next new element the id that marks unregistered elements; it never left
// the registry, and a later element taking that id as its template met a
// deleted one. Every element of the tree leaves the registry with it.
TEST_F(ElementReadWriteTest, AFreshIdAfterTheLastLeavesTheRegistry)
{
    {
        IoApartment apartment;
        apartment.setProNode(fixture("fuzz-fresh-id-after-the-last.pro").release(), true);
        ASSERT_EQ(apartment.getChildCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const DWORD id = apartment.getChildAt(i)->getId();
            EXPECT_NE(id, CProElement::kUnregisteredId);
            EXPECT_EQ(getElementById(id), apartment.getChildAt(i));
        }
    }
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().size(), 0u);
}

// Without CAD maps the handles an element read stay with it and are written
// back, so a project saved without the CAD side loses none of them.
TEST_F(ElementReadWriteTest, HandlesNoMapTakesAreWrittenBack)
{
    dzt::services().cad = nullptr;
    const std::string room = "[RAUM]\r\nProEl:1:61::Bad:0:0:\r\nCad2D:E5:D7:L5:\r\nCad3D:E9:::\r\n[ENDE_RAUM]\r\n";
    IoApartment apartment;
    apartment.setProNode(parseText("[WOHNUNG]\r\nProEl:1:60::W:0:0:\r\n" + room + "[ENDE_WOHNUNG]\r\n").release(), true);
    ASSERT_EQ(apartment.getChildCount(), 1);
    std::unique_ptr<CProNodeBase> written(apartment.getChildAt(0)->getProNode());
    ASSERT_TRUE(written);
    const std::string text = textOf(*written);
    EXPECT_NE(text.find("Cad2D:E5:D7:L5:"), std::string::npos) << text;
    EXPECT_NE(text.find("Cad3D:E9:::"), std::string::npos) << text;
}

// Extension attributes that no extension consumes are not kept: they are not written again.
TEST_F(ElementReadWriteTest, UnconsumedExtensionAttributesAreDropped)
{
    IoComponent component;
    component.setProNode(parseText("[Raumbauteil]\r\nProEl:1:90::W:0:0:\r\nEBT:AW01:\r\nAnders_Bemerkung:x:\r\n"
                                   "[ENDE_Raumbauteil]\r\n")
                             .release(),
        true);
    std::unique_ptr<CProNodeBase> written(component.getProNode());
    EXPECT_EQ(textOf(*written), "[Raumbauteil]\r\nProEl:1:90::W:0:0:\r\n[ENDE_Raumbauteil]\r\n");
}

// A class that renumbers on paste takes a number from its parent when read as a copy.
TEST_F(ElementReadWriteTest, RenumberOnPasteTakesTheParentsNextNumber)
{
    IoApartment apartment;
    for (int number : { 1, 2 }) {
        auto* room = new IoRoom;
        room->setNumberField(number);
        apartment.addChild(room);
    }
    auto* pasted = new IoRoom;
    pasted->setFlag(CProElement::kRenumberOnPaste, true);
    pasted->setParentField(&apartment);
    pasted->setProNodeAttribut(u"ProEl", u"1:5::Kopie:0:0:", false);
    EXPECT_EQ(pasted->getNumber(), 3);
    apartment.addChild(pasted);

    IoRoom loaded;
    loaded.setFlag(CProElement::kRenumberOnPaste, true);
    loaded.setParentField(&apartment);
    loaded.setProNodeAttribut(u"ProEl", u"1:6::Datei:0:0:", true);
    EXPECT_EQ(loaded.getNumber(), 1);
    loaded.setParentField(nullptr);
}

// A damaged file nesting components far deeper than any project reads without exhausting
// the stack, and the deep part comes back unchanged.
TEST_F(ElementReadWriteTest, DeepNestingIsKeptNotRecursedInto)
{
    registerChildType(PT_RAUMBAUTEIL, PT_RAUMBAUTEIL, RUNTIME_CLASS(IoComponent), u"Raumbauteil", u"Raumbauteil", true);
    std::string text = "[RAUM]\r\n";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        text += "[Raumbauteil]\r\nProEl:1:0::T:0:0:\r\n";
    for (int i = 0; i < depth; ++i)
        text += "[ENDE_Raumbauteil]\r\n";
    text += "[ENDE_RAUM]\r\n";
    auto node = parseText(text);
    ASSERT_TRUE(node);
    std::string written;
    {
        IoRoom room;
        room.setProNode(node.release(), true);
        int levels = 0;
        for (CProElement* e = &room; e->getChildCount() > 0; e = e->getChildAt(0))
            ++levels;
        EXPECT_LT(levels, 250);
        std::unique_ptr<CProNodeBase> out(room.getProNode());
        written = textOf(*out);
    }
    // Every level is written back (those made into elements carry their new ids).
    auto reread = parseText(written);
    int nodes = 0;
    for (const CProNodeBase* n = reread.get(); n && n->getFirstChild(); n = n->getFirstChild())
        ++nodes;
    EXPECT_EQ(nodes, depth);
}

} // namespace

namespace {

// Reading what the elements wrote is a fixed point: after one read the tree
// stands in the order a second read gives, so a save and a reopen move nothing.
TEST_F(ElementReadWriteTest, ReadingWhatWasWrittenIsAFixedPoint)
{
    const char* const fixtures[] = { "element-template-sibling-order.pro", "project-element-tree.pro",
        "fuzz-second-proel-number-zero.pro", "fuzz-question-mark-last-field.pro", "fuzz-template-sibling-order.pro",
        "fuzz-number-past-int-max.pro" };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        auto read = [](std::unique_ptr<CProNodeBase> node) {
            IoApartment root;
            root.setProNode(node.release(), true);
            std::unique_ptr<CProNodeBase> written(root.getProNode());
            return written ? textOf(*written) : std::string();
        };
        const std::string first = read(fixture(name));
        ASSERT_FALSE(first.empty());
        const std::string second = read(parseText(first));
        EXPECT_EQ(second, first);
        EXPECT_EQ(read(parseText(second)), second);
    }
}

} // namespace
