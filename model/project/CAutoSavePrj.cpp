/*
 * Writes, lists, restores and moves the project's backup files. writeBackup saves the open project
 * under a name made by packTime; scanBackupFiles later finds such files and has setBackupFilePath
 * turn each into a list entry, reading the save time back out of the name with unpackTime and the
 * document path out of the file. From an entry, restoreProjekt replaces the open project and
 * saveBackupAs moves the file; on success both end in leaveList, which deletes the entry they run
 * in. CProjekt::getAutoSaveList builds the list on its first call and keeps it.
 */
#include "model/project/CAutoSavePrj.h"

#include "base/host/CHostState.h"
#include "base/host/HostMessages.h"
#include "base/host/OutputPane.h"
#include "base/locale/CLangResourceGuard.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/IProjectDocument.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CAutoSavePrj, CObject)

namespace {

constexpr UINT kClassBitmap = 4770;
constexpr UINT kOpenCommand = 1436;
// A marker number handed over in place of a parent pointer; canBeChildOf compares it and must not
// dereference it.
constexpr int kParentNone = 0xFFF;
constexpr int kRootParentType = 8;

int g_classImage = -1;

CString translated(LPCTSTR key)
{
    return CString(translateTextW(key));
}

// The text between the last separator and the last point.
CString titleOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    CString file = path.Mid(slash + 1);
    const int dot = file.ReverseFind(u'.');
    return dot >= 0 ? file.Left(dot) : file;
}

CString timeText(std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    char buffer[64] = {};
    std::strftime(buffer, sizeof buffer, "%H:%M  %d.%m.%Y", &local);
    return CString(dzt::fromUtf8(buffer));
}

CString userName()
{
    CString user(dzt::sys::userName());
    if (user.GetLength() > 512)
        user = user.Left(512);
    if (user.IsEmpty())
        getRegisteredOwner(user);
    return user;
}

CString savedByLine(const CString& user)
{
    CString line;
    line.Format(translateTextW(u"Zuletzt gespeichert von %s"), user.GetString());
    return line;
}

} // namespace

CAutoSavePrj::CAutoSavePrj()
    : CProElement(PT_ASPRJ)
{
    m_id = kNoId;
    m_namePattern = u"ASP$NR2";
    m_flags |= 0x1 | kSortedChildren | kUnnumbered | kExpandByDefault | 0x80 | kSeparateId | kExpanded;
    // The bitmap is added to the host's tree images once for all elements of the class; later
    // constructions reuse the index as soon as it is 0 or greater.
    if (g_classImage < 0)
        g_classImage = dzt::hostServices().addHostTreeBitmap(kClassBitmap);
}

CAutoSavePrj::~CAutoSavePrj() = default;

bool CAutoSavePrj::canBeChildOf(CProElement* parent)
{
    if (reinterpret_cast<std::uintptr_t>(parent) == kParentNone)
        return false;
    return parent && parent->getType() == kRootParentType;
}

bool CAutoSavePrj::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == dzt::model::makeValueCode("FETX"))
        return true;
    if (code == dzt::model::makeValueCode("ITRV")) {
        value = 0;
        return true;
    }
    if (code == dzt::model::makeValueCode("ANZL"))
        value = 1;
    return CProElement::getProperty(code, value);
}

int CAutoSavePrj::getIconIndex()
{
    return m_listRoot ? g_classImage : g_classImage + 2;
}

bool CAutoSavePrj::initNewElement()
{
    CLangResourceGuard guard;
    int number = m_number;
    CString name;
    if (dzt::dialogServices().runNewElementDialog(m_parent, translated(u"neuer Element"), number, name) != 1)
        return false;
    m_number = number;
    m_name = name;
    return true;
}

bool CAutoSavePrj::onTreeNotify(int code, DWORD_PTR, DWORD_PTR)
{
    if (code == -3)
        restoreProjekt();
    return true;
}

bool CAutoSavePrj::checkElement(int level)
{
    CProElement::checkElement(level);
    if (level == 3) {
        updateTreeIcon(m_problemCount != 0);
        if (m_problemCount == 0)
            m_modified = false;
    }
    return true;
}

// --- backups ---

DWORD CAutoSavePrj::packTime(std::time_t time)
{
    std::tm local {};
    if (!localtime_r(&time, &local))
        return 0;
    const int year = local.tm_year + 1900 - 2010;
    if (year < 0 || year > 63)
        return 0;
    // 17 May 2024, 13:45:30 gives 14, 5, 17, 13, 45 and 30, together 3962DB5E. The year sits in
    // the highest bits, so a later local time gives a greater value and the file names sort by
    // save time.
    return static_cast<DWORD>(year) << 26 | static_cast<DWORD>(local.tm_mon + 1) << 22
        | static_cast<DWORD>(local.tm_mday) << 17 | static_cast<DWORD>(local.tm_hour) << 12
        | static_cast<DWORD>(local.tm_min) << 6 | static_cast<DWORD>(local.tm_sec);
}

std::time_t CAutoSavePrj::unpackTime(DWORD packed)
{
    std::tm local {};
    local.tm_year = static_cast<int>(packed >> 26) + 2010 - 1900;
    local.tm_mon = static_cast<int>((packed >> 22) & 0xF) - 1;
    local.tm_mday = static_cast<int>((packed >> 17) & 0x1F);
    local.tm_hour = static_cast<int>((packed >> 12) & 0x1F);
    local.tm_min = static_cast<int>((packed >> 6) & 0x3F);
    local.tm_sec = static_cast<int>(packed & 0x3F);
    // The bit fields can hold more than a date allows, such as month 15 or second 63, so they are
    // tested before mktime, which would carry the excess into the next unit.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23
        || local.tm_min > 59 || local.tm_sec > 59)
        return -1;
    // -1 lets mktime find out from the date whether summer time applies, to match the local time
    // packTime stored.
    local.tm_isdst = -1;
    // Kept for the comparison because mktime rewrites local: 31 April comes back as 1 May, and day
    // 1 differs from 31.
    const int day = local.tm_mday;
    const std::time_t time = mktime(&local);
    // A day the month does not have (31 April) moves on; such a name is no backup's.
    if (time == -1 || local.tm_mday != day)
        return -1;
    return time;
}

void CAutoSavePrj::writeBackup()
{
    CString folder;
    if (!getTempFolder(folder)) {
        addOutputWarningText(translated(u"Die Sicherung des Projekts konnte nicht angelegt werden."));
        return;
    }
    const std::time_t now = dzt::sys::clock().now();
    CString path;
    // The folder text is joined without a separator, so it has to end with one.
    path.Format(u"%s%08X.a$pro", folder.GetString(), static_cast<unsigned>(packTime(now)));
    // An existing backup of the same second is not overwritten.
    const bool created = !dzt::sys::fileExists(path.view()) && getCurrentProjekt()->saveProjectFile(path);
    // Up to here the entry is unchanged; path and name are taken over only once the file has been
    // written, so a failure leaves the data of the previous backup in place.
    if (!created) {
        CString text;
        text.Format(translateTextW(u"Die Sicherung %s konnte nicht angelegt werden."), path.GetString());
        addOutputWarningText(text);
        return;
    }
    m_backupPath = path;
    CString name = m_documentPath.IsEmpty() ? translated(u"unbenannt") : titleOf(m_documentPath);
    // Three lines: document title, user, save time. setBackupFilePath builds the same layout, so
    // an entry reads alike whether just written or found by the scan.
    name += u"\r\n" + savedByLine(userName()) + u"\r\n" + timeText(now);
    m_name = name;
    updateTreeItem();
}

bool CAutoSavePrj::setBackupFilePath(LPCTSTR path)
{
    if (!path || !*path)
        return false;
    // Read quietly: a damaged backup is left out of the list, not reported or deleted.
    auto read = dzt::tryReadProNodeFile(path);
    if (read.isError())
        return false;
    const CString file(path);
    const int slash = std::max(file.ReverseFind(u'\\'), file.ReverseFind(u'/'));
    CString fileName = file.Mid(slash + 1);
    fileName.MakeUpper();
    DWORD packed = 0;
    // Reads the first eight characters as hexadecimal, with 0 for any other character.
    // "notes.a$pro" gives 000E00A0, whose month field is 0, so unpackTime answers -1.
    for (int i = 0; i < 8 && i < fileName.GetLength(); ++i) {
        const char16_t c = fileName[i];
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 0;
        packed = packed << 4 | static_cast<DWORD>(digit);
    }
    const std::time_t saved = unpackTime(packed);
    // A file named by hand gives no save time: left out, not deleted.
    if (saved == -1)
        return false;

    m_backupPath = path;
    CString user;
    m_documentPath.Empty();
    // QPath holds two texts, the document path first and the user second; they must be read in
    // this order. Without the attribute both stay empty.
    if (CProAttBase* qpath = read.value()->findAttribute(u"QPath")) {
        dzt::AttValueReader reader(qpath->getValue().c_str());
        reader.getText(m_documentPath, true);
        reader.getText(user, true);
    }
    CString name = m_documentPath.IsEmpty() ? CString() : titleOf(m_documentPath);
    // A file with QPath but no path in it gets the word for an unnamed document; one without QPath
    // gets an empty first line.
    if (read.value()->findAttribute(u"QPath") && m_documentPath.IsEmpty())
        name = translated(u"unbenannt");
    name += u"\r\n" + savedByLine(user) + u"\r\n" + timeText(saved);
    m_name = name;

    // Whole days, rounded down: 20 days and 23 hours give 20 and stay, 21 full days reach
    // kExpiryDays and the file is removed. A failed removal is ignored, and the entry is dropped
    // all the same.
    const std::time_t age = (dzt::sys::clock().now() - saved) / 86400;
    if (age >= kExpiryDays) {
        std::error_code ignored;
        std::filesystem::remove(dzt::sys::toFsPath(file.view()), ignored);
        return false;
    }
    return true;
}

void CAutoSavePrj::scanBackupFiles(CAutoSavePrj& root)
{
    CString folder;
    if (!getTempFolder(folder))
        return;
    // Paths are collected first, because setBackupFilePath may delete files and the directory
    // should not change under the running iterator.
    std::vector<CString> paths;
    std::error_code error;
    const std::filesystem::path dir = dzt::sys::toFsPath(folder.view());
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored))
            continue;
        const std::u16string name = dzt::sys::fromFsPath(it->path().filename());
        if (name.size() < 6 || !dzt::equalNoCase(std::u16string_view(name).substr(name.size() - 6), u".a$pro"))
            continue;
        if (it->file_size(ignored) == 0)
            continue;
        paths.insert(paths.begin(), CString(dzt::sys::fromFsPath(it->path())));
    }
    for (const CString& path : paths) {
        auto entry = std::make_unique<CAutoSavePrj>();
        if (!entry->setBackupFilePath(path))
            continue;
        // The parent is set by hand because the entry goes straight into m_children, not through
        // addChild; leaveList later relies on it.
        entry->setParentField(&root);
        entry->m_modified = false;
        root.m_children.push_back(std::move(entry));
    }
    root.m_modified = false;
    int number = 1;
    for (const auto& child : root.m_children)
        child->setNumberField(number++);
}

void CAutoSavePrj::leaveList()
{
    // The parent deletes this entry inside removeChild, so a caller must not touch a member
    // afterwards. An entry without a parent stays.
    CProElement* parent = m_parent;
    if (parent)
        parent->removeChild(this, true);
}

// Everything that can stop the restore comes before resetProjekt: the user's refusal to leave the
// open project, the question about overwriting the document, and the reading of the backup.
void CAutoSavePrj::restoreProjekt()
{
    CProjekt* project = getCurrentProjekt();
    IProjectDocument* document = project->getDocument();
    if (document && !document->SaveModified())
        return;
    if (!m_documentPath.IsEmpty() && dzt::sys::fileExists(m_documentPath.view())) {
        CString text;
        text.Format(translateTextW(u"%s ist bereits vorhanden.\nBeim Öffnen der Sicherung wird der letzte "
                                   u"Bearbeitungsstand überschrieben.\nWollen Sie fortfahren?"),
            m_documentPath.GetString());
        if (MessageBox(nullptr, text, nullptr, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    // Read before anything changes: a backup that cannot be read leaves the project as it is.
    const CString backup = m_backupPath;
    auto read = dzt::tryReadProNodeFile(backup);
    if (read.isError()) {
        CString text;
        text.Format(translateTextW(u"Die Sicherung konnte nicht geöffnet werden:\n%s"),
            CString(read.error().toString()).GetString());
        MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
        return;
    }
    const CString documentPath = m_documentPath;
    project->resetProjekt();
    project->loadFromProNode(read.value().release(), documentPath, false);
    if (document) {
        document->SetPathName(documentPath, true);
        // Marked modified, because the document's own file does not yet hold the restored state.
        document->SetModifiedFlag(TRUE);
    }
    postHostUpdate(0, 16);
    std::error_code ignored;
    std::filesystem::remove(dzt::sys::toFsPath(backup.view()), ignored);
    // Posted, not sent, so the window handles the command after this method has returned.
    if (HWND mainWindow = getHostState()->hostMainWnd)
        PostMessage(mainWindow, WM_COMMAND, kOpenCommand, 0);
    leaveList(); // deletes this entry: nothing of it is used below
}

void CAutoSavePrj::saveBackupAs()
{
    CProjekt* project = getCurrentProjekt();
    IProjectDocument* document = project->getDocument();
    CString suggested = m_documentPath;
    const int dot = suggested.ReverseFind(u'.');
    if (dot >= 0)
        suggested = suggested.Left(dot);
    suggested += u".pro";
    if (!document || !document->PromptSaveFileName(suggested))
        return;
    std::error_code error;
    std::filesystem::rename(dzt::sys::toFsPath(m_backupPath.view()), dzt::sys::toFsPath(suggested.view()), error);
    if (error) {
        CString text;
        text.Format(translateTextW(u"Die Sicherung konnte nicht nach %s verschoben werden."), suggested.GetString());
        MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
        return;
    }
    leaveList();
}

// The folder is scanned on the first call only. resetProjekt has no step that releases this list,
// and restoreProjekt depends on that, since it resets the project from inside one of the entries.
CProElement* CProjekt::getAutoSaveList()
{
    if (!m_autoSaveList) {
        auto root = std::make_unique<CAutoSavePrj>();
        root->setListRoot(true);
        root->setName(translateTextW(u"Verfügbare Projekte"));
        CAutoSavePrj::scanBackupFiles(*root);
        m_autoSaveList = std::move(root);
    }
    return m_autoSaveList.get();
}
