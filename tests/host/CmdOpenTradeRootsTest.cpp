// dzthost open on a project with every trade root, its drinking-water and gas
// risers and sanitary fixtures: saved twice it gives the same bytes, and the
// tree lists the roots under the trade-roots folder through its enumeration,
// with the filter --tree-filter gives.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::test::exitCodeOf;
using dzt::test::runDzthostOpen;
using dzt::test::shellQuoted;

const std::filesystem::path kProject = dzt::test::dataDir() / "trade-roots.pro";

} // namespace

TEST(CmdOpenTradeRootsTest, EveryTagIsWrittenAndASecondSaveIsTheFirst)
{
    dzt::test::TempDir dir;
    int status = 0;
    std::string out = runDzthostOpen(shellQuoted(kProject) + " --save " + shellQuoted(dir / "one.pro"), status);
    ASSERT_EQ(exitCodeOf(status), 0) << out;
    const std::string one = dzt::test::readFileBytes(dir / "one.pro");
    for (const char* tag : { "RootWarm", "RootTrinkwasser", "RootGas", "RootElek", "STRANGTW", "STRANGGAS",
             "SaniElem" }) {
        SCOPED_TRACE(tag);
        const std::string open = std::string("[") + tag + "]";
        EXPECT_NE(one.find(open), std::string::npos) << one;
    }
    // Each root once, the roots after the sections in their order.
    const std::vector<std::string> order = { "[ENDE_BAUABSCHNITT]", "[RootWarm]", "[RootTrinkwasser]", "[RootGas]",
        "[RootElek]", "[ENDE_GEBAEUDE]" };
    std::size_t at = 0;
    for (const std::string& tag : order) {
        const std::size_t found = one.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << "\n" << one;
        at = found + 1;
    }
    for (const char* root : { "[RootTrinkwasser]", "[RootGas]", "[RootElek]" })
        EXPECT_EQ(one.find(root, one.find(root) + 1), std::string::npos) << root;

    out = runDzthostOpen(shellQuoted(dir / "one.pro") + " --save " + shellQuoted(dir / "two.pro"), status);
    ASSERT_EQ(exitCodeOf(status), 0) << out;
    EXPECT_EQ(dzt::test::readFileBytes(dir / "two.pro"), one);
}

// The roots under the trade-roots folder, by the folder's enumeration and its filter; their
// risers below them, walked with filter 0.
TEST(CmdOpenTradeRootsTest, TreeListsTheRootsThroughTheFoldersFilter)
{
    struct Case {
        const char* what;
        std::string filter;
        std::vector<std::string> listed;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        { "all", "",
            { "\n\t4509\tStrang-Root\t\t\t0\n\t\t7\tRootWarm\t", "\n\t\t22\tRootElek\t",
                "\n\t\t4511\tRootTrinkwasser\t", "\n\t\t\t25\tSTRANGTW\tST01\tSteigstrang Nord\t41\n",
                "\n\t\t4512\tRootGas\t", "\n\t\t\t26\tSTRANGGAS\tST01\tGasstrang\t46\n" },
            {} },
        { "gas", " --tree-filter 4512", { "\n\t4509\tStrang-Root\t\t\t0\n\t\t4512\tRootGas\t", "\tSTRANGGAS\t" },
            { "\tRootWarm\t", "\tRootElek\t", "\tRootTrinkwasser\t" } },
        { "no root of the type", " --tree-filter 8", { "\n\t4509\tStrang-Root\t\t\t0\n\t4500\tStammDaten" },
            { "\tRootWarm\t", "\tRootGas\t" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = runDzthostOpen(shellQuoted(kProject) + " --tree" + row.filter, status);
        ASSERT_EQ(exitCodeOf(status), 0) << out;
        for (const std::string& line : row.listed)
            EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
        for (const std::string& line : row.absent)
            EXPECT_EQ(out.find(line), std::string::npos) << line << " in\n" << out;
    }
    int status = 0;
    std::string out = runDzthostOpen(shellQuoted(kProject) + " --tree --tree-filter x", status);
    EXPECT_EQ(exitCodeOf(status), 2) << out;
    EXPECT_NE(out.find("--tree-filter takes an element type"), std::string::npos) << out;
    out = runDzthostOpen(shellQuoted(kProject) + " --tree-filter 4512", status);
    EXPECT_EQ(exitCodeOf(status), 2) << out;
}
