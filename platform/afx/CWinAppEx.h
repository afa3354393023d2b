#pragma once
// The feature pack's application object: the registry base below the
// application's profile key, under which its sections lie
// (GetRegSectionPath), for the settings store of platform/registry.

#include "platform/afx/CWinApp.h"

#include <memory>

class CContextMenuManager;

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(LPCTSTR lpszAppName = nullptr);
    ~CWinAppEx() override;

    // The base below the profile key; null: "Workspace".
    BOOL SetRegistryBase(LPCTSTR lpszSectionName = nullptr);
    LPCTSTR GetRegistryBase() const { return m_strRegSection; }
    // "Software\<registry key>\<profile name>\<base>\", then the section and a
    // separator when one is given. Without a registry key the part is left
    // out; the profile name is the application's name until one is set.
    CString GetRegSectionPath(LPCTSTR szSectionAdd = u"");

    // The context-menu manager, made on first use.
    BOOL InitContextMenuManager();
    CContextMenuManager* GetContextMenuManager();

private:
    std::unique_ptr<CContextMenuManager> m_pContextMenuManager;
    CString m_strRegSection = u"Workspace";
};
