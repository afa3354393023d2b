// dzthost unit, value, convert and formula: each command over a table of
// cases, with what it prints and how it exits.

#include "tests/testkit/RunCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

struct CommandCase {
    const char* args; // after "dzthost", shell-quoted
    const char* output; // a line the output holds
    int status;
};

const CommandCase kCases[] = {
    // unit KEY TEXT: the base value, a tab, the display text and symbol.
    { "unit usMaterialLaengen '2,5' --unit 1030 --precision 1", "25\t2.5 cm\n", 0 },
    { "unit usLaengeGebaeude '1 1/2'", "1.5\t1.50 m\n", 0 },
    { "unit usLaengeGebaeude \"5'-3\" --unit 1070 --format 3 --precision 2", "1.6001999999999998\t5'-3'' -\n", 0 },
    { "unit usLaengeGebaeude -1.25 --unit 1060 --format 1 --precision 2", "-0.38100000000000001\t-(1 1/4) ft\n", 0 },
    { "unit usHKLeistung 2 --unit 4030", "0.002\t2.0 W\n", 0 },
    { "unit usLaengeGebaeude 4/0", "does not read as a value", 1 },
    { "unit usLaengeGebaeude ''", "does not read as a value", 1 },
    { "unit usNope 1", "no unit setting 'usNope'", 2 },
    { "unit usLaengeGebaeude 1 --unit 1110", "1110 is no unit of 'usLaengeGebaeude'", 2 },
    { "unit usLaengeGebaeude 1 --format 4", "--format takes 0 to 3", 2 },
    { "unit usLaengeGebaeude 1 --precision 9", "--precision takes 0 to 8", 2 },
    { "unit usLaengeGebaeude 1 --precision", "--precision takes a number", 2 },
    { "unit usLaengeGebaeude", "usage: dzthost unit", 2 },
    // value CLASS TEXT: the display text, a tab, the unit's name.
    { "value CMFtFt 2,5", "2.50\tm\n", 0 },
    { "value CMFtFt 8.2 --system 1", "8.20\tft\n", 0 },
    { "value CTemperatur 68 --system 1", "68\t°F\n", 0 },
    { "value CTemperatur 68 --system 2", "68\t°F\n", 0 },
    { "value CWaermestromdichte 31.7 --system 1", "31.7\tBtuh/ft²\n", 0 },
    { "value CWBtuhBtuh 1000", "1000\tW\n", 0 },
    { "value CEinheiten 2*3", " 6.00\t\n", 0 },
    { "value CM2Ft2Ft2 abc", "does not read as a CM2Ft2Ft2", 1 },
    { "value CFoo 1", "no value class 'CFoo'", 2 },
    { "value CMFtFt 1 --system 3", "--system takes 0, 1 or 2", 2 },
    // convert VALUE FROM TO
    { "convert 100 3020 3030", "212\n", 0 },
    { "convert 1 1160 1110", "0.092903040000000006\n", 0 },
    { "convert 5 1234 1234", "5\n", 0 },
    { "convert 1 1010 1110", "no units of one quantity", 1 },
    { "convert x 1010 1020", "usage: dzthost convert", 2 },
    // formula TEXT [--var CODE=VALUE]...
    { "formula '2+3*4'", "14\n", 0 },
    { "formula 'h01*2+x' --var H01=2.5 --var x=1", "6\n", 0 },
    { "formula 10/4", "2.5\n", 0 },
    { "formula 2/0", "FEHLER in Division durch 0", 1 },
    { "formula '2*-3'", "FEHLER in Syntaxfehler", 1 },
    { "formula H01", "FEHLER in Ungültiges Zeichen", 1 },
    { "formula 1 --var H01", "--var takes CODE=VALUE", 2 },
    { "formula", "usage: dzthost formula", 2 },
};

} // namespace

TEST(CmdUnitsTest, CommandsPrintAndExitAsSpecified)
{
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.args);
        int status = 0;
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + row.args, status);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), row.status) << out;
        EXPECT_NE(out.find(row.output), std::string::npos) << out;
    }
}
