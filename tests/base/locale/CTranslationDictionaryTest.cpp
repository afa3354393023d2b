#include "base/locale/CTranslationDictionary.h"

#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "tests/testkit/LangTestSupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::u16string found(const CTranslationDictionary& d, std::u16string_view key)
{
    const char16_t* t = d.find(key);
    return t ? std::u16string(t) : std::u16string(u"<none>");
}

} // namespace

// UTF-16 layout: empty translations are skipped, the untranslated marks are
// ordinary text, a later pair replaces an earlier one, the end mark ends the list.
TEST(CTranslationDictionaryTest, Utf16Layout)
{
    CTranslationDictionary d;
    std::string texte = dzt::test::utf16Texte({ { u"Abbrechen", u"Cancel" }, { u"Leer", u"" }, { u"Stern", u" <*> " },
        { u"Frage", u"<*?*>" }, { u"Abbrechen", u"Abort" }, { u"Kälte", u"Холод" } });
    texte += std::string("\x41\x00\x00\x00\x42\x00\x00\x00", 8); // after the end mark: never read
    EXPECT_EQ(d.loadTexte(texte, 1252, "t"), 5u);
    EXPECT_EQ(found(d, u"Abbrechen"), u"Abort");
    EXPECT_EQ(found(d, u"Leer"), u"<none>");
    EXPECT_EQ(found(d, u"Stern"), u" <*> ");
    EXPECT_EQ(found(d, u"Frage"), u"<*?*>");
    EXPECT_EQ(found(d, u"Kälte"), u"Холод");
    EXPECT_EQ(found(d, u"A"), u"<none>");
    EXPECT_EQ(d.size(), 4u);
}

// 8-bit layout: keys in code page 1252, translations in the language's code page;
// the untranslated marks and empty translations are not stored.
TEST(CTranslationDictionaryTest, EightBitLayout)
{
    CTranslationDictionary d;
    std::string texte = dzt::test::bytesTexte({ { "K\xE4lte", "\xD5\xEE\xEB\xEE\xE4" }, { "Stern", " <*> " },
        { "Frage", "<*?*>" }, { "Leer", "" }, { "Fast", "<*?*> " } });
    EXPECT_EQ(d.loadTexte(texte, 1251, "t"), 2u);
    EXPECT_EQ(found(d, u"Kälte"), u"Холод");
    EXPECT_EQ(found(d, u"Stern"), u"<none>");
    EXPECT_EQ(found(d, u"Frage"), u"<none>");
    EXPECT_EQ(found(d, u"Fast"), u"<*?*> ");

    // A language without a code page of its own reads its translations in the ANSI code page.
    CTranslationDictionary e;
    e.loadTexte(dzt::test::bytesTexte({ { "Gr\xFC\xDF", "Gr\xFC\xDF" } }), -1, "t");
    EXPECT_EQ(found(e, u"Grüß"), u"Grüß");
}

// Every prefix of a dictionary is read up to its end and no further: complete
// pairs are kept, the cut pair is dropped and reported.
TEST(CTranslationDictionaryTest, EveryPrefixReadsCleanly)
{
    const std::vector<std::pair<std::u16string, std::u16string>> pairs
        = { { u"Eins", u"One" }, { u"Zwei", u"Two" }, { u"Drei", u"Three" } };
    std::string full = dzt::test::utf16Texte(pairs);
    std::string eight = dzt::test::bytesTexte({ { "Eins", "One" }, { "Zwei", "Two" }, { "Drei", "Three" } });
    for (const std::string* whole : { &full, &eight }) {
        for (std::size_t n = 0; n < whole->size(); ++n) {
            SCOPED_TRACE(n);
            // A private copy so that a read past the end is caught by the sanitizer.
            std::vector<char> copy(whole->begin(), whole->begin() + n);
            dzt::sys::DebugCapture capture;
            CTranslationDictionary d;
            std::size_t stored = d.loadTexte(std::string_view(copy.data(), copy.size()), 1252, "cut.en");
            EXPECT_LE(stored, 3u);
            EXPECT_TRUE(capture.contains(u"cut.en")) << "a cut dictionary is reported";
            for (const auto& [k, v] : pairs) {
                if (const char16_t* t = d.find(k)) {
                    EXPECT_EQ(std::u16string(t), v);
                }
            }
        }
    }
}

TEST(CTranslationDictionaryTest, ClearForgetsEverything)
{
    CTranslationDictionary d;
    for (int i = 0; i < 5000; ++i)
        d.set(dzt::fromUtf8("Schlüssel " + std::to_string(i)), dzt::fromUtf8("key " + std::to_string(i)));
    EXPECT_EQ(d.size(), 5000u);
    EXPECT_EQ(found(d, u"Schlüssel 4999"), u"key 4999");
    d.clear();
    EXPECT_EQ(d.size(), 0u);
    EXPECT_EQ(found(d, u"Schlüssel 1"), u"<none>");
}

// A NUL-terminated key is found as its view is, whatever its length and
// wherever it lies, also when its end is the last unit before an unmapped page.
TEST(CTranslationDictionaryTest, KeysFoundInOnePassWhereverTheyLie)
{
    CTranslationDictionary d;
    std::vector<std::u16string> keys;
    for (std::size_t n = 1; n <= 21; ++n)
        keys.push_back(std::u16string(n, u'a') + u"ß");
    for (std::size_t i = 0; i < keys.size(); ++i)
        d.set(keys[i], dzt::fromUtf8("v" + std::to_string(i)));
    EXPECT_EQ(d.findText(u"").units, nullptr);
    EXPECT_EQ(d.findText(u"aaß ").units, nullptr);

    const long page = sysconf(_SC_PAGESIZE);
    auto* base = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        const std::u16string& key = keys[i];
        // At the page's end, and at four unit offsets in its middle.
        std::vector<char16_t*> places { reinterpret_cast<char16_t*>(base + page) - (key.size() + 1) };
        for (int offset = 0; offset < 4; ++offset)
            places.push_back(reinterpret_cast<char16_t*>(base + 256) + offset);
        for (char16_t* at : places) {
            std::copy(key.begin(), key.end(), at);
            at[key.size()] = 0;
            const CTranslationDictionary::Text found = d.findText(at);
            ASSERT_NE(found.units, nullptr);
            EXPECT_EQ(std::u16string(found.units, found.length), dzt::fromUtf8("v" + std::to_string(i)));
            EXPECT_EQ(found.units, d.find(key));
        }
    }
    munmap(base, 2 * page);
}
