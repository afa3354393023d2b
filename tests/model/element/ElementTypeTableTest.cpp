// The table of element types and node tags: every row maps type to tag and
// tag back to type, and no (parent type, tag) pair stands twice.

#include "model/element/ElementTypeTable.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using dzt::model::elementTypeTable;

// Raises only the letters a to z, by subtracting 32: 'r' (114) becomes 'R' (82). Umlauts and
// digits pass unchanged. The text must not be null, because its first character is read at once.
std::u16string upper(const char16_t* s)
{
    std::u16string out;
    for (; *s; ++s)
        out += (*s >= u'a' && *s <= u'z') ? char16_t(*s - 32) : *s;
    return out;
}

TEST(ElementTypeTableTest, EveryRowRoundTripsTypeToTagToType)
{
    for (const auto& row : elementTypeTable()) {
        SCOPED_TRACE(row.typeName);
        ASSERT_NE(row.tag, nullptr);
        EXPECT_EQ(dzt::model::elementTypeOfTag(row.parent, row.tag), row.type);
        // The tag returned may differ from the row's own when a type has several tags, so it is
        // looked up again under the same parent instead of being compared as text.
        const char16_t* tag = dzt::model::nodeTagOfType(row.type, row.parent);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(dzt::model::elementTypeOfTag(row.parent, tag), row.type);
        EXPECT_STREQ(dzt::model::elementTypeName(row.type), row.typeName);
    }
}

TEST(ElementTypeTableTest, NoParentAndTagPairTwice)
{
    std::set<std::pair<int, std::u16string>> seen;
    for (const auto& row : elementTypeTable()) {
        SCOPED_TRACE(row.typeName);
        // The second member of emplace's result is false when the key is already there.
        // Upper-casing makes "Raum" and "RAUM" under one parent the same key, so rows that differ
        // only in case count as duplicates.
        EXPECT_TRUE(seen.emplace(row.parent, upper(row.tag)).second);
    }
}

// One lookup and its expected answer. PT_NONE as the type means that the tag has no meaning under
// that parent, as with BAUTAB under PT_PROJEKT.
struct SharedTag {
    const char16_t* tag;
    enProType parent;
    enProType type;
};

// Tags that name two types on purpose, told apart by the parent.
const SharedTag kSharedTags[] = {
    { u"RAUM", PT_WOHNUNG, PT_RAUM },
    { u"raum", PT_STDFLGRUPPE, PT_RAUMVORLAGE },
    { u"Variablen", PT_STAMMDATEN, PT_VARIABLEN },
    { u"Variablen", PT_VARIABLEN, PT_VARSRAUMLISTE },
    { u"BAUTAB", PT_BAUTAB, PT_BAUTAB },
    { u"BAUTAB", PT_PROJEKT, PT_NONE },
    { u"ZTPROJEKT8", PT_NONE, PT_PROJEKT },
    { u"ProjRootItem", PT_PROJEKT, PT_PROJEKT },
};

TEST(ElementTypeTableTest, SharedTagsDependOnTheParent)
{
    for (const auto& row : kSharedTags) {
        SCOPED_TRACE(dzt::toUtf8(row.tag));
        EXPECT_EQ(dzt::model::elementTypeOfTag(row.parent, row.tag), row.type);
    }
}

TEST(ElementTypeTableTest, BaseRegistrationsComeFirstInOrder)
{
    auto base = dzt::model::baseTypeRegistrations();
    // Stops the test on a wrong size, since front and back need a span that is not empty.
    ASSERT_EQ(base.size(), 31u);
    EXPECT_EQ(base.front().type, PT_GEBAEUDE);
    EXPECT_EQ(base.front().parent, PT_PROJEKT);
    EXPECT_EQ(base.back().type, PT_PRJDATB);
    int notMovable = 0;
    for (const auto& row : base) {
        EXPECT_NE(row.displayKey, nullptr);
        notMovable += row.movable ? 0 : 1;
    }
    EXPECT_EQ(notMovable, 3); // standard-area groups, tree filters, backup entries
    // Past the first 31 rows of the full table no display key is set, so the key separates the
    // base rows from the rest.
    for (const auto& row : elementTypeTable().subspan(base.size()))
        EXPECT_EQ(row.displayKey, nullptr);
}

} // namespace
