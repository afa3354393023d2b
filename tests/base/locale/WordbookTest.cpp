#include "base/locale/Wordbook.h"

#include "base/locale/CWordbookText.h"
#include "platform/core/Utf.h"
#include "tests/testkit/LangTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class WordbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        dzt::wordbook::resetForTests();
    }
    void TearDown() override { dzt::wordbook::resetForTests(); }

    // Writes a wordbook file as UTF-8 with byte-order mark.
    fs::path write(const std::string& relative, const std::string& lines)
    {
        fs::path p = m_dir.path() / relative;
        fs::create_directories(p.parent_path());
        dzt::test::writeFileBytes(p, "\xEF\xBB\xBF" + lines);
        return p;
    }
    CString folder(const std::string& relative = "") const
    {
        return CString(dzt::fromUtf8((m_dir.path() / relative).string()));
    }
    std::u16string tr(const char16_t* key) { return translateWordbook(key); }

    dzt::test::TempDir m_dir;
};

struct DecodeCase {
    const char16_t* line;
    const char16_t* decoded;
};

const DecodeCase kDecodeCases[] = {
    { u"a\\nb", u"a\nb" },
    { u"a&nb", u"a\nb" },
    { u"a\\rb&r", u"a\rb\r" },
    { u"\\\"q\\\"", u"\"q\"" },
    { u"&\"", u"&\"" },
    { u"a\\tb", u"a\\tb" },
    { u"&&n", u"&&n" },
    { u"end\\", u"end\\" },
    { u"", u"" },
};

} // namespace

TEST_F(WordbookTest, DecodesLines)
{
    for (const auto& row : kDecodeCases) {
        SCOPED_TRACE(dzt::toUtf8(row.line));
        EXPECT_EQ(dzt::wordbook::decodeLine(row.line), row.decoded);
    }
}

// The first line of a key wins; lines without separator or translation are skipped silently.
TEST_F(WordbookTest, FileLinesFixture)
{
    fs::copy_file(dzt::test::localeDataDir() / "lang-wordbook-bad-lines.de", m_dir / "texte.de");
    pushWordbookLanguage(u"de");
    loadWordbookFolder(folder() + u"/");
    EXPECT_EQ(dzt::wordbook::currentLanguage(), u"de");
    EXPECT_EQ(tr(u"Roduzoru"), u"Heizlast");
    EXPECT_EQ(tr(u"Ohne Trenner"), u"Ohne Trenner");
    EXPECT_EQ(tr(u"Leer"), u"Leer");
    EXPECT_EQ(dzt::wordbook::keyId(u"Leer"), 0u);
    EXPECT_EQ(tr(u"@Einheit @m/s"), u"m/s (de)");
    EXPECT_EQ(tr(u"Zeile"), u"eins\nzwei\\tdrei \r\"x\"");
    EXPECT_EQ(tr(u"Kälte"), u"Kälte (1252)");
    EXPECT_EQ(dzt::wordbook::keyId(u""), 0u) << "the separator needs its leading blank";
}

// The reader beneath counts what it stored: the fixture's first lines of four
// keys; its bad lines are no error.
TEST_F(WordbookTest, FileReaderCountsWhatItStored)
{
    CWordbookDictionary d;
    auto stored = dzt::wordbook::tryLoadWordbookFile(
        d, CString(dzt::fromUtf8((dzt::test::localeDataDir() / "lang-wordbook-bad-lines.de").string())));
    ASSERT_FALSE(stored.isError()) << dzt::toUtf8(stored.error().toString().view());
    EXPECT_EQ(stored.value(), 4u);
    EXPECT_EQ(d.translations.size(), 4u);
}

struct WordbookErrorCase {
    const char* what;
    const char* file; // below the test folder; empty: the folder itself
    const char16_t* message; // the error's text, "%s" standing for the file's path
};

const WordbookErrorCase kWordbookErrors[] = {
    { "missing", "missing.de", u"cannot open '%s': No such file or directory" },
    { "folder", "", u"not a file: '%s': Is a directory" },
};

// A file that cannot be read is an error naming it; the dictionary is untouched.
TEST_F(WordbookTest, UnreadableFileErrorsNameTheFile)
{
    for (const auto& row : kWordbookErrors) {
        SCOPED_TRACE(row.what);
        std::string path = (m_dir.path() / row.file).string();
        if (!*row.file)
            path = m_dir.path().string();
        CWordbookDictionary d;
        d.translations.emplace(1, u"kept");
        auto stored = dzt::wordbook::tryLoadWordbookFile(d, CString(dzt::fromUtf8(path)));
        ASSERT_TRUE(stored.isError());
        std::u16string expected = row.message;
        expected.replace(expected.find(u"%s"), 2, dzt::fromUtf8(path));
        EXPECT_EQ(stored.error().message(), expected);
        EXPECT_EQ(stored.error().line(), 0);
        EXPECT_EQ(d.translations.size(), 1u);
    }
    CWordbookDictionary d;
    auto none = dzt::wordbook::tryLoadWordbookFile(d, nullptr);
    ASSERT_TRUE(none.isError());
    EXPECT_EQ(none.error().message(), u"no file name");
}

// Untranslated keys lose their context; one at-sign only gives an empty text.
TEST_F(WordbookTest, UntranslatedKeys)
{
    EXPECT_EQ(tr(u"@Einheit @m/s"), u"m/s");
    EXPECT_EQ(tr(u"@kein zweites"), u"");
    EXPECT_EQ(tr(u"Frei@Text"), u"Frei@Text");
    static const char key[] = "@Einheit @kg";
    EXPECT_EQ(std::u16string(translateWordbookA(key)), u"kg");
    EXPECT_EQ(translateWordbookA(key), translateWordbookA(key));
}

// A base name looks for "<base>.??", then for "wordbook.??" in its folder; a path is scanned once.
TEST_F(WordbookTest, BaseNameFallsBackToWordbook)
{
    write("Daten/wordbook.en", "Heizung <*> Heating\n");
    write("Daten/wordbook.db", "Heizung <*> from db\n");
    fs::create_directories(m_dir / "Daten" / "folder.fr");
    pushWordbookLanguage(u"en");
    loadWordbookFolder(folder("Daten") + u"\\Texte");
    EXPECT_EQ(tr(u"Heizung"), u"Heating");
    auto dicts = dzt::wordbook::dictionaries();
    ASSERT_EQ(dicts.size(), 2u);
    EXPECT_EQ(dicts[0]->code, u"en");
    EXPECT_EQ(dicts[1]->code, u"xx");

    // Scanned already: a file added since is not seen.
    write("Daten/wordbook.it", "Heizung <*> Riscaldamento\n");
    loadWordbookFolder(folder("Daten") + u"\\Texte");
    EXPECT_EQ(dzt::wordbook::dictionaries().size(), 2u);

    // A base name that has files does not fall back.
    write("Daten/Texte2.de", "Heizung <*> Heizung (Texte2)\n");
    loadWordbookFolder(folder("Daten") + u"/Texte2");
    pushWordbookLanguage(u"de");
    EXPECT_EQ(tr(u"Heizung"), u"Heizung (Texte2)");
    pushWordbookLanguage(u"it");
    EXPECT_EQ(dzt::wordbook::currentLanguage(), u"xx");
    EXPECT_EQ(tr(u"Heizung"), u"Heizung");
}

// The language stack: push and pop switch the current dictionary; pop keeps the last language.
TEST_F(WordbookTest, LanguageStack)
{
    write("w/texte.en", "Heizlast <*> Heating load\n");
    write("w/texte.fr", "Heizlast <*> Charge de chauffage\n");
    loadWordbookFolder(folder("w") + u"/");
    EXPECT_EQ(dzt::wordbook::currentLanguage(), u"xx");
    EXPECT_EQ(tr(u"Heizlast"), u"Heizlast");
    pushWordbookLanguage(u"en");
    pushWordbookLanguage(u"FR");
    EXPECT_EQ(tr(u"Heizlast"), u"Charge de chauffage");
    popWordbookLanguage();
    EXPECT_EQ(tr(u"Heizlast"), u"Heating load");
    EXPECT_EQ(dzt::wordbook::languageStack(), std::vector<CString> { u"en" });
    popWordbookLanguage();
    EXPECT_EQ(dzt::wordbook::languageStack(), std::vector<CString> { u"en" });
    EXPECT_EQ(tr(u"Heizlast"), u"Heating load");
}

// A file added to a loaded language is read at once; to another language, when it is pushed.
TEST_F(WordbookTest, FilesAddedLater)
{
    pushWordbookLanguage(u"en");
    write("a/one.en", "Eins <*> One\n");
    write("b/two.en", "Zwei <*> Two\nEins <*> One again\n");
    write("b/two.de", "Zwei <*> Zwo\n");
    loadWordbookFolder(folder("a") + u"/");
    EXPECT_EQ(tr(u"Eins"), u"One");
    loadWordbookFolder(folder("b") + u"/");
    EXPECT_EQ(tr(u"Zwei"), u"Two");
    EXPECT_EQ(tr(u"Eins"), u"One");
    auto dicts = dzt::wordbook::dictionaries();
    ASSERT_EQ(dicts.size(), 3u);
    EXPECT_FALSE(dicts[2]->loaded);
    pushWordbookLanguage(u"de");
    EXPECT_EQ(tr(u"Zwei"), u"Zwo");
    // The same path twice is one file.
    addWordbookFile(CString(dzt::fromUtf8((m_dir / "b" / "two.de").string())), u"DE");
    EXPECT_EQ(dzt::wordbook::dictionaries()[0]->files.size(), 1u);
}

// A text id follows the language; a translation in any loaded language is recognised as its key.
TEST_F(WordbookTest, TextIdsFollowTheLanguage)
{
    write("t/w.fr", "Heizlast <*> Charge de chauffage\n");
    write("t/w.de", "Kühllast <*> Kühllast (de)\n");
    CWordbookText none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.getText(), nullptr);
    loadWordbookFolder(folder("t") + u"/");
    pushWordbookLanguage(u"fr");
    CWordbookText text;
    LPCTSTR given = u"Charge de chauffage";
    EXPECT_EQ(text.setText(given), given);
    EXPECT_EQ(text.id(), dzt::wordbook::keyId(u"Heizlast"));
    pushWordbookLanguage(u"de");
    EXPECT_EQ(std::u16string(text.getText()), u"Heizlast");
    popWordbookLanguage();
    EXPECT_EQ(std::u16string(text.getText()), u"Charge de chauffage");

    CWordbookText fresh;
    fresh.setText(u"@Kontext@Neu");
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_EQ(std::u16string(fresh.getText()), u"@Kontext@Neu");
    fresh.setText(u"");
    EXPECT_TRUE(fresh.isEmpty());
    EXPECT_EQ(fresh.getText(), nullptr);
}

// Unreadable files are skipped without a message.
TEST_F(WordbookTest, UnreadableFilesAreSkipped)
{
    pushWordbookLanguage(u"en");
    addWordbookFile(folder("missing") + u"/nothing.en", u"en");
    EXPECT_EQ(tr(u"Heizlast"), u"Heizlast");
    loadWordbookFolder(folder("no-such-folder") + u"/");
    EXPECT_EQ(dzt::wordbook::dictionaries().size(), 2u);
}
