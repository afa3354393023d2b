/*
 * Checks the Windows-style system queries of the platform layer against expected values, from
 * language ids and variable expansion to temp folder and program paths. Table rows run in loops
 * under a trace that names the failing row. Tests that depend on environment variables set them
 * through ScopedEnv locals before calling, so they rely on the queries reading the environment at
 * call time. User name and path overrides are state shared by the process, so the tests that set
 * them also clear them.
 */
#include "platform/sys/SystemInfo.h"

#include "platform/core/Utf.h"

#include "tests/testkit/ScopedEnv.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dzt::test::ScopedEnv;

struct LocaleRow {
    const char* locale;
    LANGID id;
};

// An id holds the primary language in its low ten bits and the sublanguage above: 0x0C07 is
// language 7 with sublanguage 3. A bare "de" gets the id of de_DE, text after the dot and letter
// case do not matter, and unknown or empty names fall back to 0x0409.
const LocaleRow kLocales[] = {
    { "de_DE.UTF-8", 0x0407 },
    { "de", 0x0407 },
    { "de_AT.UTF-8", 0x0C07 },
    { "de_CH", 0x0807 },
    { "en_US.UTF-8", 0x0409 },
    { "en_GB.UTF-8", 0x0809 },
    { "fr_FR.UTF-8@euro", 0x040C },
    { "fr_CH", 0x100C },
    { "it_IT", 0x0410 },
    { "pl_PL", 0x0415 },
    { "cs_CZ", 0x0405 },
    { "nl_NL", 0x0413 },
    { "pt_BR", 0x0416 },
    { "C", 0x0409 },
    { "POSIX", 0x0409 },
    { "", 0x0409 },
    { "xx_YY", 0x0409 },
    { "DE_de", 0x0407 },
};

} // namespace

// Every locale name maps to the language id Windows gives the same language and country.
TEST(SystemInfoTest, LanguageIdsFollowTheLocaleName)
{
    for (const auto& row : kLocales) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(dzt::sys::langIdFromLocaleName(row.locale), row.id);
    }
}

TEST(SystemInfoTest, DefaultLanguageReadsLcAllBeforeLang)
{
    ScopedEnv lcAll("LC_ALL", "fr_FR.UTF-8");
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(GetSystemDefaultLangID(), 0x040C);
    ScopedEnv noLcAll("LC_ALL", nullptr);
    // POSIX looks at LC_MESSAGES between LC_ALL and LANG, so a value from the surrounding shell
    // would hide LANG here.
    ScopedEnv noMessages("LC_MESSAGES", nullptr);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 0x07);
}

TEST(SystemInfoTest, VersionIsNtVistaOrLater)
{
    OSVERSIONINFO info {};
    // The Windows call expects the caller to state the structure's size beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_GE(info.dwMajorVersion, 6u);
    EXPECT_FALSE(GetVersionEx(nullptr));
}

struct ExpandRow {
    const char16_t* text;
    const char16_t* expected;
};

// An unknown name keeps both its percent signs, and its closing one does not open the next name:
// after %DZT_UNSET% the rest, DZT_X%, is plain text. A variable set to nothing expands to nothing,
// unlike an unset one.
const ExpandRow kExpansions[] = {
    { u"%DZT_X%\\bin", u"C:\\Prog\\bin" },
    { u"%dzt_x%", u"C:\\Prog" }, // names without regard to case
    { u"a%DZT_UNSET%b", u"a%DZT_UNSET%b" },
    { u"%DZT_UNSET%DZT_X%", u"%DZT_UNSET%DZT_X%" },
    { u"100%", u"100%" },
    { u"%%", u"%%" },
    { u"%DZT_EMPTY%.", u"." },
    { u"", u"" },
};

TEST(SystemInfoTest, ExpandsKnownVariablesAndKeepsUnknownOnes)
{
    ScopedEnv x("DZT_X", "C:\\Prog");
    ScopedEnv empty("DZT_EMPTY", "");
    ScopedEnv unset("DZT_UNSET", nullptr);
    for (const auto& row : kExpansions) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_EQ(dzt::sys::expandEnvironmentStrings(row.text), row.expected);
    }
}

TEST(SystemInfoTest, ExpandEnvironmentStringsAnswersTheSizeNeeded)
{
    ScopedEnv x("DZT_X", "abc");
    char16_t small[3] = { u'z', u'z', u'z' };
    // Four characters and the terminator make 5, and the buffer holds 3.
    EXPECT_EQ(ExpandEnvironmentStrings(u"%DZT_X%!", small, 3), 5u);
    EXPECT_EQ(small[0], u'z'); // nothing copied when it does not fit
    char16_t big[5];
    EXPECT_EQ(ExpandEnvironmentStrings(u"%DZT_X%!", big, 5), 5u);
    EXPECT_EQ(std::u16string(big), u"abc!");
}

TEST(SystemInfoTest, UserNameReportsTheSizeItNeeds)
{
    dzt::sys::setUserNameOverride(u"planer");
    DWORD size = 3;
    char16_t buf[16];
    EXPECT_FALSE(GetUserName(buf, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The size goes in as capacity and comes back as need: six letters plus the terminator.
    EXPECT_EQ(size, 7u);
    size = 16;
    ASSERT_TRUE(GetUserName(buf, &size));
    EXPECT_EQ(std::u16string(buf), u"planer");
    dzt::sys::setUserNameOverride(std::nullopt);
    EXPECT_FALSE(dzt::sys::userName().empty());
}

TEST(SystemInfoTest, TempPathEndsInSeparator)
{
    ScopedEnv tmp("TMPDIR", "/var/tmp/dzt");
    char16_t buf[MAX_PATH];
    DWORD n = GetTempPath(MAX_PATH, buf);
    EXPECT_EQ(std::u16string(buf), u"/var/tmp/dzt/");
    // Success counts the 13 characters without the terminator; the failure below counts it, hence
    // 14.
    EXPECT_EQ(n, 13u);
    EXPECT_EQ(GetTempPath(4, buf), 14u); // too small: the size needed
    ScopedEnv noTmp("TMPDIR", nullptr);
    EXPECT_EQ(dzt::sys::tempFolder(), "/tmp/");
}

TEST(SystemInfoTest, OwnFilesAreFoundAndOverridable)
{
    auto exe = dzt::sys::executablePath();
    EXPECT_EQ(exe.filename(), "platform_tests");
    auto lib = dzt::sys::libraryPath();
    EXPECT_EQ(lib.filename(), "libdztplatform.so");
    // The function lies in the platform library, so looking up its address must lead to the same
    // file.
    EXPECT_EQ(dzt::sys::libraryPath(reinterpret_cast<const void*>(&GetTempPath)), lib);
    EXPECT_EQ(dzt::sys::programFilesCommonFolder(), exe.parent_path() / "Common Files");

    dzt::test::TempDir dir;
    // The test does not create this file: an override is returned as given.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "P" / "Roduzoru.exe");
    dzt::sys::setPathOverride(dzt::sys::PathKind::ProgramFilesCommon, dir.path());
    EXPECT_EQ(dzt::sys::executablePath(), dir / "P" / "Roduzoru.exe");
    EXPECT_EQ(dzt::sys::programFilesCommonFolder(), dir.path());
    dzt::sys::resetSystemInfoForTests();
    EXPECT_EQ(dzt::sys::executablePath(), exe);
}
