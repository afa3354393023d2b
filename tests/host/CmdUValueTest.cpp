// dzthost uvalue on the sample project: one line per catalogue component in
// catalogue order, or the one component a code names.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

std::string samplePath() { return dzt::test::sampleProjectPath(); }

std::string run(const std::string& arguments, int& exitCode)
{
    return dzt::test::runDzthost("uvalue", arguments, exitCode);
}

TEST(CmdUValueTest, LinesOfTheSampleCatalogue)
{
    int rc = 0;
    const std::string out = run("'" + samplePath() + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    // Groups sort by name (Fenster before Wände); the worked example is B01; windows and
    // given U-values show no thickness or resistances. The check's warnings stand before
    // their component's line: the air layer of B02 is thicker than the tables reach.
    const std::string warning = " Luftschichtdicke übersteigt maximal mögliche Dicke. Ergebnisse nicht normgerecht.\n";
    const std::string expected = "F01\tHolzfenster\tFenster\t-\t-\t-\t1.24\n"
                                 "F02\tDachfenster\tFenster\t-\t-\t-\t1.40\n"
                                 "B01\tStänderwand\tSchichtbauteil\t0.128\t2.3742\t2.4490\t0.41\n"
        + warning + warning
        + "B02\tVorsatzschale\tSchichtbauteil\t0.705\t0.7661\t0.7661\t1.31\n"
          "B03\tInnenwand vorgegeben\tSchichtbauteil\t-\t-\t-\t1.50\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

TEST(CmdUValueTest, OneComponentByCode)
{
    struct Case {
        const char* code;
        int rc;
        const char* line;
    };
    const Case cases[] = {
        { "' f1'", 0, "F01\tHolzfenster\tFenster\t-\t-\t-\t1.24\n" },
        { "b01", 0, "B01\tStänderwand\tSchichtbauteil\t0.128\t2.3742\t2.4490\t0.41\n" },
        { "B9", 1, "no component has the code 'B9'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int rc = 0;
        const std::string out = run("'" + samplePath() + "' --code " + c.code, rc);
        EXPECT_EQ(rc, c.rc) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(out.find("B02"), std::string::npos) << out;
    }
    int rc = 0;
    EXPECT_EQ((run("", rc), rc), 2);
}

} // namespace
