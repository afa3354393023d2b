// The region and language variants of data files: the candidates in their
// order, the English retry, prefixes and online use.

#include "base/region/CRegionManager.h"

#include "base/locale/RegistrySettings.h"
#include "platform/core/Utf.h"
#include "platform/sys/SystemInfo.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

// A program folder with one region map (DEU) and a data folder S; program language de.
class LocalizedFilesTest : public ::testing::Test {
protected:
    // The map file is written before init runs, so the region DEU is there when init is given the
    // folder. Print language fr differs from program language de, which lets a test tell from the
    // result which of the two was used.
    void SetUp() override
    {
        setRegCompanyAndApplication(u"Dorvan GmbH", u"Planer");
        setProgramLanguage(u"de");
        setPrintLanguage(u"fr");
        fs::create_directories(m_dir / "Support");
        fs::create_directories(m_dir / "S");
        dzt::test::writeFileBytes(
            m_dir / "Support" / "Map_De.Region", "[M]\r\n[R]\r\nName:DEU\r\n[ENDE_R]\r\n[ENDE_M]\r\n");
        ASSERT_TRUE(CRegionManager::getInstance()->init(folder(u"")));
        // Each candidate is noted in the order it is tried, with " found" appended on a hit. One
        // comparison with m_tried therefore checks the order, the misses and the place where the
        // search ended.
        dzt::region::setCandidateObserver([this](const CString& candidate, bool exists) {
            m_tried.push_back(relative(candidate) + (exists ? " found" : ""));
        });
    }

    // The part below is joined with "/" while the tests pass it with "\", so candidates can hold
    // both separators; relative() evens them out.
    CString folder(const char16_t* below) { return CString(dzt::fromUtf8(m_dir.path().string())) + u"/" + below; }
    // The candidate below the test folder, with "\" for every separator.
    std::string relative(const CString& path)
    {
        // The added 1 skips the separator behind the folder name: with a folder /tmp/t,
        // "/tmp/t/S/a.prx" becomes "S/a.prx". The path must lie below the test folder, or the cut
        // falls in the wrong place.
        std::string text = utf8(path).substr(m_dir.path().string().size() + 1);
        for (char& c : text)
            if (c == '/')
                c = '\\';
        return text;
    }
    void make(const std::string& path)
    {
        fs::path p = m_dir.path() / path;
        fs::create_directories(p.parent_path());
        dzt::test::writeFileBytes(p, "x");
    }
    // Clears m_tried first, so the list covers the latest call alone. By default region and
    // program language are used, without print language or prefix.
    std::string resolve(const char16_t* path, bool region = true, bool program = true, bool print = false,
        bool prefixOnly = false, LPCTSTR prefix = nullptr)
    {
        m_tried.clear();
        CString out;
        CRegionManager::getInstance()->resolveLocalizedFile(
            out, folder(path), region, program, print, prefixOnly, prefix);
        return relative(out);
    }

    dzt::test::TempDir m_dir;
    // Filled by the observer and emptied by resolve() only; a direct call to the manager adds to
    // what is already there.
    std::vector<std::string> m_tried;
};

// Region and language in the file name come first, then either alone, then the region subfolder
// and last the language subfolder. The plain path is left out because its entry differs between
// tests: with " found" or without.
const std::vector<std::string> kGermanCandidates { "S\\Layout_DEU_de.prx", "S\\Layout_DEU.prx", "S\\Layout_de.prx",
    "S\\DEU\\Layout_de.prx", "S\\DEU\\Layout.prx", "S\\de\\Layout_DEU.prx", "S\\de\\Layout.prx" };

} // namespace

TEST_F(LocalizedFilesTest, CandidatesComeInTheirOrderAndThePathStandsWhenItExists)
{
    make("S/Layout.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx"), "S\\Layout.prx");
    std::vector<std::string> expected = kGermanCandidates;
    expected.push_back("S\\Layout.prx found");
    EXPECT_EQ(m_tried, expected);
}

// With no file made, 15 candidates are tried: seven for de, the plain path, seven for en.
// Layout_DEU.prx and DEU\Layout.prx come up twice because the retry runs the whole pattern again,
// but the plain path is not repeated.
TEST_F(LocalizedFilesTest, FoundNowhereTheEnglishVariantsAreTriedAndThePathIsAnswered)
{
    EXPECT_EQ(resolve(u"S\\Layout.prx"), "S\\Layout.prx");
    std::vector<std::string> expected = kGermanCandidates;
    expected.push_back("S\\Layout.prx");
    for (const char* english : { "S\\Layout_DEU_en.prx", "S\\Layout_DEU.prx", "S\\Layout_en.prx",
             "S\\DEU\\Layout_en.prx", "S\\DEU\\Layout.prx", "S\\en\\Layout_DEU.prx", "S\\en\\Layout.prx" })
        expected.push_back(english);
    EXPECT_EQ(m_tried, expected);
}

struct VariantCase {
    const char* present;
    const char* result;
};

// In the third row the file on disk differs in case from the request; it is still found, and the
// result keeps the requested spelling. The last row is reached only through the English retry.
const VariantCase kVariants[] = {
    { "S/Layout_DEU_de.prx", "S\\Layout_DEU_de.prx" },
    { "S/DEU/Layout.prx", "S\\DEU\\Layout.prx" },
    { "s/de/layout.PRX", "S\\de\\Layout.prx" },
    { "S/Layout_en.prx", "S\\Layout_en.prx" },
};

TEST_F(LocalizedFilesTest, TheFirstVariantThatExistsIsTheResult)
{
    for (const auto& row : kVariants) {
        SCOPED_TRACE(row.present);
        // A file left from an earlier row could come first in the order and win. Both spellings
        // are removed because "S" and "s" are two folders where file names are case-sensitive.
        fs::remove_all(m_dir / "S");
        fs::remove_all(m_dir / "s");
        make(row.present);
        EXPECT_EQ(resolve(u"S\\Layout.prx"), row.result);
    }
}

TEST_F(LocalizedFilesTest, AFolderPathResolvesToTheRegionOrLanguageSubfolder)
{
    fs::create_directories(m_dir / "S" / "de");
    EXPECT_EQ(resolve(u"S\\"), "S\\de\\");
    // The de folder still exists, so the changed answer shows that the region subfolder goes
    // before the language one. The search ends at that first hit, hence the single entry in
    // m_tried.
    fs::create_directories(m_dir / "S" / "DEU");
    EXPECT_EQ(resolve(u"S\\"), "S\\DEU\\");
    EXPECT_EQ(m_tried, (std::vector<std::string> { "S\\DEU\\ found" }));
}

TEST_F(LocalizedFilesTest, LanguagesAndRegionAsAsked)
{
    make("S/Layout_fr.prx");
    make("S/Layout_DEU.prx");
    // The print language overwrites the program language.
    EXPECT_EQ(resolve(u"S\\Layout.prx", false, true, true), "S\\Layout_fr.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, false, false), "S\\Layout_DEU.prx");
    // Without any language the path itself, with no English retry.
    EXPECT_EQ(resolve(u"S\\Other.prx", true, false, false), "S\\Other.prx");
    // Only the two region patterns are tried. The plain path is answered without being a candidate
    // itself.
    EXPECT_EQ(m_tried, (std::vector<std::string> { "S\\Other_DEU.prx", "S\\DEU\\Other.prx" }));

    CString out;
    CRegionManager::getInstance()->resolveFile(out, folder(u"S\\Layout.prx"), false);
    // Layout_DEU.prx stands ahead of names with a language alone, so the Layout_fr.prx still lying
    // there cannot win.
    EXPECT_EQ(relative(out), "S\\Layout_DEU.prx");
}

TEST_F(LocalizedFilesTest, PrefixesThenThePlainName)
{
    make("S/Kunde_Layout.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, true, false, false, u"Kunde"), "S\\Kunde_Layout.prx");
    EXPECT_EQ(m_tried.back(), "S\\Kunde_Layout.prx found");
    make("S/Layout_de.prx");
    // With the prefixed file gone, the search goes on to the names without prefix and finds
    // Layout_de.prx.
    fs::remove(m_dir / "S" / "Kunde_Layout.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, true, false, false, u"Kunde"), "S\\Layout_de.prx");
    // Prefix only: the plain name is not tried.
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, true, false, true, u"Kunde"), "S\\Layout.prx");
    // Layout_de.prx still exists, so a search without the prefix would have recorded it as found.
    // The path answered above is the request itself, not a hit.
    EXPECT_EQ(std::count(m_tried.begin(), m_tried.end(), "S\\Layout_de.prx found"), 0);
    // A folder path takes the prefix as a subfolder.
    fs::create_directories(m_dir / "S" / "Kunde");
    EXPECT_EQ(resolve(u"S\\", true, true, false, false, u"Kunde"), "S\\Kunde\\");
}

// The outermost call puts the product name in front while a region is current; nested calls
// take the given prefix.
TEST_F(LocalizedFilesTest, TheProductNameServesAsPrefixFirst)
{
    setProductInfo(u"Planer", u"1");
    make("S/Planer_Layout.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, true, false, false, u"Kunde"), "S\\Planer_Layout.prx");
    fs::remove(m_dir / "S" / "Planer_Layout.prx");
    make("S/Kunde_Layout_de.prx");
    EXPECT_EQ(resolve(u"S\\Layout.prx", true, true, false, false, u"Kunde"), "S\\Kunde_Layout_de.prx");
    // Although "Kunde" was passed, the list opens with the product name: its candidates run first,
    // and "Kunde" has its turn once they fail.
    EXPECT_EQ(m_tried.front(), "S\\Planer_Layout_DEU_de.prx");
}

TEST_F(LocalizedFilesTest, OnlineUseAsksTheLibraryFilesManager)
{
    // The manager stand-in lies below "Common Files" of the build's programs.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, fs::path(DZT_BIN_DIR) / "dzthost");
    make("S/Layout_de.prx");
    setEnableLocalizerOnlineUsage();
    EXPECT_TRUE(dzt::region::onlineUsage());
    EXPECT_EQ(resolve(u"S\\Layout.prx"), "S\\Layout_de.prx");
    // The candidate order is the same as without online use, and the search again ends at the
    // first hit.
    EXPECT_EQ(
        m_tried, (std::vector<std::string> { "S\\Layout_DEU_de.prx", "S\\Layout_DEU.prx", "S\\Layout_de.prx found" }));
}
