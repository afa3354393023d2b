/*
 * Finds the handler for a message or command by walking static tables from the object's own class
 * up to the root. Window messages are only looked up here, while OnCmdMsg also calls the command
 * handler it finds. For updates, CCmdUI::DoUpdate sends itself through OnCmdMsg as the extra
 * argument and then reads the flag the handler left.
 */
#include "platform/afx/CCmdTarget.h"

#include "platform/afx/CWnd.h"
#include "platform/controls/Dialogs.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root of every chain: a table with just the end entry, and no base map, which stops the
    // walk.
    static const AFX_MSGMAP_ENTRY entries[] = { AFX_MSGMAP_ENTRY {} };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::findMessageEntry(UINT message) const
{
    // The first match wins, so a derived class's handler hides its base's. WM_COMMAND and
    // WM_NOTIFY are left out because they also need a code and an id to match.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
            if (e->pRegistered) {
                // A registered message that is not registered yet (0) matches nothing.
                if (*e->pRegistered != 0 && *e->pRegistered == message)
                    return e;
            } else if (e->nMessage == message && message != WM_COMMAND && message != WM_NOTIFY) {
                return e;
            }
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::findCommandEntry(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
            // Both ends of the id range count; a single command has the same id at both.
            if (!e->pRegistered && e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI is -1 and must not be split, or its high word 0xFFFF would pass for a
    // message. EN_CHANGE (0x0300) has high word 0 and becomes WM_COMMAND. NM_CLICK (-2) packed
    // with WM_NOTIFY is 0x004EFFFE: message 0x4E, code 0xFFFE, widened below to 0xFFFFFFFE as in
    // the entry.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(static_cast<DWORD>(nCode));
        code = LOWORD(static_cast<DWORD>(nCode));
        if (message == 0)
            message = WM_COMMAND;
    }
    // A notify code is a full UINT (NM_ codes are negative); the entry keeps it sign-extended.
    if (message == WM_NOTIFY || message == 0xBC00 + WM_NOTIFY)
        code = static_cast<UINT>(static_cast<int>(static_cast<short>(code)));
    const AFX_MSGMAP_ENTRY* e = findCommandEntry(message, code, nID);
    if (!e)
        return FALSE;
    // A query ends here, before the handler is called.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = nID;
    call.pExtra = pExtra;
    e->pfn(this, call);
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra && static_cast<CCmdUI*>(pExtra)->m_bContinueRouting) {
        // The handler passed the update on.
        static_cast<CCmdUI*>(pExtra)->m_bContinueRouting = FALSE;
        return FALSE;
    }
    return TRUE;
}

CCmdUI::CCmdUI() = default;
CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn)
{
    // Set even without a control, since DoUpdate reads it to learn whether the handler decided.
    m_bEnableChanged = TRUE;
    if (!m_pOther)
        return;
    HWND h = CWnd::hwndOf(m_pOther);
    // A control that loses its enabled state while it has the focus hands the focus on first.
    if (!bOn && ::GetFocus() == h && ::GetParent(h))
        ::SendMessage(::GetParent(h), WM_NEXTDLGCTL, 0, FALSE);
    ::EnableWindow(h, bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    if (!m_pOther)
        return;
    HWND h = CWnd::hwndOf(m_pOther);
    // Only a window that calls itself a button is sent the check.
    if (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pOther)
        ::SetWindowText(CWnd::hwndOf(m_pOther), lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes this a query; without it the command itself would run during an
        // update. A handler that set only the check or text also ends up here.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
