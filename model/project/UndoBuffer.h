#pragma once
// Undo and redo over whole-project snapshots: half a second after the last
// modification the project's tree is kept in a history of at most 25
// snapshots; undo and redo load an earlier or later one through the load road
// and bring the host back to where the step was made. Position entries only
// remember where the user was.

#include "base/services/UndoServices.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <vector>

class CProNodeBase;

struct CZtBufferEntry {
    CZtBufferEntry();
    ~CZtBufferEntry();
    CZtBufferEntry(const CZtBufferEntry&) = delete;
    CZtBufferEntry& operator=(const CZtBufferEntry&) = delete;

    static constexpr int kSnapshot = 0;
    static constexpr int kPosition = 1;

    int kind = kSnapshot;
    CProNodeBase* snapshot = nullptr; // owned; null for a position
    DWORD elementId = 0;
    int viewPage = 0;
    int moduleId = 0;
    int pageDetail = -1;
};

class CSnapshotBuffer {
public:
    static constexpr int kMaxSnapshots = 25;
    // Position entries between two snapshots beyond this drop the oldest of them, so
    // navigation alone never grows the history without bound.
    static constexpr int kMaxPositionsBetweenSnapshots = 100;

    static CSnapshotBuffer& instance();
    // Empties the history and the settings (enabled again).
    static void reset();

    // Drops the redo tail, makes room and appends (taking the entry over).
    void add(std::unique_ptr<CZtBufferEntry> entry);
    void clear();

    int currentIndex() const { return m_currentIndex; }
    int snapshotCount() const { return m_snapshotCount; }
    int size() const { return static_cast<int>(m_entries.size()); }
    CZtBufferEntry* at(int index) const;
    void setCurrentIndex(int index) { m_currentIndex = index; }

private:
    std::vector<std::unique_ptr<CZtBufferEntry>> m_entries;
    int m_currentIndex = -1;
    int m_snapshotCount = 0;
};

// Restarts the 500 ms snapshot timer unless undo is suppressed or disabled; true.
bool scheduleUndoSnapshot();
// Adds a position entry unless undo is suppressed or disabled.
void recordPosition(DWORD elementId, int moduleId, int viewPage, int pageDetail);
// Empties the history; with the flag, stores the current project as its first snapshot.
void resetUndo(bool takeSnapshot);
bool canUndo();
bool canRedo();
bool undo();
bool redo();
bool isUndoEnabled();
void setUndoEnabled(bool enabled);
// False: no operation of the library sets what it reads.
bool getUndoFlag();

namespace dzt::model {

// The undo group of the services record: a modification restarts the snapshot timer.
class ProjectUndoServices : public UndoServices {
public:
    ~ProjectUndoServices() override;
    void scheduleSnapshot() override;
};

// The timer's procedure: takes a snapshot of the project now.
void takeUndoSnapshot();

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kUndoBufferState;
