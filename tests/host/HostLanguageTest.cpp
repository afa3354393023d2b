/*
 * Checks how dzthost settles its program language, at two levels. The calls to
 * extractLanguageOptions, startLanguage and the translation functions run inside the test process,
 * on settings the whole process shares. The command tests start the built program with a temporary
 * configuration folder and read its output and wait status. The option table feeds the first test,
 * and runHost builds each command line for the last two.
 */
#include "host/HostLanguage.h"

#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>

namespace {

struct ExtractRow {
    std::vector<std::string> args;
    bool ok;
    std::vector<std::string> rest;
    const char* language;
    const char* company;
};

// Each row holds the arguments, the expected result, what is left of the arguments, and the
// language and company afterwards. A lone -- ends the search, so the third row keeps its --lang
// en. In the two failing rows, a name without a value and an empty product, the arguments stay as
// they were and the options keep their defaults.
const ExtractRow kExtractRows[] = {
    { { "translate", "--lang", "en", "Allgemein" }, true, { "translate", "Allgemein" }, "en", "Dorvan GmbH" },
    { { "--lang", "fr", "--company", "Kälte AG", "x" }, true, { "x" }, "fr", "Kälte AG" },
    { { "translate", "--", "--lang", "en" }, true, { "translate", "--", "--lang", "en" }, "", "Dorvan GmbH" },
    { { "translate", "--lang" }, false, { "translate", "--lang" }, "", "Dorvan GmbH" },
    { { "--product", "" }, false, { "--product", "" }, "", "Dorvan GmbH" },
};

class HostLanguageTest : public ::testing::Test {
protected:
    // The language and the registry names outlive a test in this process, so they are cleared
    // before and after it.
    void SetUp() override { dzt::test::resetProcessState(); }
    void TearDown() override { dzt::test::resetProcessState(); }
};

std::string runHost(const std::string& environment, const std::string& arguments, int& status)
{
    return dzt::test::runCommand(environment + " " + std::string(DZT_BIN_DIR) + "/dzthost " + arguments, status);
}

} // namespace

TEST_F(HostLanguageTest, OptionsAreTakenFromAnyPlace)
{
    for (const auto& row : kExtractRows) {
        SCOPED_TRACE(row.args.front());
        // The call removes what it takes from the vector, so each row works on a copy of the
        // constant table.
        auto args = row.args;
        dzthost::LanguageOptions options;
        std::string error;
        EXPECT_EQ(dzthost::extractLanguageOptions(args, options, error), row.ok);
        EXPECT_EQ(args, row.rest);
        EXPECT_EQ(options.language, row.language);
        EXPECT_EQ(options.company, row.company);
        EXPECT_EQ(error.empty(), row.ok);
    }
}

// The names go to the library first; the language comes from --lang, the environment key, or is German.
TEST_F(HostLanguageTest, StartLanguageOrder)
{
    dzthost::LanguageOptions options;
    options.company = "Kälte AG";
    EXPECT_EQ(dzthost::startLanguage(options), "de");
    EXPECT_EQ(CString(getRegCompany()), u"Kälte AG");
    EXPECT_EQ(CString(getRegApplication()), u"dzthost");
    EXPECT_EQ(getCurrentLanguage(), u"de");

    // The options still hold no language here, so the program language set now decides in place of
    // the German default.
    setProgramLanguage(u"en");
    EXPECT_EQ(dzthost::startLanguage(options), "en");
    EXPECT_EQ(std::u16string(translateTextW(u"Allgemein")), u"General");

    // The option outranks the program language, which is still en at this point, and the text
    // comes back in German.
    options.language = "de";
    EXPECT_EQ(dzthost::startLanguage(options), "de");
    EXPECT_EQ(std::u16string(translateTextW(u"Allgemein")), u"Allgemein");
}

// dzthost translate prints each key text's translation on its own line, in UTF-8.
TEST_F(HostLanguageTest, TranslateCommand)
{
    dzt::test::TempDir config;
    const std::string env = "XDG_CONFIG_HOME='" + config.path().string() + "'";
    int status = 0;
    std::string out = runHost(env, "translate --lang en Allgemein '@Cancel@Abbrechen' 'Schließen' Unbekannt", status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out, "General\nCancel\nClose\nUnbekannt\n");

    // In German the part after the second @ is printed, here m/s. The text @ohne has no second @
    // and gives an empty line.
    out = runHost(env, "--lang de translate Allgemein '@Einheit @m/s' '@ohne'", status);
    EXPECT_EQ(out, "Allgemein\nm/s\n\n");

    out = runHost(env, "translate", status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    out = runHost(env, "translate --lang", status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("--lang needs a value"), std::string::npos) << out;
}

// Regression: message boxes were printed in the pronode command only, so the
// language start-up's box was lost. A library without any language module
// beside it tells so, and every command prints the box.
TEST_F(HostLanguageTest, MessageBoxesArePrintedInEveryCommand)
{
    dzt::test::TempDir config;
    dzt::test::TempDir lonely;
    // Only the library is copied, without the modules that lie beside it in the build folder.
    // LD_LIBRARY_PATH then points the loader at this copy.
    std::filesystem::copy_file(std::filesystem::path(DZT_BIN_DIR) / "libDZTBase.so", lonely / "libDZTBase.so");
    const std::string env
        = "XDG_CONFIG_HOME='" + config.path().string() + "' LD_LIBRARY_PATH='" + lonely.path().string() + "'";
    const std::string box = "Dorvan: Language module " + (lonely / "DZTBase.*").string() + " does not exist.\n";
    const std::string commands[]
        = { "translate --lang fr Allgemein", "pronode '" + (lonely / "none.pro").string() + "'" };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        int status = 0;
        const std::string out = runHost(env, command, status);
        // The box is searched for in the output, since a command may print lines of its own around
        // it.
        EXPECT_NE(out.find(box), std::string::npos) << out;
    }
}
