#include "base/locale/Translate.h"

#include "base/locale/CTranslationDictionary.h"
#include "base/locale/LanguageModule.h"
#include "base/locale/TranslationState.h"
#include "platform/sys/DebugOutput.h"
#include "tests/testkit/LangTestSupport.h"

#include <gtest/gtest.h>

using dzt::test::LanguageFixture;

namespace {

class TranslateTest : public LanguageFixture {
protected:
    void load(const std::vector<std::pair<std::u16string, std::u16string>>& pairs)
    {
        translationState().ensureDictionary().loadTexte(dzt::test::utf16Texte(pairs), 1252, "test");
    }
};

struct ContextCase {
    const char16_t* key;
    const char16_t* expected;
};

// No entry for any of these keys: the context is cut off, whole keys only are looked up.
const ContextCase kContextCases[] = {
    { u"@Cancel@Abbrechen", u"Abbrechen" },
    { u"@Einheit @m/s", u"m/s" },
    { u"@ohne zweites", u"" },
    { u"@@Rest", u"Rest" },
    { u"a@b@c", u"a@b@c" },
    { u"Allgemein", u"Allgemein" },
    { u"", u"" },
};

} // namespace

TEST_F(TranslateTest, UntranslatedKeysLoseTheirContext)
{
    load({ { u"Abbrechen", u"Cancel" } });
    for (const auto& row : kContextCases) {
        SCOPED_TRACE(dzt::toUtf8(row.key));
        EXPECT_EQ(std::u16string(translateTextW(row.key)), row.expected);
    }
}

// Translations replace the key; a translation that begins with a context loses it too.
TEST_F(TranslateTest, TranslationsAndTheirContext)
{
    load({ { u"Abbrechen", u"Cancel" }, { u"@Button@OK", u"@Knopf@Okay" }, { u"Leer", u"" },
        { u"Abbrechen", u"Cancel!" } });
    EXPECT_EQ(std::u16string(translateTextW(u"Abbrechen")), u"Cancel!");
    EXPECT_EQ(std::u16string(translateTextW(u"@Button@OK")), u"Okay");
    EXPECT_EQ(std::u16string(translateTextW(u"Leer")), u"Leer");
    EXPECT_EQ(std::u16string(translateTextW(u"abbrechen")), u"abbrechen");
}

// Results point into one shared text: the next translation overwrites the last.
TEST_F(TranslateTest, OneSharedResult)
{
    load({ { u"Ja", u"Yes" }, { u"Nein", u"No" } });
    LPCTSTR first = translateTextW(u"Ja");
    LPCTSTR second = translateTextW(u"Nein");
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"No");
    // An untranslated key answers itself and leaves the shared text as it was.
    const char16_t key[] = u"Vielleicht";
    EXPECT_EQ(translateTextW(key), key);
    EXPECT_EQ(std::u16string(second), u"No");
}

// An 8-bit key is converted once per address and then served from the cache.
TEST_F(TranslateTest, EightBitKeysAreCachedByAddress)
{
    load({ { u"Länge", u"Length" }, { u"Höhe", u"Height" } });
    static const char utf8Key[] = "Länge";
    static const char latin1Key[] = "H\xF6he";
    EXPECT_EQ(std::u16string(translateText(utf8Key)), u"Length");
    EXPECT_EQ(std::u16string(translateText(latin1Key)), u"Height");
    auto& cache = *translationState().keyCache;
    EXPECT_EQ(cache.size(), 2u);
    const std::u16string* copy = &cache.at(utf8Key);
    EXPECT_EQ(std::u16string(translateText(utf8Key)), u"Length");
    EXPECT_EQ(&cache.at(utf8Key), copy);
    EXPECT_EQ(cache.size(), 2u);
    freeTranslationCache();
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(std::u16string(translateText("@Einheit @m/s")), u"m/s");
}

TEST_F(TranslateTest, NullKeysGiveEmptyText)
{
    EXPECT_EQ(std::u16string(translateTextW(nullptr)), u"");
    EXPECT_EQ(std::u16string(translateText(nullptr)), u"");
}
