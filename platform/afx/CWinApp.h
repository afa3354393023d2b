#pragma once
// The application object: its name and main window, the thread's pump with
// the pre-translation walk and idle time (where temporary window objects go).

#include "platform/afx/CWnd.h"
#include "platform/registry/CAppProfile.h"
#include "platform/win/MessageBox.h"

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application of the process; a second one does not replace the first.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Pumps until WM_QUIT, or until the queue stays empty after idle time (nothing
    // else can arrive here); answers ExitInstance.
    virtual int Run();
    // One message taken, pre-translated and dispatched; false on WM_QUIT or an empty queue.
    virtual BOOL PumpMessage();
    // Deletes the temporary window objects; true while more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The walk from the message's window up to its top-level window, then the
    // main window's; true when one of them took the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The profile under HKEY_CURRENT_USER\Software\<company>\<profile name>; the
    // profile name is the application's name unless one was set before.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    CAppProfile& profile() { return m_profile; }

    // The name a box without caption shows.
    LPCTSTR m_pszAppName = nullptr;
    // Kept in step with the thread's main window (AfxGetMainWnd).
    CWnd* m_pMainWnd = nullptr;
    int m_nExitCode = 0;

private:
    CString m_appName;
    CAppProfile m_profile;
};

// The application, or nullptr before one exists.
CWinApp* AfxGetApp();
// The application's main window, else the object of the thread's main window; nullptr when neither exists.
CWnd* AfxGetMainWnd();
// The application's name; empty without an application.
LPCTSTR AfxGetAppName();
// The executable's module.
HINSTANCE AfxGetInstanceHandle();
// A message box captioned with the application's name (no caption without an application).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
