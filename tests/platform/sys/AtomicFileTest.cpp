#include "platform/sys/AtomicFile.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using dzt::test::TempDir;

TEST(AtomicFileTest, WritesNewAndReplacesExisting)
{
    TempDir dir;
    auto target = dir / "a.txt";
    ASSERT_TRUE(dzt::sys::writeFileAtomic(target, "one"));
    ASSERT_TRUE(dzt::sys::writeFileAtomic(target, "two"));
    EXPECT_EQ(dzt::test::readFileBytes(target), "two");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFileTest, SaveKeepsOriginalOnWriteFailure)
{
    TempDir dir;
    auto target = dir / "a.txt";
    ASSERT_TRUE(dzt::sys::writeFileAtomic(target, "original"));
    dzt::sys::failAtomicWritesForTests(1);
    auto r = dzt::sys::writeFileAtomic(target, "replacement");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("a.txt"), std::string::npos);
    EXPECT_EQ(dzt::test::readFileBytes(target), "original");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFileTest, MissingFolderIsAnError)
{
    TempDir dir;
    auto r = dzt::sys::writeFileAtomic(dir / "no" / "such" / "f.txt", "x");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
}

namespace {

std::size_t entries(const std::filesystem::path& dir)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

} // namespace

// Regression: a save through a symbolic link replaced the link by a file. The
// link stays, the file it points to (in another folder, through a chain, by a
// relative link, or not there yet) gets the bytes, and no temporary file is left.
TEST(AtomicFileTest, SaveThroughALinkKeepsTheLinkAndChangesTheTarget)
{
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        bool relative;
        bool chain;
        bool dangling;
    };
    const Row rows[] = {
        { "absolute link", false, false, false },
        { "relative link", true, false, false },
        { "chain of two links", false, true, false },
        { "dangling link", false, false, true },
        { "dangling relative link", true, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        fs::create_directories(dir / "links");
        fs::create_directories(dir / "data");
        const fs::path target = dir / "data" / "a.txt";
        if (!row.dangling)
            dzt::test::writeFileBytes(target, "old");
        const fs::path link = dir / "links" / "a.txt";
        fs::path first = row.relative ? fs::path("..") / "data" / "a.txt" : target;
        if (row.chain) {
            fs::create_symlink(first, dir / "links" / "middle");
            first = dir / "links" / "middle";
        }
        fs::create_symlink(first, link);

        ASSERT_TRUE(dzt::sys::writeFileAtomic(link, "new"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(dzt::test::readFileBytes(target), "new");
        EXPECT_EQ(dzt::test::readFileBytes(link), "new");
        EXPECT_EQ(entries(dir / "data"), 1u);
        EXPECT_EQ(entries(dir / "links"), row.chain ? 2u : 1u);
    }
}

TEST(AtomicFileTest, FailedSaveThroughALinkKeepsTheOldBytes)
{
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir / "data");
    const fs::path target = dir / "data" / "a.txt";
    dzt::test::writeFileBytes(target, "original");
    fs::create_symlink(target, dir / "link.txt");
    dzt::sys::failAtomicWritesForTests(1);
    EXPECT_FALSE(dzt::sys::writeFileAtomic(dir / "link.txt", "replacement"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(dzt::test::readFileBytes(target), "original");
    EXPECT_EQ(entries(dir / "data"), 1u);
    EXPECT_EQ(entries(dir.path()), 2u);
}

TEST(AtomicFileTest, LinkLoopIsAnError)
{
    TempDir dir;
    std::filesystem::create_symlink(dir / "b", dir / "a");
    std::filesystem::create_symlink(dir / "a", dir / "b");
    auto r = dzt::sys::writeFileAtomic(dir / "a", "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("link"), std::string::npos) << r.error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a"));
    EXPECT_EQ(entries(dir.path()), 2u);
}

namespace {

// The pid of a process that has ended and been reaped.
pid_t deadProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string tempName(const char* name, long pid, const char* random = "0badc0de")
{
    return "." + std::string(name) + ".tmp-" + std::to_string(pid) + "-" + random;
}

} // namespace

// A write first removes the temporary files of writers that died: those whose
// writer's process is gone and whose lock is free. Others stay.
TEST(AtomicFileTest, WriteRemovesTheTemporaryFilesOfDeadWriters)
{
    TempDir dir;
    const pid_t dead = deadProcess();
    struct Row {
        const char* what;
        std::string name;
        bool locked; // by this process, as a writer still running holds it
        bool removed;
    };
    const Row rows[] = {
        { "of a dead writer", tempName("a.txt", dead), false, true },
        { "of another file", tempName("b.txt", dead, "12345678"), false, true },
        { "of a dead writer, still locked", tempName("c.txt", dead), true, false },
        { "of a running writer", tempName("d.txt", getppid()), false, false },
        { "not hexadecimal", tempName("e.txt", dead, "0badc0dz"), false, false },
        { "of another program", ".a.txt.tmp123456", false, false },
        { "without a leading dot", tempName("f.txt", dead).substr(1), false, false },
    };
    std::vector<int> locks;
    for (const auto& row : rows) {
        dzt::test::writeFileBytes(dir / row.name, "left");
        if (row.locked) {
            const int fd = ::open((dir / row.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    ASSERT_TRUE(dzt::sys::writeFileAtomic(dir / "a.txt", "new"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(std::filesystem::exists(dir / row.name), !row.removed);
    }
    for (int fd : locks)
        ::close(fd);
    EXPECT_EQ(dzt::test::readFileBytes(dir / "a.txt"), "new");
}

// Regression: a write killed between making its temporary file and renaming it
// left the file behind for good. Killed at random moments, a write leaves the
// old or the new file, and after the next write no temporary file is left, with
// unnamed temporary files and with named ones.
TEST(AtomicFileTest, KilledWritesLeaveTheOldOrTheNewFileAndNoTemporaryFile)
{
#ifdef DZT_SANITIZE
    GTEST_SKIP() << "children killed in the middle of their writes leave the sanitizers' reports unfinished";
#endif
    constexpr std::size_t kBytes = 1 << 20;
    constexpr int kKills = 40;
    // Version v is kBytes bytes of one letter, so any mix of two versions shows.
    auto version = [](int v) { return std::string(kBytes, static_cast<char>('a' + v % 26)); };
    auto isVersion = [](const std::string& bytes) {
        return bytes.size() == kBytes && bytes.find_first_not_of(bytes[0]) == std::string::npos;
    };
    std::mt19937 random(std::random_device {}());
    for (bool named : { false, true }) {
        SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
        TempDir dir;
        const auto target = dir / "a.txt";
        ASSERT_TRUE(dzt::sys::writeFileAtomic(target, version(0)));
        for (int kill = 0; kill < kKills; ++kill) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                dzt::sys::useNamedTemporaryFilesForTests(named);
                for (int v = 1;; ++v)
                    (void)dzt::sys::writeFileAtomic(target, version(v));
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
            ::kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, nullptr, 0), child);
            EXPECT_TRUE(isVersion(dzt::test::readFileBytes(target))) << "after kill " << kill;
            // The next write, of this process, leaves only the target.
            ASSERT_TRUE(dzt::sys::writeFileAtomic(target, version(kill)));
            EXPECT_EQ(entries(dir.path()), 1u) << "after kill " << kill;
        }
    }
}
