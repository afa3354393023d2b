/*
 * Sums milliseconds per watch in one process-wide table and reports each total as a share of the
 * time since the last full reset. Two ways of measuring feed the same totals: an object that keeps
 * its own start tick, and start/stop calls that count their nesting in the table. A full reset
 * belongs before the measuring, because the report takes its elapsed time from there.
 */
#include "base/text/CStopWatch.h"

#include "platform/core/CList.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DebugOutput.h"

#include <algorithm>
#include <cstdint>

namespace {

// Watch 255 is never reset or reported.
constexpr int kReportedWatches = 255;

// A BYTE covers exactly the 256 entries, so no range check is needed.
StopWatchTable::Watch& watch(BYTE index)
{
    return StopWatchTable::instance().watches[index];
}

} // namespace

StopWatchTable& StopWatchTable::instance()
{
    static StopWatchTable table;
    return table;
}

void StopWatchTable::resetForTests()
{
    instance() = StopWatchTable();
}

CStopWatch::CStopWatch(BYTE index)
    : m_index(index)
    , m_start(GetTickCount())
{
}

DWORD CStopWatch::stop()
{
    // The unsigned difference stays right when the tick count wraps between the two readings: from
    // 0xFFFFFFF0 to 0x10 it is 32.
    const DWORD elapsed = GetTickCount() - m_start;
    watch(m_index).total += elapsed;
    return elapsed;
}

void startStopWatch(BYTE index)
{
    auto& w = watch(index);
    if (w.depth == 0)
        w.start = GetTickCount();
    ++w.depth;
}

DWORD stopStopWatch(BYTE index)
{
    auto& w = watch(index);
    // A stop without a start leaves the watch usable instead of wrapping its depth.
    if (w.depth == 0)
        return 0;
    if (--w.depth != 0)
        return 0;
    const DWORD elapsed = GetTickCount() - w.start;
    w.total += elapsed;
    return elapsed;
}

void resetStopWatch(BYTE index)
{
    // Clearing the depth also abandons a running measurement: its later stop finds depth 0 and
    // adds nothing.
    auto& w = watch(index);
    w.total = 0;
    w.depth = 0;
}

void resetAllStopWatches()
{
    auto& table = StopWatchTable::instance();
    table.reportStart = GetTickCount();
    for (int i = 0; i < kReportedWatches; ++i)
        resetStopWatch(static_cast<BYTE>(i));
}

CString reportStopWatches(const CStringList* names)
{
    const auto& table = StopWatchTable::instance();
    const DWORD elapsed = GetTickCount() - table.reportStart;
    CString report;
    report.Format(u"/--------[ Stop Watches ]--------\\\nms since last reset: %3u\n\n", elapsed);
    POSITION pos = names ? names->GetHeadPosition() : nullptr;
    for (int i = 0; i < kReportedWatches; ++i) {
        // The name is taken before the test for an empty total, so that the list stays in step
        // with the watch numbers.
        CString name = pos ? names->GetNext(pos) : CString(u"(no Name)");
        const DWORD total = table.watches[i].total;
        if (total == 0)
            continue;
        // In 64 bits, so long totals do not wrap; no elapsed time (a wrapped tick count) shows 0 %.
        const std::uint64_t percent = elapsed ? std::uint64_t(total) * 100 / elapsed : 0;
        // The share can exceed 100 and even 32 bits, so it is capped before it is narrowed for the
        // format.
        report.AppendFormat(u"%3u. %-15s: %u ms (%3u%%)\n", static_cast<unsigned>(i), name.GetString(), total,
            static_cast<DWORD>(std::min<std::uint64_t>(percent, 0xFFFFFFFFu)));
    }
    report += u"\\--------------------------------/\n";
    OutputDebugString(report);
    return report;
}

constinit const dzt::StateRegistration kStopWatchesState { "stopwatches", nullptr, nullptr, &StopWatchTable::resetForTests };
