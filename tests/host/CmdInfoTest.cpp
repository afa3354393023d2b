// dzthost info: the information message with kept answer as a person runs it:
// the answer, what is stored under the text's hash, the reset and the absent key.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::test::linesOf;

class CmdInfoTest : public testing::Test {
protected:
    // Standard output; with `errors` standard error too. The dialog is drawn with the system's
    // fonts, whose leak report a sanitized build would print.
    std::vector<std::string> run(const std::string& arguments, int& exitCode, bool errors = false)
    {
        int status = -1;
        const std::string out = dzt::test::runCommand("LSAN_OPTIONS=print_suppressions=0 DZT_REGISTRY_DIR='"
                + (dir / "registry").string() + "' " + std::string(DZT_BIN_DIR)
                + "/dzthost --company 'Kälte AG' --product Planer " + arguments + (errors ? " 2>&1" : " 2>/dev/null"),
            status);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return linesOf(out);
    }
    dzt::test::TempDir dir;
};

using Lines = std::vector<std::string>;

// "abc" hashes to 00616263.
TEST_F(CmdInfoTest, KeptAnswersUntilTheReset)
{
    int code = -1;
    EXPECT_EQ(run("info --absent", code), (Lines { "absent yes" }));
    EXPECT_EQ(run("info abc", code), (Lines { "result 1", "stored 00616263 none" }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run("info --absent", code), (Lines { "absent no" }));
    EXPECT_EQ(run("info abc --keep --png '" + (dir / "info.png").string() + "'", code),
        (Lines { "result 1", "stored 00616263 1" }));
    EXPECT_TRUE(std::filesystem::exists(dir / "info.png"));
    EXPECT_EQ(run("info abc", code), (Lines { "result 2", "stored 00616263 1" }));
    // The same answer stands for a question only when it is a Yes or No.
    EXPECT_EQ(run("info abc --question --answer no", code), (Lines { "result 7", "stored 00616263 1" }));
    EXPECT_EQ(run("info --reset", code), (Lines { "status 0" }));
    EXPECT_EQ(run("info --absent", code), (Lines { "absent yes" }));
    EXPECT_EQ(run("info --reset", code), (Lines { "status 2" }));
    EXPECT_EQ(run("info abc", code), (Lines { "result 1", "stored 00616263 none" }));
}

TEST_F(CmdInfoTest, QuestionsAndEscape)
{
    int code = -1;
    EXPECT_EQ(run("info abc --question --keep --answer no", code), (Lines { "result 7", "stored 00616263 7" }));
    EXPECT_EQ(run("info abc --question", code), (Lines { "result 7", "stored 00616263 7" }));
    EXPECT_EQ(run("info 'Weiter rechnen?' --question", code), (Lines { "result 6", "stored 57114F57 none" }));
    // Esc keeps nothing, even with the keep box checked: an information answers 1, a question 7.
    EXPECT_EQ(run("info 'Weiter rechnen?' --question --keep --answer esc", code),
        (Lines { "result 7", "stored 57114F57 none" }));
    EXPECT_EQ(run("info 'Weiter rechnen?' --keep --answer esc", code), (Lines { "result 1", "stored 57114F57 none" }));
}

// The English module translates every key text of the message box and the information message.
TEST_F(CmdInfoTest, EnglishDictionaryHoldsTheKeyTexts)
{
    int code = -1;
    EXPECT_EQ(run("--lang en translate Frage 'Frage nicht mehr stellen' Hinweis 'Nicht mehr anzeigen' "
                  "@Abort@Abbrechen Wiederholen Ignorieren @Button@OK @Cancel@Abbrechen Ja Nein",
                  code),
        (Lines { "Question", "Do not ask again", "Note", "Do not show again", "Abort", "Retry", "Ignore", "OK",
            "Cancel", "Yes", "No" }));
}

TEST_F(CmdInfoTest, BadArgumentsExitTwo)
{
    const char* bad[]
        = { "info", "info a b", "info a --answer maybe", "info --reset --absent", "info a --reset", "info a --png" };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        int code = -1;
        const auto lines = run(b, code, true);
        EXPECT_EQ(code, 2);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("dzthost: ", 0), 0u) << lines.back();
    }
}

} // namespace
