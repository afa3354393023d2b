// Elements on the clipboard: the payload, the preparation of a pasted tree,
// and a paste under a new parent with fresh ids and the copied numbers.

#include "model/element/ElementClipboard.h"

#include "base/host/ProjectModified.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace dzt::test;

class ElementClipboardTest : public testing::Test {
protected:
    void SetUp() override { registerIoTypes(); }

    // An apartment with a room that holds two components and a fixture, read from a file.
    std::unique_ptr<IoApartment> makeApartment()
    {
        auto apartment = std::make_unique<IoApartment>();
        apartment->setProNode(parseText("[WOHNUNG]\r\nProEl:1:70::Links:0:0:\r\n"
                                        "[RAUM]\r\nProEl:4:71:$NR2:Bad:0:1:\r\nRTI:24:\r\n"
                                        "[KreisZone]\r\nz:1:\r\n[ENDE_KreisZone]\r\n"
                                        "[Raumbauteil]\r\nProEl:1:72::Wand:0:0:\r\n"
                                        "[KreisZone]\r\n[ENDE_KreisZone]\r\n[ENDE_Raumbauteil]\r\n"
                                        "[Raumbauteil]\r\nProEl:2:73::Fenster:71:0:\r\n[ENDE_Raumbauteil]\r\n"
                                        "[SaniElem]\r\nProEl:1:74::WC:0:0:\r\n[ENDE_SaniElem]\r\n"
                                        "[TEEFILTER]\r\n[ENDE_TEEFILTER]\r\n"
                                        "[ENDE_RAUM]\r\n[ENDE_WOHNUNG]\r\n")
                                  .release(),
            true);
        return apartment;
    }

    std::u16string clipboardText()
    {
        std::u16string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE data = GetClipboardData(elementClipboardFormat())) {
            text.assign(static_cast<const char16_t*>(GlobalLock(data)), GlobalSize(data) / 2);
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
};

// The payload: the node text without indentation and its 16-bit zero, size length * 2 + 2.
TEST_F(ElementClipboardTest, CopyPutsNodeTextUnderThePrivateFormat)
{
    IoRoom room;
    room.setProNode(parseText("[RAUM]\r\nProEl:1:80::Flur:0:0:\r\n[ENDE_RAUM]\r\n").release(), true);
    ASSERT_TRUE(room.copyToClipboard());
    const std::u16string expected = u"[RAUM]\r\nProEl:1:80::Flur:0:0:\r\n[ENDE_RAUM]\r\n";
    EXPECT_EQ(clipboardText(), expected + u'\0');
    EXPECT_EQ(room.getId(), 80u); // the element itself is unchanged
}

// The memory is had first: when it cannot be had, the clipboard keeps what it held.
TEST_F(ElementClipboardTest, FailedAllocationLeavesTheClipboardAlone)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL old = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4);
    SetClipboardData(CF_UNICODETEXT, old);
    CloseClipboard();

    IoRoom room;
    room.setNumberField(1);
    dzt::win::failGlobalAllocForTests(1);
    EXPECT_FALSE(room.copyToClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(elementClipboardFormat()));
}

TEST_F(ElementClipboardTest, CopyFailsWhenTheClipboardIsHeldElsewhere)
{
    ASSERT_TRUE(OpenClipboard(reinterpret_cast<HWND>(0x1234)));
    IoRoom room;
    room.setNumberField(1);
    EXPECT_FALSE(room.copyToClipboard());
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(elementClipboardFormat()));
}

struct PrepareCase {
    const char* before;
    const char* after;
};

const PrepareCase kPrepareCases[] = {
    { "[A]\r\nProEl:3:17:$NR2:Bad:5:1:\r\n[ENDE_A]\r\n", "[A]\r\nProEl:3:0:$NR2:Bad:0:\r\n[ENDE_A]\r\n" },
    { "[A]\r\nx:1:\r\n[ENDE_A]\r\n", "[A]\r\nx:1:\r\n[ENDE_A]\r\n" },
    { "[A]\r\nProEl:\r\n[ENDE_A]\r\n", "[A]\r\nProEl:0:0:::0:\r\n[ENDE_A]\r\n" },
    { "[A]\r\n[KreisZone]\r\n[ENDE_KreisZone]\r\n[B]\r\n[KreisZone]\r\n[ENDE_KreisZone]\r\n"
      "ProEl:1:2:&r:x&ny:3:0:\r\n[ENDE_B]\r\n[kreiszone]\r\n[ENDE_kreiszone]\r\n[ENDE_A]\r\n",
        "[A]\r\n[B]\r\nProEl:1:0:&r:x&ny:0:\r\n[ENDE_B]\r\n[kreiszone]\r\n[ENDE_kreiszone]\r\n[ENDE_A]\r\n" },
};

TEST_F(ElementClipboardTest, PrepareNodeForPaste)
{
    for (const PrepareCase& row : kPrepareCases) {
        SCOPED_TRACE(row.before);
        auto node = parseText(row.before);
        prepareNodeForPaste(node.get());
        EXPECT_EQ(textOf(*node), row.after);
    }
    prepareNodeForPaste(nullptr);

    // As deep as the parser allows, without recursion: the zone at the bottom goes too.
    auto deep = std::make_unique<CProNodeBase>(u"A");
    CProNodeBase* bottom = deep.get();
    for (int i = 0; i < 9000; ++i) {
        bottom = bottom->addChild(u"B");
        bottom->addAttribute(u"ProEl", u"1:2:p:n:3:1:");
    }
    bottom->addChild(u"KreisZone");
    prepareNodeForPaste(deep.get());
    EXPECT_EQ(bottom->getChildCount(), 0u);
    EXPECT_EQ(bottom->findAttribute(u"ProEl")->getValue(), u"1:0:p:n:0:");
}

// A room copied from one apartment and pasted under another: fresh ids for it and its
// children, the same numbers and names, no template links, no circuit zones, no filter.
TEST_F(ElementClipboardTest, PasteUnderNewParentGivesFreshIds)
{
    auto source = makeApartment();
    CProElement* room = source->getChildAt(0);
    ASSERT_EQ(room->getChildCount(), 4);
    ASSERT_TRUE(room->copyToClipboard());

    IoApartment target;
    target.setNumberField(2);
    target.setModifiedFlag(false);
    const DWORD before = dzt::host::modificationCount();
    CProElement* pasted = pasteElementFromClipboard(&target, PT_RAUM);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getParent(), &target);
    EXPECT_EQ(pasted->getNumber(), 4);
    EXPECT_EQ(CString(pasted->getOwnName()), CString(u"Bad"));
    EXPECT_EQ(pasted->getNamePattern(), CString(u"$NR2"));
    EXPECT_EQ(static_cast<IoRoom*>(pasted)->temperature, 24);
    EXPECT_NE(pasted->getId(), 71u);
    EXPECT_EQ(getElementById(pasted->getId()), pasted);
    EXPECT_FALSE(pasted->hasFlag(CProElement::kExpanded)); // the class's default
    EXPECT_TRUE(target.isModified());
    EXPECT_EQ(dzt::host::modificationCount(), before); // no project open: nothing logged
    EXPECT_TRUE(pasted->keptNodes().empty());

    ASSERT_EQ(pasted->getChildCount(), 3); // the filter stays behind
    const struct {
        enProType type;
        int number;
        const char16_t* name;
        DWORD oldId;
    } expected[]
        = { { PT_RAUMBAUTEIL, 1, u"Wand", 72 }, { PT_RAUMBAUTEIL, 2, u"Fenster", 73 }, { PT_SANIELEM, 1, u"WC", 74 } };
    for (int i = 0; i < 3; ++i) {
        CProElement* child = pasted->getChildAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(child->getType(), expected[i].type);
        EXPECT_EQ(child->getNumber(), expected[i].number);
        EXPECT_EQ(CString(child->getOwnName()), CString(expected[i].name));
        EXPECT_NE(child->getId(), expected[i].oldId);
        EXPECT_NE(child->getId(), 0u);
        EXPECT_EQ(child->getTemplateId(), 0u);
        EXPECT_TRUE(child->keptNodes().empty());
    }
}

// Nothing in the private format, or no valid text in it: nothing is created.
TEST_F(ElementClipboardTest, PasteWithoutValidDataCreatesNothing)
{
    IoApartment target;
    EXPECT_EQ(pasteElementFromClipboard(&target, PT_RAUM), nullptr);

    const std::u16string garbage = u"kein ProNode";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, garbage.size() * 2); // no terminating zero
    std::memcpy(GlobalLock(memory), garbage.data(), garbage.size() * 2);
    GlobalUnlock(memory);
    SetClipboardData(elementClipboardFormat(), memory);
    CloseClipboard();
    EXPECT_EQ(pasteElementFromClipboard(&target, PT_RAUM), nullptr);
    EXPECT_EQ(target.getChildCount(), 0);

    IoRoom room;
    room.setNumberField(1);
    ASSERT_TRUE(room.copyToClipboard());
    EXPECT_EQ(pasteElementFromClipboard(&target, static_cast<enProType>(9999)), nullptr);
    EXPECT_EQ(target.getChildCount(), 0);
}

// A room of a class that renumbers on paste takes the next free number under its new parent.
class RenumberRoom : public IoRoom {
    DECLARE_DYNCREATE(RenumberRoom)
public:
    RenumberRoom() { m_flags |= kRenumberOnPaste; }
    ~RenumberRoom() override;
};
RenumberRoom::~RenumberRoom() = default;
IMPLEMENT_DYNCREATE(RenumberRoom, CObject)

TEST(ElementClipboardRenumberTest, PastedRoomTakesTheNextNumber)
{
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(RenumberRoom), u"RAUM", u"Raum", true);
    registerIoTypes();
    IoApartment target;
    for (int number = 1; number <= 4; ++number) {
        auto* room = new IoRoom;
        room->setNumberField(number);
        target.addChild(room);
    }
    IoRoom copied;
    copied.setProNode(parseText("[RAUM]\r\nProEl:4:90:$NR2:Bad:0:0:\r\n[ENDE_RAUM]\r\n").release(), true);
    ASSERT_TRUE(copied.copyToClipboard());
    CProElement* pasted = pasteElementFromClipboard(&target, PT_RAUM);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetRuntimeClass(), RUNTIME_CLASS(RenumberRoom));
    EXPECT_EQ(pasted->getNumber(), 5);
    EXPECT_NE(pasted->getId(), 90u);
    EXPECT_EQ(pasted->getPartner(), nullptr); // the pasted tree carries no id to pair with
}

} // namespace
