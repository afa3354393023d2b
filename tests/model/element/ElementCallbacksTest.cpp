// Callback walks: an entry removed during a walk is not called afterwards,
// one appended is called in the same walk, and no walk touches a freed entry.

#include "model/element/ElementCallbacks.h"

#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Callbacks append their marks here, so after a walk the string shows which entries ran and in
// what order.
std::string g_log;

// Logs data too: in the nested case "A7" comes from the inner walk and "A0" from the outer one.
void cbA(CProElement*, DWORD data)
{
    g_log += "A" + std::to_string(data);
}
void cbB(CProElement*, DWORD)
{
    g_log += "B";
}
void cbC(CProElement*, DWORD)
{
    g_log += "C";
}
void cbD(CProElement*, DWORD)
{
    g_log += "D";
}
void cbRemoveSelf(CProElement*, DWORD)
{
    g_log += "S";
    removeElementCallback(2, cbRemoveSelf);
}
void cbRemoveNext(CProElement*, DWORD)
{
    g_log += "N";
    removeElementCallback(2, cbB);
}
// cbA has already run when it is removed; the walk must still reach cbB without skipping it, hence
// "A0EB".
void cbRemoveEarlier(CProElement*, DWORD)
{
    g_log += "E";
    removeElementCallback(2, cbA);
}
void cbAppend(CProElement*, DWORD)
{
    g_log += "P";
    // Removing itself first keeps the second walk from appending cbD again: "PBD" is followed by
    // "BD".
    removeElementCallback(2, cbAppend);
    addElementCallback(2, cbD);
}
void cbFireNested(CProElement* e, DWORD)
{
    g_log += "[";
    // Must come before the nested fire, or the inner walk would call this function again and
    // recurse without end.
    removeElementCallback(2, cbFireNested);
    fireElementCallbacks(2, e, 7);
    g_log += "]";
}
void cbRemoveAll(CProElement*, DWORD)
{
    g_log += "X";
    removeElementCallback(2, cbRemoveAll);
    removeElementCallback(2, cbB);
    removeElementCallback(2, cbC);
}

// firstWalk is the log while entries change the list; secondWalk, from an identical fire, shows
// the list the first one left.
struct WalkCase {
    const char* name;
    std::vector<ElementCallback> entries;
    const char* firstWalk;
    const char* secondWalk;
};

const WalkCase kWalkCases[] = {
    { "plain order", { cbA, cbB, cbC }, "A0BC", "A0BC" },
    { "removes itself", { cbRemoveSelf, cbB }, "SB", "B" },
    { "removes the next entry", { cbRemoveNext, cbB, cbC }, "NC", "NC" },
    { "removes an earlier entry", { cbA, cbRemoveEarlier, cbB }, "A0EB", "EB" },
    { "appends an entry", { cbAppend, cbB }, "PBD", "BD" },
    { "nested walk", { cbFireNested, cbA, cbB }, "[A7B]A0B", "A0B" },
    { "removes every other entry", { cbRemoveAll, cbB, cbC, cbA }, "XA0", "A0" },
};

TEST(ElementCallbacksTest, WalksSeeRemovalsAndAppends)
{
    for (const auto& row : kWalkCases) {
        SCOPED_TRACE(row.name);
        dzt::model::ElementCallbacks::reset();
        for (ElementCallback cb : row.entries)
            addElementCallback(2, cb);
        g_log.clear();
        fireElementCallbacks(2, nullptr, 0);
        EXPECT_EQ(g_log, row.firstWalk);
        g_log.clear();
        fireElementCallbacks(2, nullptr, 0);
        EXPECT_EQ(g_log, row.secondWalk);
    }
}

TEST(ElementCallbacksTest, KindsOutsideTheRangeAreIgnored)
{
    addElementCallback(4, cbA);
    addElementCallback(-1, cbA);
    // Counting all eight kinds would also reveal an entry put into another kind's list instead of
    // being dropped.
    for (unsigned kind = 0; kind < 8; ++kind)
        EXPECT_EQ(dzt::model::ElementCallbacks::instance().count(kind), 0);
    addElementCallback(3, cbB);
    g_log.clear();
    fireElementCallbacks(7, nullptr, 0);
    fireElementCallbacks(2, nullptr, 0); // empty list
    // Neither this removal nor the next may take cbB out of kind 3; the final "B" proves it is
    // still listed.
    removeElementCallback(9, cbB);
    removeElementCallback(3, cbC); // not listed
    EXPECT_EQ(g_log, "");
    fireElementCallbacks(3, nullptr, 0);
    EXPECT_EQ(g_log, "B");
}

CProElement* g_created = nullptr;
int g_createdCount = 0;
int g_deletedCount = 0;
enProType g_typeSeenAtDeletion = PT_NONE;
int g_childrenAtDeletion = -1;

void onCreated(CProElement* e, DWORD)
{
    g_created = e;
    ++g_createdCount;
}

void onDeleted(CProElement* e, DWORD)
{
    ++g_deletedCount;
    g_typeSeenAtDeletion = e->getType();
    // Negative means nothing recorded yet. Only the first deletion counts, as the childless room's
    // own announcement would otherwise overwrite the parent's 1 with 0.
    if (g_childrenAtDeletion < 0)
        g_childrenAtDeletion = e->getChildCount();
}

TEST(ElementCallbacksTest, ConstructionAndDestructionFireOncePerElement)
{
    g_createdCount = g_deletedCount = 0;
    g_childrenAtDeletion = -1;
    addElementCallback(dzt::model::kElementCreated, onCreated);
    // A function listed twice is called twice, so the parent alone gives 2. The removal below
    // takes out one entry, so the room adds one more, making 3.
    addElementCallback(dzt::model::kElementCreated, onCreated);
    addElementCallback(dzt::model::kElementDeleted, onDeleted);
    {
        dzt::test::PlainElement parent(PT_WOHNUNG);
        EXPECT_EQ(g_created, &parent);
        EXPECT_EQ(g_createdCount, 2);
        removeElementCallback(dzt::model::kElementCreated, onCreated);
        parent.addChild(new dzt::test::PlainElement(PT_RAUM));
        EXPECT_EQ(g_createdCount, 3);
    }
    // The parent deletes the room it was given, so leaving the block announces both.
    EXPECT_EQ(g_deletedCount, 2);
    // The dying parent still had its child when it was announced.
    EXPECT_EQ(g_childrenAtDeletion, 1);
}

} // namespace
