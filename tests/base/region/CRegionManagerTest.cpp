// Region maps merged from the Support folder, the region the user chose, and
// the search for region and language variants of data files.

#include "base/region/CRegionManager.h"

#include "base/locale/RegistrySettings.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path regionData()
{
    return dzt::test::dataDir().parent_path() / "region" / "data";
}

CString wide(const fs::path& p)
{
    return CString(dzt::fromUtf8(p.string()));
}

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

std::vector<std::string> names(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(utf8(list.GetNext(p)));
    return out;
}

// Tests work on the real singleton and on stored settings, with the fixture's program folder as
// input.
class CRegionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { setRegCompanyAndApplication(u"Dorvan GmbH", u"Planer"); }

    // Asks for the instance on each call, so after release() a test gets the new manager and holds
    // no reference to the old one.
    CRegionManager& manager() { return *CRegionManager::getInstance(); }
    // Inits from the fixture's program folder (its Support folder has the maps).
    bool initFixture() { return manager().init(wide(regionData())); }
    // The same string is both the support path and the name of the settings section where the
    // chosen region is stored.
    CString supportSection() { return wide(regionData()) + u"\\Support\\"; }
    // Gives an empty text when the section has no Region value, which tests use to show that
    // nothing was written.
    CString stored(LPCTSTR section)
    {
        CString value;
        getCompanyString(value, section, u"Region", u"");
        return value;
    }
};

} // namespace

TEST_F(CRegionManagerTest, MapsOfOneRegionMergeAndTheFirstFilesValuesWin)
{
    // The capture has to exist before init, since the message about the broken map is written
    // while the maps load.
    dzt::sys::DebugCapture capture;
    ASSERT_TRUE(initFixture());
    EXPECT_EQ(utf8(manager().getSupportPath()), utf8(supportSection()));
    CStringList list;
    manager().getRegionNames(list);
    // Map_Broken is left out, Map_Two.RegionAB does not match, the folder is no map.
    EXPECT_EQ(names(list), (std::vector<std::string> { "DEU:D:Deutschland", "OES:A", "FRA:F" }));
    // The caller owns the list that createRegionNameList returns, hence the unique_ptr.
    std::unique_ptr<CStringList> made(manager().createRegionNameList());
    EXPECT_EQ(names(*made), names(list));
    EXPECT_TRUE(capture.contains(u"Map_Broken.Region"));
    EXPECT_TRUE(capture.contains(u"Wrong ending node!"));

    CNode* deu = manager().findRegion(u"DEU");
    ASSERT_NE(deu, nullptr);
    EXPECT_EQ(utf8(deu->getName()), "Region");
    EXPECT_EQ(utf8(deu->getTextAt(u"", u"Norm", 1, u':', u"")), "DIN");
    EXPECT_EQ(utf8(deu->getTextAt(u"", u"Extra", 1, u':', u"")), "1");
    EXPECT_EQ(deu->findPath(u"MMDs\\")->getLeafCount(), 3);
    // Region codes are compared with case, unlike the replacement keys of getMMDs.
    EXPECT_EQ(manager().findRegion(u"deu"), nullptr);
    EXPECT_FALSE(manager().hasRegion(u"ITA"));
    EXPECT_TRUE(manager().hasRegion(u"FRA"));
    // Passing a node to findNode continues the search behind it, so the Region node after DEU is
    // OES, in the same order as the names.
    EXPECT_EQ(manager().getMergedTree().findNode(u"Region", deu), manager().findRegion(u"OES"));
}

// Values hold several paths separated by colons. In Klima, field 1 ends up below Support and field
// 2 in Shared, beside Support. In Cache only field 1 moves to the temporary folder; field 2 stays
// relative. Fest keeps its whole value because both paths are absolute already.
TEST_F(CRegionManagerTest, FilesPathsBecomeAbsoluteBelowTheSupportFolderOrGoToTheTemporaryFolder)
{
    ASSERT_TRUE(initFixture());
    CNode* files = manager().findRegion(u"DEU")->findPath(u"Files\\");
    ASSERT_NE(files, nullptr);
    const CString support = supportSection();
    CLeaf* klima = files->findLeaf(u"Klima");
    EXPECT_EQ(utf8(klima->getTextField(1, u':', u"")), utf8(support + u"Daten\\Klima.dat"));
    EXPECT_EQ(utf8(klima->getTextField(2, u':', u"")), utf8(wide(regionData()) + u"\\Shared\\Klima.dat"));
    CString temp;
    ASSERT_TRUE(getTempFolder(temp));
    CLeaf* cache = files->findLeaf(u"Cache");
    EXPECT_EQ(utf8(cache->getTextField(1, u':', u"")), utf8(temp + u"cache.tmp"));
    EXPECT_EQ(utf8(cache->getTextField(2, u':', u"")), "Daten\\cache.tmp");
    CLeaf* fixed = files->findLeaf(u"Fest");
    EXPECT_EQ(utf8(fixed->getValue()), "C\u00AE\\Absolut\\a.dat:/absolut/b.dat");
}

// With nothing stored, init selects DEU, the first region of the list, and stores it under the
// support section but not under Env. The sub code D is the second part of DEU:D:Deutschland.
TEST_F(CRegionManagerTest, TheStoredRegionIsSelectedAndTheFirstRegionOtherwise)
{
    ASSERT_TRUE(initFixture());
    CString code;
    manager().getRegionCode(code);
    EXPECT_EQ(utf8(code), "DEU");
    manager().getRegionSubCode(code);
    EXPECT_EQ(utf8(code), "D");
    EXPECT_EQ(utf8(stored(supportSection())), "DEU");
    EXPECT_TRUE(stored(u"Env").IsEmpty());

    // The stored region is read during init, so a stored change takes effect with a new manager.
    CRegionManager::release();
    setCompanyString(supportSection(), u"Region", u"FRA");
    ASSERT_TRUE(initFixture());
    EXPECT_TRUE(manager().isCurrentRegion(u"FRA"));
    EXPECT_FALSE(manager().isCurrentRegion(u"fra"));
}

// Three rounds against a stored FRA: OES in the machine's environment key wins, ITA is in no map
// and gives way to FRA, and DEU in the Env section wins again. In the second round the unknown ITA
// leads to the stored region, not back to the OES set earlier.
TEST_F(CRegionManagerTest, TheEnvironmentsRegionComesFirstWhenTheMapsKnowIt)
{
    CString envKey;
    getEnvKeyPath(envKey, true);
    setCompanyString(supportSection(), u"Region", u"FRA");
    dzt::test::setRegistryText(HKEY_LOCAL_MACHINE, envKey, u"Region", u"OES");
    ASSERT_TRUE(initFixture());
    EXPECT_TRUE(manager().isCurrentRegion(u"OES"));

    CRegionManager::release();
    // init can write its selection back to this section, so FRA is stored again for this round.
    setCompanyString(supportSection(), u"Region", u"FRA");
    setCompanyString(u"Env", u"Region", u"ITA");
    ASSERT_TRUE(initFixture());
    EXPECT_TRUE(manager().isCurrentRegion(u"FRA"));

    CRegionManager::release();
    setCompanyString(u"Env", u"Region", u"DEU");
    ASSERT_TRUE(initFixture());
    EXPECT_TRUE(manager().isCurrentRegion(u"DEU"));
}

// A refused code leaves the current region as it is. An accepted one is stored in both sections,
// while the automatic choice during init leaves Env empty.
TEST_F(CRegionManagerTest, SetRegionStoresTheChoiceAndAnUnknownCodeChangesNothing)
{
    ASSERT_TRUE(initFixture());
    EXPECT_FALSE(manager().setRegion(u"ITA"));
    EXPECT_TRUE(manager().isCurrentRegion(u"DEU"));
    EXPECT_TRUE(manager().setRegion(u"OES"));
    EXPECT_TRUE(manager().isCurrentRegion(u"OES"));
    EXPECT_EQ(utf8(stored(supportSection())), "OES");
    EXPECT_EQ(utf8(stored(u"Env")), "OES");
}

// Init fills the missing program and print languages with DEU's de. Changing to FRA then finds a
// program language present and leaves it, although FRA's default is fr.
TEST_F(CRegionManagerTest, TheSelectedRegionsDefaultLanguagesFillOnlyMissingSettings)
{
    ASSERT_TRUE(initFixture());
    CString language;
    ASSERT_TRUE(getProgramLanguage(language));
    EXPECT_EQ(utf8(language), "de");
    ASSERT_TRUE(getPrintLanguage(language));
    EXPECT_EQ(utf8(language), "de");
    EXPECT_TRUE(manager().setRegion(u"FRA"));
    getProgramLanguage(language);
    EXPECT_EQ(utf8(language), "de");

    // The defaults can be asked for any region, not just the current one. The output is cleared
    // when there is none: language still holds fr before the OES call and is empty after it, and
    // an unknown code gives the same.
    manager().getDefaultLanguage(language, u"FRA");
    EXPECT_EQ(utf8(language), "fr");
    manager().getDefaultPrintLanguage(language, u"FRA");
    EXPECT_EQ(utf8(language), "fr");
    manager().getDefaultPrintLanguage(language, u"OES");
    EXPECT_TRUE(language.IsEmpty());
    manager().getDefaultLanguage(language, u"XXX");
    EXPECT_TRUE(language.IsEmpty());
}

// A key without a replacement answers itself, and so does every key while no region is loaded.
// Lookup ignores case, so heizlast finds DEU's entry; after the change to OES the same key has no
// replacement and comes back unchanged.
TEST_F(CRegionManagerTest, ReplacementsOfTheCurrentRegion)
{
    CString out;
    manager().getMMDs(out, u"Heizlast");
    EXPECT_EQ(utf8(out), "Heizlast");
    ASSERT_TRUE(initFixture());
    manager().getMMDs(out, u"heizlast");
    EXPECT_EQ(utf8(out), "Heizlast DIN EN 12831");
    manager().getMMDs(out, u"Kuehllast");
    EXPECT_EQ(utf8(out), "VDI 2078");
    manager().getMMDs(out, u"Anderes");
    EXPECT_EQ(utf8(out), "Anderes");
    manager().setRegion(u"OES");
    manager().getMMDs(out, u"Heizlast");
    EXPECT_EQ(utf8(out), "Heizlast");
}

// Values set before init keep the data file out altogether: the version was set to an empty text
// and stays empty instead of becoming 2024 R2.
TEST_F(CRegionManagerTest, ProductInfoComesFromTheDataFileUnlessSet)
{
    ASSERT_TRUE(initFixture());
    EXPECT_EQ(utf8(getProductName()), "Kälteplaner");
    EXPECT_EQ(utf8(getProductVersionName()), "2024 R2");

    CRegionManager::release();
    setProductInfo(u"Eigen", u"");
    ASSERT_TRUE(initFixture());
    EXPECT_EQ(utf8(getProductName()), "Eigen");
    EXPECT_TRUE(getProductVersionName().IsEmpty());
}

// A folder without maps makes init return false but shows no message box. The code starts as x to
// prove that getRegionCode clears its output when no region is current.
TEST_F(CRegionManagerTest, WithoutMapsNoRegionIsCurrent)
{
    dzt::test::TempDir dir;
    EXPECT_FALSE(manager().init(wide(dir.path())));
    CString code(u"x");
    manager().getRegionCode(code);
    EXPECT_TRUE(code.IsEmpty());
    EXPECT_FALSE(manager().setRegion(u"DEU"));
    CStringList list;
    manager().getRegionNames(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(getProductName().IsEmpty());
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

// Two releases in a row are allowed, the second with no use of the manager between them. The next
// getInstance starts over with no support path and an empty tree.
TEST_F(CRegionManagerTest, ReleaseLeavesAnEmptyManagerForTheNextUse)
{
    ASSERT_TRUE(initFixture());
    CRegionManager::release();
    CRegionManager::release();
    CString code;
    manager().getRegionCode(code);
    EXPECT_TRUE(code.IsEmpty());
    EXPECT_TRUE(manager().getSupportPath().IsEmpty());
    EXPECT_EQ(manager().getMergedTree().getFirstNode(), nullptr);
}

// A second init merges the maps again into the same tree; a map of only known regions adds none.
TEST_F(CRegionManagerTest, MergingAgainOrOnlyIntoExistingRegions)
{
    // Leaves are added again rather than compared with those present, so DEU's leaf count grows
    // while the number of regions stays 3.
    ASSERT_TRUE(initFixture());
    const int before = manager().findRegion(u"DEU")->getLeafCount();
    EXPECT_EQ(manager().loadRegionMaps(supportSection(), supportSection(), true), 3);
    CStringList list;
    manager().getRegionNames(list);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_GT(manager().findRegion(u"DEU")->getLeafCount(), before);

    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "Map_Es.Region", "[M]\r\n[R]\r\nName:ESP\r\n[ENDE_R]\r\n[ENDE_M]\r\n");
    // The last argument limits merging to regions already in the tree. ESP is new, so true adds
    // nothing and false adds it. Both calls return 1, so the result counts the maps read and not
    // the regions added.
    EXPECT_EQ(manager().loadRegionMaps(wide(dir.path()), wide(dir.path()), true), 1);
    EXPECT_FALSE(manager().hasRegion(u"ESP"));
    EXPECT_EQ(manager().loadRegionMaps(wide(dir.path()), wide(dir.path()), false), 1);
    EXPECT_TRUE(manager().hasRegion(u"ESP"));
}
