/*
 * Runs modal and modeless dialogs from templates and moves values between their controls and the
 * object's members. DoModal and the Create calls set up a CreationHook for the object, make the
 * window, and from then on OnWndMsg receives its messages. WM_INITDIALOG leads to OnInitDialog,
 * which loads the controls through UpdateData(FALSE); OnOK saves them through UpdateData(TRUE) and
 * ends the dialog only when that succeeds. A failing exchange leaves by exception:
 * CDataExchange::Fail throws, and runDataExchange turns that into FALSE. The message filter and
 * its depth count belong to the thread, so nested DoModal runs share them.
 */
#include "platform/afx/CDialog.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchange.h"

#include "platform/core/CException.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/ThreadState.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"

#include <charconv>
#include <string>
#include <type_traits>

namespace {

constexpr const char16_t* kInternalFailure = u"Interner Anwendungsfehler.";

// The window procedure of ours sees the messages first; the dialog procedure has nothing left to do.
INT_PTR afxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// While a modal run of a dialog object goes on, the thread's modal loops
// pre-translate each message (the application's walk, else the walk alone)
// before the dialog manager sees it; one hook serves nested runs.
thread_local HHOOK tMsgFilter = nullptr;
thread_local int tModalDepth = 0;

LRESULT afxMsgFilter(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // A negative code must go on to the next hook unprocessed; that is the rule for Windows hooks.
    if (code >= 0 && msg) {
        CWinApp* app = AfxGetApp();
        if (app ? app->PreTranslateMessage(msg) : CWnd::WalkPreTranslateTree(nullptr, msg))
            return TRUE;
    }
    return CallNextHookEx(tMsgFilter, code, wParam, lParam);
}

// Counts the modal runs of this thread by scope. The step from 0 to 1 installs the hook, a nested
// run going from 1 to 2 leaves it alone, and only the step back to 0 removes it.
class ModalPreTranslation {
public:
    ModalPreTranslation()
    {
        if (tModalDepth++ == 0)
            tMsgFilter = SetWindowsHookEx(WH_MSGFILTER, &afxMsgFilter, nullptr, GetCurrentThreadId());
    }
    ~ModalPreTranslation()
    {
        // The handle is null when the hook could not be installed; the dialog then ran without
        // pre-translation and there is nothing to remove.
        if (--tModalDepth == 0 && tMsgFilter) {
            UnhookWindowsHookEx(tMsgFilter);
            tMsgFilter = nullptr;
        }
    }
    // A copy would lower the count once more than it was raised and take the hook from a run still
    // going on.
    ModalPreTranslation(const ModalPreTranslation&) = delete;
    ModalPreTranslation& operator=(const ModalPreTranslation&) = delete;
};

} // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate)
    , m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
    , m_nIDTemplate(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
}

// Only the pointer is kept, so the name must stay valid until the dialog has been created.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName)
    , m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // A modeless dialog goes with its object; the base destructor would find no dialog behaviour left.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (!lpDialogTemplate)
        return FALSE;
    // The template is not copied; its memory must last until DoModal has used it.
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return TRUE;
}

// Starts at the parent's window, or at the thread's active window without one, and climbs out of
// child windows: for a control inside a view inside a frame the answer is the frame. Null is
// possible and leaves the dialog without an owner.
HWND CDialog::ownerWindow() const
{
    HWND owner = CWnd::hwndOf(m_pParentWnd);
    if (!owner)
        owner = ::GetActiveWindow();
    // A modal dialog is owned by a top-level window.
    while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD) && ::GetParent(owner))
        owner = ::GetParent(owner);
    return owner;
}

HINSTANCE CDialog::templateInstance() const
{
    if (!m_lpszTemplateName)
        return nullptr;
    // The module found is asked again for the template itself, so a handle alone does not count as
    // success.
    HINSTANCE instance = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    if (!instance || !::FindResource(instance, m_lpszTemplateName, RT_DIALOG))
        return nullptr;
    return instance;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    HWND owner = ownerWindow();
    // Both guards last until the return and so cover the whole modal loop, not just the creation
    // of the window.
    CreationHook hook(this);
    ModalPreTranslation preTranslation;
    // A template in memory takes precedence over a template name.
    if (m_lpDialogTemplate)
        return ::DialogBoxIndirectParam(AfxGetResourceHandle(), m_lpDialogTemplate, owner, &afxDlgProc, 0);
    HINSTANCE instance = templateInstance();
    if (!instance) {
        dzt::sys::debugOutput(u"CDialog::DoModal: the dialog template is not in the resource chain");
        return -1;
    }
    return ::DialogBoxParam(instance, m_lpszTemplateName, owner, &afxDlgProc, 0);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    // A help ID set earlier is kept; only a zero one follows the template.
    if (m_nIDHelp == 0)
        m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    // Must be stored first, as templateInstance searches for this member and not for the argument.
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    HINSTANCE instance = templateInstance();
    if (!instance)
        return FALSE;
    HWND h;
    {
        CreationHook hook(this);
        h = ::CreateDialogParam(instance, lpszTemplateName, CWnd::hwndOf(m_pParentWnd), &afxDlgProc, 0);
    }
    // A window alone is not enough: it must also be the one attached to this object.
    return h != nullptr && h == m_hWnd;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    HWND h;
    {
        CreationHook hook(this);
        h = ::CreateDialogIndirectParam(AfxGetResourceHandle(), lpDialogTemplate, CWnd::hwndOf(m_pParentWnd),
            &afxDlgProc, 0);
    }
    return h != nullptr && h == m_hWnd;
}

// The result becomes DoModal's return value. The system only marks the dialog as ended here; the
// modal loop stops once the current handler has returned.
void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_INITDIALOG)
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    RECT before {};
    ::GetWindowRect(m_hWnd, &before);
    // Kept apart from m_hWnd because OnInitDialog may destroy the window; IsWindow then skips the
    // centring.
    HWND h = m_hWnd;
    BOOL setFocus = OnInitDialog();
    if (::IsWindow(h) && !(GetStyle() & WS_CHILD)) {
        RECT after {};
        ::GetWindowRect(h, &after);
        // OnInitDialog placed the dialog itself when it moved it.
        if (after.left == before.left && after.top == before.top)
            CenterWindow();
    }
    // TRUE lets the dialog manager set the initial focus; FALSE tells it that OnInitDialog has
    // done so.
    if (pResult)
        *pResult = setFocus;
    return TRUE;
}

// An override that does not call this one starts with controls that were never loaded.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open with the focus on the control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Other notifications concern only this dialog's own controls and stop here.
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI)
        return FALSE;
    // Commands the dialog does not take go on to its owner's object, then to the application.
    CWnd* owner = FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER));
    // A child dialog has no owner window, so its parent takes that place.
    if (!owner)
        owner = FromHandlePermanent(::GetParent(m_hWnd));
    if (owner && owner != this && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || !pMsg)
        return FALSE;
    // IsDialogMessage handles Tab, the arrow keys, Enter and Esc. When it answers true the message
    // has been processed and must not be dispatched again.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, pMsg))
        return TRUE;
    return FALSE;
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

// A nonzero lParam makes wParam a window handle instead of a direction. The message, unlike a bare
// SetFocus, also keeps the default button's border in step.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (HWND h = CWnd::hwndOf(pWndCtrl))
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// The low word is the ID, and the high word is DC_HASDEFID when there is a default button, so
// callers have to split the value.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::DoDataExchange(CDataExchange*) { }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    return dzt::afx::runDataExchange(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL dzt::afx::runDataExchange(
    CWnd* pDlgWnd, BOOL bSaveAndValidate, const std::function<void(CDataExchange*)>& exchange)
{
    // Exceptions arrive as pointers and are released with Delete. The CUserException handler has
    // to stand first, since the CException one would catch it too.
    CDataExchange dx(pDlgWnd, bSaveAndValidate);
    try {
        exchange(&dx);
    } catch (CUserException* e) {
        // The user has been told already, and the focus is on the control.
        e->Delete();
        // Nothing is rolled back: values exchanged before the failing one stay changed.
        return FALSE;
    } catch (CException* e) {
        AfxMessageBox(kInternalFailure, MB_ICONSTOP | MB_OK);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(CWnd::hwndOf(m_pDlgWnd), nIDC);
    if (!h) {
        dzt::sys::debugOutput("data exchange: the dialog has no control " + std::to_string(nIDC));
        // Forgotten before Fail, or the focus would jump to the control of the previous exchange.
        m_hWndLastControl = nullptr;
        m_bEditLastControl = FALSE;
        Fail();
    }
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag for each control.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Only a save moves the focus; while loading, the user has entered nothing to correct.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Every later exchange, loading or saving, comes through here again and finds the object
    // already attached.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        dzt::sys::debugOutput("data exchange: control " + std::to_string(nIDC) + " has an object already");
        pDX->Fail();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // Prepared as an edit so that a check following this exchange can call Fail and have the text
    // selected.
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = dzt::afx::windowText(h);
    else
        ::SetWindowText(h, value);
}

// The number exchanges, int and UINT among them, live in DataExchange.cpp.
