// Resource modules the fuzzer found answered wrongly.

#include "platform/module/ResourceFile.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dzt::module::ResourceFile;
using dzt::module::ResourceFileWriter;

namespace {

// The path climbs from the test data directory to its parent and then into module/data. The bytes
// pass through a string, and zero bytes survive because the iterator pair copies by length.
std::vector<char> fixture(const char* name)
{
    std::string bytes = dzt::test::readFileBytes(dzt::test::dataDir().parent_path() / "module" / "data" / name);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// One block number and whether a string written by the test lies in it.
struct BlockCase {
    UINT block;
    bool present;
};

// Strings 5 and 0xFFFFFFFF: the blocks 1 and 0x10000000 only.
const BlockCase kBlocks[] = {
    { 0, false },
    { 1, true },
    { 2, false },
    { 0x0FFFFFFF, false },
    { 0x10000000, true },
    { 0x10000001, false },
    { 0x10000002, false },
    { 0xFFFFFFFF, false },
};

} // namespace

// A block holds 16 strings and is numbered id / 16 + 1: id 5 gives block 1, and 0xFFFFFFFF gives
// 0x0FFFFFFF + 1 = 0x10000000. The neighbours of both blocks must be absent.
TEST(ResourceFileFuzzRegressionTest, StringBlocksAtTheEndOfTheIdRange)
{
    ResourceFileWriter w;
    w.addString(5, u"five");
    w.addString(0xFFFFFFFF, u"last");
    std::string bytes = w.bytes();
    auto r = ResourceFile::parse(std::vector<char>(bytes.begin(), bytes.end()), "test");
    ASSERT_TRUE(r.file);
    for (const auto& c : kBlocks) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(r.file->hasStringBlock(c.block), c.present);
    }
}

TEST(ResourceFileFuzzRegressionTest, EveryStringReadAnswersItsBlock)
{
    auto r = ResourceFile::parse(fixture("fuzz-string-id-in-last-block.bin"), "fuzz-string-id-in-last-block.bin");
    ASSERT_TRUE(r.file);
    // Without this check an empty table would let the loop pass untested.
    ASSERT_FALSE(r.file->strings().empty());
    for (const auto& [id, text] : r.file->strings()) {
        SCOPED_TRACE(id);
        // Dividing before adding keeps the highest id from wrapping round to a low block.
        EXPECT_TRUE(r.file->hasStringBlock(id / 16 + 1));
    }
}
