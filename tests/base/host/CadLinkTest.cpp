/*
 * Tests isCadLinkUsable and syncCadAndCheckProjekt between a fake host project and a scriptable
 * CAD library loaded at run time. The project records the passes run on it, while the library
 * keeps its own log of bracket calls, and the tests compare both. SetUp establishes a usable link
 * with an available, idle connection, an opening bracket and a live main window; each test then
 * changes the conditions it is about.
 */
#include "base/host/CadLink.h"
#include "tests/testkit/StubProject.h"

#include "base/host/HostRequests.h"
#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"
#include "base/locale/SiblingLibraries.h"
#include "platform/afx/CHostCallback.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CadHost : public CHostCallback {
public:
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR) override
    {
        // Only the product-flags request with arguments 0 and 1 is granted; other requests get 0,
        // as does this one once hasCad is off.
        return code == HR_HAS_PRODUCT_FLAGS && a == 0 && b == 1 && hasCad ? 1 : 0;
    }
    bool hasCad = true;
};

class FakeDocument : public IHostDocument {
public:
    void SetModifiedFlag(BOOL) override { }
    bool hasJustAutoSaved() override { return autoSaved; }
    bool autoSaved = false;
};

// Only the addresses matter: they pass as element pointers that the fake compares and never
// dereferences.
int g_projectElement;
int g_someElement;

class FakeProject : public dzt::test::StubProject {
public:
    explicit FakeProject(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    CHostCallback* hostCallback() override { return &host; }
    IHostDocument* hostDocument() override { return &document; }
    void checkProjekt() override { m_log.push_back("check"); }
    CProElement* asElement() override { return reinterpret_cast<CProElement*>(&g_projectElement); }
    void syncElementCad(CProElement* e) override { m_log.push_back("sync " + name(e)); }
    void markElementModified(CProElement* e, int a, bool b) override
    {
        // The two arguments are joined without a space, so 0 and false give "modified element 00".
        m_log.push_back("modified " + name(e) + " " + std::to_string(a) + std::to_string(b));
    }
    void updateElementLabels(CProElement* e) override { m_log.push_back("labels " + name(e)); }
    static std::string name(CProElement* e)
    {
        // Any pointer other than the project's own reads as "element".
        return e == reinterpret_cast<CProElement*>(&g_projectElement) ? "project" : "element";
    }
    CadHost host;
    FakeDocument document;

private:
    std::vector<std::string>& m_log;
};

// The stand-in's script operations, found in the loaded CAD library.
struct CadScript {
    void (*script)(std::int32_t available, std::int32_t busy, std::int32_t bracketOpens) = nullptr;
    HWND (*mainWindow)(std::int32_t create) = nullptr;
    const char16_t* (*callLog)(std::int32_t clear) = nullptr;
};

class CadLinkTest : public testing::Test {
protected:
    // The library's state outlives a fixture, so the script, the window and the call log are set
    // afresh for each test. The asserts come before the first call through the looked-up pointers.
    void SetUp() override
    {
        dzt::host::setCurrentHostProject(&project);
        dzt::host::cad::connectionAvailable(0); // binds the library
        HMODULE cadModule = dzt::siblings::cadCon.module();
        ASSERT_NE(cadModule, nullptr) << "the CAD stand-in was not found";
        cad.script = reinterpret_cast<decltype(cad.script)>(GetProcAddress(cadModule, "dztCadScript"));
        cad.mainWindow = reinterpret_cast<decltype(cad.mainWindow)>(GetProcAddress(cadModule, "dztCadMainWindow"));
        cad.callLog = reinterpret_cast<decltype(cad.callLog)>(GetProcAddress(cadModule, "dztCadCallLog"));
        ASSERT_TRUE(cad.script && cad.mainWindow && cad.callLog);
        cad.script(1, 0, 1);
        cad.mainWindow(1);
        cad.callLog(1);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when this pointer may still be null.
        if (cad.mainWindow)
            cad.mainWindow(0);
    }
    // Reading clears the log, so a second call shows only what happened in between. The returned
    // string is a copy, as the library reuses its buffer on the next call.
    std::u16string cadCalls() { return cad.callLog(1); }

    // Declared before project, which holds a reference to it.
    std::vector<std::string> log;
    FakeProject project { log };
    CadScript cad;
};

struct UsableRow {
    const char* name;
    int busy;
    BYTE idleAllowed;
    BYTE busyAllowed;
    bool expected;
};

// The first permission decides while CAD is idle and the second while it is busy. With (0,1) the
// link is therefore usable only when busy.
const UsableRow kUsableRows[] = {
    { "idle, asked (1,0)", 0, 1, 0, true },
    { "busy, asked (1,0)", 1, 1, 0, false },
    { "idle, asked (0,0)", 0, 0, 0, false },
    { "busy, asked (0,0)", 1, 0, 0, false },
    { "idle, asked (1,1)", 0, 1, 1, true },
    { "busy, asked (1,1)", 1, 1, 1, true },
    { "idle, asked (0,1)", 0, 0, 1, false },
    { "busy, asked (0,1)", 1, 0, 1, true },
};

TEST_F(CadLinkTest, UsableDependsOnTheBusyStateAsAsked)
{
    for (const auto& row : kUsableRows) {
        SCOPED_TRACE(row.name);
        cad.script(1, row.busy, 1);
        EXPECT_EQ(isCadLinkUsable(row.idleAllowed, row.busyAllowed), row.expected);
    }
}

// Breaks one condition at a time and repairs it before the next, so each refusal has a single
// cause. Asking with (1,1) rules out the busy state as that cause.
TEST_F(CadLinkTest, NotUsableWithoutProductFlagConnectionOrLiveMainWindow)
{
    ASSERT_TRUE(isCadLinkUsable(1, 1));
    project.host.hasCad = false;
    EXPECT_FALSE(isCadLinkUsable(1, 1));
    project.host.hasCad = true;
    cad.script(0, 0, 1);
    EXPECT_FALSE(isCadLinkUsable(1, 1));
    cad.script(1, 0, 1);
    cad.mainWindow(0);
    EXPECT_FALSE(isCadLinkUsable(1, 1));
    dzt::host::setCurrentHostProject(nullptr);
    // Brings the window back so that only the missing project can explain the refusal.
    cad.mainWindow(1);
    EXPECT_FALSE(isCadLinkUsable(1, 1));
}

TEST_F(CadLinkTest, SyncWithAnElementRunsThePassesInsideTheBracket)
{
    syncCadAndCheckProjekt(reinterpret_cast<CProElement*>(&g_someElement));
    EXPECT_EQ(log, (std::vector<std::string> { "sync element", "modified element 00", "check", "labels element" }));
    EXPECT_EQ(cadCalls(), u"begin;finish;end;");
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

TEST_F(CadLinkTest, SyncWithoutElementWorksOnTheProjectWithoutMarking)
{
    syncCadAndCheckProjekt(nullptr);
    // A null element stands for the project's own element, and no "modified" entry appears.
    EXPECT_EQ(log, (std::vector<std::string> { "sync project", "check", "labels project" }));
    EXPECT_EQ(cadCalls(), u"begin;finish;end;");
}

TEST_F(CadLinkTest, SyncInAProductWithoutCadDoesNothingAtAll)
{
    project.host.hasCad = false;
    // Set to show that even the automatic-save message is left out when the product has no CAD.
    project.document.autoSaved = true;
    syncCadAndCheckProjekt(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(cadCalls(), u"");
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

// An unopened bracket still needs its end call; "finish" is absent because no pass ran.
TEST_F(CadLinkTest, BracketThatDoesNotOpenIsClosedAndNothingRuns)
{
    cad.script(1, 0, 0);
    syncCadAndCheckProjekt(reinterpret_cast<CProElement*>(&g_someElement));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(cadCalls(), u"begin;end;");
}

TEST_F(CadLinkTest, AutomaticSaveIsReportedAfterTheSync)
{
    project.document.autoSaved = true;
    syncCadAndCheckProjekt(nullptr);
    const auto& calls = dzt::win::MessageBoxScript::instance().calls();
    // Stops the test here if no message was shown, since calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"Das Projekt wurde automatisch gesichert.");
    EXPECT_EQ(calls[0].type, MB_OK | MB_ICONINFORMATION);
}

} // namespace
