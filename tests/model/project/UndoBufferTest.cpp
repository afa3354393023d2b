// Undo and redo: one snapshot per burst of modifications on the platform
// clock, at most 25 snapshots, no redo after a new modification, position
// entries that only navigate and are capped, and nothing recorded while a
// load or step runs.

#include "model/project/UndoBuffer.h"
#include "base/host/CAusgabeEintrag.h"
#include "base/host/CHostState.h"
#include "base/host/HostRequests.h"
#include "base/host/ProjectModified.h"
#include "model/project/CProjekt.h"
#include "platform/afx/CHostCallback.h"
#include "platform/core/Utf.h"
#include "platform/sys/Clock.h"
#include "platform/testing/UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NavigatingHost : public CHostCallback {
public:
    INT_PTR request(int code, INT_PTR, INT_PTR b, INT_PTR) override
    {
        if (code == HR_NAVIGATE_TO && b)
            navigations.push_back(reinterpret_cast<CAusgabeEintrag*>(b)->elementId);
        if (code == HR_ACTIVE_MODULE_ID && b)
            *reinterpret_cast<int*>(b) = 16;
        return 0;
    }
    std::vector<DWORD> navigations;
};

class UndoBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before the reset, so the history starts on manual time and moves only
        // when a test advances it.
        dzt::sys::setClock(&clock);
        project->setHostCallback(&host);
        resetUndo(true);
    }
    void TearDown() override
    {
        // The project outlives the fixture, while host and clock are fixture members, so both
        // pointers are taken back before those members are destroyed.
        project->setHostCallback(nullptr);
        dzt::sys::setClock(nullptr);
    }
    // A burst of modifications less than 500 ms apart, then the quiet that takes the snapshot.
    void edit(const char16_t* number, int modifications = 3)
    {
        for (int i = 0; i < modifications; ++i) {
            project->projectNumber = number;
            setProjektModified();
            dzt::drive::advanceTime(200);
        }
        // With the last 200 ms of the loop, 800 ms pass without a modification, which is beyond
        // the 500 ms limit. The gaps inside the burst stay below it.
        dzt::drive::advanceTime(600);
    }
    std::string number() const { return dzt::toUtf8(project->projectNumber.view()); }

    dzt::sys::ManualClock clock;
    NavigatingHost host;
    CProjekt* project = getCurrentProjekt();
};

TEST_F(UndoBufferTest, OneSnapshotPerBurstAndStepsBothWays)
{
    EXPECT_EQ(CSnapshotBuffer::instance().snapshotCount(), 1);
    EXPECT_FALSE(canUndo());
    edit(u"A");
    edit(u"B");
    // The reset leaves one snapshot, and A and B add one each: three entries with the newest at
    // index 2.
    EXPECT_EQ(CSnapshotBuffer::instance().snapshotCount(), 3);
    EXPECT_EQ(CSnapshotBuffer::instance().currentIndex(), 2);

    ASSERT_TRUE(undo());
    EXPECT_EQ(number(), "A");
    ASSERT_TRUE(undo());
    EXPECT_EQ(number(), "");
    EXPECT_FALSE(undo());
    ASSERT_TRUE(redo());
    EXPECT_EQ(number(), "A");
    // Restoring recorded nothing.
    EXPECT_EQ(CSnapshotBuffer::instance().size(), 3);
    EXPECT_EQ(getHostState()->undoSuppressCount, 0);

    // A new modification drops the redo tail.
    edit(u"C");
    EXPECT_FALSE(canRedo());
    // The history was empty, A, B with the index on A. C replaces B, so the size stays 3.
    EXPECT_EQ(CSnapshotBuffer::instance().size(), 3);
    ASSERT_TRUE(undo());
    EXPECT_EQ(number(), "A");
    // Four steps succeeded: three undos and one redo. The refused undo sent no navigation.
    EXPECT_EQ(host.navigations.size(), 4u);
}

TEST_F(UndoBufferTest, AtMostTwentyFiveSnapshots)
{
    for (int i = 0; i < 30; ++i)
        edit(u"x", 1);
    const CSnapshotBuffer& history = CSnapshotBuffer::instance();
    // The first snapshot plus 30 edits make 31, so six are dropped. The number is x each time, so
    // equal content still counts as a new snapshot.
    EXPECT_EQ(history.snapshotCount(), 25);
    EXPECT_EQ(history.size(), 25);
    EXPECT_EQ(history.currentIndex(), 24);
}

TEST_F(UndoBufferTest, PositionsOnlyNavigateAndAreCapped)
{
    edit(u"A");
    recordPosition(7, 16, 1, -1);
    ASSERT_TRUE(undo()); // over the position: navigation only
    EXPECT_EQ(number(), "A");
    EXPECT_EQ(host.navigations.back(), 0u);
    ASSERT_TRUE(redo());
    EXPECT_EQ(host.navigations.back(), 7u);
    ASSERT_TRUE(undo());
    ASSERT_TRUE(undo()); // over the snapshot: the one before
    EXPECT_EQ(number(), "");

    resetUndo(true);
    for (int i = 0; i < 250; ++i)
        recordPosition(static_cast<DWORD>(i), 16, 0, -1);
    const CSnapshotBuffer& history = CSnapshotBuffer::instance();
    // The reset snapshot is not part of the position cap, hence the added 1. The last id, 249,
    // survives, so the older positions give way.
    EXPECT_EQ(history.size(), 1 + CSnapshotBuffer::kMaxPositionsBetweenSnapshots);
    EXPECT_EQ(history.at(history.size() - 1)->elementId, 249u);
    EXPECT_EQ(history.currentIndex(), history.size() - 1);
}

TEST_F(UndoBufferTest, NothingIsRecordedWhileSuppressedOrDisabled)
{
    // The count is shared host state and has to be lowered again as often as it is raised. The
    // whole edit, quiet time included, runs inside the suppressed stretch.
    ++getHostState()->undoSuppressCount;
    edit(u"A");
    recordPosition(1, 16, 0, -1);
    --getHostState()->undoSuppressCount;
    setUndoEnabled(false);
    edit(u"B");
    setUndoEnabled(true);
    EXPECT_EQ(CSnapshotBuffer::instance().size(), 1);
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(getUndoFlag());
}

} // namespace
