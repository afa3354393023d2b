/*
 * Shows a popup menu at a screen point, waits until its tracking ends and then sends the chosen
 * command to a window. The tracker calls back to create the popup, whose commands go to a hidden
 * sink window that hands them to the tracker as the choice.
 */
#include "platform/afx/CContextMenuManager.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCMenuBar.h"
#include "platform/win/PopupTracking.h"

#include <memory>

IMPLEMENT_DYNAMIC(CContextMenuManager, CObject)

namespace {

// The popup's command target while it is tracked: a chosen item ends the
// tracking with that choice instead of running at once.
class ChoiceSink : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        dzt::win::MenuChoice choice;
        choice.kind = dzt::win::MenuChoice::Kind::Id;
        choice.id = LOWORD(wParam);
        dzt::win::PopupTracker::instance().pushChoice(choice);
        return TRUE;
    }
};

} // namespace

CContextMenuManager::CContextMenuManager() = default;
CContextMenuManager::~CContextMenuManager() = default;

BOOL CContextMenuManager::ShowPopupMenu(
    HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage, BOOL, BOOL bRightAlign)
{
    if (!::IsMenu(hmenuPopup) || !CWnd::hwndOf(pWndOwner) || !::IsWindow(pWndOwner->m_hWnd))
        return FALSE;
    CWnd* target = pWndOwner;
    if (!bOwnMessage)
        if (CFrameWnd* frame = pWndOwner->GetParentFrame())
            target = frame;
    ChoiceSink sink;
    // The popup needs a real window as its parent; this one has no size and is not made visible.
    if (!sink.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
        return FALSE;
    std::unique_ptr<CMFCPopupMenu> popup;
    bool ok = false;
    const UINT chosen = dzt::win::PopupTracker::instance().track(hmenuPopup, TPM_RETURNCMD | (bRightAlign ? TPM_RIGHTALIGN : 0),
        POINT { x, y }, target->m_hWnd, nullptr, ok, [&](HMENU menu, POINT pt, HWND) -> HWND {
            popup = std::make_unique<CMFCPopupMenu>();
            if (!popup->Create(&sink, pt.x, pt.y, menu))
                return nullptr;
            return popup->m_hWnd;
        });
    // The popup goes first because it was created on the sink, and both are gone before the
    // command's handler runs.
    popup.reset();
    sink.DestroyWindow();
    if (!ok)
        return FALSE;
    // Zero means the menu closed without a choice, which still counts as shown. The handle is
    // tested again because the window may have been destroyed during tracking.
    if (chosen && ::IsWindow(target->m_hWnd))
        target->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
