// Country and language names: German names in the user-interface language,
// languages also by their own names.

#include "base/locale/LanguageTables.h"

#include "base/locale/CTranslationDictionary.h"
#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "tests/testkit/LangTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds on the language fixture and adds a short way to load word pairs, so a test sets up its
// own dictionary before it asks for names.
class LanguageTablesTest : public dzt::test::LanguageFixture {
protected:
    void translate(const std::vector<std::pair<std::u16string, std::u16string>>& pairs)
    {
        // Each pair is German source text and translation. Loading again within a test replaces
        // the earlier translation of the same source text.
        translationState().ensureDictionary().loadTexte(dzt::test::utf16Texte(pairs), 1252, "test");
    }
};

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

struct CountryCase {
    const char16_t* code;
    const char* name;
};

// Codes match in any case, but must have three letters: "DE" finds nothing. A name the dictionary
// lacks stays German, as "Gbr" shows, and an unknown or empty code gives an empty text.
const CountryCase kCountries[] = {
    { u"deu", "Germany" },
    { u"DEU", "Germany" },
    { u"Gbr", "Großbritannien" },
    { u"BLR", "Weißrussland" },
    { u"CHF", "Schweiz (französisch)" },
    { u"XYZ", "" },
    { u"DE", "" },
    { u"", "" },
};

} // namespace

TEST_F(LanguageTablesTest, CountryNamesAreTranslatedAtEveryCall)
{
    translate({ { u"Deutschland", u"Germany" } });
    for (const auto& row : kCountries) {
        SCOPED_TRACE(dzt::toUtf8(row.code));
        EXPECT_EQ(utf8(getCountryName(row.code)), row.name);
    }
    EXPECT_EQ(utf8(getCountryName(nullptr)), "");
    // The second load must show at once, so a country name may not be cached.
    translate({ { u"Deutschland", u"Allemagne" } });
    EXPECT_EQ(utf8(getCountryName(u"DEU")), "Allemagne");
}

TEST_F(LanguageTablesTest, LanguageNamesOwnAndGerman)
{
    translate({ { u"Englisch", u"English" }, { u"Französisch", u"French" } });
    EXPECT_EQ(utf8(getLanguageName(u"de", false)), "Deutsch");
    // The translated name follows in parentheses only where it differs from the own name:
    // "Deutsch" and "English" stand alone, "Français" gets "(French)".
    EXPECT_EQ(utf8(getLanguageName(u"de", true)), "Deutsch");
    EXPECT_EQ(utf8(getLanguageName(u"EN", true)), "English");
    EXPECT_EQ(utf8(getLanguageName(u"fr", true)), "Français (French)");
    EXPECT_EQ(utf8(getLanguageName(u"ru", true)), "Русский (Russisch)");
    EXPECT_EQ(utf8(getLanguageName(u"xx", true)), "");
    EXPECT_EQ(utf8(getLanguageName(u"xx", false)), "");
    // The German names stay as translated at the first call.
    translate({ { u"Französisch", u"Franzoesisch" } });
    // Unlike country names, these are kept: a later load no longer changes "French".
    EXPECT_EQ(utf8(getLanguageName(u"FR", true)), "Français (French)");
}

TEST_F(LanguageTablesTest, LanguageCodesByOwnName)
{
    // The flag selects which form is compared, and the whole text must match. With no pairs loaded
    // here, the form with parentheses carries the German "Englisch".
    EXPECT_EQ(utf8(getLanguageCode(u"English (Englisch)", true)), "EN");
    EXPECT_EQ(utf8(getLanguageCode(u"English (Englisch)", false)), "");
    EXPECT_EQ(utf8(getLanguageCode(u"Norsk (bokmål)", false)), "NO");
    EXPECT_EQ(utf8(getLanguageCode(u"Norsk (bokmål)", true)), "");
    // Names are compared with case, although codes are not.
    EXPECT_EQ(utf8(getLanguageCode(u"english", false)), "");
    EXPECT_EQ(utf8(getLanguageCode(u"Українська", false)), "UA");
    // A code found by own name must lead back to that name.
    EXPECT_EQ(utf8(getLanguageName(getLanguageCode(u"Slovenščina", false), false)), "Slovenščina");
}
