// dzthost open --general, --components and --ascii: the project's general data
// with its room templates, a room's flat component order under both settings
// and the room's ASCII records, on a small project and on the sample.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A wait status is not the exit code itself and has to be unpacked. A run that did not end
// normally gives -1, which differs from each code expected here.
int exitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The arguments follow "open" unchanged, so the caller puts the quoted project path first and the
// options after it.
std::string dzthost(const std::string& arguments, int& status)
{
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost open " + arguments, status);
}

// Comes already in single quotes; the options in the tables below begin with a blank so they can
// follow it directly.
std::string sample()
{
    return "'" + (dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "sample.pro").string() + "'";
}

} // namespace

TEST(CmdOpenRoomTest, GeneralDataInTheTablesOrder)
{
    dzt::test::TempDir dir;
    // A minimal project as bytes: UTF-8 byte order mark, CRLF line ends, one general data block
    // and two room templates. The escape \xBC may stand right before "ro" because r is no hex
    // digit; a letter from a to f there would be read as part of the escape.
    dzt::test::writeFileBytes(dir / "general.pro",
        "\xEF\xBB\xBF[ZTPROJEKT8]\r\nVERSION:11::0:12680:dzthost:0::\r\n[AllgProdaten]\r\n"
        "GD:Kassel:Nordhessen:3:4:-12.5:51.3:1:0:3.5:4.5:1:5:6:0:0:\r\nkuehllastzone:2:3:4:\r\n"
        "GebDaten:4:0:12.5:8:0:3::0:10:6:0:0:\r\n[ENDE_AllgProdaten]\r\n[VarsRaumliste]\r\n"
        "ProEl:0:0::Raumvorlagen:0:0:\r\n[RAUM]\r\nProEl:0:0::B\xC3\xBCro 1:0:0:\r\n[ENDE_RAUM]\r\n[RAUM]\r\n"
        "ProEl:0:0::Flur:0:0:\r\n[ENDE_RAUM]\r\n[ENDE_VarsRaumliste]\r\n[ENDE_ZTPROJEKT8]\r\n");
    int status = 0;
    const std::string out = dzthost("'" + (dir / "general.pro").string() + "' --general", status);
    ASSERT_EQ(exitCode(status), 0) << out;
    // One string for the whole block, so a missing, extra or moved line fails the search. Four
    // values are not in the GebDaten line but calculated: area 12.5 * 8 = 100, volume 100 * 3 =
    // 300, ground floor 10 * 6 = 60 and its perimeter 2 * (10 + 6) = 32. FlagB is printed before
    // FlagA. 51.3 shows its 17 digits, and each template name has a bar in front.
    const std::string expected = "getGeneralDataText1\tKassel\n"
                                 "getGeneralDataInt1\t3\n"
                                 "getGeneralDataInt2\t4\n"
                                 "getGeneralDataValue1\t-12.5\n"
                                 "getGeneralDataValue2\t51.299999999999997\n"
                                 "getGeneralDataFlagB\t1\n"
                                 "getGeneralDataFlagA\t0\n"
                                 "getGeneralDataValue3\t3.5\n"
                                 "getGeneralDataValue4\t4.5\n"
                                 "getGeneralDataFlagC\t1\n"
                                 "getBuildingType\t4\n"
                                 "getBuildingTypeName\tBüro-/ Verwaltungsgebäude\n"
                                 "getBuildingLength\t12.5\n"
                                 "getBuildingWidth\t8\n"
                                 "getBuildingArea\t100\n"
                                 "getBuildingHeight\t3\n"
                                 "getBuildingVolume\t300\n"
                                 "getGroundFloorArea\t60\n"
                                 "getGroundFloorPerimeter\t32\n"
                                 "getCoolingZoneText1\t2\n"
                                 "getCoolingZoneText2\t3\n"
                                 "getCoolingZoneText3\t4\n"
                                 "roomTemplates\t|Büro 1|Flur\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

// The sample's bath: an outer wall with a window and a door, an inner wall with a door,
// a floor, and the outer wall linked to the standard area AW01.
TEST(CmdOpenRoomTest, ComponentsAndAsciiOfTheSamplesBath)
{
    // Here lines is a single text over several rows, so the sequence is checked along with the
    // content.
    struct Case {
        const char* what;
        std::string arguments;
        std::string lines;
    };
    // Both component listings hold the same six parts; the first column is the position in the
    // list, the second the part's own number. By default wall 01 comes before its window 02 and
    // door 03; with --nested-follow 0 they precede it. The ASCII records run in that second order.
    // Their areas are width times height, such as 2.50 * 2.50 = 6.25 for the outer wall and 0.90 *
    // 2.00 = 1.80 for the balcony door. The closing 1050 record describes AW01, which record 3
    // names.
    const Case cases[] = {
        { "nested follow", " --components 26",
            "0\t01\tAW\tAW01Ostwand\n1\t02\tAF\tAFBadfenster\tnested\n2\t03\tAT\tATBalkontür\tnested\n"
            "3\t04\tIW\tIWFlurwand\n4\t05\tIT\tITBadtür\tnested\n5\t06\tFB\tFBBoden\n" },
        { "nested first", " --components 26 --nested-follow 0",
            "0\t02\tAF\tAFBadfenster\tnested\n1\t03\tAT\tATBalkontür\tnested\n2\t01\tAW\tAW01Ostwand\n"
            "3\t05\tIT\tITBadtür\tnested\n4\t04\tIW\tIWFlurwand\n5\t06\tFB\tFBBoden\n" },
        { "ascii", " --ascii 26",
            "1500 \"1\" \"0\" \"1\" \"3\" \"Bad\" 1 11.5 0 0.00 5.0 2.75 2.50\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 1 5 \" \" 2 5 1 0.80 1.00 0.80 1.30 0.0 0.0 2 2 3.6 0.6\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 2 5 \" \" 3 5 1 0.90 2.00 1.80 1.80 0.0 0.0 2 2 5.8 0.6\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 3 1 \"AW01\" 1 5 1 2.50 2.50 6.25 0.41 0.0 0.0 0 0 0.0 0.0\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 4 5 \" \" 9 13 1 0.80 2.00 1.60 2.00 0 0 0 0 0.0 0.0\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 5 2 \" \" 5 13 1 2.00 2.50 5.00 1.50 0 0 0 0 0.0 0.0\n"
            "1510 \"1\" \"0\" \"1\" \"3\" 6 3 \" \" 7 0 1 2.50 2.00 5.00 0.30 0 0 0 0 0.0 0.0\n"
            "1050 1 \"AW01\" \"Aussenwand\" 0.13 0.13 0.00\n" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = dzthost(sample() + row.arguments, status);
        EXPECT_EQ(exitCode(status), 0) << out;
        // A search instead of a full comparison, so other output may stand before or after the
        // block.
        EXPECT_NE(out.find(row.lines), std::string::npos) << out;
    }
}

TEST(CmdOpenRoomTest, RefusedArguments)
{
    // code is the exit code the run must end with, output a fragment of the message that must
    // appear.
    struct Case {
        const char* what;
        std::string arguments;
        int code;
        std::string output;
    };
    // Code 1 means the arguments were well formed but the project has no such room. Id 22 exists
    // as a floor and gets the same answer as the unknown 999. Code 2 means the arguments
    // themselves were refused: an id that is no number, a setting other than 0 or 1, or
    // --nested-follow without --components.
    const Case cases[] = {
        { "no such element", " --components 999", 1, "no room has the id 999" },
        { "a floor", " --ascii 22", 1, "no room has the id 22" },
        { "bad id", " --ascii x", 2, "--ascii takes an element id" },
        { "bad setting", " --components 26 --nested-follow 2", 2, "--nested-follow takes 0 or 1" },
        { "setting alone", " --nested-follow 0", 2, "usage: dzthost open" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        int status = 0;
        const std::string out = dzthost(sample() + row.arguments, status);
        // Both checks are EXPECTs, so one failing row still shows its message and the rows after
        // it run.
        EXPECT_EQ(exitCode(status), row.code) << out;
        EXPECT_NE(out.find(row.output), std::string::npos) << out;
    }
}
