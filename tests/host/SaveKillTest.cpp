// A save killed at any point (SIGKILL, so nothing of the program runs after)
// leaves the project file as it was before or as the save writes it, never
// cut or mixed: dzthost loads a large project and saves it over an older
// file while the test kills it at points spread over a whole run.

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// About 60,000 kept nodes under the project: several megabytes of file.
std::string largeProject(const char* marker)
{
    std::string text = "\xEF\xBB\xBF[ZTPROJEKT8]\r\nVERSION:11::0:0:Test:0:Test:\r\nProGD:";
    text += marker;
    text += "::\r\n";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        text += "[Gruppe]\r\nNr:" + n + ":\r\n";
        for (int j = 0; j < 20; ++j)
            text += "[Eintrag]\r\nName:Eintrag " + n + "." + std::to_string(j) + ":\r\nWert:" + std::to_string(i * j)
                + ".25:\r\n[ENDE_Eintrag]\r\n";
        text += "[ENDE_Gruppe]\r\n";
    }
    text += "[ENDE_ZTPROJEKT8]\r\n";
    return text;
}

pid_t startSave(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::string program = std::string(DZT_BIN_DIR) + "/dzthost";
    std::vector<std::string> args = { program, "open", from.string(), "--save", to.string() };
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

} // namespace

TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewFile)
{
    dzt::test::TempDir dir;
    const std::filesystem::path source = dir / "neu.pro";
    const std::filesystem::path target = dir / "ziel.pro";
    const std::filesystem::path reference = dir / "referenz.pro";
    dzt::test::writeFileBytes(source, largeProject("neu"));
    const std::string before = largeProject("alt");

    // One whole run gives the new file and the span over which the kills are spread.
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = startSave(source, reference);
    ASSERT_GT(whole, 0);
    int status = 0;
    ASSERT_EQ(waitpid(whole, &status, 0), whole);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto span = std::chrono::steady_clock::now() - start;
    const std::string after = dzt::test::readFileBytes(reference);
    ASSERT_GT(after.size(), 1000000u);
    ASSERT_NE(after, before);

    int killedBeforeEnd = 0;
    for (int point = 0; point < 12; ++point) {
        SCOPED_TRACE("kill point " + std::to_string(point));
        dzt::test::writeFileBytes(target, before);
        const pid_t pid = startSave(source, target);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(span * (point + 1) / 12);
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        killedBeforeEnd += WIFSIGNALED(status) ? 1 : 0;
        const std::string found = dzt::test::readFileBytes(target);
        EXPECT_TRUE(found == before || found == after) << "a file of " << found.size() << " bytes";
    }
    // At least some kills came while the program ran (the last ones may come after it ended).
    EXPECT_GT(killedBeforeEnd, 0);
    // What killed writes left beside the file is gone with the next write.
    const pid_t last = startSave(source, target);
    ASSERT_EQ(waitpid(last, &status, 0), last);
    EXPECT_EQ(dzt::test::readFileBytes(target), after);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3); // source, reference, target
}
