/*
 * Tests how a language module is chosen, loaded, used for translation and released. Most tests put
 * a small library and its modules into a temporary directory, call initLanguage, and then compare
 * the shared translation state, the module table and the translated texts. The steps that take a
 * library's path apart and map language ids to codes are checked from tables without loading a
 * module. The last tests cover the resource guards, which count themselves in the same translation
 * state and switch the resource handle for as long as they live.
 */
#include "base/locale/LanguageModule.h"

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/Translate.h"
#include "base/locale/TranslationState.h"
#include "platform/module/ResourceChain.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/LangTestSupport.h"

#include <gtest/gtest.h>

using dzt::module::ModuleTable;
using dzt::module::ResourceChain;
using dzt::test::utf16Texte;

namespace {

class LanguageModuleTest : public dzt::test::LanguageFixture {
protected:
    std::u16string tr(const char16_t* key) { return translateTextW(key); }
    std::string modulePath() { return ModuleTable::instance().path(translationState().languageModule).string(); }
};

// One library path with the result of each step: folder and stem come from libraryNameStem, and
// the stem is then given separately to withoutPlatformSuffix and to languageModulePattern.
struct StemCase {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* stem;
    const char16_t* withoutSuffix;
    const char16_t* pattern;
};

// The stem keeps its dot: Basex32_r.dll loses _r and becomes Basex32., from which the suffix step
// makes Base. and the pattern step Base.*. AX32X64 shows where the two steps differ: the first
// takes off one suffix and leaves AX32., the second takes off both and gives A.*. The .so rows
// also lose the lib prefix and any version behind the extension. A name without an extension gets
// no dot, and the leading dot of .hidden does not count as one.
const StemCase kStemCases[] = {
    { u"C:\\Programme\\DZTBase.dll", u"C:\\Programme\\", u"DZTBase.", u"DZTBase.", u"DZTBase.*" },
    { u"/opt/dzt/Basex32_r.dll", u"/opt/dzt/", u"Basex32.", u"Base.", u"Base.*" },
    { u"/opt/dzt/Toolx64d.dll", u"/opt/dzt/", u"Toolx64d.", u"Tool.", u"Tool.*" },
    { u"/opt/dzt/AX32X64.DLL", u"/opt/dzt/", u"AX32X64.", u"AX32.", u"A.*" },
    { u"/build/bin/libDZTBase.so", u"/build/bin/", u"DZTBase.", u"DZTBase.", u"DZTBase.*" },
    { u"/build/bin/libDZTBase.so.1.2", u"/build/bin/", u"DZTBase.", u"DZTBase.", u"DZTBase.*" },
    { u"Plain", u"", u"Plain", u"Plain", u"Plain*" },
    { u"/x/.hidden", u"/x/", u".hidden", u".hidden", u".hidden*" },
};

// A code page of -1 marks an id that is not known; for it the conversion must return false and
// give an empty code.
struct CodeCase {
    WORD id;
    const char16_t* code;
    int codePage;
};

const CodeCase kCodeCases[] = {
    { 1031, u"de", 1252 },
    { 1029, u"cz", 1250 },
    { 2067, u"fl", 1252 },
    { 1051, u"sk", 1252 },
    { 1060, u"sl", 1252 },
    { 1049, u"ru", 1251 },
    { 3098, u"sr", 1251 },
    { 1032, u"el", 1253 },
    { 1055, u"tr", 1254 },
    { 1063, u"lt", 1257 },
    { 1033, u"en", 1252 },
    { 9999, u"", -1 },
};

} // namespace

TEST_F(LanguageModuleTest, NameStems)
{
    for (const auto& row : kStemCases) {
        SCOPED_TRACE(dzt::toUtf8(row.path));
        auto s = dzt::lang::libraryNameStem(row.path);
        EXPECT_EQ(s.folder, row.folder);
        EXPECT_EQ(s.stem, row.stem);
        EXPECT_EQ(dzt::lang::withoutPlatformSuffix(s.stem), row.withoutSuffix);
        EXPECT_EQ(dzt::lang::languageModulePattern(s.stem), row.pattern);
    }
}

TEST_F(LanguageModuleTest, LanguageIdsAndCodePages)
{
    for (const auto& row : kCodeCases) {
        SCOPED_TRACE(row.id);
        // The text is filled beforehand so that the row with id 9999 shows that an unknown id
        // empties it instead of leaving the old value.
        CString code(u"alt");
        EXPECT_EQ(languageIdToCode(row.id, code), row.codePage != -1);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(languageCodeToCodePage(row.code), row.codePage);
    }
    EXPECT_EQ(languageCodeToCodePage(u"UK"), 1252);
    // The table has this code in small letters; the lookup must not depend on case.
    EXPECT_EQ(languageCodeToCodePage(u"De"), 1252);
    EXPECT_EQ(languageCodeToCodePage(nullptr), -1);
}

// The requested module is loaded, fills the dictionary and becomes the library's resource module.
TEST_F(LanguageModuleTest, LoadsTheRequestedModule)
{
    HMODULE library = useLibrary();
    // The library enters the chain with its own handle, so finding the module's handle there later
    // shows that initLanguage replaced it.
    int entry = ResourceChain::instance().addLibrary(library, library);
    writeModule("DZTBase.en", utf16Texte({ { u"Allgemein", u"General" }, { u"@Cancel@Abbrechen", u"Cancel" } }));
    writeModule("DZTBase.fr", utf16Texte({ { u"Allgemein", u"Général" } }));
    initLanguage(0, u"en");
    EXPECT_EQ(getCurrentLanguage(), u"en");
    EXPECT_EQ(getLanguageCodePage(), 1252);
    EXPECT_EQ(tr(u"Allgemein"), u"General");
    EXPECT_EQ(tr(u"@Cancel@Abbrechen"), u"Cancel");
    // Only the key with its context is in the dictionary, so the bare word finds nothing and comes
    // back unchanged.
    EXPECT_EQ(tr(u"Abbrechen"), u"Abbrechen");
    // Kept so that the module table can be asked about this handle after the switch to French.
    HMODULE en = translationState().languageModule;
    EXPECT_EQ(ResourceChain::instance().libraryResource(library), en);

    // Switching frees the previous module.
    initLanguage(0, u"fr");
    EXPECT_EQ(tr(u"Allgemein"), u"Général");
    EXPECT_FALSE(ModuleTable::instance().isLoaded(en));
    // The chain is one shared instance, so the entry has to be taken out or it would outlast this
    // test.
    ResourceChain::instance().removeLibrary(entry);
}

// Mode 1, an empty code and the current code in another case change nothing.
TEST_F(LanguageModuleTest, CallsThatChangeNothing)
{
    useLibrary();
    writeModule("DZTBase.en", utf16Texte({ { u"Allgemein", u"General" } }));
    initLanguage(1, u"en");
    EXPECT_EQ(getCurrentLanguage(), u"");
    initLanguage(0, u"");
    initLanguage(0, nullptr);
    EXPECT_EQ(getCurrentLanguage(), u"");
    initLanguage(0, u"en");
    HMODULE en = translationState().languageModule;
    EXPECT_EQ(ModuleTable::instance().referenceCount(en), 1);
    // The request is recorded as written, EN, while the current language keeps the code en. The
    // reference count of 1 shows that the module was not loaded a second time.
    initLanguage(0, u"EN");
    EXPECT_EQ(translationState().languageModule, en);
    EXPECT_EQ(ModuleTable::instance().referenceCount(en), 1);
    EXPECT_EQ(translationState().requestedLanguage, u"EN");
    EXPECT_EQ(getCurrentLanguage(), u"en");
}

// The modules are the endings of the files laid beside the library; expected is the code that must
// become current when a language without a module is requested.
struct FallbackCase {
    const char* systemLocale;
    std::vector<const char*> modules;
    const char16_t* expected;
};

// The test requests "it", which no row provides. With en_US and only de and fr, neither the
// system's language nor "en" is there, so de wins as the first name; with ja_JP, fr comes before
// sv for the same reason.
const FallbackCase kFallbackCases[] = {
    { "de_DE.UTF-8", { "de", "fr" }, u"de" },
    { "en_US.UTF-8", { "de", "fr" }, u"de" },
    { "en_GB.UTF-8", { "fr", "de", "en" }, u"en" },
    { "fr_FR.UTF-8", { "de", "en", "fr" }, u"fr" },
    { "ja_JP.UTF-8", { "fr", "sv" }, u"fr" },
};

// Without a module for the requested code: the system's language, else "en", else the first found (name order).
TEST_F(LanguageModuleTest, FallbackOrder)
{
    for (const auto& row : kFallbackCases) {
        SCOPED_TRACE(row.systemLocale);
        // Each row needs its own directory, since modules left from the row before would change
        // which one is found.
        dzt::test::TempDir dir;
        resetTranslationStateForTests();
        dzt::test::ScopedEnv lang("LANG", row.systemLocale);
        // Each module translates Sprache into its own code, so the translated text proves which
        // dictionary was filled, independently of the code reported as current.
        for (const char* code : row.modules)
            dzt::test::writeFileBytes(dir / (std::string("DZTBase.") + code),
                dzt::test::languageModuleBytes(utf16Texte({ { u"Sprache", dzt::fromUtf8(code) } })));
        // Nothing is added to the writer, so this library has no string block that would make it
        // its own language module.
        dzt::module::ResourceFileWriter w;
        dzt::test::writeFileBytes(dir / "DZTBase.dll", w.bytes());
        setTranslationLibraryInstance(LoadLibrary(dzt::fromUtf8((dir / "DZTBase.dll").string()).c_str()));
        initLanguage(0, u"it");
        EXPECT_EQ(getCurrentLanguage(), row.expected);
        EXPECT_EQ(tr(u"Sprache"), row.expected);
        resetTranslationStateForTests();
    }
}

// No module at all: one message, no current language, keys show in German without context.
TEST_F(LanguageModuleTest, NoModuleAtAll)
{
    useLibrary();
    // The name fits the pattern DZTBase.*, but its ending is not a two-letter code, so the file
    // does not count as a module and the message still appears.
    dzt::test::writeFileBytes(m_dir / "DZTBase.german", "not a code of two letters");
    initLanguage(0, u"de");
    auto& calls = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].caption, u"Dorvan");
    EXPECT_EQ(
        calls[0].text, u"Language module " + dzt::fromUtf8(m_dir.path().string()) + u"/DZTBase.* does not exist.");
    EXPECT_EQ(calls[0].type, MB_ICONERROR | MB_OK);
    EXPECT_EQ(getCurrentLanguage(), u"");
    EXPECT_EQ(translationState().languageModule, nullptr);
    EXPECT_EQ(tr(u"@Cancel@Abbrechen"), u"Abbrechen");
}

// A module that exists but does not load: the language is current, the handle null, the dictionary empty.
TEST_F(LanguageModuleTest, ModuleThatDoesNotLoad)
{
    useLibrary();
    dzt::test::writeFileBytes(m_dir / "DZTBase.de", "MZ garbage");
    initLanguage(0, u"de");
    EXPECT_EQ(getCurrentLanguage(), u"de");
    EXPECT_EQ(translationState().languageModule, nullptr);
    // The message belongs to the case where no module file is found; a file that is found but
    // cannot be loaded brings up none.
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
    EXPECT_EQ(tr(u"@Button@OK"), u"OK");
}

// A library that carries string block 9 serves as its own language module.
TEST_F(LanguageModuleTest, LibraryWithOwnLanguageResources)
{
    HMODULE library = useLibrary("DZTBase.dll", true);
    // This module would turn Allgemein into General, so the unchanged key below shows that it was
    // passed over in favour of the library.
    writeModule("DZTBase.en", utf16Texte({ { u"Allgemein", u"General" } }));
    initLanguage(0, u"en");
    EXPECT_EQ(getCurrentLanguage(), u"en");
    EXPECT_EQ(translationState().languageModule, library);
    EXPECT_EQ(tr(u"Allgemein"), u"Allgemein");
}

// A module cut off inside its dictionary translates what lies before the cut;
// the cut pair shows its key, and the skip is reported.
TEST_F(LanguageModuleTest, TruncatedModule)
{
    useLibrary();
    std::string full
        = dzt::test::languageModuleBytes(utf16Texte({ { u"Allgemein", u"General" }, { u"Abbrechen", u"Cancel" } }));
    // Eight bytes less is enough to damage the second pair, Abbrechen, while the first one stays
    // whole.
    dzt::test::writeFileBytes(m_dir / "DZTBase.en", full.substr(0, full.size() - 8));
    dzt::sys::DebugCapture capture;
    initLanguage(0, u"en");
    EXPECT_EQ(getCurrentLanguage(), u"en");
    EXPECT_EQ(tr(u"Allgemein"), u"General");
    EXPECT_EQ(tr(u"Abbrechen"), u"Abbrechen");
    EXPECT_TRUE(capture.contains(u"DZTBase.en"));
    EXPECT_TRUE(capture.contains(u"cut off"));
}

// The committed fixture: an English module whose file ends in the middle of its dictionary.
TEST_F(LanguageModuleTest, TruncatedModuleFixture)
{
    useLibrary();
    std::filesystem::copy_file(dzt::test::localeDataDir() / "lang-truncated-texte.en", m_dir / "DZTBase.en");
    dzt::sys::DebugCapture capture;
    initLanguage(0, u"en");
    EXPECT_EQ(tr(u"Allgemein"), u"General");
    // The pair of this key is lost in the cut, so the key itself is shown, without its @Cancel@
    // context.
    EXPECT_EQ(tr(u"@Cancel@Abbrechen"), u"Abbrechen");
    EXPECT_TRUE(capture.contains(u"cut off"));
}

// The built modules beside the library: English translates the library's key texts.
TEST_F(LanguageModuleTest, BuiltModulesBesideTheLibrary)
{
    // No library is created here, unlike in the tests above; the modules come from the build.
    initLanguage(0, u"en");
    ASSERT_EQ(getCurrentLanguage(), u"en") << "DZTBase.en beside libDZTBase.so";
    EXPECT_EQ(tr(u"Allgemein"), u"General");
    EXPECT_EQ(tr(u"Abbrechen"), u"Cancel");
    EXPECT_EQ(tr(u"@Cancel@Abbrechen"), u"Cancel");
    initLanguage(0, u"de");
    EXPECT_EQ(getCurrentLanguage(), u"de");
    // The keys are themselves the German texts, so German shows them as they are.
    EXPECT_EQ(tr(u"Allgemein"), u"Allgemein");
    CStringList names, codes;
    // A lower bound, because the build may place more languages beside the library than the two
    // checked here.
    EXPECT_GE(enumLanguageModules(names, codes), 2);
    EXPECT_NE(codes.Find(u"de"), nullptr);
    EXPECT_NE(codes.Find(u"en"), nullptr);
    EXPECT_EQ(names.GetCount(), codes.GetCount());
    EXPECT_EQ(names.GetHead(), u"");
}

// Inner guards point the resources at the language module and restore; the last guard frees the key cache.
TEST_F(LanguageModuleTest, ResourceGuards)
{
    HMODULE library = useLibrary();
    writeModule("DZTBase.en", utf16Texte({ { u"Allgemein", u"General" } }));
    HMODULE before = AfxGetResourceHandle();
    {
        CLangResourceGuard global;
        EXPECT_EQ(AfxGetResourceHandle(), before) << "the first guard only sets up the tables";
        {
            // No language is loaded yet, so an inner guard has only the library itself to point
            // the resources at.
            CLangResourceGuard beforeLoad;
            EXPECT_EQ(AfxGetResourceHandle(), library);
        }
        EXPECT_EQ(AfxGetResourceHandle(), before);
        initLanguage(0, u"en");
        // Puts one key into the cache. Finding it still there after the inner guards are gone
        // shows that only the end of the outermost guard empties it.
        translateText("Allgemein");
        {
            CLangResourceGuard local;
            EXPECT_EQ(AfxGetResourceHandle(), translationState().languageModule);
            {
                CLangResourceGuard nested;
                EXPECT_EQ(AfxGetResourceHandle(), translationState().languageModule);
            }
            // Each guard restores the handle it found: leaving nested gives back the module set by
            // local, and only leaving local gives back the handle from before.
            EXPECT_EQ(AfxGetResourceHandle(), translationState().languageModule);
        }
        EXPECT_EQ(AfxGetResourceHandle(), before);
        EXPECT_EQ(translationState().keyCache->size(), 1u);
    }
    // The cache is emptied but the object itself remains, so it can still be asked here.
    EXPECT_TRUE(translationState().keyCache->empty());
    EXPECT_EQ(translationState().guardCount, 0);
}

// The global guard of the start-up is the first guard; a second create adds none.
TEST_F(LanguageModuleTest, GlobalGuardOfTheStartUp)
{
    useLibrary();
    dzt::lang::createGlobalLangResourceGuard();
    dzt::lang::createGlobalLangResourceGuard();
    EXPECT_EQ(translationState().guardCount, 1);
    // Creating the guard is enough to set up both tables; no language has been initialised in this
    // test.
    ASSERT_TRUE(translationState().dictionary);
    ASSERT_TRUE(translationState().keyCache);
    // Fills the cache first, otherwise its being empty after the destroy would prove nothing.
    translateText("Allgemein");
    EXPECT_EQ(translationState().keyCache->size(), 1u);
    // One destroy brings the count to 0 although create was called twice.
    dzt::lang::destroyGlobalLangResourceGuard();
    EXPECT_EQ(translationState().guardCount, 0);
    EXPECT_TRUE(translationState().keyCache->empty());
}
