// dzthost open with the host's standard-fixture table: the sample's fixtures
// find their templates in it while they load, --values prints a fixture's
// table, and --fixture ID --kind TEXT sets a fixture's kind from a text.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::test::exitCodeOf;
using dzt::test::runDzthostOpen;
using dzt::test::shellQuoted;

// These three constants are initialised in the order they are written, and the two below read this
// one, so it has to stay first.
const std::filesystem::path kSamples = dzt::test::dataDir() / ".." / ".." / ".." / "samples";
const std::string kSample = shellQuoted(kSamples / "sample.pro");
// Starts with a blank so that it can be joined directly to kSample or to another quoted path.
const std::string kTable = " --fixture-table " + shellQuoted(kSamples / "sample-fixture-table.pro");

} // namespace

TEST(CmdOpenFixturesTest, ValuesWithAndWithoutTheTable)
{
    // Each string in lines is searched for on its own, so their order is not checked. The newlines
    // around a fragment pin it to whole lines: "\ncode\tWC\n" is not met by a line with WC02.
    struct Case {
        const char* what;
        std::string arguments;
        std::vector<std::string> lines;
    };
    // Fixture 61 appears with and without the table to show what the table adds: code WC02 for WC,
    // PMIN 60000 for 50000, template 501 for none. Numbers print with 17 significant digits, so
    // 0.00013 reads 0.00012999999999999999.
    const Case cases[] = {
        { "first WC with the table", kTable + " --values 60",
            { "\nkind\t15\ncode\tWC01\nname\tWC\nPMIN\t50000\nQKW_\t0.00012999999999999999\n", "\nQWW_\t0\n", "\ntemplate\t500\n" } },
        { "second WC with the table", kTable + " --values 61",
            { "\ncode\tWC02\n", "\nPMIN\t60000\nQKW_\t0.00014999999999999999\n", "\ntemplate\t501\n" } },
        { "without the table", " --values 61", { "\ncode\tWC\n", "\nPMIN\t50000\n", "\ntemplate\tnone\n" } },
        { "a wash basin", kTable + " --values 62",
            { "\nkind\t17\ncode\tWT\nname\tWaschtisch\n", "\nQWW_\t6.9999999999999994e-05\n", "\ntemplate\tnone\n" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = runDzthostOpen(kSample + row.arguments, status);
        // A failed ASSERT leaves the whole test, so the rows after it are not run.
        ASSERT_EQ(exitCodeOf(status), 0) << out;
        for (const std::string& line : row.lines)
            EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    }
}

TEST(CmdOpenFixturesTest, KindFromText)
{
    // Holds the saved project of the last part. The test never writes none.pro into it, which
    // makes that path a missing table file.
    dzt::test::TempDir dir;
    struct Case {
        const char* what;
        std::string arguments;
        int code;
        std::vector<std::string> lines;
    };
    // The true or false line is the answer to setting the kind, and false does not mean unchanged:
    // fixture 62 is a wash basin of kind 17, yet WC05 leaves it at 15 and 'WC 3' at 0. Exit code 1
    // stands for an id or table file that cannot be used, 2 for options that do not go together.
    const Case cases[] = {
        { "a code with a standard fixture", kTable + " --fixture 62 --kind WC02", 0,
            { "\ntrue\nkind\t15\ncode\tWC02\nname\tWC\n", "\ntemplate\t501\n" } },
        { "a number that names none", kTable + " --fixture 62 --kind WC05", 0, { "\nfalse\nkind\t15\n" } },
        { "a blank before the number", kTable + " --fixture 62 --kind 'WC 3'", 0,
            { "\nfalse\nkind\t0\n", "\ntemplate\tnone\n" } },
        { "a kind name", " --fixture 60 --kind Dusche", 0, { "\ntrue\nkind\t7\ncode\tDU\nname\tDusche\n" } },
        { "no fixture", " --fixture 24 --kind WC", 1, { "no sanitary fixture has the id 24" } },
        { "kind without fixture", " --kind WC", 2, { "usage: dzthost open" } },
        { "fixture without kind", " --fixture 60", 2, { "usage: dzthost open" } },
        { "a table file that is none", " --fixture-table " + kSample, 1,
            { "--fixture-table: ", "the top node is \"ZTPROJEKT8\", not \"SaniTempl\"" } },
        { "a missing table file", " --fixture-table " + shellQuoted(dir / "none.pro"), 1, { "none.pro" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = runDzthostOpen(kSample + row.arguments, status);
        // An EXPECT, unlike the ASSERT in the test above, lets the remaining rows run after a
        // wrong exit code.
        EXPECT_EQ(exitCodeOf(status), row.code) << out;
        for (const std::string& line : row.lines)
            EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    }

    // With --save the changed fixture is saved; opened again with the table it has its template.
    int status = 0;
    // Fixture 62 starts as a wash basin, so WC02 in the saved file can come just from this change.
    std::string out
        = runDzthostOpen(kSample + kTable + " --fixture 62 --kind WC02 --save " + shellQuoted(dir / "out.pro"), status);
    ASSERT_EQ(exitCodeOf(status), 0) << out;
    EXPECT_NE(dzt::test::readFileBytes(dir / "out.pro").find("GD:WC02:1:1:1:"), std::string::npos);
    // Reads the saved file in a new process, so code and template come from the file and the
    // table, not from state left in memory.
    out = runDzthostOpen(shellQuoted(dir / "out.pro") + kTable + " --values 62", status);
    ASSERT_EQ(exitCodeOf(status), 0) << out;
    EXPECT_NE(out.find("\ncode\tWC02\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ntemplate\t501\n"), std::string::npos) << out;
}
