/*
 * Finds, loads and switches the language module, a data library beside the program library that
 * carries translated resources. The library's file name is cut to a stem, and the stem gives both
 * the search pattern and, with a language code behind it, the path to load. A switch puts the
 * module into the shared translation state, hands it to the resource chain and refills the
 * dictionary. The current language must be set before that refill, because the code page of the
 * 8-bit texts is derived from it.
 */
#include "base/locale/LanguageModule.h"

#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/FileFind.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <string>

namespace {

struct LanguageId {
    WORD id;
    const char16_t* code;
};

constexpr LanguageId kLanguageIds[] = {
    { 1026, u"bg" },
    { 1029, u"cz" },
    { 1030, u"da" },
    { 1031, u"de" },
    { 1032, u"el" },
    { 1033, u"en" },
    { 1034, u"es" },
    { 1035, u"fi" },
    { 1036, u"fr" },
    { 1038, u"hu" },
    { 1040, u"it" },
    { 1043, u"nl" },
    { 1045, u"pl" },
    { 1048, u"ro" },
    { 1049, u"ru" },
    { 1050, u"hr" },
    { 1051, u"sk" },
    { 1052, u"sq" },
    { 1053, u"sv" },
    { 1055, u"tr" },
    { 1060, u"sl" },
    { 1061, u"et" },
    { 1062, u"lv" },
    { 1063, u"lt" },
    { 2067, u"fl" },
    { 2068, u"no" },
    { 2070, u"pt" },
    { 2074, u"sr" },
    { 3098, u"sr" },
};

struct CodePageCodes {
    int codePage;
    // Unused places are null and skipped by the lookup. The 1252 row fills all 15, so one more
    // code there needs a larger array.
    const char16_t* codes[15];
};

constexpr CodePageCodes kCodePages[] = {
    { 1250, { u"sq", u"hr", u"pl", u"ro", u"cz", u"hu" } },
    { 1251, { u"bg", u"ru", u"sr" } },
    { 1252,
        { u"de", u"da", u"en", u"uk", u"fi", u"fr", u"it", u"nl", u"fl", u"no", u"pt", u"sv", u"sk", u"sl", u"es" } },
    { 1253, { u"el" } },
    { 1254, { u"tr" } },
    { 1257, { u"et", u"lv", u"lt" } },
};

bool endsWithNoCase(const CString& s, const char16_t* suffix)
{
    CString tail(suffix);
    return s.GetLength() >= tail.GetLength() && s.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

// The files of the folder that match the pattern, in the order of their upper-cased names.
std::vector<CString> findFiles(const CString& folder, const CString& pattern)
{
    std::vector<CString> out;
    for (const auto& e : dzt::sys::findEntries((folder + pattern).str()))
        if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY))
            out.push_back(CString(e.name));
    return out;
}

CString libraryFileName()
{
    char16_t buffer[4096];
    DWORD n = GetModuleFileName(translationLibraryInstance(), buffer, 4096);
    // A result equal to the buffer size means a truncated path, which is treated like a failure.
    if (n == 0 || n >= 4096)
        return CString();
    return CString(buffer, static_cast<int>(n));
}

} // namespace

namespace dzt::lang {

CString dllFileName(const CString& fileName)
{
    // "libabc.so.1" becomes "abc.dll", while "abc.sox" stays as it is because ".so" must end the
    // name or be followed by a dot.
    int so = fileName.Find(u".so");
    if (so <= 0 || (so + 3 != fileName.GetLength() && fileName[so + 3] != u'.'))
        return fileName;
    CString name = fileName.Left(so);
    if (name.GetLength() > 3 && name.Left(3) == u"lib")
        name = name.Mid(3);
    return name + u".dll";
}

NameStem libraryNameStem(const CString& fullPath)
{
    // "C:\app\abc_dx64.dll" gives the folder "C:\app\" and the stem "abc."; the stem keeps its
    // final dot so that a language code can follow directly. Without a separator the index is -1
    // and the folder comes out empty.
    int slash = std::max(fullPath.ReverseFind(u'\\'), fullPath.ReverseFind(u'/'));
    NameStem out { fullPath.Left(slash + 1), dllFileName(fullPath.Mid(slash + 1)) };
    CString& name = out.stem;
    int dot = name.ReverseFind(u'.');
    if (dot > 0)
        name = name.Left(dot) + u".";
    int underscore = name.Find(u'_');
    if (underscore > 0)
        name = name.Left(underscore) + u".";
    return out;
}

CString withoutPlatformSuffix(const CString& stem)
{
    struct Suffix {
        const char16_t* text;
        int length;
    };
    // The dot belongs to each suffix and is put back after the cut: "abcx64." becomes "abc.". At
    // most one suffix is removed.
    const Suffix suffixes[] = { { u"x64.", 4 }, { u"x64d.", 5 }, { u"x32.", 4 }, { u"x32d.", 5 } };
    for (const auto& s : suffixes)
        if (endsWithNoCase(stem, s.text))
            return stem.Left(stem.GetLength() - s.length) + u".";
    return stem;
}

CString languageModulePattern(const CString& stem)
{
    CString pattern = stem + u"*";
    const char16_t* suffixes[] = { u"x32d.*", u"x64d.*", u"x32.*", u"x64.*" };
    // Repeats until no suffix is left: "abcx32x64.*" turns into "abcx32.*" and then "abc.*". Each
    // round shortens the pattern, so the loop ends.
    for (bool removed = true; removed;) {
        removed = false;
        for (const char16_t* s : suffixes)
            if (endsWithNoCase(pattern, s)) {
                pattern = pattern.Left(pattern.GetLength() - CString(s).GetLength()) + u".*";
                removed = true;
                break;
            }
    }
    return pattern;
}

} // namespace dzt::lang

bool languageIdToCode(WORD languageId, CString& code)
{
    // The whole id is compared, sublanguage included: 1033 gives "en", but another English id such
    // as 3081 is not found and empties the code.
    for (const auto& l : kLanguageIds)
        if (l.id == languageId) {
            code = l.code;
            return true;
        }
    code.Empty();
    return false;
}

int languageCodeToCodePage(LPCTSTR code)
{
    // The answer -1 for a null or unknown code makes loadTexte decode the translations as ANSI
    // text.
    if (!code)
        return -1;
    CString c(code);
    for (const auto& cp : kCodePages)
        for (const char16_t* known : cp.codes)
            if (known && c.CompareNoCase(known) == 0)
                return cp.codePage;
    return -1;
}

CString getCurrentLanguage()
{
    return translationState().currentLanguage;
}

int getLanguageCodePage()
{
    return languageCodeToCodePage(translationState().currentLanguage);
}

int enumLanguageModules(CStringList& names, CStringList& codes)
{
    CString file = libraryFileName();
    if (file.IsEmpty())
        return 0;
    auto stem = dzt::lang::libraryNameStem(file);
    CString pattern = dzt::lang::languageModulePattern(stem.stem);
    int count = 0;
    for (const CString& name : findFiles(stem.folder, pattern)) {
        int dot = name.ReverseFind(u'.');
        if (dot < 0)
            continue;
        // "abc.de" yields "de", while "abc.dll" has three letters behind the dot and is passed
        // over.
        CString code = name.Mid(dot + 1);
        if (code.GetLength() != 2)
            continue;
        code.MakeLower();
        codes.AddTail(code);
        // An empty name goes in for each code, which adds equally many entries to both lists.
        names.AddTail(CString());
        ++count;
    }
    return count;
}

void initLanguage(int mode, LPCTSTR code)
{
    // Mode 1, like a missing code, leaves the language and its module as they are.
    if (mode == 1 || !code || !*code)
        return;
    auto& state = translationState();
    state.requestedLanguage = code;
    if (state.requestedLanguage.CompareNoCase(state.currentLanguage) == 0)
        return;

    HMODULE library = translationLibraryInstance();
    // Must be read before the state is overwritten below, since the old module is released only
    // after the new one has been loaded.
    HMODULE previous = languageModuleHandle();
    state.languageModule = library;
    state.languageModuleSet = true;

    CString file = libraryFileName();
    if (file.IsEmpty())
        return;
    auto stem = dzt::lang::libraryNameStem(file);
    CString base = stem.folder + dzt::lang::withoutPlatformSuffix(stem.stem);
    // String resources are kept in blocks of 16, so this asks the library for block 9, the strings
    // 128 to 143.
    if (FindResource(library, MAKEINTRESOURCE(9), RT_STRING)) {
        // The library carries its own language resources.
        state.currentLanguage = state.requestedLanguage;
        return;
    }

    // Opened as data, the module serves resource lookups only and none of its code runs. The path
    // is the folder, the stem and the code, as in "abc.de".
    HMODULE loaded = LoadLibraryEx(base + state.requestedLanguage, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (loaded) {
        state.currentLanguage = state.requestedLanguage;
    } else {
        CStringList names, codes;
        if (enumLanguageModules(names, codes) == 0) {
            CString text;
            text.Format(u"Language module %s does not exist.", (base + u"*").GetString());
            MessageBox(nullptr, text, u"Dorvan", MB_ICONERROR | MB_OK);
            state.currentLanguage.Empty();
        } else {
            CString systemCode, chosen;
            languageIdToCode(GetSystemDefaultLangID(), systemCode);
            auto has = [&](const CString& c) { return !c.IsEmpty() && codes.Find(c) != nullptr; };
            // The system's language comes first, then English, then the first module in file name
            // order. The list has at least one entry here, so taking its head is valid; an unknown
            // system language gave an empty code, which the test rejects.
            chosen = has(systemCode) ? systemCode : has(u"en") ? CString(u"en") : codes.GetHead();
            loaded = LoadLibraryEx(base + chosen, nullptr, LOAD_LIBRARY_AS_DATAFILE);
            state.currentLanguage = chosen;
        }
    }

    // The library itself can stand in as the previous module, but no reference to it was taken
    // here, so it must not be released.
    if (previous && previous != library)
        FreeLibrary(previous);
    state.languageModule = loaded;
    dzt::module::ResourceChain::instance().setLibraryResource(library, loaded);

    auto& dictionary = state.ensureDictionary();
    // Emptied even when no module was loaded, so that no translation of the former language lives
    // on; pointers obtained from the dictionary end here too.
    dictionary.clear();
    if (!loaded)
        return;
    // A module without this resource gives a null pointer and leaves the dictionary empty.
    // Otherwise the language just set picks the code page, for instance 1250 for "pl".
    std::string_view texte = dzt::module::resourceBytes(loaded, MAKEINTRESOURCE(1), u"TEXTE");
    if (texte.data())
        dictionary.loadTexte(
            texte, getLanguageCodePage(), dzt::module::ModuleTable::instance().path(loaded).string() + ": \"TEXTE\" 1");
}

// The host finds this export by its plain name; same code, same address.
extern "C" void initLanguageByName(int mode, LPCTSTR code) __asm__("initLanguage")
    __attribute__((alias("_Z12initLanguageiPKDs")));
