/*
 * Finds, loads and prepares sibling libraries on behalf of the delay-load mechanism. The
 * notification hook runs loadSiblingModule, which reuses a loaded module if it can, then searches
 * from the host's folder outwards to the shared folders, and finally passes the company and
 * language to a newly loaded file. If loading or binding fails, the failure hook reports it and
 * answers a marker. Both hooks share g_messageShown: the first clears it, the second sets it,
 * which limits the messages to one per load attempt. Company and language should be set before the
 * first call into a sibling, because they are passed on at load time.
 */
#include "base/locale/SiblingLibraries.h"

#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/SharedFolders.h"
#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"

#include <cstdint>

namespace {

bool g_messageShown = false;

// The CAD library takes the maker's folder first, "dorsysDll" before "Dll"; the others use the
// "Dll" folder of the company's installation.
bool sharedDllFolder(CString& out, bool cad)
{
    return cad ? getSharedDllFolder(out) : getDllFolder(out);
}

bool sharedFilesFolder(CString& out)
{
    return getSharedFilesFolder(out, false);
}

// What answers a failure: any non-null value tells the routine to continue with stubs.
FARPROC substitute()
{
    // Only the address matters. It points to data, so the result is a sign for the loader and must
    // not be called.
    static const int marker = 0;
    return reinterpret_cast<FARPROC>(reinterpret_cast<std::uintptr_t>(&marker));
}

bool isX(char16_t c)
{
    return c == u'X' || c == u'x';
}

bool startsWithNoCase(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

bool isCadLibrary(const CString& name)
{
    return startsWithNoCase(name, u"dorCADCon100x32");
}

// The host program's folder, with its trailing separator.
CString hostFolder()
{
    auto exe = dzt::sys::executablePath();
    // An empty result switches off both the look beside the host and the upward walk in
    // loadSiblingModule.
    if (exe.empty())
        return CString();
    CString folder(dzt::sys::fromFsPath(exe.parent_path()));
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/')
        folder += u'/';
    return folder;
}

bool fileExists(const CString& path)
{
    return dzt::sys::fileExists(path.str());
}

// The existing folder of this path, found whatever its case.
CString existingFolder(const CString& path)
{
    auto found = dzt::sys::findCaseInsensitive(path.str());
    if (!found || !dzt::sys::folderExists(*found))
        return CString();
    return CString(*found);
}

// Each export is optional and is skipped when absent. The casts are unchecked, so these signatures
// must match the siblings' exports exactly.
void callStartupExports(HMODULE module)
{
    using SetRegCompany = void (*)(const char16_t*);
    using InitLanguage = void (*)(std::int32_t, const char16_t*);
    using ChangeLanguage = void (*)(const char16_t*);
    CString language = getCurrentLanguage();
    if (auto f = reinterpret_cast<SetRegCompany>(GetProcAddress(module, "setRegCompany")))
        f(getRegCompany());
    // A sibling with string block 9 carries its own texts and loads no language module.
    if (!FindResource(module, MAKEINTRESOURCE(9), RT_STRING))
        if (auto f = reinterpret_cast<InitLanguage>(GetProcAddress(module, "initLanguage")))
            f(0, language);
    if (auto f = reinterpret_cast<ChangeLanguage>(GetProcAddress(module, "changeLanguage")))
        f(language);
}

// Treats a run of at least three X before the first dot as a placeholder for any version.
// "dorMatXXX.so" has its dot at 9, so the prefix is the first 6 characters, "dorMat", and the
// extension "so"; "dorMat100x32.so" ends in "2" and answers null.
HMODULE findByWildcard(const CString& name)
{
    int dot = name.Find(u'.');
    if (dot < 3 || !isX(name[dot - 1]) || !isX(name[dot - 2]) || !isX(name[dot - 3]))
        return nullptr;
    int prefix = dot - 3;
    while (prefix > 0 && isX(name[prefix - 1]))
        --prefix;
    return findLoadedModuleByPattern(name, prefix, name.Mid(dot + 1, 3));
}

CString libraryFileName()
{
    char16_t buffer[4096];
    DWORD n = GetModuleFileName(translationLibraryInstance(), buffer, 4096);
    // A result equal to the buffer size means the path was cut off, so it is dropped rather than
    // shown incomplete.
    return n > 0 && n < 4096 ? CString(buffer, static_cast<int>(n)) : CString();
}

} // namespace

HMODULE loadLibraryPath(LPCTSTR path)
{
    return LoadLibrary(path);
}

HMODULE findLoadedModuleByPattern(LPCTSTR name, int prefixLength, LPCTSTR extension)
{
    CString prefix = CString(name).Left(prefixLength);
    CString wantedExtension(extension);
    // The first match in the order of the resource chain wins; modules without a known path are
    // passed over.
    for (const auto& entry : dzt::module::ResourceChain::instance().entries()) {
        auto path = dzt::module::ModuleTable::instance().path(entry.module);
        if (path.empty())
            continue;
        CString file(dzt::sys::fromFsPath(path.filename()));
        int dot = file.Find(u'.');
        if (!startsWithNoCase(file, prefix) || dot < 0)
            continue;
        if (file.Mid(dot + 1, 3).CompareNoCase(wantedExtension.Left(3)) != 0)
            continue;
        return LoadLibrary(file);
    }
    return nullptr;
}

// Tries the places from the most specific to the most general. Modules found already loaded return
// early, without callStartupExports, so they keep the company and language they have.
HMODULE loadSiblingModule(LPCTSTR nameText)
{
    if (!nameText || !*nameText)
        return nullptr;
    CString name(nameText);
    if (HMODULE m = findByWildcard(name))
        return m;
    // Loading it again by name only adds a reference, which balances a later release by the
    // caller.
    if (GetModuleHandle(name))
        return LoadLibrary(name);

    HMODULE loaded = nullptr;
    const bool cad = isCadLibrary(name);
    // A name with a folder is taken literally: if it does not load, no other place is searched.
    if (name.Find(u'\\') >= 0 || name.Find(u'/') >= 0) {
        loaded = loadLibraryPath(name);
        if (!loaded)
            return nullptr;
    }
    CString host = hostFolder();
    if (!loaded && !host.IsEmpty() && fileExists(host + name))
        loaded = loadLibraryPath(host + name);
    // Upwards from the host's folder: each folder's "Common Files", when it exists.
    for (CString folder = host; !loaded && !folder.IsEmpty();) {
        CString common = existingFolder(folder + u"Common Files");
        if (!common.IsEmpty()) {
            CString file = common + (cad ? u"/dorsysDll/" : u"/Dll/") + name;
            if (auto found = dzt::sys::findCaseInsensitive(file.str()))
                loaded = loadLibraryPath(CString(*found));
        }
        // The root must stop here, because cutting its separator off below would leave an empty
        // path.
        if (folder == u"/")
            break;
        CString parent(dzt::sys::parentFolder(folder.Left(folder.GetLength() - 1).str()));
        if (parent.IsEmpty())
            break;
        folder = parent[parent.GetLength() - 1] == u'/' ? parent : parent + u'/';
    }
    // The product family's shared library folders.
    if (!loaded) {
        CString shared;
        // With no shared folder at all, the system's own search by bare name is the last resort.
        if (!sharedDllFolder(shared, cad)) {
            loaded = LoadLibrary(name);
            if (!loaded)
                return nullptr;
        } else if (fileExists(CString(dzt::sys::joinPath(shared.str(), name.str())))) {
            loaded = loadLibraryPath(CString(dzt::sys::joinPath(shared.str(), name.str())));
            if (!loaded)
                return nullptr;
        } else {
            // The folder exists but lacks the file, so the "Dll" folder of the maker's shared
            // files is tried as well. For the CAD library this covers a file that is not in
            // "dorsysDll".
            CString sharedFiles;
            if (sharedFilesFolder(sharedFiles)) {
                CString file(dzt::sys::joinPath(dzt::sys::joinPath(sharedFiles.str(), u"Dll"), name.str()));
                if (fileExists(file))
                    loaded = loadLibraryPath(file);
            }
        }
    }
    if (loaded)
        callStartupExports(loaded);
    return loaded;
}

FARPROC delayLoadNotifyHook(unsigned code, DelayLoadInfo* info)
{
    if (code != dliNotePreLoadLibrary || !info || !info->szDll)
        return nullptr;
    // Cleared before the search, so that a failure of this load is reported even if an earlier
    // library already caused a message.
    g_messageShown = false;
    return reinterpret_cast<FARPROC>(loadSiblingModule(CString(dzt::fromUtf8(info->szDll))));
}

FARPROC delayLoadFailureHook(unsigned code, DelayLoadInfo* info)
{
    if (code != dliFailLoadLib && code != dliFailGetProc)
        return nullptr;
    // Further failures stay silent until the next load starts, but they still get the substitute.
    if (!g_messageShown && info) {
        CString library = libraryFileName();
        CString sibling(dzt::fromUtf8(info->szDll ? info->szDll : ""));
        CString text;
        if (code == dliFailLoadLib) {
            text.Format(
                u"Error in %s!\nRequired program part %s cannot be found.", library.GetString(), sibling.GetString());
        } else {
            // Functions imported by name have no ordinal: the message shows 0, the debug output the name.
            int ordinal = info->dlp.fImportByName ? 0 : static_cast<int>(info->dlp.dwOrdinal);
            text.Format(u"Error in %s!\nRequired program part %s is not compatible with the current program "
                        u"version.\nMissing function: No. %d",
                library.GetString(), sibling.GetString(), ordinal);
            if (info->dlp.fImportByName && info->dlp.szProcName)
                dzt::sys::debugOutput(std::string_view(
                    std::string(info->szDll ? info->szDll : "") + ": missing function " + info->dlp.szProcName));
        }
        MessageBox(nullptr, text, u"DLL Error", MB_OK);
    }
    // Set even when info is null and nothing could be shown.
    g_messageShown = true;
    return substitute();
}

namespace dzt::siblings {

bool failureMessageShown()
{
    return g_messageShown;
}

void resetForTests()
{
    g_messageShown = false;
    dzt::module::DelayLoadLibrary::resetAllForTests();
}

} // namespace dzt::siblings

// Being constinit, it is ready before any dynamic initialisation runs, so start-up code in other
// files can read it at any time.
constinit const dzt::StateRegistration kSiblingLibrariesState { "sibling libraries", nullptr, nullptr, &dzt::siblings::resetForTests };
