/*
 * Keeps the path, title and change flag of a project document. SetPathName fixes the path that
 * SaveModified later writes to, and an empty path makes saving impossible.
 */
#include "host/HostDocument.h"

#include "base/locale/Translate.h"
#include "model/project/CProjekt.h"
#include "platform/win/MessageBox.h"

namespace dzthost {

HostDocument::~HostDocument() = default;

bool HostDocument::SaveModified()
{
    if (!m_modified)
        return true;
    CString text;
    text.Format(translateTextW(u"Änderungen an %s speichern?"),
        m_title.IsEmpty() ? translateTextW(u"unbenannt") : m_title.GetString());
    switch (MessageBox(nullptr, text, nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // Without a path, or when saving fails, the answer is the same as for Cancel and the flag
        // stays set.
        if (m_path.IsEmpty() || !getCurrentProjekt()->saveProjectFile(m_path))
            return false;
        m_modified = false;
        return true;
    case IDNO:
        return true;
    default:
        return false;
    }
}

void HostDocument::SetPathName(LPCTSTR path, bool addToRecentFiles)
{
    m_path = path ? path : u"";
    // Takes the later separator of either kind: "a/b\c.x" gives 3 and the title "c.x". Without
    // one, -1 + 1 keeps the whole path.
    const int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    m_title = m_path.Mid(slash + 1);
    if (addToRecentFiles && !m_path.IsEmpty()) {
        // Removing the path first moves a known file to the front instead of listing it twice.
        std::erase(m_recentFiles, m_path);
        m_recentFiles.insert(m_recentFiles.begin(), m_path);
    }
}

bool HostDocument::PromptSaveFileName(CString& path)
{
    return !path.IsEmpty();
}

HostDocument& HostDocument::instance()
{
    // Outlives the library's detach, so the project never holds a document that is gone.
    static HostDocument document;
    return document;
}

} // namespace dzthost
