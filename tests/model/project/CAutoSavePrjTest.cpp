// Auto-save: the packed save time, backups written owner-only with their
// source, a backup that cannot be made, the list with its 21-day expiry and
// the files it leaves out, and restoring that reads the backup before it
// touches the project.

#include "model/project/CAutoSavePrj.h"
#include "base/host/ProjectModified.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/IProjectDocument.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <sys/stat.h>

namespace {

using dzt::test::readFileBytes;
using dzt::test::writeFileBytes;

// Turns a local calendar time into a time_t. The tm structure counts years from 1900 and months
// from 0, hence the two subtractions: 2026 becomes 126 and March becomes 2.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime find out whether summer time applies on that date.
    t.tm_isdst = -1;
    return mktime(&t);
}

// The file name is the packed save time as eight capital hex digits, so a backup's age can be read
// from its name: 0x0CC6ED1F gives "0CC6ED1F.a$pro". Two backups of the same second share one name.
std::string backupName(std::time_t time)
{
    char name[32];
    std::snprintf(name, sizeof name, "%08X.a$pro", static_cast<unsigned>(CAutoSavePrj::packTime(time)));
    return name;
}

// Holds what the project asks of its document and records what a restore sets: the path and the
// modified flag.
class Document : public IProjectDocument {
public:
    void SetModifiedFlag(BOOL modified) override { this->modified = modified != FALSE; }
    bool hasJustAutoSaved() override { return false; }
    CString GetTitle() override { return u"Haus.pro"; }
    CString GetPathName() override { return path; }
    void SetPathName(LPCTSTR newPath, bool) override { path = newPath; }
    CString path = u"/projekte/Haus.pro";
    bool modified = false;
};

// All that a backup takes from outside is fixed here: the folder, the user name, the time and the
// document. Tests can therefore work out file names with backupName and compare whole texts.
class CAutoSavePrjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first backup or listing, so that both stay inside the test's own
        // folder.
        dzt::sys::setPathOverride(dzt::sys::PathKind::TempFolder, dir.path());
        dzt::sys::setUserNameOverride(u"anna");
        dzt::sys::setClock(&clock);
        // The project outlives the fixture and is given this address, so the document is static.
        // It is assigned afresh to drop the path and flag of the previous test.
        static Document keep;
        keep = Document();
        document = &keep;
        // Called with an argument, getDocument sets the project's document.
        project->getDocument(document);
        project->resetProjekt();
    }
    // The clock is a member of the fixture; the global pointer to it must go before the fixture
    // does.
    void TearDown() override { dzt::sys::setClock(nullptr); }
    std::string entryName(CProElement& entry) { return dzt::toUtf8(entry.getOwnName().view()); }

    dzt::test::TempDir dir;
    // Declared before the clock, which is initialised from it.
    std::time_t saved = localTime(2026, 3, 3, 14, 52, 31);
    dzt::sys::ManualClock clock { 0, saved };
    Document* document = nullptr;
    CProjekt* project = getCurrentProjekt();
};

// The packed value holds, from the top, the years since 2010 at bit 26, the month at 22, the day
// at 17, the hour at 12, the minute at 6 and the second at 0. For 3.3.2013 14:52:31 that is
// 0x0C000000 + 0xC00000 + 0x60000 + 0xE000 + 0xD00 + 0x1F = 0x0CC6ED1F.
TEST_F(CAutoSavePrjTest, PackedSaveTime)
{
    const std::time_t march2013 = localTime(2013, 3, 3, 14, 52, 31);
    EXPECT_EQ(CAutoSavePrj::packTime(march2013), 0x0CC6ED1Fu);
    // Unpacking has to check the fields itself: mktime would quietly turn 31 April into 1 May,
    // where the test expects -1.
    EXPECT_EQ(CAutoSavePrj::unpackTime(0x0CC6ED1F), march2013);
    // No valid date: month 0, 31 April, minute 60.
    for (DWORD packed :
        { 0x0C06ED1Fu, DWORD(3u << 26 | 4u << 22 | 31u << 17), DWORD(3u << 26 | 4u << 22 | 1u << 17 | 60u << 6) })
        EXPECT_EQ(CAutoSavePrj::unpackTime(packed), -1) << std::hex << packed;
}

TEST_F(CAutoSavePrjTest, BackupIsOwnerOnlyAndNamesItsSource)
{
    project->projectNumber = u"2024-017";
    CAutoSavePrj entry;
    entry.writeBackup();
    const std::filesystem::path file = dir / backupName(saved);
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat st { };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Just the owner may read and write; the backup carries the project's data and a user name and
    // lies in a temporary folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string bytes = readFileBytes(file);
    // The path and the user are fields ended by colons; the list and the restore work from this
    // line.
    EXPECT_NE(bytes.find("QPath:/projekte/Haus.pro:anna:"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("ProGD:2024-017:"), std::string::npos);
    EXPECT_EQ(entryName(entry), "unbenannt\r\nZuletzt gespeichert von anna\r\n14:52  03.03.2026");
    // No exchange file walk, no message about a project folder.
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());

    // A second backup in the same second cannot be made: the entry keeps its name.
    CAutoSavePrj second;
    second.setName(u"vorher");
    // The clock stands still, so this backup would get the name of the first file, which exists.
    // The entry is renamed only after a backup was written.
    second.writeBackup();
    EXPECT_EQ(entryName(second), "vorher");
}

TEST_F(CAutoSavePrjTest, ListExpiresOldBackupsAndLeavesOutWhatItCannotRead)
{
    const std::string body = "\xEF\xBB\xBF[ZTPROJEKT8]\r\nQPath:/projekte/Haus.pro:anna:\r\n[ENDE_ZTPROJEKT8]\r\n";
    // The two files sit on either side of the limit: 20 days old is still listed, exactly 21 days
    // old is already deleted.
    const std::string recent = backupName(saved - 20 * 86400);
    const std::string expired = backupName(saved - 21 * 86400);
    const std::string damaged = backupName(saved - 86400);
    const std::string empty = backupName(saved - 2 * 86400);
    writeFileBytes(dir / recent, body);
    writeFileBytes(dir / expired, body);
    // The section is opened but its end line is missing, so the reader refuses the file.
    writeFileBytes(dir / damaged, "[ZTPROJEKT8]\r\n[A]\r\n");
    writeFileBytes(dir / empty, "");
    // The content is sound; it is the name, which is no packed time, that keeps this file out of
    // the list.
    writeFileBytes(dir / "Notizen.a$pro", body);

    auto* root = static_cast<CAutoSavePrj*>(project->getAutoSaveList());
    ASSERT_TRUE(root && root->isListRoot());
    EXPECT_EQ(dzt::toUtf8(root->getOwnName().view()), "Verfügbare Projekte");
    // Of the five files one becomes an entry: one is expired, one damaged, one empty and one has a
    // foreign name.
    ASSERT_EQ(root->getChildCount(), 1);
    auto* entry = static_cast<CAutoSavePrj*>(root->getChildAt(0));
    EXPECT_EQ(entry->getNumber(), 1);
    // rfind with position 0 tests for a prefix, which leaves the date and time at the end out of
    // the comparison.
    EXPECT_EQ(entryName(*entry).rfind("Haus\r\nZuletzt gespeichert von anna\r\n", 0), 0u) << entryName(*entry);
    EXPECT_FALSE(std::filesystem::exists(dir / expired));
    // Damaged, empty and hand-named backups stay on disk; nothing was shown.
    for (const std::string& kept : { recent, damaged, empty, std::string("Notizen.a$pro") })
        EXPECT_TRUE(std::filesystem::exists(dir / kept)) << kept;
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

TEST_F(CAutoSavePrjTest, RestoreReadsTheBackupFirst)
{
    const std::string body = "\xEF\xBB\xBF[ZTPROJEKT8]\r\nProGD:aus der Sicherung::\r\nQPath:"
        + (dir / "Haus.pro").string() + ":anna:\r\n[ENDE_ZTPROJEKT8]\r\n";
    const std::string name = backupName(saved - 3600);
    writeFileBytes(dir / name, body);
    auto* root = project->getAutoSaveList();
    // The entry is taken while the backup is still sound, so the damage below happens between
    // listing and restoring.
    ASSERT_EQ(root->getChildCount(), 1);
    auto* entry = static_cast<CAutoSavePrj*>(root->getChildAt(0));

    // Damaged since it was listed: the open project and the file stay.
    project->projectNumber = u"offen";
    writeFileBytes(dir / name, "[ZTPROJEKT8]\r\n[A]\r\n");
    // The backup is read before the open project is reset. In the other order a damaged file would
    // cost the user the open project.
    entry->restoreProjekt();
    EXPECT_EQ(dzt::toUtf8(project->projectNumber.view()), "offen");
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    ASSERT_EQ(root->getChildCount(), 1);

    // Readable again: the project comes from it, the document takes its path, the file and
    // the entry go.
    writeFileBytes(dir / name, body);
    // The entry was kept after the failed attempt, so the same one can be used again.
    entry->restoreProjekt();
    EXPECT_EQ(dzt::toUtf8(project->projectNumber.view()), "aus der Sicherung");
    EXPECT_EQ(dzt::toUtf8(document->path.view()), (dir / "Haus.pro").string());
    EXPECT_TRUE(document->modified);
    EXPECT_FALSE(std::filesystem::exists(dir / name));
    // The entry has left the list, so its pointer is not used after this.
    EXPECT_EQ(root->getChildCount(), 0);
}

TEST_F(CAutoSavePrjTest, RestoreAsksBeforeOverwritingTheProjectFile)
{
    // A file at the path named by the backup is what raises the question.
    writeFileBytes(dir / "Haus.pro", "da");
    const std::string name = backupName(saved - 60);
    writeFileBytes(dir / name,
        "\xEF\xBB\xBF[ZTPROJEKT8]\r\nProGD:neu::\r\nQPath:" + (dir / "Haus.pro").string()
            + ":anna:\r\n"
              "[ENDE_ZTPROJEKT8]\r\n");
    auto* root = project->getAutoSaveList();
    ASSERT_EQ(root->getChildCount(), 1);
    // The answer must be queued before the restore, which shows the box and goes on at once.
    dzt::win::MessageBoxScript::instance().pushAnswer(IDNO);
    static_cast<CAutoSavePrj*>(root->getChildAt(0))->restoreProjekt();
    // After No the number is still empty from the reset in SetUp and not "neu", and the backup
    // stays for another try.
    EXPECT_TRUE(project->projectNumber.IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    ASSERT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_NE(dzt::toUtf8(dzt::win::MessageBoxScript::instance().calls()[0].text).find("ist bereits vorhanden"),
        std::string::npos);
}

TEST_F(CAutoSavePrjTest, NewEntriesAskTheDialogAndPropertiesAnswerAsAnEntry)
{
    CAutoSavePrj entry;
    EXPECT_FALSE(entry.initNewElement()); // the base dialog answers cancel
    // Accepts with the number 7 and a name, and records the default name it was offered.
    struct Dialog : dzt::DialogServices {
        int runNewElementDialog(CProElement*, const CString& defaultName, int& number, CString& name) override
        {
            shown = defaultName;
            number = 7;
            name = u"Sicherung";
            return 1;
        }
        CString shown;
    } dialog;
    dzt::services().dialogs = &dialog;
    EXPECT_TRUE(entry.initNewElement());
    EXPECT_EQ(dzt::toUtf8(dialog.shown.view()), "neuer Element");
    EXPECT_EQ(entry.getNumber(), 7);
    EXPECT_EQ(entryName(entry), "Sicherung");

    using dzt::model::makeValueCode;
    // A marker that shows whether a property call writes: FETX answers true and leaves the 5 in
    // place, ITRV writes 0.
    DWORD_PTR value = 5;
    EXPECT_TRUE(entry.getProperty(makeValueCode("FETX"), value));
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(entry.getProperty(makeValueCode("ITRV"), value));
    EXPECT_EQ(value, 0u);
    entry.getProperty(makeValueCode("ANZL"), value);
    EXPECT_EQ(value, 1u);
    // The address is no object, so the call has to refuse without reading from it.
    EXPECT_FALSE(entry.canBeChildOf(reinterpret_cast<CProElement*>(0xFFF)));
    CAutoSavePrj root;
    root.setListRoot(true);
    EXPECT_EQ(entry.getIconIndex(), root.getIconIndex() + 2);
}

} // namespace
