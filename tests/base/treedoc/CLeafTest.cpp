// A leaf's value seen as fields of a separated record.

#include "base/treedoc/CLeaf.h"
#include "base/text/dorSubStrUtil.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

} // namespace

// With true as third argument the text is stored as it stands and may hold several fields. Without
// it, or with false, the text becomes the only field of a record, so a colon in it must not split
// it.
TEST(CLeafTest, ConstructorStoresRawValuesOrOneFieldRecords)
{
    EXPECT_EQ(utf8(CLeaf(u"k", u"a:b", true).getValue()), "a:b");
    // The field's colon is kept as the record's escape, so the record has one field.
    const CLeaf escaped(u"k", u"a:b");
    EXPECT_NE(utf8(escaped.getValue()), "a:b");
    EXPECT_EQ(utf8(escaped.getTextField(1, u':', u"")), "a:b");
    EXPECT_EQ(utf8(escaped.getTextField(2, u':', u"none")), "none");
    EXPECT_TRUE(CLeaf(u"k").getValue().IsEmpty());
    EXPECT_TRUE(CLeaf(u"k", u"", false).getValue().IsEmpty());
}

TEST(CLeafTest, ReadsFieldsWithTheSharedTokenizer)
{
    // Three fields, each closed by a colon. readField starts the tokenizer and takes the first
    // field; the static calls then go on from there without naming a leaf.
    CLeaf leaf(u"k", u"7:x:2,25:", true);
    CString text;
    ASSERT_TRUE(leaf.readField(text));
    EXPECT_EQ(utf8(text), "7");
    EXPECT_TRUE(CLeaf::readNextField(text));
    EXPECT_EQ(utf8(text), "x");
    double d = 0;
    // False is no failure here: d still gets 2.25, read with a decimal comma. It says that no
    // field follows, while the reads before it returned true.
    EXPECT_FALSE(CLeaf::readNextDoubleField(d));
    EXPECT_DOUBLE_EQ(d, 2.25);

    int n = -1;
    // Starts again at the first field, although the reads above had come to the end of the value.
    EXPECT_TRUE(leaf.readIntField(n));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(utf8(leaf.getField()), "7");

    // A read on another leaf ends this one's.
    ASSERT_TRUE(leaf.startFields());
    CLeaf other(u"o", u"q:r", true);
    ASSERT_TRUE(other.startFields());
    EXPECT_TRUE(CLeaf::readNextField(text));
    EXPECT_EQ(utf8(text), "q");
}

TEST(CLeafTest, EmptyValuesAndLineEnds)
{
    CLeaf empty(u"k");
    CString text(u"kept");
    EXPECT_FALSE(empty.startFields());
    EXPECT_FALSE(empty.hasField());
    EXPECT_FALSE(empty.readField(text));
    // A failed read must leave the caller's text alone, so a default set beforehand survives.
    EXPECT_EQ(utf8(text), "kept");
    EXPECT_TRUE(empty.getField().IsEmpty());

    CLeaf lineEnd(u"k", u"\r\nx", true);
    // The value is not empty, so hasField is true, yet a line end at its start leaves nothing to
    // read. The two calls can't stand in for each other.
    EXPECT_FALSE(lineEnd.startFields());
    EXPECT_TRUE(lineEnd.hasField());

    CLeaf blankFirst(u"k", u":5", true);
    int n = 3;
    // A blank first field counts as read but leaves n at 3. Only with the third argument true does
    // blank become 0.
    EXPECT_TRUE(blankFirst.readIntField(n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(blankFirst.readIntField(n, u':', true));
    EXPECT_EQ(n, 0);
    int next = -1;
    CLeaf::readNextIntField(next);
    EXPECT_EQ(next, 5);
}

struct FieldCase {
    const char16_t* value;
    int n;
    const char* text; // getTextField with the default "D"
    int number; // getIntField with the default -1
};

// Fields count from 1. The default answers only for a missing field: a present one without digits,
// such as "a" or the blank in "a::3", gives 0. A closing separator opens no further field, so
// "12:" has no field 2.
const FieldCase kFieldCases[] = {
    { u"a:b:c", 1, "a", 0 },
    { u"a:b:c", 3, "c", 0 },
    { u"a:b:c", 4, "D", -1 },
    { u"a::3", 2, "", 0 },
    { u"a::3", 3, "3", 3 },
    { u"", 1, "D", -1 },
    { u"12", 1, "12", 12 },
    { u"12:", 2, "D", -1 },
};

TEST(CLeafTest, NumberedFieldsTable)
{
    for (const auto& row : kFieldCases) {
        SCOPED_TRACE(dzt::toUtf8(row.value) + " #" + std::to_string(row.n));
        CLeaf leaf(u"k", row.value, true);
        EXPECT_EQ(utf8(leaf.getTextField(row.n, u':', u"D")), row.text);
        EXPECT_EQ(leaf.getIntField(row.n, u':', -1), row.number);
        EXPECT_DOUBLE_EQ(leaf.getDoubleField(row.n, u':', -1), row.number);
    }
    EXPECT_EQ(utf8(CLeaf(u"k", u"a;b", true).getTextField(2, u';', u"")), "b");
}

struct SetFieldCase {
    const char16_t* value;
    TCHAR separator;
    int n;
    const char* result;
};

// Missing fields before n are filled with blanks: setting field 3 of "x" gives "x::new". The
// separator only says how the old value is split; the result is joined with colons, so "a;b;c"
// becomes "a:b:new".
const SetFieldCase kSetFieldCases[] = {
    { u"x", u':', 3, "x::new" },
    { u"a:b:c", u':', 2, "a:new:c" },
    { u"a:b:c", u':', 1, "new:b:c" },
    { u"a;b;c", u';', 3, "a:b:new" },
    { u"", u':', 1, "new" },
    { u"", u':', 2, ":new" },
};

TEST(CLeafTest, SetFieldTable)
{
    for (const auto& row : kSetFieldCases) {
        SCOPED_TRACE(dzt::toUtf8(row.value) + " #" + std::to_string(row.n));
        CLeaf leaf(u"k", row.value, true);
        EXPECT_TRUE(leaf.setField(row.n, u"new", row.separator));
        EXPECT_EQ(utf8(leaf.getValue()), row.result);
    }
}

TEST(CLeafTest, SetFieldLeavesAReadOfTheSharedTokenizerAlone)
{
    CLeaf reading(u"r", u"1;2;3", true);
    ASSERT_TRUE(reading.startFields(u';'));
    CString text;
    CLeaf::readNextField(text);
    CLeaf other(u"o", u"a:b", true);
    // Both setters run in the middle of a read on another leaf. If they used the shared tokenizer,
    // the next read would not return "2".
    other.setField(2, u"c");
    other.setSingleField(u"s", u';');
    EXPECT_TRUE(CLeaf::readNextField(text));
    EXPECT_EQ(utf8(text), "2");
}

TEST(CLeafTest, SetSingleFieldAndStoreFields)
{
    CLeaf leaf(u"k");
    leaf.setSingleField(u"a:b", u';');
    EXPECT_EQ(utf8(leaf.getTextField(1, u';', u"")), "a:b");
    // The record is built in static state, so the order counts: AddInit begins it, each Add
    // appends a field, and storeFields puts the result into the leaf.
    dorSubStrUtil::AddInit(u':');
    dorSubStrUtil::Add(u"x");
    dorSubStrUtil::Add(4);
    leaf.storeFields();
    EXPECT_EQ(utf8(leaf.getValue()), "x:4");
    leaf.setValue(u"raw:text");
    EXPECT_EQ(utf8(leaf.getValue()), "raw:text");
}
