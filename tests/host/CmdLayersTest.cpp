// dzthost layers on the sample's stud wall B01: the operations in order, the
// layer table after them and the U-value after the check.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

std::string samplePath() { return dzt::test::sampleProjectPath(); }

std::string run(const std::string& arguments, int& exitCode)
{
    return dzt::test::runDzthost("layers", arguments, exitCode);
}

TEST(CmdLayersTest, OperationsInOrderThenTheTableAndU)
{
    struct Case {
        const char* operations;
        const char* expected;
    };
    const Case cases[] = {
        { "",
            "1\t0\tGips\t0.0125\t0.0000\n"
            "2\t4\tBaustoffe gemischt\t0.1000\t0.6000\n"
            "2-1\t0\tStänder\t0.1000\t0.0600\n"
            "2-2\t0\tDämmung\t0.1000\t0.5400\n"
            "3\t0\tPlatte\t0.0150\t0.0000\n"
            "U\t0.41\n" },
        // A wider stud does not fit the division's width; a narrower one leaves an air part.
        { "--width 2-1=0.1 --width 2-1=0.05",
            "--width 2-1=0.1: refused\n"
            "1\t0\tGips\t0.0125\t0.0000\n"
            "2\t4\tBaustoffe gemischt\t0.1000\t0.6000\n"
            "2-1\t2\truhende Luftschicht\t0.1000\t0.0100\n"
            "2-2\t0\tStänder\t0.1000\t0.0500\n"
            "2-3\t0\tDämmung\t0.1000\t0.5400\n" },
        // Without the stud the composite is the insulation; the rows renumber after each step.
        { "--remove 2-1 --thickness 1=0.025 --insert 3:after:stack:44",
            "1\t0\tGips\t0.0250\t0.0000\n"
            "2\t0\tDämmung\t0.1000\t0.0000\n"
            "3\t0\tPlatte\t0.0150\t0.0000\n"
            "4\t0\tMineralwolle 035\t0.0000\t0.0000\n" },
        // Refusals change nothing.
        { "--alternative 1=Holz --fit-air 2=0.5 --thickness 2-1=0.2",
            "--alternative 1=Holz: refused\n"
            "--fit-air 2=0.5: refused\n"
            "--thickness 2-1=0.2: refused\n"
            "1\t0\tGips\t0.0125\t0.0000\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operations);
        int rc = 0;
        const std::string out = run("'" + samplePath() + "' --code B01 " + c.operations, rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

TEST(CmdLayersTest, SavedEditReadsBack)
{
    dzt::test::TempDir dir;
    const std::string saved = (dir / "edited.pro").string();
    int rc = 0;
    const std::string edited = run("'" + samplePath() + "' --code b1 --thickness 3=0.03 --save '" + saved + "'", rc);
    ASSERT_EQ(rc, 0) << edited;
    const std::string again = run("'" + saved + "' --code B01", rc);
    ASSERT_EQ(rc, 0) << again;
    EXPECT_NE(again.find("3\t0\tPlatte\t0.0300\t0.0000\n"), std::string::npos) << again;
    // The same table and U; the save into a folder without project file tells so after them.
    EXPECT_EQ(edited.substr(0, again.size()), again);
}

TEST(CmdLayersTest, BadArgumentsAreNamed)
{
    struct Case {
        const char* arguments;
        int rc;
        const char* message;
    };
    const Case cases[] = {
        { "--code B09", 1, "no layered component has the code 'B09'" },
        { "--code F01", 1, "no layered component has the code 'F01'" },
        { "--code B01 --thickness 9=0.1", 2, "--thickness 9=0.1: no layer row '9'" },
        { "--code B01 --width 1", 2, "--width 1: expected ROW=VALUE" },
        { "--code B01 --fit-air 2=wide", 2, "--fit-air 2=wide: 'wide' is no number" },
        { "--code B01 --insert 1:over:stack:44", 2, "expected ROW:before|after:stack|division:MATERIAL-ID" },
        { "--code B01 --insert 1:after:stack:999", 2, "no material has the id 999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int rc = 0;
        const std::string out = run("'" + samplePath() + "' " + c.arguments, rc);
        EXPECT_EQ(rc, c.rc) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    int rc = 0;
    EXPECT_EQ((run("'" + samplePath() + "'", rc), rc), 2);
}

} // namespace
