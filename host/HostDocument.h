#pragma once
// The stand-in host's document of the project: its path, title and modified
// flag. Its questions are message boxes, answered from the message-box script
// (dzthost open --answer), so a run never waits for a person.

#include "model/project/IProjectDocument.h"

#include <vector>

namespace dzthost {

class HostDocument final : public IProjectDocument {
public:
    ~HostDocument() override;

    void SetModifiedFlag(BOOL modified = TRUE) override { m_modified = modified != FALSE; }
    bool hasJustAutoSaved() override { return false; }
    CString GetTitle() override { return m_title; }
    CString GetPathName() override { return m_path; }
    // Yes saves to the document's path first, No goes on without saving, Cancel stops.
    bool SaveModified() override;
    void SetPathName(LPCTSTR path, bool addToRecentFiles) override;
    // The suggested name is taken as it stands.
    bool PromptSaveFileName(CString& path) override;

    bool isModified() const { return m_modified; }
    const std::vector<CString>& recentFiles() const { return m_recentFiles; }

    // The host's one document, handed to the project on first use.
    static HostDocument& instance();

private:
    CString m_path;
    CString m_title;
    bool m_modified = false;
    std::vector<CString> m_recentFiles;
};

} // namespace dzthost
