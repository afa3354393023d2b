// dzthost treedoc, vdi and localize: what the tree-document readers and the
// region maps make of files, as a person sees it on the command line.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// DZT_BIN_DIR is a string macro set by the build, so the tests start the freshly built program and
// not an installed one.
std::string host()
{
    return std::string(DZT_BIN_DIR) + "/dzthost";
}

// The command's output and exit status; the registry lies in the test's folder.
std::string run(const dzt::test::TempDir& dir, const std::string& arguments, int& exitStatus)
{
    // Holds the raw wait status that runCommand fills, and not yet an exit code.
    int status = 0;
    // The assignment before the program name puts the variable in the environment of that one
    // command, so the settings the tool reads or writes stay out of the user's own and vanish with
    // the folder.
    const std::string out = dzt::test::runCommand(
        "DZT_REGISTRY_DIR='" + (dir / "registry").string() + "' " + host() + " " + arguments, status);
    // WEXITSTATUS has a meaning just for a process that ended by itself, so a run killed by a
    // signal must fail here first.
    EXPECT_TRUE(WIFEXITED(status)) << out;
    exitStatus = WEXITSTATUS(status);
    return out;
}

// The command line goes through a shell: the single quotes keep a path with blanks as one
// argument. A path that itself holds a single quote would break out of them.
std::string quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace

// The input has bare line feeds and no indentation. The saved form adds the UTF-8 byte order mark,
// CR LF line ends and one tab per level, so x:1, inside B inside A, gets two tabs.
TEST(CmdTreeDocTest, WritesTheDocumentAsSavedAtDepthZero)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "doc.txt", "[A]\nk:v\n[B]\nx:1\n[ENDE_B]\n[ENDE_A]\n");
    int status = 0;
    EXPECT_EQ(run(dir, "treedoc " + quoted(dir / "doc.txt"), status),
        "\xEF\xBB\xBF[A]\r\n\tk:v\r\n\t[B]\r\n\t\tx:1\r\n\t[ENDE_B]\r\n[ENDE_A]\r\n");
    EXPECT_EQ(status, 0);
    // In the dump, + marks a node and - a leaf, with one bar for each level above: x lies two
    // levels down and gets two bars.
    EXPECT_EQ(run(dir, "treedoc " + quoted(dir / "doc.txt") + " --dump", status), "+ A\n|- k : v\n|+ B\n||- x : 1\n");
    // The second notation, in angle brackets, is kept on writing: a leaf stays on one line between
    // its tags and is not turned into k:v form.
    dzt::test::writeFileBytes(dir / "style.txt", "<S>\n<F>Arial</F>\n</S>\n");
    EXPECT_EQ(
        run(dir, "treedoc " + quoted(dir / "style.txt"), status), "\xEF\xBB\xBF<S>\r\n\t<F>Arial</F>\r\n</S>\r\n");
}

TEST(CmdTreeDocTest, ScrambledFilesAndTheirErrors)
{
    dzt::test::TempDir dir;
    // The closing line names B while A is open. It is the third line, which is why the place
    // reported below is :3:.
    std::string bytes = "[A]\r\nk:v\r\n[ENDE_B]\r\n";
    // Scrambling adds 0x2B to each byte, line ends included, so '[' (0x5B) is stored as 0x86. The
    // cast brings sums above 127 back into a char.
    for (char& c : bytes)
        c = static_cast<char>(c + 0x2B);
    dzt::test::writeFileBytes(dir / "doc.dat", bytes);
    int status = 0;
    const std::string out = run(dir, "treedoc --scrambled " + quoted(dir / "doc.dat"), status);
    EXPECT_EQ(status, 1);
    // The error comes in two forms: the message text with the file on a line of its own, and
    // further down a file:line: form that leads to the place.
    EXPECT_NE(out.find("Fehler beim Lesen der Datei:\n" + (dir / "doc.dat").string() + "\nError: Wrong ending node!"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find((dir / "doc.dat").string() + ":3: Wrong ending node!"), std::string::npos) << out;
}

TEST(CmdTreeDocTest, AFileThatDoesNotParseIsReportedWithItsPlace)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "doc.txt", "[A]\r\nk:v");
    int status = 0;
    std::string out = run(dir, "treedoc " + quoted(dir / "doc.txt"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("Error: EOF reached before leaf complete!"), std::string::npos) << out;
    EXPECT_NE(out.find((dir / "doc.txt").string() + ":2: EOF reached before leaf complete!"), std::string::npos) << out;
    // A file that cannot be opened gives the same exit status as one that does not parse. The
    // output has to name the file to tell them apart.
    out = run(dir, "treedoc " + quoted(dir / "missing.txt"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("missing.txt"), std::string::npos) << out;
}

// Records of one type under the same parent share a GRUPPE line, as the two 830 records do, while
// the root is printed without one. The counts follow the tree, and the last line says where
// reading ended.
TEST(CmdVdiTest, PrintsTheTreeTheCountsAndTheStop)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "p.vdi", "010;6;\r\n100;1;\r\n110;1;\r\n830;a;\r\n830;b;\r\n999;x;\r\n");
    int status = 0;
    EXPECT_EQ(run(dir, "vdi " + quoted(dir / "p.vdi"), status),
        "010 = 6:\n"
        "  GRUPPE 100\n"
        "    100 = 1:\n"
        "      110 = 1:\n"
        "        GRUPPE 830\n"
        "          830 = a:\n"
        "          830 = b:\n"
        "010: 1\n"
        "100: 1\n"
        "110: 1\n"
        "830: 2\n"
        "line 6, record \"999\": unknown record type; reading ends\n");
    // An unknown record type ends the reading but is no failure: the five records before it are
    // printed and the exit status stays 0.
    EXPECT_EQ(status, 0);

    // The second 010 record starts the tree anew, so the value is 7 and the count 1, not 2.
    // Reading goes on to the end, unlike after an unknown type.
    dzt::test::writeFileBytes(dir / "whole.vdi", "010;6;\r\n010;7;\r\n");
    EXPECT_EQ(run(dir, "vdi " + quoted(dir / "whole.vdi"), status),
        "010 = 7:\n010: 1\nline 2, record \"010\": a further \"010\" record replaces the root and the records read "
        "before it\nread to the end\n");

    dzt::test::writeFileBytes(dir / "no.vdi", "100;1;\r\n");
    const std::string out = run(dir, "vdi " + quoted(dir / "no.vdi"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("no.vdi:1: the text does not begin with a \"010\" record"), std::string::npos) << out;
}

TEST(CmdLocalizeTest, PrintsEachCandidateAndTheResult)
{
    dzt::test::TempDir dir;
    fs::create_directories(dir / "Support");
    fs::create_directories(dir / "S" / "DEU");
    // The region map is looked up below the program folder, in Support. It knows the one region
    // DEU, which the last call of this test relies on.
    dzt::test::writeFileBytes(dir / "Support" / "Map_De.Region", "[M]\r\n[R]\r\nName:DEU\r\n[ENDE_R]\r\n[ENDE_M]\r\n");
    // The file exists in the region's folder alone and without a language suffix. All four
    // candidates tried before it are therefore missing, and the order of the whole search shows in
    // the output.
    dzt::test::writeFileBytes(dir / "S" / "DEU" / "Layout.prx", "x");
    const std::string s = (dir / "S").string() + "/";
    int status = 0;
    EXPECT_EQ(run(dir,
                  "localize " + quoted(dir / "S" / "Layout.prx") + " --program-folder " + quoted(dir.path())
                      + " --region DEU --program-lang de",
                  status),
        s + "Layout_DEU_de.prx: missing\n" + s + "Layout_DEU.prx: missing\n" + s + "Layout_de.prx: missing\n" + s
            + "DEU\\Layout_de.prx: missing\n" + s + "DEU\\Layout.prx: found\nresult: " + s + "DEU\\Layout.prx\n");
    EXPECT_EQ(status, 0);

    // Without the region option only the language is used; the print language overwrites the program's.
    EXPECT_EQ(run(dir,
                  "localize " + quoted(dir / "S" / "Layout.prx") + " --program-folder " + quoted(dir.path())
                      + " --program-lang de --print-lang en",
                  status),
        s + "Layout_en.prx: missing\n" + s + "en\\Layout.prx: missing\nresult: " + s + "Layout.prx\n");

    // The map was read but has no ITA entry: an unknown region ends the command with status 1 and
    // does not fall back to the plain file name.
    const std::string out = run(dir, "localize x --program-folder " + quoted(dir.path()) + " --region ITA", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("no region 'ITA'"), std::string::npos) << out;
}
