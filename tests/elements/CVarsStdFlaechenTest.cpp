/*
 * Checks the folder of standard areas and the groups in it. The folder's afterLoad adds the groups
 * that are missing and leaves present ones alone, so it can run repeatedly. A group takes its
 * kind, number text and default name from its short code, which arrives either through
 * setNamePattern or in the third field of "ProEl". Groups also go through a read and write round
 * trip, in which child nodes come back under one common tag.
 */
#include "elements/CVarsStdFlaechen.h"

#include "base/host/ProjectModified.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Renders each group as "kind number name", for example "3 AW Außenwände", so that one vector
// comparison covers content and order. Children of another class are skipped.
std::vector<std::string> groupsOf(const CProElement& folder)
{
    std::vector<std::string> out;
    for (const auto& child : folder.children()) {
        auto* group = dynamic_cast<CVarsStdFlGruppe*>(child.get());
        if (!group)
            continue;
        out.push_back(std::to_string(group->kind()) + " " + dzt::toUtf8(group->getNumberText().view()) + " "
            + dzt::toUtf8(group->getOwnName().view()));
    }
    return out;
}

// The groups in the order in which an empty folder creates them, by rising kind. Kind 10 is
// absent: the code "Z" is understood when read, but the folder does not create such a group.
const std::vector<std::string> kAllGroups = { "1 AF Außenfenster", "2 AT Außentüren", "3 AW Außenwände",
    "4 DA Dächer", "5 IF Innenfenster", "6 IT Innentüren", "7 IW Innenwände", "8 FB Fußböden", "9 DE Decken",
    "11 WG Wintergarten", "12 DF Dachfenster", "13 ABF Abzugsflächen" };

TEST(StandardAreasTest, FolderCompletesItsGroups)
{
    // The plain mode has to come first, because setSnipMode switches the variant on and the loop
    // has no step that switches it off.
    for (bool normVariant : { false, true }) {
        SCOPED_TRACE(normVariant);
        if (normVariant)
            setSnipMode();
        CVarsStdFlaechen folder;
        folder.afterLoad();
        // A copy, so that removing the "WG" entry for the variant leaves the shared list at 12
        // entries and expects 11.
        std::vector<std::string> expected = kAllGroups;
        if (normVariant)
            std::erase(expected, "11 WG Wintergarten");
        EXPECT_EQ(groupsOf(folder), expected);
        for (const auto& child : folder.children())
            EXPECT_EQ(child->getParent(), &folder);
        // A second pass finds them all.
        folder.afterLoad();
        EXPECT_EQ(groupsOf(folder).size(), expected.size());
    }
}

TEST(StandardAreasTest, ExistingGroupsAreKept)
{
    CVarsStdFlaechen folder;
    // A group with its own name, present before loading. It must keep that name and its place at
    // the front.
    auto* walls = new CVarsStdFlGruppe;
    walls->setNamePattern(u"AW");
    walls->setName(u"Meine Wände");
    folder.addChild(walls);
    folder.afterLoad();
    const std::vector<std::string> groups = groupsOf(folder);
    // The size stays at 12 because "AW" is recognised by its code and not created a second time.
    // The assertion also protects the index accesses below.
    ASSERT_EQ(groups.size(), kAllGroups.size());
    EXPECT_EQ(groups[0], "3 AW Meine Wände");
    EXPECT_EQ(groups[1], "1 AF Außenfenster");
}

struct GroupCase {
    const char16_t* pattern;
    const char16_t* name;
    int kind;
    const char* numberText;
    const char* settledName;
};

// The rows cover an empty name filled from the code, a code with a kind but no default name, a
// given name that wins over the default, and an unknown code that leaves everything empty.
const GroupCase kGroupCases[] = {
    { u"IW", u"", 7, "IW", "Innenwände" },
    { u"Z", u"", 10, "Z", "" },
    { u"ABF", u"Eigene", 13, "ABF", "Eigene" },
    { u"iw", u"", 0, "", "" }, // codes are compared exactly
};

TEST(StandardAreasTest, GroupsSettleFromTheirPattern)
{
    for (const GroupCase& row : kGroupCases) {
        SCOPED_TRACE(dzt::toUtf8(row.pattern));
        auto* node = new CProNodeBase(u"StdFlGruppe");
        // For the first row this yields "0:-1:IW::0:0:", with the code in the third field and the
        // empty name in the fourth.
        const std::u16string proEl = std::u16string(u"0:-1:") + row.pattern + u":" + row.name + u":0:0:";
        node->addAttribute(u"ProEl", proEl.c_str());
        node->addAttribute(u"GD", u"1:2:");
        CVarsStdFlGruppe group;
        group.setProNode(node, true);
        group.afterLoad();
        EXPECT_EQ(group.kind(), row.kind);
        EXPECT_EQ(dzt::toUtf8(group.getNumberText().view()), row.numberText);
        EXPECT_EQ(dzt::toUtf8(group.getOwnName().view()), row.settledName);
        // The id field holds -1, so the group must have been given an id of its own by now.
        EXPECT_NE(group.getId(), CProElement::kUnregisteredId);
        EXPECT_NE(group.getId(), CProElement::kNoId);
        EXPECT_TRUE(group.keptAttributes().empty()); // "GD" is dropped
    }
}

TEST(StandardAreasTest, GroupReadsEveryChildAsAStandardArea)
{
    auto* node = new CProNodeBase(u"StdFlGruppe");
    node->addAttribute(u"ProEl", u"0:40:AW:Außenwände:0:0:");
    node->addAttribute(u"Fremd", u"x:");
    node->addChild(u"Raumbauteil")->addAttribute(u"ProEl", u"1:41::Wand 1:0:0:");
    node->addChild(u"Irgendwas")->addAttribute(u"a", u"b:");
    CVarsStdFlGruppe group;
    group.setProNode(node, true);
    // Here the id field holds 40, and a given id is taken over.
    EXPECT_EQ(group.getId(), 40u);
    EXPECT_FALSE(group.canDelete(nullptr));
    // The icon index is not the kind: "AW" has kind 3 but icon 4.
    EXPECT_EQ(group.getIconIndex(), 4);

    std::unique_ptr<CProNodeBase> written(group.getProNode());
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->getChildCount(), 2u);
    // Whatever its tag, a child is a standard area; what it does not know it keeps.
    EXPECT_EQ(written->getChildAt(0)->getName().view(), u"Raumbauteil");
    EXPECT_EQ(written->getChildAt(1)->getName().view(), u"Raumbauteil");
    // The attribute of the former "Irgendwas" node has moved along into the node now tagged
    // "Raumbauteil".
    EXPECT_NE(written->getChildAt(1)->findAttribute(u"a"), nullptr);
    ASSERT_NE(written->findAttribute(u"Fremd"), nullptr);
    // The input had no "GD", and writing does not add one.
    EXPECT_EQ(written->findAttribute(u"GD"), nullptr);
}

TEST(StandardAreasTest, ClassesByName)
{
    CRuntimeClass* groupClass = dzt::model::moduleRuntimeClass("CVarsStdFlGruppe");
    ASSERT_FALSE(dzt::model::isPlaceholderClass(groupClass));
    std::unique_ptr<CObject> made(groupClass->CreateObject());
    EXPECT_NE(dynamic_cast<CVarsStdFlGruppe*>(made.get()), nullptr);
    CVarsStdFlaechen folder;
    EXPECT_EQ(folder.getFlags(), 0x21u);
    EXPECT_EQ(std::u16string(folder.getNodeName()), u"StdFlaechen");
}

} // namespace
