/*
 * Shows progress in a modeless window while its owner is locked against input. Create makes the
 * window, show disables the owner, and hide and DestroyWindow both give it back through
 * releaseParent. Text and position go through the dialog's data exchange or straight to the
 * progress bar.
 */
#include "ui/CWaitMessage.h"

#include "base/locale/CLangResourceGuard.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

CWaitMessage::CWaitMessage(CWnd* pParent)
    : CDialog(IDD, pParent)
{
}

// Inside a destructor the call reaches this class's own DestroyWindow, so the parent is released
// too; the base destructor would skip that step.
CWaitMessage::~CWaitMessage() { DestroyWindow(); }

BOOL CWaitMessage::Create(CWnd* pParent)
{
    // Must stand before the lookup and live until the dialog is made, as both depend on the
    // current resource module.
    CLangResourceGuard guard;
    // The template comes from the language module, else from any module of the chain.
    if (!AfxFindResourceHandle(MAKEINTRESOURCE(IDD), RT_DIALOG))
        return FALSE;
    return CDialog::Create(IDD, pParent);
}

// Runs while this window still exists and is visible. If it went first, Windows would look for
// another window to activate, as the disabled parent cannot be.
void CWaitMessage::releaseParent()
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    ::SetForegroundWindow(parent);
    ::EnableWindow(parent, TRUE);
}

BOOL CWaitMessage::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    releaseParent();
    return CDialog::DestroyWindow();
}

BOOL CWaitMessage::OnInitDialog()
{
    // The base runs the data exchange that binds m_progress to its control, so the range can be
    // set only afterwards.
    CDialog::OnInitDialog();
    m_progress.SetRange32(0, 100);
    CenterWindow();
    return TRUE;
}

void CWaitMessage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextId, m_text);
    DDX_Control(pDX, kProgressId, m_progress);
}

void CWaitMessage::setText(LPCTSTR text)
{
    if (!m_hWnd)
        return;
    m_text = text ? text : u"";
    UpdateData(FALSE);
    // A caller looping on this thread sees the text without pumping.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CWaitMessage::setPos(int pos)
{
    if (!m_hWnd)
        return;
    m_progress.SetPos(pos);
    UpdateData(FALSE);
}

void CWaitMessage::setRange(int lower, int upper)
{
    if (!m_hWnd)
        return;
    m_progress.SetRange32(lower, upper);
}

void CWaitMessage::show(CWnd* pNewParent)
{
    if (!m_hWnd)
        return;
    // The window stays a top-level popup; its owner is the parent it disables.
    if (HWND parent = CWnd::hwndOf(pNewParent))
        ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parent));
    // With a null new parent this is the owner the window already had.
    if (HWND parent = ::GetParent(m_hWnd))
        ::EnableWindow(parent, FALSE);
    CenterWindow(pNewParent);
    ShowWindow(SW_SHOW);
}

void CWaitMessage::hide()
{
    if (!m_hWnd)
        return;
    releaseParent();
    ShowWindow(SW_HIDE);
}
