/*
 * Finds the folders and files shipped with a program by trying a few places in a fixed order and
 * taking the first that exists. The search starts from the file of the host program or of a given
 * module, whose folder is cut out with parentOf. Candidates go through existingFolder or
 * existingFile, which ignore case and answer the spelling on disk. The exported functions differ
 * mainly in the folder name they pass and in what they answer when nothing is found.
 */
#include "base/locale/ProgramFolders.h"

#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <optional>

namespace dzt::locale {

CString withSeparator(CString folder)
{
    // An empty text also gets a separator and becomes "/".
    if (folder.IsEmpty() || !dzt::sys::isPathSeparator(folder[folder.GetLength() - 1]))
        folder += u'/';
    return folder;
}

namespace {

CString withoutSeparator(CString path)
{
    // Stops at one character, so the root "/" is not reduced to an empty text.
    while (path.GetLength() > 1 && dzt::sys::isPathSeparator(path[path.GetLength() - 1]))
        path.Truncate(path.GetLength() - 1);
    return path;
}

} // namespace

std::optional<CString> existingFolder(const CString& path)
{
    // The lookup gets the path without its trailing separator; the result gets one back, so
    // callers can append a name directly.
    auto found = dzt::sys::findCaseInsensitive(withoutSeparator(path).view());
    if (!found || !dzt::sys::folderExists(*found))
        return std::nullopt;
    return withSeparator(CString(*found));
}

std::optional<CString> existingFile(const CString& path)
{
    auto found = dzt::sys::findCaseInsensitive(path.view());
    if (!found || !dzt::sys::fileExists(*found))
        return std::nullopt;
    return CString(*found);
}

CString parentOf(const CString& folder)
{
    // Converted first, because the search below looks for '/' alone.
    CString trimmed = withoutSeparator(dzt::sys::nativePath(folder.view()));
    int cut = trimmed.ReverseFind(u'/');
    if (cut < 0)
        return {};
    return trimmed.Left(cut + 1);
}

} // namespace dzt::locale

using dzt::locale::existingFile;
using dzt::locale::existingFolder;
using dzt::locale::parentOf;
using dzt::locale::withoutSeparator;
using dzt::locale::withSeparator;

namespace {

// The file of the module (the host program when null); empty when unknown.
CString moduleFile(HMODULE module)
{
    if (!module)
        return CString(dzt::sys::fromFsPath(dzt::sys::executablePath()));
    char16_t buffer[4096] = {};
    DWORD n = GetModuleFileName(module, buffer, 4096);
    // A count equal to the buffer size means the path was cut short, so it is treated as unknown.
    if (n == 0 || n >= 4096)
        return {};
    return CString(buffer);
}

std::optional<CString> programFolder()
{
    CString file = moduleFile(nullptr);
    if (file.IsEmpty())
        return std::nullopt;
    // For "/opt/app/bin/host" this gives "/opt/app/bin/".
    return parentOf(withSeparator(file));
}

bool folderPath(LPTSTR buffer, int size, const char16_t* name)
{
    auto program = programFolder();
    if (!buffer || size <= 0)
        return false;
    // Cleared before anything else can fail, so every later false leaves an empty text. A null
    // buffer or a size below 1 is refused untouched.
    buffer[0] = 0;
    if (!program)
        return false;
    CString result = *program;
    if (auto beside = existingFolder(*program + name))
        result = *beside;
    else if (auto above = existingFolder(parentOf(*program) + name))
        result = *above;
    // Never write past the caller's buffer.
    if (result.GetLength() + 1 > size)
        return false;
    // The extra character is the terminator: a path of 10 characters needs a size of at least 11.
    std::copy_n(result.GetString(), result.GetLength() + 1, buffer);
    return true;
}

bool findDataFile(CString& out, HMODULE module, LPCTSTR fileName, bool quiet, const char16_t* folder)
{
    CString file = moduleFile(module);
    CString name = fileName ? fileName : u"";
    CString moduleFolder = parentOf(withSeparator(file));
    // A shared object is named as the library it stands for, as its language modules are.
    CString title = dzt::lang::dllFileName(CString(dzt::sys::fileName(file.view())));
    // A dot in first place is kept, so such a name does not become empty.
    if (int dot = title.ReverseFind(u'.'); dot > 0)
        title.Truncate(dot);
    // From specific to general: for "/app/bin/Foo.dll" and "Support/" these are
    // "/app/bin/Support/Foo/", "/app/bin/Support/" and "/app/Support/", each followed by the name.
    const CString tries[] = {
        moduleFolder + folder + title + u"/" + name,
        moduleFolder + folder + name,
        parentOf(moduleFolder) + folder + name,
    };
    for (const auto& path : tries) {
        out = path;
        // Without a module file the paths have no real base, so none is tested and out keeps the
        // first one.
        if (file.IsEmpty())
            break;
        if (auto found = existingFile(path)) {
            out = *found;
            return true;
        }
    }
    // A null or empty file name fails without a message, even when quiet is false.
    if (!quiet && !name.IsEmpty()) {
        CString text;
        text.Format(translateTextW(u"Supportdatei <%s> kann nicht gefunden werden"), name);
        MessageBox(nullptr, text, getRegApplication(), MB_OK);
    }
    return false;
}

} // namespace

CString& getProgramFolder(CString& out)
{
    out = programFolder().value_or(CString());
    return out;
}

CString& getSupportFolder(CString& out)
{
    CString program = programFolder().value_or(CString());
    // The spelling on disk wins; the fixed spelling is used only when no such folder is found.
    out = existingFolder(program + u"SUPPORT").value_or(program + u"SUPPORT/");
    return out;
}

CString& getUserStandardsFolder(CString& out)
{
    CString program = programFolder().value_or(CString());
    out = existingFolder(program + u"User-Standards").value_or(program + u"User-Standards/");
    return out;
}

bool getProgramSubFolder(CString& out, LPCTSTR subFolder)
{
    auto program = programFolder();
    if (!program || !subFolder || !*subFolder)
        return false;
    // Removed so that the last answer below ends without a separator, while existingFolder adds
    // its own to the other two.
    CString sub = withoutSeparator(subFolder);
    if (auto beside = existingFolder(*program + sub)) {
        out = *beside;
        return true;
    }
    if (auto above = existingFolder(parentOf(*program) + sub)) {
        out = *above;
        return true;
    }
    out = *program + sub;
    return true;
}

bool getSupportFolderPath(LPTSTR buffer, int size)
{
    return folderPath(buffer, size, u"SUPPORT");
}

bool getBmpFolderPath(LPTSTR buffer, int size)
{
    return folderPath(buffer, size, u"BMP");
}

bool findSupportFile(CString& out, HMODULE module, LPCTSTR fileName, bool quiet)
{
    return findDataFile(out, module, fileName, quiet, u"Support/");
}

bool findUserStandardsFile(CString& out, HMODULE module, LPCTSTR fileName, bool quiet)
{
    return findDataFile(out, module, fileName, quiet, u"User-Standards/");
}
