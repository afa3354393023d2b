#include "platform/sys/AtomicFile.h"

#include "tests/common/TestSupport.h"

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
