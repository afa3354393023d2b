// Regression: the host's CAD sync reaches the element's own passes and the
// project's check through the installed project, with nothing filled by hand.

#include "base/host/CadLink.h"
#include "base/host/HostRequests.h"
#include "base/locale/SiblingLibraries.h"
#include "base/services/BuildingServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "platform/afx/CHostCallback.h"
#include "platform/module/ModuleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class CadProduct : public CHostCallback {
public:
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR) override
    {
        // Answers 1 to a single request, the product-flags query with 0 and 1 as its arguments;
        // everything else gets 0.
        return code == HR_HAS_PRODUCT_FLAGS && a == 0 && b == 1 ? 1 : 0;
    }
};

class Room : public CProElement {
public:
    Room()
        : CProElement(PT_RAUM)
    {
    }
    int syncCadObjects() override { return g_log.push_back("sync"), 1; }
    void setModified(int code, bool down) override
    {
        // Code and flag are joined without a separator, so code 0 with down false is logged as
        // "modified 00".
        g_log.push_back("modified " + std::to_string(code) + std::to_string(down));
        CProElement::setModified(code, down);
    }
    int updateCadLabels() override { return g_log.push_back("labels"), 1; }
};

// A top element of the host's: the project's check pass asks it once per level.
class Top : public CProElement {
public:
    Top()
        : CProElement(PT_STRANGROOT)
    {
    }
    bool checkElement(int level) override
    {
        // The check pass calls this once per level. Logging level 0 alone leaves one "check" in
        // the log however many levels there are.
        if (level == 0)
            g_log.push_back("check");
        return true;
    }
};

TEST(ProjectCadSyncTest, ElementPassesRunThroughTheProject)
{
    g_log.clear();
    CadProduct host;
    CProjekt* project = getCurrentProjekt();
    project->setHostCallback(&host);
    Top top;
    top.setModifiedFlag(true);
    project->topElements().push_back(&top);

    dzt::host::cad::connectionAvailable(0); // binds the CAD stand-in
    HMODULE cadModule = dzt::siblings::cadCon.module();
    ASSERT_NE(cadModule, nullptr);
    auto script = reinterpret_cast<void (*)(std::int32_t, std::int32_t, std::int32_t)>(
        GetProcAddress(cadModule, "dztCadScript"));
    auto mainWindow = reinterpret_cast<HWND (*)(std::int32_t)>(GetProcAddress(cadModule, "dztCadMainWindow"));
    ASSERT_TRUE(script && mainWindow);
    script(1, 0, 1);
    mainWindow(1);

    Room room;
    syncCadAndCheckProjekt(&room);
    // The order counts as well as the calls: the project's check runs after the room is marked
    // modified and before its labels are updated.
    EXPECT_EQ(g_log, (std::vector<std::string> { "sync", "modified 00", "check", "labels" }));
    EXPECT_TRUE(room.isModified());

    // The top element and the host live on this test's stack while the project goes on, so both
    // are unhooked before they end.
    mainWindow(0);
    project->topElements().clear();
    project->setHostCallback(nullptr);
}

} // namespace
