// `dzthost open --cad FIELD=VALUE --label ID` and the network value tables of
// `--values` on the sample project: the label block names come from the
// command line as a host fills them, never from the project file.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

const std::filesystem::path kSample = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "sample.pro";

std::string openSample(const std::string& options, int& exit)
{
    int status = 0;
    const std::string out = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost open '" + kSample.string() + "' " + options + " 2>&1", status);
    exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(CmdOpenLabelTest, LabelsOfTheSample)
{
    const std::string cad = "--cad 'riserLabelBlock=C:\\Blocks\\Strang.dwg' --cad floorLabelBlock=/srv/Gesch.dwg "
                            "--cad roomLabelBlock=Raum --cad sectionLabelBlock=Bau --cad apartmentLabelBlock=Wohn "
                            "--cad labelLayer=BESCHR --cad alignUcsWithView=1 ";
    struct Case {
        const char* id;
        std::string expected;
    };
    const Case cases[] = {
        { "21", "User-Standards\\Labels\\Bau.DWG\nBNR\t01\nNAME\tHaus\n" },
        { "22", "/srv/Gesch.dwg\nGNR\t00\nNAME\tErdgeschoss\n" },
        { "26", "User-Standards\\Labels\\Raum.DWG\nRNR\t03\nRNAME\tBad\nTI\t24°C\n" },
        // The riser with its own temperatures, and the one that relies on the defaults.
        { "91", "C:\\Blocks\\Strang.dwg\nNR\t1\nNAME\tStrang Nord\nVLT\t60\nRLT\t45\n" },
        { "95", "C:\\Blocks\\Strang.dwg\nNR\t2\nNAME\tStrang Süd\nVLT\t0\nRLT\t0\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int exit = 0;
        const std::string out = openSample(cad + "--label " + c.id, exit);
        EXPECT_EQ(exit, 0) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
    // The room's list goes on with its apartment, floor, loads and areas.
    int exit = 0;
    const std::string room = openSample(cad + "--label 26", exit);
    EXPECT_NE(room.find("GRNR\t0.3\nQNORM\t0\n"), std::string::npos) << room;
    EXPECT_NE(room.find("RFNAREA<*>m2\t5.00\n"), std::string::npos) << room;

    // A distributor has no label; an unknown field is a usage error.
    EXPECT_NE(openSample("--label 92", exit).find("has no label"), std::string::npos);
    EXPECT_EQ(exit, 1);
    openSample("--cad labelSize=3 --label 91", exit);
    EXPECT_EQ(exit, 2);
    openSample("--cad alignUcsWithView=2 --label 91", exit);
    EXPECT_EQ(exit, 2);
}

TEST(CmdOpenLabelTest, NetworkValueTables)
{
    struct Case {
        const char* id;
        std::string expected;
    };
    const Case cases[] = {
        { "91",
            "STRV\t60\nSTRR\t45\nSTRS\t15\n0x7A7A7A9E\t60\n0x7A7A7A9F\t18\n0x7A7A7A99\t8\n0x7A7A7A9A\t0\n"
            "REGN\t94\nSTAN\tST01 Strang Nord\n" },
        { "95", "STRV\t70\nSTRR\t55\nSTRS\t0\n" },
        { "93", "MS__\t0\nHUEB\t" },
        { "93", "0x7A7A7A9E\t40\n0x7A7A7A9F\t18\ncircuitCount\t0\nhostCircuitCount\t0\n" },
        { "94", "MS__\t0\n0x7A7A7AA3\t0\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int exit = 0;
        const std::string out = openSample(std::string("--values ") + c.id, exit);
        EXPECT_EQ(exit, 0) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

} // namespace

namespace {

// A heat-generator root given to the project itself (not in a building) goes to the
// trade-roots folder's own list, which is not saved: the project writes it back.
TEST(CmdOpenLabelTest, AProjectLevelRootIsKept)
{
    dzt::test::TempDir dir;
    std::string text = dzt::test::readFileBytes(kSample);
    const std::size_t building = text.find("[GEBAEUDE]");
    ASSERT_NE(building, std::string::npos);
    text.insert(building, "[RootWarm]\r\nProEl:1:190::Lose:0:1:\r\nGD:70:55:\r\n[ENDE_RootWarm]\r\n");
    dzt::test::writeFileBytes(dir / "loose.pro", text);
    for (const char* name : { "loose.pro", "first.pro" }) {
        SCOPED_TRACE(name);
        int status = 0;
        const std::string target = name == std::string("loose.pro") ? "first.pro" : "second.pro";
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost open '"
                + (dir / name).string() + "' --save '" + (dir / target).string() + "'",
            status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(dzt::test::readFileBytes(dir / target).find("[RootWarm]\r\nProEl:1:190::Lose:0:1:\r\n"),
            std::string::npos);
    }
    EXPECT_EQ(dzt::test::readFileBytes(dir / "second.pro"), dzt::test::readFileBytes(dir / "first.pro"));
}

} // namespace
