#pragma once
// Auto-save: backups of the open project in the temporary folder, listed
// under one root ("Verfügbare Projekte"); the list root and its entries are
// elements of this class. A backup is a project file named after its packed
// save time ("%08X.a$pro") with "QPath" naming the document it came from.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

#include <ctime>

class CAutoSavePrj : public CProElement {
    DECLARE_DYNCREATE(CAutoSavePrj)
    DZT_ELEMENT_ROW(CAutoSavePrj)
public:
    CAutoSavePrj();
    ~CAutoSavePrj() override;

    bool canBeChildOf(CProElement* parent) override;
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    int getIconIndex() override;
    // The new-element dialog (through the dialogs group, whose base answers cancel); anything
    // but OK refuses the element.
    bool initNewElement() override;
    // A double click (code -3) restores the backup.
    bool onTreeNotify(int code, DWORD_PTR a, DWORD_PTR b) override;
    bool checkElement(int level) override;

    // Saves the open project into a new backup of this entry and names the entry after it.
    void writeBackup();
    // Reads the backup's header quietly; false when the file cannot be read or is expired
    // (an expired file is deleted, a damaged one left as it is).
    bool setBackupFilePath(LPCTSTR path);
    // Replaces the open project by the backup; a backup that cannot be read leaves the project
    // and the file as they are.
    void restoreProjekt();
    // Moves the backup to a path the user chooses.
    void saveBackupAs();

    bool isListRoot() const { return m_listRoot != 0; }
    void setListRoot(bool root) { m_listRoot = root ? 1 : 0; }
    const CString& backupPath() const { return m_backupPath; }
    const CString& documentPath() const { return m_documentPath; }

    // Entries for the backups of the temporary folder, numbered from 1.
    static void scanBackupFiles(CAutoSavePrj& root);
    // The local time packed as the backup's name gives it: year - 2010, month, day, hour,
    // minute, second in 6, 4, 5, 5, 6 and 6 bits; 0 for a time outside 2010 to 2073.
    static DWORD packTime(std::time_t time);
    // The local time of a packed value; -1 when it gives no valid date and time.
    static std::time_t unpackTime(DWORD packed);
    // Backups this many days old or older are deleted when the list is built.
    static constexpr int kExpiryDays = 21;

private:
    // Takes an entry out of the list root and deletes it (this entry too).
    void leaveList();

    BYTE m_listRoot = 0;
    CString m_backupPath;
    CString m_documentPath;
};
