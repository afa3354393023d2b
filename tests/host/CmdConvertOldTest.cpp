// dzthost convert-old: the sample old project converts, its saved file loads
// with the expected tree; the raw conversion writes the tree alone; files that
// are no old projects or would be overwritten are refused. dzthost uvalue on
// the old sample itself converts it and prints its layered component's U-value.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

int exitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string dzthost(const std::string& arguments, int& status)
{
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + arguments, status);
}

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

const std::filesystem::path kSamples = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "old";

} // namespace

TEST(CmdConvertOldTest, SampleConvertsAndLoadsWithItsTree)
{
    dzt::test::TempDir dir;
    int status = 0;
    const std::string out = dzthost(
        "convert-old " + quoted(kSamples / "old-project.pro") + " --out " + quoted(dir / "old-project.pro"), status);
    ASSERT_EQ(exitCode(status), 0) << out;
    EXPECT_NE(out.find("Die Konvertierung von einem Plavonik 4 - Projekt ist abgeschlossen."), std::string::npos)
        << out;
    EXPECT_NE(out.find("...Projekt geladen"), std::string::npos) << out;

    const std::string tree = dzthost("open " + quoted(dir / "old-project.pro") + " --tree", status);
    ASSERT_EQ(exitCode(status), 0) << tree;
    const std::string expected = dzt::test::readFileBytes(kSamples / "old-project.tree");
    // The listing follows the load's own lines.
    ASSERT_NE(tree.find(expected), std::string::npos) << tree;
    // The saved file is of the current generation: no closing message on the way back.
    EXPECT_EQ(tree.find("Die Konvertierung"), std::string::npos) << tree;
    const std::string saved = dzt::test::readFileBytes(dir / "old-project.pro");
    EXPECT_NE(saved.find("FbhStclkEstr::::3:45:1:a:b:c:"), std::string::npos) << saved;
    // The heating data: the generator filed under the building with its distributor flattened, the
    // catalogue wrapped, the network parameters with their network and medium.
    for (const char* part :
        { "[RootWarm]\r\n[STRANG]\r\nGD:2.5:80::::::\r\nProEl:1:31::Strang 1:\r\n[FBHVERTEILER]\r\n",
            "Mat:Verteilerschrank:\r\n", "[HKAUSLEGUNG]\r\nGD:", "[HKKATALOG]\r\nGD:1:Platte:22:\r\n",
            "[Heizung]\r\nGD:1:70:55:20:0:0:0:1:1:0:0:0:\r\nHk2r:Hk1\r\n", "actRohrHer:Rohr:Stahl:\r\n",
            "[LSENETZ]\r\nProEl:1:1::Netz 1:\r\nGD:0:\r\n", "[VL]\r\n[Rohr]\r\nGD:Rohr 1:\r\n", "[RL]\r\n[Formstk]\r\n",
            "mw:Wasser:1:\r\n" })
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    // The sanitary data: rooms and the three tables of their own at the root, the templates and the
    // network in the drinking-water folder.
    // The room components with windows and doors under their wall (numbered after it by the load's
    // check), the master tables in their folders.
    for (const char* part : { "HLRbtZusatzdaten:::0.05:Suedwand::c14:\r\n",
             "GD:AW:5:1:6:2.5::0:B02:90:", "[Raumbauteil]\r\nProEl:2:125:::0:0:\r\nHLRbtZusatzdaten:::0.05:Fenster Sued::",
             "ProEl:1:100:0.1:Kalksandstein:0:0:", "ProEl:2:143:B$NR2:Aussenwand:0:0:", "ProEl:5:108:H:Höhen:0:0:",
             "\r\n2:Raumhoehe:2.5:\r\n", "ProEl:3:114:AF03:Fenster Nord:0:0:", "ProEl:0:123:$NR2:Bad:0:1:\r\nGD:24:" })
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    for (const char* part : { "[SaniRaum]\r\n[SaniBa]\r\nProEl:0:40:Bad::\r\nGD:Bad:1:2:1:0:0:0:0:1:\r\n",
             "[SEABTAB]\r\nProEl:0:-1:AB:Ausgussbecken:\r\n[SaniBa]\r\nProEl:1:-1:AB:Ausguss:\r\n",
             "[Sanitaer]\r\nGD:1:10:60:4:1:1:1:1:1:1:1:1:1:2:1:1:1:1:1:1:1:1:1:1:\r\nStrvVall:0:0:\r\nStrv:Strv1\r\n",
             "[SaniTempl]\r\n[SaniFlGruppe]\r\nProEl:0:-1:WC:WC:\r\n[SaniBa]\r\nProEl:1:-1:WC:WC Standard:\r\n"
             "GD:WC:-1::13:0.5:0:0.4:0:Wand:\r\n",
             "[ENDE_SaniTempl]\r\n[LTWNETZ]\r\n[LTWTS]\r\nGD:1:0:\r\n[Hausanschluss]\r\n",
             "[Wassererwaermer]\r\nGD:Speicher:\r\n[Raumbauteil]\r\n" })
        EXPECT_NE(saved.find(part), std::string::npos) << part;
}

TEST(CmdConvertOldTest, RawWritesTheConvertedTreeAlone)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "alt.pro",
        "[PROJEKT]\r\nVERSION:4:1:2:3:4:5:6:7:\r\n[STRMAP]\r\nEstrich:\r\n"
        "[ENDE_STRMAP]\r\n[ENDE_PROJEKT]\r\n");
    int status = 0;
    const std::string out
        = dzthost("convert-old " + quoted(dir / "alt.pro") + " --out " + quoted(dir / "neu.pro") + " --raw", status);
    ASSERT_EQ(exitCode(status), 0) << out;
    EXPECT_NE(out.find("Die Konvertierung"), std::string::npos) << out;
    EXPECT_EQ(out.find("Lade Projekt"), std::string::npos) << out;
    const std::string saved = dzt::test::readFileBytes(dir / "neu.pro");
    // Depth -1: no indentation.
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF[PROJEKT]\r\nVERSION:5:1:2:3:4:5:6:\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("\r\n[STRMAP]\r\nS0:Estrich\r\n[ENDE_STRMAP]\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\t'), std::string::npos) << saved;
}

TEST(CmdConvertOldTest, RefusalsExitOneAndWriteNothing)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "alt.pro", "[PROJEKT]\r\nVERSION:4:\r\n[ENDE_PROJEKT]\r\n");
    dzt::test::writeFileBytes(dir / "cut.pro", "[PROJEKT]\r\nVERSION:4:\r\n[A]\r\n");
    dzt::test::writeFileBytes(dir / "current.pro", "[ZTPROJEKT8]\r\nVERSION:11:\r\n[ENDE_ZTPROJEKT8]\r\n");
    dzt::test::writeFileBytes(dir / "noversion.pro", "[PROJEKT]\r\n[ENDE_PROJEKT]\r\n");
    std::filesystem::create_directories(dir / "Ordner");
    struct Case {
        const char* what;
        std::string arguments;
        int code;
        std::string output;
    };
    const Case cases[] = {
        { "no arguments", "", 2, "usage: dzthost convert-old" },
        { "no output", quoted(dir / "alt.pro"), 2, "usage: dzthost convert-old" },
        { "missing", quoted(dir / "none.pro") + " --out " + quoted(dir / "new.pro"), 1, (dir / "none.pro").string() },
        { "does not parse", quoted(dir / "cut.pro") + " --out " + quoted(dir / "new.pro"), 1, "cut.pro" },
        { "current file", quoted(dir / "current.pro") + " --out " + quoted(dir / "new.pro"), 1, "data version 11" },
        { "no version", quoted(dir / "noversion.pro") + " --out " + quoted(dir / "new.pro"), 1, "no \"VERSION\"" },
        { "same file", quoted(dir / "alt.pro") + " --out " + quoted(dir / "alt.pro"), 1, "never overwritten" },
        { "same file in other case", quoted(dir / "alt.pro") + " --out " + quoted(dir / "ALT.PRO"), 1,
            "never overwritten" },
        { "same file by other separators",
            quoted(dir / "alt.pro") + " --out " + quoted(dir / "." / "\\alt.pro") + " --raw", 1, "never overwritten" },
        { "cannot be written", quoted(dir / "alt.pro") + " --out " + quoted(dir / "Ordner") + " --raw", 1,
            "cannot be written" },
    };
    const std::string old = dzt::test::readFileBytes(dir / "alt.pro");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = dzthost("convert-old " + row.arguments, status);
        EXPECT_EQ(exitCode(status), row.code) << out;
        EXPECT_NE(out.find(row.output), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.pro"));
        EXPECT_EQ(dzt::test::readFileBytes(dir / "alt.pro"), old);
    }
}

TEST(CmdConvertOldTest, UValueOfTheOldSampleItself)
{
    // The layered component of ConvertedUValueTest, after the load has converted the sample.
    int status = 0;
    const std::string out = dzthost("uvalue " + quoted(kSamples / "old-project.pro") + " --code B02", status);
    ASSERT_EQ(exitCode(status), 0) << out;
    EXPECT_NE(out.find("Die Konvertierung"), std::string::npos) << out;
    EXPECT_NE(out.find("B02\tAussenwand\tSchichtbauteil\t0.310\t3.7968\t3.7968\t0.26\n"), std::string::npos) << out;
}
