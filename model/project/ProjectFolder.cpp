/*
 * Finds the project folder that belongs to a document and reads its information file. The search
 * climbs from the document's own folder towards the root until a folder holds a "*.pri" file, and
 * falls back to the current project named in the user's registry settings. Folders are passed
 * between the functions with a trailing separator, which lets a file name be appended directly.
 */
#include "model/project/ProjectFolder.h"

#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char16_t* kEnvironmentKey = u"Software\\Dorvan GmbH\\ENV";

void registryMessage(LPCTSTR ending)
{
    CString text = CString(translateTextW(u"Der Registry - Eintrag "))
        + u"\n\"Software\\Dorvan GmbH\\ENV -> AKT_PROJECT\"\n" + translateTextW(ending);
    MessageBox(nullptr, text, nullptr, MB_OK);
}

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// The first "*.pri" file of the folder (given with its trailing separator), or empty.
CString findInfoFile(const CString& folder)
{
    std::error_code error;
    const std::filesystem::path dir = dzt::sys::toFsPath(folder.view());
    // The error-code forms throw nothing here: a folder that is missing or cannot be opened gives
    // no pass through the loop, and a failed step ends it. Both answer empty.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::u16string name = dzt::sys::fromFsPath(it->path().filename());
        // The length test keeps the subtraction from wrapping on names shorter than four
        // characters. The directory test has its own error code, so its failure does not stop the
        // search.
        if (name.size() >= 4 && dzt::equalNoCase(std::u16string_view(name).substr(name.size() - 4), u".pri")
            && !it->is_directory(ignored))
            return folder + CString(name);
    }
    return CString();
}

} // namespace

CString getCurrentProjectFolder(bool quiet)
{
    CString folder;
    if (!readHKCUValue(folder, kEnvironmentKey, u"AKT_PROJECT")) {
        if (!quiet)
            registryMessage(u"fehlt! ");
        return CString();
    }
    // An empty value names no folder: not the root.
    if (folder.IsEmpty()) {
        if (!quiet)
            registryMessage(u"ist leer! ");
        return CString();
    }
    if (!isSeparator(folder[folder.GetLength() - 1]))
        folder += u"\\";
    return folder;
}

CString findDocumentProjectFolder(LPCTSTR documentPath, bool quiet)
{
    if (!documentPath || !*documentPath)
        return getCurrentProjectFolder(quiet);
    CString folder(documentPath);
    int cut = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
    if (cut < 0)
        return CString();
    for (;;) {
        // Keeps the separator at the cut. For "C:\A\B\plan.dwg" the cuts are 6, 4 and 2, giving
        // "C:\A\B\", "C:\A\" and "C:\".
        folder = folder.Left(cut + 1);
        if (!findInfoFile(folder).IsEmpty())
            return folder;
        // Drops the trailing separator first; otherwise the next search would find that same
        // separator again and the loop would never climb.
        const CString above = folder.Left(cut);
        cut = std::max(above.ReverseFind(u'\\'), above.ReverseFind(u'/'));
        if (cut < 0)
            break;
    }
    if (!quiet) {
        MessageBox(nullptr,
            translateTextW(u"Das Projekt zum aktuellen Dokument wurde nicht gefunden.\nEs wird das aktuelle Projekt "
                           u"verwendet."),
            nullptr, MB_OK);
    }
    return getCurrentProjectFolder(quiet);
}

CProNodeBase* readProjectInfoFile(LPCTSTR documentPath)
{
    const CString folder = findDocumentProjectFolder(documentPath, true);
    if (folder.IsEmpty())
        return nullptr;
    const CString file = findInfoFile(folder);
    if (file.IsEmpty())
        return nullptr;
    // The separator outlives this call, so the previous one is put back after reading; otherwise
    // later attribute values would be handled with "|".
    const TCHAR previous = attValueSetSeparator(u'|');
    CProNodeBase* tree = readProNodeFile(file);
    attValueSetSeparator(previous);
    return tree;
}
