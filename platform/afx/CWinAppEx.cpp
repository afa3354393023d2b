/*
 * Builds the registry path of an application's settings from its profile key, its name and a base
 * section, and makes the context-menu manager when it is first asked for.
 */
#include "platform/afx/CWinAppEx.h"

#include "platform/afx/CContextMenuManager.h"

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(LPCTSTR lpszAppName)
    : CWinApp(lpszAppName)
{
}

CWinAppEx::~CWinAppEx() = default;

BOOL CWinAppEx::SetRegistryBase(LPCTSTR lpszSectionName)
{
    m_strRegSection = lpszSectionName ? lpszSectionName : u"Workspace";
    return TRUE;
}

CString CWinAppEx::GetRegSectionPath(LPCTSTR szSectionAdd)
{
    CString path = u"Software\\";
    if (LPCTSTR key = profile().GetRegistryKey(); key && *key)
        path += CString(key) + u"\\";
    LPCTSTR name = profile().GetProfileName();
    if (!name || !*name)
        name = m_pszAppName;
    if (name && *name)
        path += CString(name) + u"\\";
    // A part is added with its own trailing separator or left out whole, so an empty one doubles
    // no backslash: key Key, name App, base Workspace and section Bars give
    // Software\Key\App\Workspace\Bars\.
    if (!m_strRegSection.IsEmpty())
        path += m_strRegSection + u"\\";
    if (szSectionAdd && *szSectionAdd)
        path += CString(szSectionAdd) + u"\\";
    return path;
}

BOOL CWinAppEx::InitContextMenuManager()
{
    if (m_pContextMenuManager)
        return FALSE;
    m_pContextMenuManager = std::make_unique<CContextMenuManager>();
    return TRUE;
}

CContextMenuManager* CWinAppEx::GetContextMenuManager()
{
    if (!m_pContextMenuManager)
        InitContextMenuManager();
    return m_pContextMenuManager.get();
}
