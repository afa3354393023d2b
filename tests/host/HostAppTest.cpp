/*
 * Checks the host from its command line to the running process. Options are parsed one by one into
 * a HostOptions, from which a HostApp is made. Its start attaches the library, makes the main
 * window and sets the callback through which the host request functions get their answers, and its
 * end takes these back. That state is shared by the whole process, so one HostApp has to be gone
 * before the next test starts another. Crash handling and exit codes are tested on the program as
 * a child process.
 */
#include "host/HostApp.h"
#include "tests/testkit/StubProject.h"

#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "entry/DllMain.h"
#include "base/host/HostMessages.h"
#include "base/host/HostRequests.h"
#include "base/host/IHostProject.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/RunCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

using dzthost::HostApp;
using dzthost::HostOptions;

// used is the number of arguments the parser took: 2 for a name with its value, 0 for an option it
// leaves to others, -1 for a bad or missing value.
struct OptionRow {
    std::vector<std::string> args;
    int used;
    int module;
    std::uint64_t flags;
};

// Rows that fail or set something else expect module 16 and flags 0, the defaults, so a bad value
// must leave the options untouched. 0x100000000 needs more than 32 bits and must not be cut. The
// screen size is refused as a metric because it has an option of its own, and a colour part ends
// at 255.
const OptionRow kOptionRows[] = {
    { { "--module", "7" }, 2, 7, 0 },
    { { "--product-flags", "0x100000000" }, 2, 16, 0x100000000ull },
    { { "--product-flags", "5" }, 2, 16, 5 },
    { { "--module" }, -1, 16, 0 },
    { { "--module", "x7" }, -1, 16, 0 },
    { { "--module", "-3" }, -1, 16, 0 },
    { { "--product-flags", "0x1g" }, -1, 16, 0 },
    { { "--selftest-crash" }, 0, 16, 0 },
    { { "--screen", "1024x768" }, 2, 16, 0 },
    { { "--screen", "1024x40" }, -1, 16, 0 },
    { { "--metric", "SM_CYCAPTION=30" }, 2, 16, 0 },
    { { "--metric", "SM_CXSCREEN=30" }, -1, 16, 0 },
    { { "--metric", "SM_CYCAPTION" }, -1, 16, 0 },
    { { "--sys-color", "COLOR_WINDOW=1,2,3" }, 2, 16, 0 },
    { { "--sys-color", "COLOR_WINDOW=1,2" }, -1, 16, 0 },
    { { "--sys-color", "COLOR_WINDOW=1,2,256" }, -1, 16, 0 },
    { { "--sys-color" }, -1, 16, 0 },
};

TEST(HostAppTest, StartUpOptions)
{
    for (const auto& row : kOptionRows) {
        SCOPED_TRACE(row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
        HostOptions options;
        std::string error;
        EXPECT_EQ(dzthost::parseHostOption(row.args, 0, options, error), row.used);
        EXPECT_EQ(options.module, row.module);
        EXPECT_EQ(options.productFlags, row.flags);
        // An option that is not known here (0) is no error: a text is set for -1 alone.
        EXPECT_EQ(error.empty(), row.used >= 0);
    }
}

// The started host fills its fields of the shared record and answers through its callback.
TEST(HostAppTest, StartedHostAnswersTheRequests)
{
    HostOptions options;
    options.module = 23;
    options.productFlags = 0x100000000ull;
    HostApp app(options);
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(dzt::entry::libraryAttached());
    EXPECT_TRUE(IsWindow(app.mainWindow()));
    EXPECT_EQ(getHostState()->hostMainWnd, app.mainWindow());
    EXPECT_EQ(dzt::win::threadMainWindow(), app.mainWindow());
    EXPECT_EQ(hostGetActiveModuleId(), 23);
    // The flags are asked for in two halves, low then high. 0x100000000 is bit 32, so it is bit 0
    // of the high half, and asking for bit 0 of the low half says no.
    EXPECT_EQ(hostHasProductFlags(0, 1), 1);
    EXPECT_EQ(hostHasProductFlags(1, 0), 0);
    app.setProductName(CString(u"DorvanZT"));
    EXPECT_EQ(hostGetProductName(), CString(u"DorvanZT"));
    // The bitmaps' images join the host's tree image list: the index of the first of each.
    CBitmap one, two;
    ASSERT_TRUE(one.CreateBitmap(16, 16, 1, 32, nullptr));
    // Twice as wide as high, so it is cut into two 16 by 16 images. They take the indexes 1 and 2,
    // which makes three images with the one before, and the null bitmap adds none.
    ASSERT_TRUE(two.CreateBitmap(32, 16, 1, 32, nullptr));
    EXPECT_EQ(addHostTreeImage(&one), 0);
    EXPECT_EQ(addHostTreeImage(&two), 1);
    EXPECT_EQ(addHostTreeImage(nullptr), -1);
    CImageList* list = getHostTreeImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetImageCount(), 3);

    app.stop();
    EXPECT_FALSE(dzt::entry::libraryAttached());
    // With the callback gone the request answers 0, neither the 23 set above nor the default 16.
    EXPECT_EQ(hostGetActiveModuleId(), 0);
    EXPECT_EQ(dzt::win::threadMainWindow(), nullptr);
}

// The settings options are in force before the main window is made.
TEST(HostAppTest, SettingsOptionsApplyAtStart)
{
    HostOptions options;
    std::string error;
    const std::vector<std::string> args { "--screen", "1280x1024", "--metric", "SM_CYCAPTION=31", "--sys-color",
        "COLOR_3DFACE=1,2,3" };
    // Each option takes a name and a value, hence the step of two. All results gather in the same
    // options object.
    for (std::size_t i = 0; i < args.size(); i += 2)
        ASSERT_EQ(dzthost::parseHostOption(args, i, options, error), 2) << error;
    HostApp app(options);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 31);
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(1, 2, 3));
}

TEST(HostAppTest, DefaultsAreModule16WithoutCad)
{
    HostApp app { HostOptions {} };
    ASSERT_TRUE(app.start());
    EXPECT_EQ(hostGetActiveModuleId(), 16);
    // The default flags are 0, so the bit found in the test above is not set here.
    EXPECT_EQ(hostHasProductFlags(0, 1), 0);
}

// Runs the host as a separate process, so that a crash or an early exit cannot take the test
// program with it.
std::string runHost(const std::string& arguments, int& status)
{
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + arguments, status);
}

TEST(HostAppTest, SelftestCrashShowsTheNoticeAndResumes)
{
#ifdef DZT_SANITIZE
    // The skip returns from the test, so nothing below runs in such a build.
    GTEST_SKIP() << "signal handlers are not tested under the sanitizers";
#endif
    int status = 0;
    const std::string out = runHost("--selftest-crash", status);
    // Ending normally is the point of the test: a process killed by the signal would fail here,
    // before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("message 0x59A"), std::string::npos) << out;
    // 0xC0000005 is the Windows code for an access violation, into which the signal has to be
    // translated.
    EXPECT_NE(out.find("code 0xC0000005"), std::string::npos) << out;
    EXPECT_NE(out.find("address 0x"), std::string::npos) << out;
    EXPECT_NE(out.find("resumed after the access violation"), std::string::npos) << out;
}

TEST(HostAppTest, BadOptionValueIsReported)
{
    int status = 0;
    // The bad value stands before the crash option: the program must stop with exit code 2 at the
    // first and not go on to the second.
    const std::string out = runHost("--module abc --selftest-crash", status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("--module: 'abc' is not a valid number"), std::string::npos) << out;
}

} // namespace

namespace {

// Keeps the callback it is handed, where the stub's tests can read it, so that giving and taking
// back are both visible.
class LibraryProject : public dzt::test::StubProject {
public:
    CHostCallback* hostCallback() override { return callback; }
    void setHostCallback(CHostCallback* c) override { callback = c; }
    CHostCallback* callback = nullptr;
};

// When the library has its project, the host hands it its callback and takes it back at the end.
TEST(HostAppTest, CallbackGoesToTheLibrarysProject)
{
    LibraryProject project;
    // The project has to be set before the host starts, since start looks for it to hand over the
    // callback.
    dzt::host::setCurrentHostProject(&project);
    {
        // The block ends the host without a call to stop: the destructor must take the callback
        // back too, while the project itself stays the current one.
        HostApp app { HostOptions {} };
        ASSERT_TRUE(app.start());
        EXPECT_EQ(project.callback, &app);
        EXPECT_EQ(dzt::host::currentHostProject(), &project);
        EXPECT_EQ(hostGetActiveModuleId(), 16);
    }
    EXPECT_EQ(project.callback, nullptr);
    EXPECT_EQ(dzt::host::currentHostProject(), &project);
}

} // namespace
