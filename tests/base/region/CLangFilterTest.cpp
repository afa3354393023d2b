// The language filter: the product's languages and regions from its node file,
// kept to installed language modules and known regions; added languages
// replace the file's lists.

#include "base/region/CLangFilter.h"

#include "base/region/CRegionManager.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/LangTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GetNext returns the entry at p and moves p on, to null after the last one; an empty list starts
// at null and gives an empty vector.
std::vector<std::string> items(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(dzt::toUtf8(list.GetNext(p).view()));
    return out;
}

// Appends without clearing, so callers pass a fresh list.
void fill(CStringList& list, std::initializer_list<const char16_t*> texts)
{
    for (const char16_t* t : texts)
        list.AddTail(CString(t));
}

// Language modules de and fr beside the library; the fixture's region maps (DEU, OES, FRA) loaded.
class CLangFilterTest : public dzt::test::LanguageFixture {
protected:
    // The region maps have to be loaded before a test calls Init, because Init keeps only regions
    // the region manager knows. If they fail to load, the ASSERT ends SetUp and the test body
    // doesn't run.
    void SetUp() override
    {
        LanguageFixture::SetUp();
        useLibrary();
        writeModule("DZTBase.de", dzt::test::utf16Texte({}));
        writeModule("DZTBase.fr", dzt::test::utf16Texte({}));
        const auto data = regionData();
        ASSERT_TRUE(CRegionManager::getInstance()->init(CString(dzt::fromUtf8(data.string()))));
        m_products = CString(dzt::fromUtf8((data / "Products.txt").string()));
    }
    static std::filesystem::path regionData() { return dzt::test::dataDir().parent_path() / "region" / "data"; }

    // Every test reaches the one global filter, so what a test adds or loads stays in it until
    // something resets it.
    CLangFilter& filter() { return *getLangFilter(); }
    CString m_products;
};

} // namespace

TEST_F(CLangFilterTest, InitKeepsInstalledDisplayLanguagesEveryPrintLanguageAndKnownRegions)
{
    ASSERT_EQ(filter().Init(m_products, u"Planer"), 1);
    EXPECT_EQ(filter().nodeFile(), m_products);
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "de", "fr" }));
    // Asking for kBoth answers with the display list. A union with the print list would be de, fr,
    // it, and an intersection only fr.
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kBoth)), (std::vector<std::string> { "de", "fr" }));
    // The print list isn't checked against the modules: it stays although only de and fr were
    // written in SetUp.
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kPrint)), (std::vector<std::string> { "fr", "it" }));
    EXPECT_EQ(items(filter().regions()), (std::vector<std::string> { "DEU", "FRA" }));

    // The lists stop at the first empty token; a missing node means the document's root.
    ASSERT_EQ(filter().Init(m_products, u"Rechner"), 1);
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "de" }));
    EXPECT_TRUE(filter().regions().IsEmpty());
    // The result 1 says that the file was read, not that the node was found: Fehlt still gives 1,
    // with empty lists.
    ASSERT_EQ(filter().Init(m_products, u"Fehlt"), 1);
    EXPECT_TRUE(filter().getLanguageList(CLangFilter::kDisplay).IsEmpty());
    EXPECT_TRUE(filter().getLanguageList(CLangFilter::kPrint).IsEmpty());
}

TEST_F(CLangFilterTest, AnUnreadableFileLeavesTheFilterAsItWas)
{
    ASSERT_EQ(filter().Init(m_products, u"Planer"), 1);
    // The added en shows whether the failed Init touched anything. Had it emptied the added lists,
    // the file's de and fr would come back below.
    filter().addLanguage(u"en", CLangFilter::kDisplay);
    EXPECT_EQ(filter().Init(u"/no/such/Products.txt", u"Planer"), 0);
    EXPECT_EQ(filter().nodeFile(), m_products);
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "en" }));
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

TEST_F(CLangFilterTest, AddedLanguagesReplaceTheFilesLists)
{
    ASSERT_EQ(filter().Init(m_products, u"Planer"), 1);
    // Added languages aren't held against the installed modules: en has none here and is still
    // listed.
    filter().addLanguage(u"en", CLangFilter::kPrint);
    // Once anything is added, the added lists count, even an empty one.
    EXPECT_TRUE(filter().getLanguageList(CLangFilter::kDisplay).IsEmpty());
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kPrint)), (std::vector<std::string> { "en" }));
    // Duplicates are found without regard to case, separately in each list. The display list is
    // empty, so it takes EN as written; the print list already holds en and keeps that spelling.
    // nl is new to both and goes to the end.
    filter().addLanguage(u"EN", CLangFilter::kBoth);
    filter().addLanguage(u"nl", CLangFilter::kBoth);
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "EN", "nl" }));
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kPrint)), (std::vector<std::string> { "en", "nl" }));
    // Clearing brings the file's lists back without another Init, so they were kept beside the
    // added ones.
    filter().clearAddedLanguages();
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "de", "fr" }));
    // Init empties the added lists.
    filter().addLanguage(u"nl", CLangFilter::kDisplay);
    ASSERT_EQ(filter().Init(m_products, u"Planer"), 1);
    EXPECT_EQ(items(filter().getLanguageList(CLangFilter::kDisplay)), (std::vector<std::string> { "de", "fr" }));
}

// One call of checkLanguage: code goes in, held is the result, and after is what the caller's
// string contains afterwards.
struct CheckCase {
    const char16_t* code;
    int kind;
    bool held;
    const char* after;
};

// With Planer the display list is de, fr and the print list is fr, it. So it is refused for
// display and becomes de, while de is refused for print and becomes fr. FR matches fr and keeps
// the caller's capitals.
const CheckCase kChecks[] = {
    { u"it", CLangFilter::kDisplay, false, "de" },
    { u"FR", CLangFilter::kDisplay, true, "FR" },
    { u"it", CLangFilter::kPrint, true, "it" },
    { u"de", CLangFilter::kPrint, false, "fr" },
};

TEST_F(CLangFilterTest, CheckLanguageFallsBackToTheListsFirstEntry)
{
    // Before Init the list is empty and has no first entry to fall back on, so the check fails and
    // leaves the code alone.
    CString code(u"it");
    EXPECT_FALSE(filter().checkLanguage(code, CLangFilter::kDisplay));
    EXPECT_EQ(code, u"it");
    ASSERT_EQ(filter().Init(m_products, u"Planer"), 1);
    for (const auto& row : kChecks) {
        SCOPED_TRACE(dzt::toUtf8(row.code));
        code = row.code;
        EXPECT_EQ(filter().checkLanguage(code, row.kind), row.held);
        EXPECT_EQ(dzt::toUtf8(code.view()), row.after);
    }
}

// The file and node are passed in, so no Init of the global filter is needed. Planer prints fr and
// it: de and en are removed, FR matches despite its case, and each removal also takes the entry at
// the same position in the names.
TEST_F(CLangFilterTest, PrintLanguagesFilteredByTheFileWithTheirParallelEntries)
{
    CStringList codes;
    fill(codes, { u"de", u"en", u"FR" });
    CStringList names;
    fill(names, { u"Deutsch", u"English", u"Français" });
    filterPrintLanguagesByFile(codes, names, m_products, u"Planer");
    EXPECT_EQ(items(codes), (std::vector<std::string> { "FR" }));
    EXPECT_EQ(items(names), (std::vector<std::string> { "Français" }));

    // A node that Init turns into empty lists, such as Fehlt, doesn't empty the caller's list
    // here; both codes stay.
    for (const char16_t* keepsAll : { u"Rechner", u"Fehlt" }) {
        CStringList all;
        fill(all, { u"de", u"en" });
        CStringList parallel;
        fill(parallel, { u"1", u"2" });
        filterPrintLanguagesByFile(all, parallel, m_products, keepsAll);
        EXPECT_EQ(all.GetCount(), 2);
    }
    // An unreadable file likewise leaves the codes whole.
    CStringList unread;
    fill(unread, { u"de" });
    CStringList parallel;
    filterPrintLanguagesByFile(unread, parallel, u"/no/such/file.txt", u"Planer");
    EXPECT_EQ(unread.GetCount(), 1);
}

// Only the part before the first colon counts in DEU:D:Deutschland, and case doesn't: fra matches
// the file's FRA. OES:A goes because Planer lists only DEU and FRA. Entries that stay keep their
// full text.
TEST_F(CLangFilterTest, RegionsFilteredByTheirFirstThreeLetters)
{
    CStringList regions;
    fill(regions, { u"DEU:D:Deutschland", u"OES:A", u"fra" });
    filterRegionsByFile(regions, m_products, u"Planer");
    EXPECT_EQ(items(regions), (std::vector<std::string> { "DEU:D:Deutschland", "fra" }));
    CStringList all;
    fill(all, { u"OES:A" });
    // Rechner names no regions, which means no restriction, so OES:A stays.
    filterRegionsByFile(all, m_products, u"Rechner");
    EXPECT_EQ(all.GetCount(), 1);
}

// This test has no fixture and sees the filter as the process holds it. An Init or an added
// display language left over from an earlier test would make the emptiness checks fail.
TEST(CLangFilterGlobalTest, OneGlobalFilterThatStartsEmpty)
{
    EXPECT_EQ(getLangFilter(), getLangFilter());
    EXPECT_TRUE(getLangFilter()->getLanguageList(CLangFilter::kDisplay).IsEmpty());
    EXPECT_TRUE(getLangFilter()->nodeFile().IsEmpty());
}
