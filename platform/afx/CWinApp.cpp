/*
 * Runs the application's message loop and lets free functions reach the application object. The
 * first CWinApp built registers itself in g_app, from which the name and the main window are
 * found. Run alternates idle work with PumpMessage, which offers each message to
 * PreTranslateMessage before it is dispatched. The profile calls pass straight to m_profile.
 */
#include "platform/afx/CWinApp.h"

#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CImageList.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ThreadState.h"

#include <atomic>

namespace {

std::atomic<CWinApp*> g_app { nullptr };

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName) {
        // The name is copied, so m_pszAppName points into the object's own string and not at the
        // caller's buffer.
        m_appName = lpszAppName;
        m_pszAppName = m_appName;
    }
    CWinApp* none = nullptr;
    // Succeeds only while nothing is registered: a second application object leaves the first in
    // place.
    g_app.compare_exchange_strong(none, this);
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    // Clears the entry only if it is this object, so the end of a second one does not unregister
    // the first.
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_profile.SetRegistryKey(lpszRegistryKey);
    // The application's name serves as profile name only when none was set before.
    if (!m_profile.GetProfileName() && m_pszAppName)
        m_profile.SetProfileName(m_pszAppName);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return m_profile.GetProfileInt(lpszSection, lpszEntry, nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_profile.WriteProfileInt(lpszSection, lpszEntry, nValue);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return m_profile.GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return m_profile.WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return m_nExitCode; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    // A null stop window lets the walk go from the message's window up through all its parents.
    if (CWnd::WalkPreTranslateTree(nullptr, pMsg))
        return TRUE;
    // The main window is asked unless the walk asked it already.
    HWND top = pMsg->hwnd;
    // Climbs to the top-level window, where the walk ended. For a button in a modeless dialog that
    // is the dialog, so the main window still gets its turn; for a control in the main window it
    // is the main window, which is not asked twice.
    while (top && (::GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD) && ::GetParent(top))
        top = ::GetParent(top);
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd != top && main->PreTranslateMessage(pMsg))
        return TRUE;
    return FALSE;
}

// Handles at most one message and does not wait. FALSE means either an empty queue or WM_QUIT,
// whose code is kept for ExitInstance.
BOOL CWinApp::PumpMessage()
{
    MSG msg {};
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return FALSE;
    if (msg.message == WM_QUIT) {
        m_nExitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

// Drops the temporary wrappers that FromHandle made, so such a pointer must not be kept past the
// handling of a message. FALSE says that no idle work is left.
BOOL CWinApp::OnIdle(LONG)
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
    return FALSE;
}

// Idle work runs with a count from 0 until OnIdle answers FALSE or a message arrives. If the queue
// is still empty then, the loop ends as it does on WM_QUIT, so Run returns instead of waiting.
int CWinApp::Run()
{
    for (;;) {
        MSG peek {};
        for (LONG count = 0; !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE);)
            if (!OnIdle(count++))
                break;
        if (!::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE))
            break;
        if (!PumpMessage())
            break;
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_app.load(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd)
        return app->m_pMainWnd;
    // Until the application names one, the main window is the one the host set for the thread.
    return CWnd::FromHandle(dzt::win::threadMainWindow());
}

// Gives an empty string, not null, when there is no application or it has no name.
LPCTSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : u"";
}

HINSTANCE AfxGetInstanceHandle() { return ::GetModuleHandle(nullptr); }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    CWinApp* app = AfxGetApp();
    LPCTSTR caption = app && app->m_pszAppName ? app->m_pszAppName : nullptr;
    CWnd* main = AfxGetMainWnd();
    // The active window comes first, so a box raised from a dialog is owned by that dialog; the
    // main window steps in when none is active.
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = CWnd::hwndOf(main);
    return ::MessageBox(owner, lpszText, caption, nType);
}
