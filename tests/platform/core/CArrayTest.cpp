/*
 * Drives CArray and the named arrays through growth, insertion, removal and copying, then compares
 * the contents with plain vectors. The small cases chain their steps on one array, so each
 * expectation depends on the edits before it and the steps can't be reordered. Later cases pass
 * bad indices and elements of the array itself, where the array must keep its size and values
 * intact.
 */
#include "platform/core/CArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> contents(const CArray<int, int>& a)
{
    // An empty array has null data and size 0, which gives an empty range and so an empty vector.
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}
} // namespace

TEST(CArrayTest, AddSetSizeAndAccess)
{
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.Add(5), 0);
    EXPECT_EQ(a.Add(6), 1);
    a.SetSize(4);
    EXPECT_EQ(contents(a), (std::vector<int> { 5, 6, 0, 0 }));
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetUpperBound(), 3);
    a[2] = 7;
    a.ElementAt(3) = 8;
    a.SetAt(0, 1);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 6, 7, 8 }));
    a.SetSize(1);
    EXPECT_EQ(contents(a), (std::vector<int> { 1 }));
    a.SetAtGrow(3, 9);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 0, 0, 9 }));
}

TEST(CArrayTest, InsertRemoveAppendCopy)
{
    CArray<int, int> a;
    for (int v : { 1, 2, 3 })
        a.Add(v);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 9, 9, 2, 3 }));
    a.RemoveAt(1, 2);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 2, 3 }));
    // Inserting beyond the end grows the array up to the index first.
    a.InsertAt(5, 4);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 2, 3, 0, 0, 4 }));
    // The count is cut at the end: with six elements, only indices 4 and 5 go, which leaves four.
    a.RemoveAt(4, 100);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 2, 3, 0 }));

    CArray<int, int> b;
    b.Add(7);
    b.InsertAt(0, &a);
    EXPECT_EQ(contents(b), (std::vector<int> { 1, 2, 3, 0, 7 }));
    // Append returns the index of the first added element, here the old size 5. The source is the
    // array itself, so its size must be taken before growing, or the copy would chase its own end.
    EXPECT_EQ(b.Append(b), 5);
    EXPECT_EQ(b.GetSize(), 10);
    a.Copy(b);
    EXPECT_EQ(contents(a), contents(b));
    a.Copy(a);
    EXPECT_EQ(a.GetSize(), 10);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

// Indices outside the array never reach memory; nothing is lost.
struct OutOfRangeRow {
    const char* name;
    INT_PTR index;
};
static const OutOfRangeRow outOfRangeRows[] = {
    { "negative", -1 },
    { "one past the end", 3 },
    { "far beyond", 1000000 },
};

TEST(CArrayTest, OutOfRangeIndicesAreHarmless)
{
    for (const auto& row : outOfRangeRows) {
        SCOPED_TRACE(row.name);
        CStringArray a;
        a.Add(u"a");
        a.Add(u"b");
        a.Add(u"c");
        EXPECT_EQ(a.GetAt(row.index), u"");
        // The write lands in a default element that is handed out by reference. The next read must
        // be empty again, so that element has to be reset between calls.
        a[row.index] = u"written into the default";
        EXPECT_EQ(a[row.index], u"");
        a.SetAt(row.index, u"x");
        a.RemoveAt(row.index);
        EXPECT_EQ(a.GetSize(), 3);
        EXPECT_EQ(a[0], u"a");
        EXPECT_EQ(a[2], u"c");
    }
    CStringArray a;
    a.SetAtGrow(-1, u"x");
    a.InsertAt(-1, u"x");
    a.SetSize(-5);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CArrayTest, ElementsOfTheArrayItselfMayBeAdded)
{
    CStringArray a;
    a.Add(u"self");
    for (int i = 0; i < 50; ++i)
        a.Add(a[0]);
    // The array holds 51 elements here, so three more make 54. SetAtGrow then fills indices 54 to
    // 99 with empty strings before it stores index 100.
    a.InsertAt(0, a[a.GetUpperBound()], 3);
    a.SetAtGrow(100, a[0]);
    EXPECT_EQ(a.GetSize(), 101);
    EXPECT_EQ(a[100], u"self");
    EXPECT_EQ(a[99], u"");
}

TEST(CArrayTest, NamedArrays)
{
    CArray<double> defaultArg;
    defaultArg.Add(1.5);
    EXPECT_EQ(defaultArg[0], 1.5);
    CDWordArray d;
    d.Add(0xFFFFFFFF);
    CByteArray bytes;
    bytes.SetSize(3);
    EXPECT_EQ(bytes[2], 0);
    CWordArray w;
    w.Add(65535);
    CUIntArray u;
    u.Add(1);
    CObArray o;
    o.Add(nullptr);
    CPtrArray p;
    p.Add(&d);
    EXPECT_EQ(d[0], 0xFFFFFFFFu);
    EXPECT_EQ(w[0], 65535);
    EXPECT_EQ(p[0], &d);
    // Index 1 is one past the only element, so the answer is the default, a null pointer.
    EXPECT_EQ(p[1], nullptr);
    EXPECT_EQ(o.GetSize(), 1);

    struct Item {
        int v;
    };
    Item i1 { 4 };
    CTypedPtrArray<CPtrArray, Item*> typed;
    typed.Add(&i1);
    EXPECT_EQ(typed[0]->v, 4);
    EXPECT_EQ(typed.GetAt(5), nullptr);
}
