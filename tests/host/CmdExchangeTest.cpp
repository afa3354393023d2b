// dzthost exchange: each kind loaded, switched through the unit popup and
// saved, with the lines it prints and its exit code.

#include "tests/testkit/RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <string>

namespace {

// Runs "dzthost exchange" once for each table row and compares its exit code and its printed text.
// A row's output tells the sequence of one exchange: what the edit shows after loading, after a
// unit was chosen, then the stored value or "failed", and what the edit shows at the end. Code 0
// goes with a stored value, 1 with a refused entry, and 2 with arguments that are not accepted.
struct Row {
    const char* args;
    int code;
    const char* out; // standard output
};

// In the first row 8 1/4 feet are 8.25 * 0.3048 = 2.5146 metres, so the value is stored in metres
// whatever unit is shown. Limits are in metres too: a maximum of 10 is reported as 1000.0 cm, and
// 1500 cm is refused. A disabled edit keeps its stored 3 although "abc" is shown.
const Row kRows[] = {
    { "unit usHoeheGebaeude --value 2.5 --choose U1060 --enter \"8 1/4\"", 0,
        "shown \"2.50\"\nlabel \"m\" 134 13 144 29\nshown \"8 1/4\"\nlabel \"ft\" 134 13 146 29\n"
        "stored 2.5146000000000002\nshown \"8 1/4\"\nlabel \"ft\" 134 13 146 29\n" },
    { "unit usHoeheGebaeude --enter abc", 1,
        "shown \"0.00\"\nlabel \"m\" 134 13 144 29\nfailed\n\"Geben Sie eine Zahl ein\"\nshown \"abc\"\n"
        "label \"m\" 134 13 144 29\n" },
    { "unit usLaengeGebaeude --value 1 --choose U1030 --min 0 --max 10 --enter 1500", 1,
        "shown \"1.00\"\nlabel \"m\" 134 13 144 29\nshown \"100.0\"\nlabel \"cm\" 134 13 146 29\nfailed\n"
        "\"Geben Sie bitte einen Wert zwischen 0.0 und 1000.0 cm an.\"\nshown \"1500\"\nlabel \"cm\" 134 13 146 29\n" },
    { "number usLaengeGebaeude --value 1 --min 0 --max 10 --enter 1500", 1,
        "shown \"1.00\"\nlabel \"m\" 134 13 144 29\nfailed\nshown \"1500\"\nlabel \"m\" 134 13 144 29\n" },
    { "einheiten CMFtFt --enter 2+0,5", 0,
        "shown \"\"\nlabel \"m\" 134 13 140 31\nstored 2.5\nshown \"2.50\"\nlabel \"m\" 134 13 140 31\n" },
    { "einheiten CMFtFt --value 12 --min 5 --max 3 --message \"%s bis %s %s\" --enter 12", 1,
        "shown \"12.00\"\nlabel \"m\" 134 13 140 31\nfailed\n\"3.00 bis 3.00 m\"\nshown \"12.00\"\nlabel \"m\" 134 13 "
        "140 31\n" },
    { "float --value 1234567 --enter 1,5", 0, "shown \"1.23457e+06\"\nstored 1.5\nshown \"1.5\"\n" },
    { "double --disabled --value 3 --enter abc", 0, "shown \"3\"\nstored 3\nshown \"abc\"\n" },
    { "double --enter 5x", 1, "shown \"0\"\nfailed\n\"Bitte geben Sie eine Zahl ein.\"\nshown \"5x\"\n" },
    { "formula H --var H1=2 --enter h1+2", 0, "shown \"\"\nstored \"H1 + 2.00\"\nshown \"h1+2\"\n" },
    { "bogus", 2, "" },
    { "unit usNirgends", 2, "" },
    { "einheiten CMFtFt --min 1 --max 2", 2, "" },
};

TEST(CmdExchangeTest, KindsPrintWhatTheEditShowsAndStores)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.args);
        int status = 0;
        const std::string out = dzt::test::runCommand(
            std::string(DZT_BIN_DIR) + "/dzthost exchange " + row.args + " --fixed-metrics 6 2>/dev/null", status);
        // The exit code has a meaning only if the process ended normally.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.code);
        // Message boxes and errors go to standard error ("dzthost: ..."); the rest is the command's.
        std::string printed;
        for (std::size_t at = 0; at < out.size();) {
            // For a last line without a newline, find gives npos and min cuts it to the size; at
            // then becomes size + 1 and the loop ends.
            const std::size_t end = std::min(out.find('\n', at), out.size());
            // 9 is the length of the prefix "dzthost: ", blank included.
            if (out.compare(at, 9, "dzthost: ") != 0)
                printed += out.substr(at, end - at) + "\n";
            at = end + 1;
        }
        EXPECT_EQ(printed, row.out);
    }
}

} // namespace
