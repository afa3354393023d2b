/*
 * Checks that readWholeFile gives either the exact bytes of a regular file or an error text that
 * names the file, with no bytes. The failures covered are a missing file, a folder, a file above
 * the size limit, special files and memory running out.
 */
#include "platform/sys/File.h"

#include "tests/testkit/AllocationFaults.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

using dzt::test::TempDir;

TEST(FileTest, ReadsAllBytes)
{
    TempDir dir;
    std::string bytes(100000, '\0');
    // The cast keeps the low eight bits of i * 7. As 7 is odd, every byte value turns up within
    // 256 steps, NUL and FF included, so stopping at a NUL or translating line ends would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    dzt::test::writeFileBytes(dir / "a.bin", bytes);
    auto r = dzt::sys::readWholeFile(dir / "a.bin");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.bytes, bytes);
    dzt::test::writeFileBytes(dir / "empty", "");
    r = dzt::sys::readWholeFile(dir / "empty");
    // An empty file is a success with no bytes, not an error.
    ASSERT_TRUE(r);
    EXPECT_EQ(r.bytes, "");
}

// Every failure names the file and reads nothing.
TEST(FileTest, ErrorsNameTheFile)
{
    TempDir dir;
    dzt::test::writeFileBytes(dir / "big.txt", std::string(2000, 'x'));
    // says is the part of the message that tells the cause. For the missing file it is just the
    // name, so the system's own wording is left open.
    struct Row {
        std::filesystem::path path;
        std::size_t maxBytes;
        const char* says;
    } rows[] = {
        { dir / "missing.txt", 100, "missing.txt" },
        { dir.path(), 100, "not a file" },
        { dir / "big.txt", 1000, "too large" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.string());
        auto r = dzt::sys::readWholeFile(row.path, row.maxBytes);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(row.says), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(row.path.filename().string()), std::string::npos) << r.error;
        EXPECT_TRUE(r.bytes.empty());
    }
    // The limit itself is allowed: 2000 bytes pass with a maximum of 2000, while the row above
    // failed with 1000.
    auto r = dzt::sys::readWholeFile(dir / "big.txt", 2000);
    EXPECT_TRUE(r);
    EXPECT_EQ(r.bytes.size(), 2000u);
}

// Regression: a FIFO without a writer hung the reader, and a device was read until
// memory ran out. Only regular files are read; anything else is refused at once.
TEST(FileTest, SpecialFilesAreRefusedAtOnce)
{
    TempDir dir;
    for (const auto& special : dzt::test::makeSpecialFiles(dir)) {
        SCOPED_TRACE(special.what);
        auto r = dzt::sys::readWholeFile(special.path);
        EXPECT_FALSE(r);
        // Position 0 means that the message starts with this text. What follows "Is a " differs
        // with the kind of special file.
        EXPECT_EQ(r.error.find("not a file: '" + special.path.string() + "': Is a "), 0u) << r.error;
        EXPECT_TRUE(r.bytes.empty());
    }
}

// Running out of memory for a file's bytes is an error naming the file.
TEST(FileTest, OutOfMemoryIsAnError)
{
    if (!dzt::test::kAllocationFaults)
        GTEST_SKIP() << "the sanitizers' run-time keeps its own operator new";
    TempDir dir;
    const auto file = dir / "a.bin";
    dzt::test::writeFileBytes(file, std::string(100000, 'x'));
    const std::size_t made = dzt::test::everyAllocationFailing([&] { return dzt::sys::readWholeFile(file); },
        [&](const dzt::sys::ReadResult& r, bool failed) {
            // An allocation failure must not go unreported, and a run without one must succeed.
            EXPECT_EQ(r.ok, !failed);
            if (failed) {
                EXPECT_EQ(r.error, "cannot read '" + file.string() + "': out of memory");
                EXPECT_TRUE(r.bytes.empty());
            }
        });
    // Keeps the test from passing when no allocation was put to the test.
    EXPECT_GT(made, 0u);
}
