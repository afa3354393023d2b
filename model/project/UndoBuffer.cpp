/*
 * Keeps a linear history of entries, some owning a whole project tree and others just a place in
 * the project, and a current index that undo and redo move through it. A modification restarts a
 * timer whose expiry adds a snapshot, while a position is added at once. Both go through
 * CSnapshotBuffer::add, which cuts the redo tail and applies the limits. Undo and redo first move
 * the index, then load a snapshot if the project state differs, and navigate last. A suppress
 * counter in the host state is raised meanwhile, so that scheduling and position recording do
 * nothing.
 */
#include "model/project/UndoBuffer.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CHostState.h"
#include "base/host/HostRequests.h"
#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <malloc.h>

namespace {

constexpr UINT_PTR kSnapshotTimerId = 21547;
constexpr UINT kSnapshotDelay = 500;
constexpr UINT kUndoRestoring = 0x5A9; // WM_USER + 425

BYTE g_enabled = 1;
UINT_PTR g_timer = 0;
std::unique_ptr<CSnapshotBuffer>& buffer()
{
    static std::unique_ptr<CSnapshotBuffer> history;
    return history;
}

// The host's counter and the local switch are independent; either one is enough to block
// scheduling and position entries.
bool suppressed()
{
    return getHostState()->undoSuppressCount > 0 || !g_enabled;
}

void killSnapshotTimer()
{
    if (g_timer) {
        KillTimer(nullptr, g_timer);
        g_timer = 0;
    }
}

void onSnapshotTimer(HWND, UINT, UINT_PTR, DWORD)
{
    dzt::model::takeUndoSnapshot();
}

// Works as a scope guard on a counter, not a flag, so nested scopes keep undo suppressed until the
// outermost one ends, also on an early return.
class UndoSuppressed {
public:
    UndoSuppressed() { ++getHostState()->undoSuppressCount; }
    ~UndoSuppressed() { --getHostState()->undoSuppressCount; }
    UndoSuppressed(const UndoSuppressed&) = delete;
    UndoSuppressed& operator=(const UndoSuppressed&) = delete;
};

std::unique_ptr<CZtBufferEntry> snapshotEntry(DWORD elementId, int viewPage)
{
    auto entry = std::make_unique<CZtBufferEntry>();
    entry->kind = CZtBufferEntry::kSnapshot;
    // The entry takes over this tree and deletes it in its destructor. pageDetail keeps its
    // default of -1, as a snapshot has no page detail to record.
    entry->snapshot = getCurrentProjekt()->getProNode();
    entry->elementId = elementId;
    entry->viewPage = viewPage;
    entry->moduleId = hostGetActiveModuleId();
    return entry;
}

void restore(const CZtBufferEntry& from)
{
    // Sent, not posted: the host has handled the message before the project is reset.
    if (HWND mainWindow = getHostState()->hostMainWnd)
        SendMessage(mainWindow, kUndoRestoring, 0, 0);
    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    // A copy is loaded so that the history keeps its own tree and the same entry can be restored
    // again by a later undo or redo.
    auto* copy = new CProNodeBase();
    copy->copyFrom(*from.snapshot);
    project->loadFromProNode(copy, u"", false);
}

void navigateTo(const CZtBufferEntry& target)
{
    CAusgabeEintrag record;
    record.moduleId = target.moduleId;
    record.viewPage = target.viewPage;
    record.elementId = target.elementId;
    record.pageDetail = target.pageDetail;
    hostNavigateTo(&record);
}

} // namespace

CZtBufferEntry::CZtBufferEntry() = default;

CZtBufferEntry::~CZtBufferEntry()
{
    delete snapshot;
}

CSnapshotBuffer& CSnapshotBuffer::instance()
{
    std::unique_ptr<CSnapshotBuffer>& history = buffer();
    // Made again on demand, because reset() destroys the object and does not just empty it.
    if (!history)
        history = std::make_unique<CSnapshotBuffer>();
    return *history;
}

void CSnapshotBuffer::reset()
{
    // Stopped before the buffer goes; a timer still running would call takeUndoSnapshot, which
    // would build a new history.
    killSnapshotTimer();
    buffer().reset();
    g_enabled = 1;
}

CZtBufferEntry* CSnapshotBuffer::at(int index) const
{
    // The sign is tested before the cast, so the empty history's index of -1 gives null.
    return index >= 0 && index < size() ? m_entries[static_cast<std::size_t>(index)].get() : nullptr;
}

void CSnapshotBuffer::clear()
{
    m_entries.clear();
    m_currentIndex = -1;
    m_snapshotCount = 0;
}

void CSnapshotBuffer::add(std::unique_ptr<CZtBufferEntry> entry)
{
    if (!entry)
        return;
    // Everything behind the current entry is the redo tail. After this loop the current entry is
    // the last one, which is why the increment at the end lands on the new entry.
    while (size() > m_currentIndex + 1) {
        if (m_entries.back()->snapshot)
            --m_snapshotCount;
        m_entries.pop_back();
    }
    bool dropped = false;
    // Entries leave from the front, and the current index moves down with each because the rest
    // shift. With 25 snapshots and no positions, index 0 goes, the current index falls from 24 to
    // 23, and the append brings it back to 24.
    while (m_snapshotCount >= kMaxSnapshots && !m_entries.empty()) {
        if (m_entries.front()->snapshot)
            --m_snapshotCount;
        m_entries.erase(m_entries.begin());
        --m_currentIndex;
        dropped = true;
    }
    if (!entry->snapshot) {
        // Count the positions behind the last snapshot; the oldest of them goes first.
        int positions = 0;
        int oldest = -1;
        // Walks back from the end and stops at the nearest snapshot, so "oldest" ends as the first
        // position of the trailing run. With 100 in that run, the 101st replaces the oldest.
        for (int i = size() - 1; i >= 0 && !m_entries[static_cast<std::size_t>(i)]->snapshot; --i) {
            ++positions;
            oldest = i;
        }
        if (positions >= kMaxPositionsBetweenSnapshots && oldest >= 0) {
            m_entries.erase(m_entries.begin() + oldest);
            --m_currentIndex;
        }
    }
    // Project trees can be large, so the freed heap is handed back to the system, but not on the
    // common path where nothing was dropped from the front.
    if (dropped)
        malloc_trim(0);
    if (entry->snapshot)
        ++m_snapshotCount;
    m_entries.push_back(std::move(entry));
    ++m_currentIndex;
}

bool scheduleUndoSnapshot()
{
    if (suppressed())
        return true;
    killSnapshotTimer();
    // The id that SetTimer returns is kept, not the one passed in, since killSnapshotTimer needs
    // it. Killing the previous timer first makes a burst of changes end in one snapshot.
    g_timer = SetTimer(nullptr, kSnapshotTimerId, kSnapshotDelay, &onSnapshotTimer);
    return true;
}

void recordPosition(DWORD elementId, int moduleId, int viewPage, int pageDetail)
{
    if (suppressed())
        return;
    auto entry = std::make_unique<CZtBufferEntry>();
    entry->kind = CZtBufferEntry::kPosition;
    entry->elementId = elementId;
    entry->moduleId = moduleId;
    entry->viewPage = viewPage;
    entry->pageDetail = pageDetail;
    CSnapshotBuffer::instance().add(std::move(entry));
}

void resetUndo(bool takeSnapshot)
{
    CSnapshotBuffer& history = CSnapshotBuffer::instance();
    history.clear();
    // The first snapshot gets index 0, so canUndo() stays false until something follows it.
    if (takeSnapshot)
        history.add(snapshotEntry(0, 0));
}

bool canUndo()
{
    // Index 0 is the oldest entry and has nothing before it to go back to.
    return CSnapshotBuffer::instance().currentIndex() > 0;
}

bool canRedo()
{
    const CSnapshotBuffer& history = CSnapshotBuffer::instance();
    return history.currentIndex() >= 0 && history.currentIndex() < history.size() - 1;
}

bool undo()
{
    CSnapshotBuffer& history = CSnapshotBuffer::instance();
    if (history.currentIndex() < 1)
        return false;
    const int noted = history.at(history.currentIndex())->kind;
    history.setCurrentIndex(history.currentIndex() - 1);
    // Refers into the history, so the entries must stay in place until navigateTo has used it.
    const CZtBufferEntry& target = *history.at(history.currentIndex());
    // Should loading or navigating call recordPosition, it returns at once; otherwise the new
    // entry would cut off the redo tail.
    UndoSuppressed suppress;
    // Leaving a position crosses no snapshot, so the project is already right and navigating is
    // enough. Leaving a snapshot needs the nearest one at or before the target: with snapshot,
    // position, snapshot and index 2 current, undo loads entry 0 and navigates to entry 1.
    if (noted != CZtBufferEntry::kPosition) {
        for (int i = history.currentIndex(); i >= 0; --i) {
            if (const CZtBufferEntry* entry = history.at(i); entry->snapshot) {
                restore(*entry);
                break;
            }
        }
    }
    navigateTo(target);
    return true;
}

bool redo()
{
    CSnapshotBuffer& history = CSnapshotBuffer::instance();
    if (history.currentIndex() < 0 || history.currentIndex() >= history.size() - 1)
        return false;
    const int noted = history.at(history.currentIndex())->kind;
    history.setCurrentIndex(history.currentIndex() + 1);
    const CZtBufferEntry& target = *history.at(history.currentIndex());
    UndoSuppressed suppress;
    // Between two neighbouring positions no snapshot can lie, so the loaded project stays and just
    // the place changes.
    if (!(noted == CZtBufferEntry::kPosition && target.kind == CZtBufferEntry::kPosition)) {
        for (int i = history.currentIndex(); i < history.size(); ++i) {
            if (const CZtBufferEntry* entry = history.at(i); entry->snapshot) {
                restore(*entry);
                break;
            }
        }
    }
    navigateTo(target);
    return true;
}

bool isUndoEnabled()
{
    return g_enabled != 0;
}

void setUndoEnabled(bool enabled)
{
    // Gates scheduling and position entries; undo(), redo() and resetUndo() do not look at it.
    g_enabled = enabled ? 1 : 0;
}

bool getUndoFlag()
{
    return false;
}

namespace dzt::model {

ProjectUndoServices::~ProjectUndoServices() = default;

void ProjectUndoServices::scheduleSnapshot()
{
    scheduleUndoSnapshot();
}

void takeUndoSnapshot()
{
    // A timer set by SetTimer repeats until killed, so this makes it fire once per scheduling.
    killSnapshotTimer();
    CProElement* current = hostGetCurrentElement();
    // Id 0 stands for no current element.
    const DWORD id = current ? current->getId() : 0;
    CSnapshotBuffer::instance().add(snapshotEntry(id, hostGetElementViewPage(id)));
}

} // namespace dzt::model

// The unary plus turns the lambda into a plain function pointer, and constinit forces the record
// to be built at compile time, so it does not depend on the order in which other statics are
// initialised.
constinit const dzt::StateRegistration kUndoBufferState { "undo buffer", +[] { CSnapshotBuffer::instance(); },
    &CSnapshotBuffer::reset, &CSnapshotBuffer::reset };
