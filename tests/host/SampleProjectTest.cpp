// The sample project is what the library writes for the sample's source: the
// project data, two material groups, a building of one section with two floors and
// their rooms and room components, the master data's variable tables, standard areas
// and the component catalogue.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

TEST(SampleProjectTest, SampleIsWrittenByTheLibrary)
{
    dzt::test::TempDir dir;
    const std::filesystem::path source = dzt::test::dataDir() / "sample-source.pro";
    const std::filesystem::path sample = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "sample.pro";
    int status = 0;
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost open '" + source.string()
            + "' --save '" + (dir / "sample.pro").string() + "'",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Rewrite it with: dzthost open tests/host/data/sample-source.pro --save samples/sample.pro
    EXPECT_EQ(dzt::test::readFileBytes(dir / "sample.pro"), dzt::test::readFileBytes(sample));

    // Saved again, the sample stays byte for byte: room components, standard areas and the catalogue included.
    const std::string again = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost open '" + sample.string()
            + "' --save '" + (dir / "again.pro").string() + "'",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << again;
    EXPECT_EQ(dzt::test::readFileBytes(dir / "again.pro"), dzt::test::readFileBytes(sample));

    // The sample opens and lists its master data.
    const std::string tree
        = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost open '" + sample.string() + "' --tree", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tree;
    for (const char* table :
        { "\tH\tHöhen\t", "\tT\tTemperaturen\t", "\tD\tDicken\t", "\tP\tPsi-Werte\t", "\tR\tRäume\t" })
        EXPECT_NE(tree.find(table), std::string::npos) << table << "\n" << tree;

    // A formula over its variables: T02 is the living room's 20.
    const std::string value = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost formula T02+1 --project '" + sample.string() + "'", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << value;
    EXPECT_NE(value.find("\n21\n"), std::string::npos) << value;
}
