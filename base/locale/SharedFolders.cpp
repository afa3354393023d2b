/*
 * Finds the parts of the shared installation by trying candidates in a fixed order and taking the
 * first one that exists. The Dll, address-book and update lookups build on getSharedFilesFolder,
 * which fills its output even when it answers false, so they append names to it without checking
 * the answer. Data libraries follow a second path: registered roots and DataSrc folders pass
 * through findMMDFolders, and findDataLibraryFiles then lists files in the folders collected.
 * Registry values and the company name are read anew on each lookup, so the company must be set
 * before its own keys can be found.
 */
#include "base/locale/SharedFolders.h"

#include "base/locale/ProgramFolders.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "platform/sys/FileFind.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"

#include <string>

using dzt::locale::existingFile;
using dzt::locale::existingFolder;
using dzt::locale::parentOf;
using dzt::locale::withSeparator;

namespace {

constexpr const char16_t* kMaker = u"Dorvan GmbH";

// A name that was never set (null) and an empty name both count as no company.
bool companyIsSet()
{
    LPCTSTR company = getRegCompany();
    return company && *company;
}

// A value of the machine's environment key; empty when missing.
CString machineEnv(LPCTSTR name, bool companyForm)
{
    CString path, value;
    // Without a company the company form names no key, so there is nothing to read.
    if (companyForm && !companyIsSet())
        return {};
    getEnvKeyPath(path, companyForm);
    if (!readHKLMValue(value, path, name))
        value.Empty();
    return value;
}

// The text is translated before the path goes in, so the translation has to keep the %s of the
// key.
void tell(const char16_t* key, const CString& path)
{
    CString text;
    text.Format(translateTextW(key), path);
    MessageBox(nullptr, text, getRegApplication(), MB_OK);
}

void tell(const char16_t* key)
{
    MessageBox(nullptr, translateTextW(key), getRegApplication(), MB_OK);
}

// Sets out to the path, spelled as on disk when `exists` finds it there; answers whether it does.
bool take(CString& out, const CString& path, std::optional<CString> (*exists)(const CString&))
{
    // The path is stored before the test, so on failure the caller still holds the one that was
    // tried; the update searches show it in their message.
    out = path;
    auto found = exists(path);
    if (found)
        out = *found;
    return found.has_value();
}

bool takeFolder(CString& out, const CString& path)
{
    return take(out, path, existingFolder);
}

bool takeFile(CString& out, const CString& path)
{
    return take(out, path, existingFile);
}

// Calls visit with the folder and each folder above it up to the root, until visit answers
// true; answers whether it did.
template<class Visit> bool upToRoot(CString folder, Visit visit)
{
    while (!folder.IsEmpty()) {
        if (visit(folder))
            return true;
        // The root is recognised by being its own parent; without this test the loop would visit
        // it forever.
        CString parent = parentOf(folder);
        if (parent == folder)
            break;
        folder = parent;
    }
    return false;
}

constexpr const char16_t* kUpdateMissing
    = u"Das Online-Update-Programm wurde nicht gefunden.\nÜberprüfen Sie bitte folgenden Pfad:\n%s";

// The user's address-book setting, else the entry below the shared folder.
bool addressBook(CString& out, LPCTSTR valueName, const char16_t* entry, bool isFolder)
{
    CString path, value;
    getEnvKeyPath(path, false);
    // The user's setting wins and is not checked on disk; an empty value counts as none.
    if (readHKCUValue(value, path, valueName) && !value.IsEmpty()) {
        out = value;
        return true;
    }
    CString shared;
    // The answer can be ignored: the output is filled either way, and the entry itself is tested
    // next. When that fails too, out keeps its old content.
    getSharedFilesFolder(shared, false);
    auto found = isFolder ? existingFolder(shared + entry) : existingFile(shared + entry);
    if (!found)
        return false;
    out = *found;
    return true;
}

} // namespace

// Four rules in falling priority, where a registered folder that no longer exists just passes the
// turn to the next rule. Callers append names such as "Dll/" directly to the result, so each way
// out has to leave a trailing separator.
bool getSharedFilesFolder(CString& out, bool companyFirst)
{
    // 1 and 2: the folder named for the company, then for the maker.
    for (bool companyForm : { true, false }) {
        // The company's key counts only when asked for and when a company is set; the maker's key
        // is read in either case.
        if (companyForm && !(companyFirst && companyIsSet()))
            continue;
        CString value = machineEnv(u"CommonFiles", companyForm);
        if (value.IsEmpty())
            continue;
        if (auto folder = existingFolder(withSeparator(value))) {
            out = *folder;
            return true;
        }
    }
    // 3: the parent of the registered Dll folder.
    for (bool companyForm : { true, false }) {
        // Here the company's key is tried even when companyFirst is false; machineEnv answers
        // empty if no company is set.
        CString value = machineEnv(u"DllPath", companyForm);
        if (value.IsEmpty() || !existingFolder(value))
            continue;
        if (auto folder = existingFolder(parentOf(value))) {
            out = *folder;
            return true;
        }
    }
    // 4: below the common program-files folder; the output even when it is missing.
    CString common(dzt::sys::fromFsPath(dzt::sys::programFilesCommonFolder()));
    // With companyFirst but no company set, the maker's name is used, so the path never ends in an
    // empty folder name.
    CString owner = companyFirst && companyIsSet() ? CString(getRegCompany()) : CString(kMaker);
    return takeFolder(out, withSeparator(withSeparator(common) + owner));
}

bool getSharedDllFolder(CString& out)
{
    CString shared;
    // The maker's installation is preferred; the company's is asked for only when no existing
    // folder came back. If neither Dll name exists, out holds the last path tried, the one ending
    // in "Dll/".
    if (!getSharedFilesFolder(shared, false))
        getSharedFilesFolder(shared, true);
    for (const char16_t* name : { u"dorsysDll", u"Dll" }) {
        if (takeFolder(out, shared + name + u"/"))
            return true;
    }
    return false;
}

bool getDllFolder(CString& out)
{
    CString shared;
    getSharedFilesFolder(shared, true);
    return takeFolder(out, shared + u"Dll/");
}

bool getAddressBookFile(CString& out)
{
    return addressBook(out, u"Adressen", u"Adressen/Adress.adr", false);
}

bool getAddressBookFolder(CString& out)
{
    return addressBook(out, u"Adressen20", u"Adressen/", true);
}

// The company's value goes before the maker's. The path is handed over as registered, without a
// look at the disk, and out stays unchanged when there is none.
bool getProjectManagerPath(CString& out, bool quiet)
{
    for (bool companyForm : { true, false }) {
        CString value = machineEnv(u"Prv", companyForm);
        if (!value.IsEmpty()) {
            out = value;
            return true;
        }
    }
    if (!quiet)
        tell(u"Die Projektverwaltung wurde nicht gefunden.\nEine Neuinstallation könnte das Problem beheben.");
    return false;
}

bool findUpdateProgram(CString& out, bool quiet)
{
    CString program;
    getProgramFolder(program);
    // From the program's folder up to the root.
    auto inCommonFiles = [&out](const CString& folder) {
        return takeFile(out, withSeparator(folder) + u"Common Files/Dll/dorUpdater.exe");
    };
    // An updater in a "Common Files" folder near the program goes before the shared one, so a
    // separate installation finds its own copy first.
    if (upToRoot(program, inCommonFiles))
        return true;
    CString shared;
    getSharedFilesFolder(shared, true);
    if (takeFile(out, shared + u"Dll/dorUpdater.exe"))
        return true;
    // By now out holds the path below the shared folder, since that was tried last; this is the
    // one the user is asked to check.
    if (!quiet)
        tell(kUpdateMissing, out);
    return false;
}

bool findUpdateProgram2(CString& out, bool quiet)
{
    // Even when no Dll folder exists, dll holds a candidate path, so the message can still name a
    // full file.
    CString dll;
    getSharedDllFolder(dll);
    if (takeFile(out, withSeparator(dll) + u"dorUpdater/dorupdater2k8.exe"))
        return true;
    if (!quiet)
        tell(kUpdateMissing, out);
    return false;
}

// Tests the folder's children, never the folder itself. With root R and nested false, R/A/MMD adds
// R/A/ and R/B/C/MMD adds R/B/C/, but R/B/C/D/MMD is not found because the second level runs with
// nested true. A folder that has an MMD subfolder is not searched further.
void findMMDFolders(const CString& folder, bool nested, CStringList& list, bool skipReadOnly)
{
    CString root = withSeparator(folder);
    for (const auto& entry : dzt::sys::findEntries((root + u"*.").view())) {
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) || entry.name == u"." || entry.name == u"..")
            continue;
        // Skipping a read-only folder also leaves out the libraries below it.
        if (skipReadOnly && (entry.attributes & FILE_ATTRIBUTE_READONLY))
            continue;
        CString sub = root + CString(entry.name) + u"/";
        if (existingFolder(sub + u"MMD/"))
            list.AddTail(sub);
        else if (!nested)
            findMMDFolders(sub, true, list, skipReadOnly);
    }
}

bool collectDataLibraryFolders(CStringList& list, bool skipReadOnly)
{
    CString path;
    getEnvKeyPath(path, false);
    CString commonLib;
    if (readHKLMValue(commonLib, path, u"CommonLib") && !commonLib.IsEmpty()) {
        if (auto folder = existingFolder(commonLib))
            findMMDFolders(*folder, false, list, skipReadOnly);
    }
    CString roots;
    if (readHKLMValue(roots, path, u"CommonLibPlus") && !roots.IsEmpty()) {
        CString part;
        // The list ends at the first empty part: "a;b" gives two roots, while "a;;b" gives only
        // "a".
        for (int i = 1; !getNthPart(part, roots, i, u";").IsEmpty(); ++i) {
            if (auto folder = existingFolder(part))
                findMMDFolders(*folder, false, list, skipReadOnly);
        }
    }
    // The DataSrc folders at and above this library.
    auto library = dzt::sys::libraryPath(reinterpret_cast<const void*>(&collectDataLibraryFolders));
    upToRoot(parentOf(CString(dzt::sys::fromFsPath(library))), [&](const CString& folder) {
        for (const char16_t* name : { u"DataSrc/", u"DataSrc_2/" }) {
            if (auto src = existingFolder(withSeparator(folder) + name))
                findMMDFolders(*src, false, list, skipReadOnly);
        }
        // Answering false keeps the walk going to the root, so DataSrc folders on all levels are
        // collected. Nothing filters duplicates: a library reached by two routes is listed twice.
        return false;
    });
    return true;
}

bool getDataLibraryFolders(CStringList& list, bool skipReadOnly)
{
    return collectDataLibraryFolders(list, skipReadOnly);
}

void findDataLibraryFiles(CStringList& list, LPCTSTR subFolder, LPCTSTR pattern)
{
    CStringList folders;
    collectDataLibraryFolders(folders, false);
    for (POSITION pos = folders.GetHeadPosition(); pos;) {
        CString folder = folders.GetNext(pos);
        if (subFolder && *subFolder)
            folder = withSeparator(folder + subFolder);
        for (const auto& entry : dzt::sys::findEntries((folder + (pattern ? pattern : u"")).view())) {
            // The dot test also drops the entries "." and "..".
            if (!entry.name.empty() && entry.name[0] != u'.')
                list.AddTail(folder + CString(entry.name));
        }
    }
}

int findLanguageFile(LPCTSTR filePath, CStringList& listA, CStringList& listB)
{
    CString path = filePath ? filePath : u"";
    int dot = path.ReverseFind(u'.');
    int separator = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    // The dot must be in the file's name, after its first character.
    if (dot <= 0 || dot <= separator + 1)
        return 0;
    CString base = path.Left(dot);
    CString extension = path.Mid(dot + 1);
    int nameStart = separator + 1;
    if (base.GetLength() - nameStart >= 3 && base[base.GetLength() - 3] == u'_')
        base.Truncate(base.GetLength() - 3);

    CString pattern;
    pattern.Format(u"%s_??.%s", base, extension);
    int count = 0;
    for (const auto& entry : dzt::sys::findEntries(pattern.view())) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CString name(entry.name);
        // In "Texte_en.txt" the underscore is at 5, so the two characters from 6 give "en".
        int underscore = name.ReverseFind(u'_');
        listA.AddTail(CString());
        listB.AddTail(name.Mid(underscore + 1, 2));
        ++count;
    }
    // Only without variants does the plain file count, listed under the program language or "de"
    // when none is set.
    if (count == 0 && existingFile(base + u"." + extension)) {
        CString language;
        if (!getProgramLanguage(language) || language.IsEmpty())
            language = u"de";
        listA.AddTail(CString());
        listB.AddTail(language);
        count = 1;
    }
    return count;
}

// Walks the parts from the front: for "a;b;c" and n = 2 the first pass moves start to 2, the
// second finds the separator at 3 and returns "b". The text must not point into out, which is
// emptied before the text is read.
CString& getNthPart(CString& out, LPCTSTR text, int n, LPCTSTR separator)
{
    out.Empty();
    std::u16string_view all(text ? text : u"");
    std::u16string_view sep(separator ? separator : u"");
    if (n < 1)
        return out;
    size_t start = 0;
    for (int i = 1;; ++i) {
        // An empty separator makes the whole text part 1; searching for it would match at every
        // position and never advance.
        size_t end = sep.empty() ? std::u16string_view::npos : all.find(sep, start);
        bool last = end == std::u16string_view::npos;
        if (i == n) {
            std::u16string_view part = all.substr(start, last ? std::u16string_view::npos : end - start);
            if (last && !part.empty() && part.back() == u'\n')
                part.remove_suffix(1);
            out = CString(part);
            return out;
        }
        if (last)
            return out;
        start = end + sep.size();
    }
}
