#pragma once
// The host's document of the project as the project reads it: besides what
// the host-facing code needs, its title and path name, and the prompts the
// project's restore and save-as steps ask through it.

#include "base/host/IHostDocument.h"
#include "platform/core/CString.h"

class IProjectDocument : public IHostDocument {
public:
    ~IProjectDocument() override;
    virtual CString GetTitle() = 0;
    virtual CString GetPathName() = 0;
    // Asks whether to save the changes of a modified document; false when the user cancels.
    // The base: true (nothing to ask).
    virtual bool SaveModified();
    // Takes the path as the document's (and its title from it), adding it to the recent
    // files when asked. The base does nothing.
    virtual void SetPathName(LPCTSTR path, bool addToRecentFiles);
    // The application's save-file prompt with the suggested name; false when cancelled,
    // else the chosen path. The base: cancelled.
    virtual bool PromptSaveFileName(CString& path);
};
