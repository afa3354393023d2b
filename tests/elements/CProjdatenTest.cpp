/*
 * Checks the project-data entries and the tree filter: made by class name, written to a node, read
 * back, and asked for their icons and permitted moves. A fake host stands in for the image list,
 * records the bitmaps it is given and answers with a fixed first index, from which the expected
 * icon numbers follow. The last test covers the filter's ownership of its record.
 */
#include "elements/CProjdaten.h"

#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "base/text/CDorSubStr.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Host : dzt::HostServices {
    // Answers 40 as the index of the first added image, so icons taken from this bitmap are 40
    // plus an offset, well apart from the fixed indexes 2 and 6.
    int addHostTreeBitmap(UINT resourceId) override
    {
        bitmaps.push_back(resourceId);
        return 40;
    }
    std::vector<UINT> bitmaps;
};

class ProjectDataTest : public testing::Test {
protected:
    void SetUp() override { dzt::services().host = &m_host; }
    Host m_host;
};

// What a class must show right after creation, and whether it writes a "GD" attribute.
struct EntryCase {
    const char* className;
    enProType type;
    DWORD flags;
    const char16_t* pattern; // null: the type's default
    const char16_t* tag;
    bool writesGd;
};

const EntryCase kEntries[] = {
    { "CProjdatenRoot", PT_PRJDATR, 0xCE5, nullptr, u"PrjDatR", true },
    { "CProjdatenAddr", PT_PRJDATA, 0xCE5, u"PDA$NR2", u"PrjDatA", true },
    { "CProjdatenBemerk", PT_PRJDATB, 0xCE5, u"PDB$NR2", u"PrjDatB", true },
    { "CTreeFilter", PT_TEEFILTER, 0x8C4, u"FZ$NR2", u"TEEFILTER", false },
};

TEST_F(ProjectDataTest, EntriesAreMadeByNameAndRoundTrip)
{
    for (const EntryCase& row : kEntries) {
        SCOPED_TRACE(row.className);
        CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass(row.className);
        ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
        std::unique_ptr<CObject> made(runtimeClass->CreateObject());
        auto* element = dynamic_cast<CProElement*>(made.get());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getType(), row.type);
        // Only the low twelve bits are compared; higher flags are left open.
        EXPECT_EQ(element->getFlags() & 0xFFF, row.flags);
        if (row.pattern) {
            EXPECT_EQ(element->getNamePattern(), CString(row.pattern));
        }
        EXPECT_EQ(std::u16string(element->getNodeName()), row.tag);

        std::unique_ptr<CProNodeBase> node(element->getProNode());
        ASSERT_NE(node, nullptr);
        const CProAttBase* gd = node->findAttribute(u"GD");
        // The filter has no "GD" to read back, so its row ends here.
        if (!row.writesGd) {
            EXPECT_EQ(gd, nullptr);
            continue;
        }
        ASSERT_NE(gd, nullptr);
        EXPECT_TRUE(gd->getValue().view().empty());
        std::unique_ptr<CObject> back(runtimeClass->CreateObject());
        auto* read = dynamic_cast<CProElement*>(back.get());
        // Differs from the real attribute by case alone. Reading must take "GD" and keep "gd" as
        // unknown, which leaves exactly one kept attribute.
        node->addAttribute(u"gd", u"x:"); // exactly "GD" only
        // release() because the element takes the node over; the unique_ptr would delete it a
        // second time.
        read->setProNode(node.release(), true);
        ASSERT_EQ(read->keptAttributes().size(), 1u);
        EXPECT_EQ(read->keptAttributes()[0]->getName().view(), u"gd");
    }
}

TEST_F(ProjectDataTest, ImagesAndMoves)
{
    CProjdatenRoot folder;
    CProjdatenRoot second;
    // The bitmap goes to the host once.
    EXPECT_EQ(m_host.bitmaps, std::vector<UINT>({ 4771 }));
    // Two folders were constructed, yet the host saw one bitmap and its answer 40 is shared
    // through the static base. The address folder shows 40, a single address 42 and a remark 44.
    EXPECT_EQ(CProjdatenRoot::projDataImageBase, 40);
    EXPECT_EQ(folder.getIconIndex(), 2);
    CProjdatenAddr addresses;
    addresses.isFolder = 1;
    CProjdatenAddr address;
    CProjdatenBemerk remark;
    CTreeFilter filter;
    EXPECT_EQ(addresses.getIconIndex(), 40);
    EXPECT_EQ(address.getIconIndex(), 42);
    EXPECT_EQ(remark.getIconIndex(), 44);
    EXPECT_EQ(filter.getIconIndex(), 6);

    EXPECT_FALSE(folder.canBeChildOf(&second));
    for (CProElement* entry : std::initializer_list<CProElement*> { &folder, &addresses, &remark })
        EXPECT_FALSE(entry->canMoveTo(&second));
    // The stub must hand back the very pointer it was given.
    int object = 0;
    EXPECT_EQ(identityStub(&object), &object);
}

TEST_F(ProjectDataTest, FilterOwnsItsRecord)
{
    auto filter = std::make_unique<CTreeFilter>();
    // Both members are filled so that the count of one attribute below shows they are left out on
    // purpose, not because they were empty.
    filter->filterWord = 7;
    filter->filterRecord = new CDorSubStr;
    std::unique_ptr<CProNodeBase> node(filter->getProNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAttributeCount(), 1u); // "ProEl" alone: word and record are not saved
    filter.reset(); // deletes the record (the sanitizer build sees a leak otherwise)
}

} // namespace
