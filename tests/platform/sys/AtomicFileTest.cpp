#include "platform/sys/AtomicFile.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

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
