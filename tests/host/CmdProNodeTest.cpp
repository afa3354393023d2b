// dzthost pronode: a file the reader cannot take is reported with its place.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

struct ProNodeCommandCase {
    const char* what;
    std::string bytes; // the file's content; empty: no file
    const char* output; // what stands on the error output behind the file's path
    int status;
};

const ProNodeCommandCase kCases[] = {
    { "cut off", "\xEF\xBB\xBF[A]\r\n[B]\r\nk:v\r\n", ":4: Unexpected EOF\n", 1 },
    { "wrong end line, LF LF", "[A]\n\n[ENDE_X]\n", ":3: Wrong Ending-Node found.\n", 0 },
    { "no node", "text\r\n", ":2: No Beginning Node found\n", 1 },
    { "missing", "", "': No such file or directory\n", 1 },
};

} // namespace

TEST(CmdProNodeTest, ErrorsNameFileAndLine)
{
    dzt::test::TempDir dir;
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.what);
        auto file = dir / "in.pro";
        std::filesystem::remove(file);
        if (!row.bytes.empty())
            dzt::test::writeFileBytes(file, row.bytes);
        int status = 0;
        const std::string out
            = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost pronode '" + file.string() + "'", status);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), row.status) << out;
        const std::string expected = file.string() + row.output;
        EXPECT_NE(out.find(expected), std::string::npos) << out;
        EXPECT_EQ(out.find("Internal ProNode-Error"), std::string::npos) << out;
    }
}

// Regression: `dzthost pronode /dev/zero` read until memory ran out, and a FIFO
// without a writer hung. Each is refused at once, naming the file.
TEST(CmdProNodeTest, SpecialFilesAreRefused)
{
    dzt::test::TempDir dir;
    for (const auto& special : dzt::test::makeSpecialFiles(dir)) {
        SCOPED_TRACE(special.what);
        int status = 0;
        const std::string out = dzt::test::runCommand(
            std::string(DZT_BIN_DIR) + "/dzthost pronode '" + special.path.string() + "'", status);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 1) << out;
        EXPECT_NE(out.find("dzthost pronode: not a file: '" + special.path.string() + "': Is a "), std::string::npos)
            << out;
    }
}

// Regression: running out of memory while reading aborted `dzthost pronode`
// (exit 134). Under a limit of 200 MB of address space a file larger than that,
// and one whose tree needs more, are refused with a message naming them.
TEST(CmdProNodeTest, OutOfMemoryIsReported)
{
#ifdef DZT_SANITIZE
    GTEST_SKIP() << "the sanitizers' run-time needs more address space than the limit leaves";
#endif
    dzt::test::TempDir dir;
    const auto large = dir / "large.pro";
    dzt::test::writeFileBytes(large, "");
    std::filesystem::resize_file(large, 900u << 20); // sparse: no disk taken
    const auto deep = dir / "many-attributes.pro";
    std::string text = "\xEF\xBB\xBF[A]\r\n";
    for (int i = 0; i < 4000000; ++i)
        text += "k:v\r\n";
    dzt::test::writeFileBytes(deep, text + "[ENDE_A]\r\n");
    struct Row {
        const char* what;
        std::filesystem::path file;
        const char* message;
    };
    const Row rows[] = {
        { "a file larger than memory", large, "dzthost pronode: cannot read '%s': out of memory\n" },
        { "a tree larger than memory", deep, "dzthost pronode: out of memory reading '%s'\n" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = dzt::test::runCommand(
            "ulimit -v 200000; " + std::string(DZT_BIN_DIR) + "/dzthost pronode '" + row.file.string() + "'", status);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 1) << out;
        std::string expected = row.message;
        expected.replace(expected.find("%s"), 2, row.file.string());
        EXPECT_NE(out.find(expected), std::string::npos) << out;
    }
}

// Regression: `dzthost pronode` took its file arguments as UTF-8, so a name
// holding the byte FF opened nothing. Names are bytes, read and written as such.
TEST(CmdProNodeTest, FileNamesThatAreNotUtf8AreReadAndWritten)
{
    dzt::test::TempDir dir;
    for (const std::string name : { "a\xFF.pro", "Gr\xF6\xDF" "e.pro", "x\xC3.pro" }) {
        SCOPED_TRACE(name);
        const std::string tree = "\xEF\xBB\xBF[A]\r\nk:v\r\n[ENDE_A]\r\n";
        dzt::test::writeFileBytes(dir / name, tree);
        const auto out = dir / ("out-" + name);
        int status = 0;
        const std::string text = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost pronode '"
                + (dir / name).string() + "' --out '" + out.string() + "'",
            status);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        EXPECT_EQ(dzt::test::readFileBytes(out), tree + '\0');
    }
}
