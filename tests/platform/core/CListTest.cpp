/*
 * Tests the linked list through its positions, opaque handles that are passed back to walk, edit
 * or remove. Walks move a position by reference until it turns null, and both directions are
 * compared so that a broken back link shows up. Much of the code feeds in positions whose node is
 * gone or belongs elsewhere, which must give default elements and change nothing except through
 * insertion. A long random run then compares the list with std::list.
 */
#include "platform/core/CList.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

namespace {

std::vector<CString> contents(const CStringList& list)
{
    std::vector<CString> out;
    // GetNext returns the current element and moves pos on in the same call; pos turns null after
    // the last one, and for an empty list it is null from the start.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

std::vector<CString> reversed(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using Texts = std::vector<CString>;

void fill(CStringList& list, std::initializer_list<const char16_t*> texts)
{
    for (auto t : texts)
        list.AddTail(t);
}

} // namespace

TEST(CListTest, AddInsertAndWalkBothWays)
{
    CStringList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);

    POSITION b = list.AddTail(u"b");
    list.AddHead(u"a");
    POSITION d = list.AddTail(u"d");
    // The list is a, b, d at this point. The next three calls put c before d, e after d and b2
    // after b, so both saved positions must survive edits around them.
    list.InsertBefore(d, u"c");
    list.InsertAfter(d, u"e");
    list.InsertAfter(b, u"b2");
    EXPECT_EQ(contents(list), (Texts { u"a", u"b", u"b2", u"c", u"d", u"e" }));
    EXPECT_EQ(reversed(list), (Texts { u"e", u"d", u"c", u"b2", u"b", u"a" }));
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetSize(), 6);
    EXPECT_EQ(list.GetHead(), u"a");
    EXPECT_EQ(list.GetTail(), u"e");
    EXPECT_EQ(list.GetAt(b), u"b");
    list.SetAt(b, u"B");
    EXPECT_EQ(list.GetAt(b), u"B");
    // A null position inserts at the ends.
    list.InsertBefore(nullptr, u"first");
    list.InsertAfter(nullptr, u"last");
    EXPECT_EQ(list.GetHead(), u"first");
    EXPECT_EQ(list.GetTail(), u"last");
}

TEST(CListTest, RemoveHeadTailAndAt)
{
    CStringList list;
    fill(list, { u"a", u"b", u"c", u"d" });
    EXPECT_EQ(list.RemoveHead(), u"a");
    EXPECT_EQ(list.RemoveTail(), u"d");
    list.RemoveAt(list.Find(u"b"));
    EXPECT_EQ(contents(list), (Texts { u"c" }));
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    // Empty list: default elements, nothing breaks.
    EXPECT_EQ(list.RemoveHead(), u"");
    EXPECT_EQ(list.RemoveTail(), u"");
    EXPECT_EQ(list.GetHead(), u"");
    EXPECT_EQ(list.GetTail(), u"");
    // Emptying the list must leave head and tail usable, so that a first element added afterwards
    // is linked at both ends.
    list.AddTail(u"again");
    EXPECT_EQ(contents(list), (Texts { u"again" }));
}

TEST(CListTest, FindAndFindIndex)
{
    CStringList list;
    fill(list, { u"x", u"y", u"x", u"z" });
    POSITION first = list.Find(u"x");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    // The search begins after the given position, not at it. Starting from the first x therefore
    // finds the one at index 2, and starting from that one finds nothing.
    POSITION second = list.Find(u"x", first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(u"x", second), nullptr);
    EXPECT_EQ(list.Find(u"none"), nullptr);
    EXPECT_EQ(list.FindIndex(3), list.GetTailPosition());
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CListTest, AddListCopiesElementsAndToleratesItself)
{
    CStringList a, b;
    fill(a, { u"1", u"2" });
    fill(b, { u"3", u"4" });
    a.AddTail(&b);
    // The block keeps its own order at the front: 3, 4 comes before the old elements, not 4, 3 as
    // repeated single AddHead calls would give.
    a.AddHead(&b);
    EXPECT_EQ(contents(a), (Texts { u"3", u"4", u"1", u"2", u"3", u"4" }));
    EXPECT_EQ(b.GetCount(), 2);
    // Adding a list to itself repeats its elements once instead of looping forever.
    b.AddTail(&b);
    EXPECT_EQ(contents(b), (Texts { u"3", u"4", u"3", u"4" }));
    b.AddHead(&b);
    EXPECT_EQ(b.GetCount(), 8);
    // The cast picks the overload that takes a list. A null list adds nothing, so the count stays
    // at 6.
    a.AddTail(static_cast<const CStringList*>(nullptr));
    EXPECT_EQ(a.GetCount(), 6);
}

// A stale or foreign position answers "none" everywhere and never reaches another node.
struct StaleRow {
    const char* name;
    // Builds the bad position and may edit the list while doing so, which is why the test records
    // its reference state only afterwards.
    std::function<POSITION(CStringList& list, CStringList& other)> make;
};
static const StaleRow staleRows[] = {
    { "removed node",
        [](CStringList& list, CStringList&) {
            POSITION p = list.Find(u"b");
            list.RemoveAt(p);
            return p;
        } },
    { "removed node whose slot was reused",
        [](CStringList& list, CStringList&) {
            POSITION p = list.Find(u"b");
            list.RemoveAt(p);
            // If the slot is reused, the old position and the new node share a place and a value.
            // The position must therefore carry something that tells the two uses of the slot
            // apart.
            list.AddTail(u"b"); // same value, likely the same slot
            return p;
        } },
    { "list emptied and refilled",
        [](CStringList& list, CStringList&) {
            POSITION p = list.GetHeadPosition();
            list.RemoveAll();
            fill(list, { u"a", u"c" });
            return p;
        } },
    { "position of another list", [](CStringList&, CStringList& other) { return other.GetHeadPosition(); } },
    { "made-up value", [](CStringList&, CStringList&) { return reinterpret_cast<POSITION>(std::uintptr_t(0x1234)); } },
    { "made-up slot far beyond",
        [](CStringList&, CStringList&) { return reinterpret_cast<POSITION>((std::uintptr_t(7) << 32) | 0xFFFFFF); } },
};

TEST(CListTest, StalePositionsAnswerNone)
{
    for (const auto& row : staleRows) {
        SCOPED_TRACE(row.name);
        CStringList list, other;
        fill(list, { u"a", u"b", u"c" });
        fill(other, { u"o1", u"o2" });
        POSITION stale = row.make(list, other);
        // Taken after make, since several rows remove or refill elements. From here to the
        // insertions the contents must not change.
        Texts before = contents(list);
        INT_PTR count = list.GetCount();

        EXPECT_EQ(list.GetAt(stale), u"");
        list.GetAt(stale) = u"written into the default";
        EXPECT_EQ(list.GetAt(stale), u"");
        // GetNext and GetPrev write to their argument, so each works on a copy and stale keeps its
        // value for the later calls.
        POSITION walk = stale;
        EXPECT_EQ(list.GetNext(walk), u"");
        EXPECT_EQ(walk, nullptr);
        walk = stale;
        EXPECT_EQ(list.GetPrev(walk), u"");
        EXPECT_EQ(walk, nullptr);
        list.SetAt(stale, u"lost?");
        list.RemoveAt(stale);
        // A bad start position ends the search with null. It must not fall back to the head, where
        // "a" may well be found.
        EXPECT_EQ(list.Find(u"a", stale), nullptr);
        EXPECT_EQ(contents(list), before);
        EXPECT_EQ(list.GetCount(), count);
        EXPECT_EQ(contents(other), (Texts { u"o1", u"o2" }));

        // Insertion at a stale position keeps the element, at the end it names.
        list.InsertBefore(stale, u"head");
        list.InsertAfter(stale, u"tail");
        EXPECT_EQ(list.GetHead(), u"head");
        EXPECT_EQ(list.GetTail(), u"tail");
    }
}

TEST(CListTest, RemoveWhileWalkingWithSavedPosition)
{
    CList<int, int> list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The current position is saved because GetNext moves pos past it. Removing cur then
        // leaves pos on a live node; removing first would end the walk early.
        POSITION cur = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(cur);
    }
    std::vector<int> odd;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        odd.push_back(list.GetNext(pos));
    EXPECT_EQ(odd, (std::vector<int> { 1, 3, 5, 7, 9 }));

    // Removing every node through saved positions empties the list.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        POSITION cur = pos;
        list.GetPrev(pos);
        list.RemoveAt(cur);
    }
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CListTest, RemovingTheNextNodeEndsTheWalkSafely)
{
    CList<int, int> list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(i);
    std::vector<int> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        int v = list.GetNext(pos);
        seen.push_back(v);
        // After 1 is read, pos names the node holding 2. Once that is removed, the next GetNext
        // returns the default 0 and sets pos to null, so 3 is never visited and the result is 0,
        // 1, 0.
        if (v == 1)
            list.RemoveAt(pos); // pos now names a removed node
    }
    EXPECT_EQ(seen, (std::vector<int> { 0, 1, 0 }));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(CListTest, ReferencesStayValidWhileListGrows)
{
    CStringList list(2);
    // The reference is taken before 100 more elements arrive. Storage that moved its elements
    // while growing would leave it dangling, so nodes have to stay where they are.
    CString& first = list.GetAt(list.AddTail(u"first"));
    for (int i = 0; i < 100; ++i)
        list.AddTail(u"more");
    EXPECT_EQ(first, u"first");
    // An element of the list itself may be added.
    list.AddTail(list.GetHead());
    EXPECT_EQ(list.GetTail(), u"first");
}

class CListTestItem {
public:
    int id;
};

TEST(CTypedPtrListTest, KeepsTypedPointers)
{
    CListTestItem a { 1 }, b { 2 };
    CTypedPtrList<CPtrList, CListTestItem*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    POSITION pos = list.GetHeadPosition();
    CListTestItem* p = list.GetNext(pos);
    EXPECT_EQ(p->id, 1);
    EXPECT_EQ(list.GetNext(pos)->id, 2);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(list.Find(&b), list.GetTailPosition());
    // A stale position answers a null pointer.
    POSITION gone = list.GetHeadPosition();
    list.RemoveHead();
    // The typed wrapper must turn the default element into a null pointer of the item type, just
    // as the untyped list does.
    EXPECT_EQ(list.GetAt(gone), nullptr);

    CObList objects;
    EXPECT_EQ(objects.GetHead(), nullptr);
    // A null literal is added as an element.
    list.AddTail(nullptr);
    list.AddHead(nullptr);
    // RemoveHead left only b, so the two null pointers bring the count to 3; null counts as an
    // ordinary element here.
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetTail(), nullptr);
}

// Random edits through positions against std::list; every position handed out stays checkable.
TEST(CListTest, ChurnMatchesStdList)
{
    CList<int, int> list;
    std::list<int> model;
    // Positions are not dropped when their node is removed, so as the run goes on more of the
    // picks are dead.
    std::vector<POSITION> handed; // live and dead positions
    unsigned seed = 777;
    auto next = [&] {
        // A fixed seed and unsigned arithmetic that wraps make each run use the same sequence. The
        // result lies between 0 and 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int step = 0; step < 5000; ++step) {
        int op = static_cast<int>(next() % 6);
        // Null until something has been handed out, which also covers edits with a null position.
        POSITION at = handed.empty() ? nullptr : handed[next() % handed.size()];
        // Locate `at` in the model by walking both lists in step.
        auto modelIt = model.begin();
        bool found = false;
        // The comparison comes before the step, so modelIt points at the matching element when the
        // loop breaks. A null or dead position matches no node and leaves found false.
        for (POSITION p = list.GetHeadPosition(); p; ++modelIt) {
            if (p == at) {
                found = true;
                break;
            }
            list.GetNext(p);
        }
        switch (op) {
        case 0:
            handed.push_back(list.AddTail(step));
            model.push_back(step);
            break;
        case 1:
            handed.push_back(list.AddHead(step));
            model.push_front(step);
            break;
        case 2:
            handed.push_back(list.InsertBefore(at, step));
            // A position that is not in the list makes InsertBefore add at the head, and the model
            // has to follow. InsertAfter likewise falls back to the tail.
            model.insert(found ? modelIt : model.begin(), step);
            break;
        case 3:
            handed.push_back(list.InsertAfter(at, step));
            model.insert(found ? std::next(modelIt) : model.end(), step);
            break;
        // Values 4 and 5 both end here, so removal is drawn about twice as often as any single
        // kind of insertion. With a dead position it must do nothing.
        default:
            list.RemoveAt(at);
            if (found)
                model.erase(modelIt);
            break;
        }
        // Stops at the first step where the sizes part, since later steps would only repeat the
        // damage.
        ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(model.size())) << step;
    }
    std::vector<int> walked;
    for (POSITION p = list.GetHeadPosition(); p;)
        walked.push_back(list.GetNext(p));
    EXPECT_EQ(walked, std::vector<int>(model.begin(), model.end()));
    std::vector<int> back;
    for (POSITION p = list.GetTailPosition(); p;)
        back.push_back(list.GetPrev(p));
    EXPECT_EQ(back, std::vector<int>(model.rbegin(), model.rend()));
}
