/*
 * Checks what one call of setProjektModified does to the host document, the current project, the
 * undo service and the output pane. SetUp links fakes of the first three and a real pane window
 * into the program's global state, and the tests then read the counters and lists these keep. Log
 * texts travel as window messages to paneProc, which stores them in the fixture's vector. Two
 * tests at the end stand apart and cover the program timestamp and the snip mode flag.
 */
#include "base/host/ProjectModified.h"
#include "tests/testkit/StubProject.h"

#include "base/host/CHostState.h"
#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"
#include "base/host/OutputPane.h"
#include "base/services/ServiceRecord.h"
#include "base/services/UndoServices.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window procedure is a free function, so it reaches the running fixture's log through this
// pointer; while it is null, texts are ignored.
std::vector<std::u16string>* g_paneLog = nullptr;

LRESULT paneProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == UM_OUTPUT_PANE_TEXT && w == kOutputPaneTextLog && g_paneLog)
        g_paneLog->emplace_back(reinterpret_cast<LPCTSTR>(l));
    return DefWindowProc(h, msg, w, l);
}

class FakeDocument : public IHostDocument {
public:
    void SetModifiedFlag(BOOL modified) override { flags.push_back(modified); }
    bool hasJustAutoSaved() override { return false; }
    std::vector<BOOL> flags;
};

class FakeProject : public dzt::test::StubProject {
public:
    IHostDocument* hostDocument() override { return document; }
    void clearDateSet() override { ++dateCleared; }
    IHostDocument* document = nullptr;
    int dateCleared = 0;
};

class ProjectModifiedTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts start at MODIFIED 1, so a count left by an earlier test would break
        // them.
        dzt::host::resetProjectModifiedForTests();
        project.document = &document;
        dzt::host::setCurrentHostProject(&project);
        dzt::services().undo = &undo;
        g_paneLog = &log;
        WNDCLASS wc;
        wc.lpfnWndProc = paneProc;
        wc.lpszClassName = u"PaneLog";
        RegisterClass(&wc);
        dzt::host::setOutputPaneWindow(
            CreateWindowEx(0, u"PaneLog", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    }
    // The log dies with the fixture, so a text that arrives later must find no vector to write to.
    void TearDown() override { g_paneLog = nullptr; }
    struct Undo : dzt::UndoServices {
        void scheduleSnapshot() override { ++restarts; }
        int restarts = 0;
    } undo;
    int& undoRestarts = undo.restarts;
    FakeDocument document;
    FakeProject project;
    std::vector<std::u16string> log;
};

TEST_F(ProjectModifiedTest, WithAProjectOpenEachCallLogsANumberedLine)
{
    getHostState()->projectOpen = 1;
    setProjektModified();
    setProjektModified();
    setProjektModified();
    EXPECT_EQ(log, (std::vector<std::u16string> { u"MODIFIED 1 ", u"MODIFIED 2 ", u"MODIFIED 3 " }));
    EXPECT_EQ(document.flags, (std::vector<BOOL> { TRUE, TRUE, TRUE }));
    EXPECT_EQ(project.dateCleared, 3);
    EXPECT_EQ(undoRestarts, 3);
}

TEST_F(ProjectModifiedTest, WithoutAnOpenProjectNothingIsLoggedOrCounted)
{
    setProjektModified();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dzt::host::modificationCount(), 0u);
    EXPECT_EQ(document.flags.size(), 1u);
    EXPECT_EQ(undoRestarts, 1);
    // The count goes on from where it was when a project opens.
    getHostState()->projectOpen = 1;
    // The number is 1 and not 2 because the call made without an open project was not counted.
    setProjektModified();
    EXPECT_EQ(log, (std::vector<std::u16string> { u"MODIFIED 1 " }));
}

TEST_F(ProjectModifiedTest, WorksWithoutDocumentOrProject)
{
    // The first call has a project but no document, the second has neither; the snapshot is
    // scheduled both times, hence 2 below.
    project.document = nullptr;
    setProjektModified();
    EXPECT_EQ(project.dateCleared, 1);
    dzt::host::setCurrentHostProject(nullptr);
    setProjektModified();
    EXPECT_EQ(undoRestarts, 2);
}

TEST(ProgramTimestampTest, KeepsBothHalves)
{
    // The low half comes first: 0x89ABCDEF ends up in the lower 32 bits.
    setProgramTimestamp(0x89ABCDEF, 0x01234567);
    ULONGLONG v = 0;
    getProgramTimestamp(&v);
    EXPECT_EQ(v, 0x0123456789ABCDEFull);
    getProgramTimestamp(nullptr);
}

TEST(SnipModeTest, StaysSetOnceSet)
{
    dzt::host::resetProjectModifiedForTests();
    EXPECT_EQ(isSnipMode(), 0);
    setSnipMode();
    // A second call tells setting from toggling, which would give 0 again.
    setSnipMode();
    EXPECT_EQ(isSnipMode(), 1);
}

} // namespace
