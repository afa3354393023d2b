#pragma once
// The application's context-menu manager: shows a menu as the class library's
// popup menu at a point and sends the choice to the owner as WM_COMMAND. The
// popup is tracked as the system's popups are (platform/win/PopupTracking.h):
// a choice queued by a script ends it, the tracking is recorded with its menu
// tree, and the call returns once the popup has closed.

#include "platform/afx/CWnd.h"

class CContextMenuManager : public CObject {
    DECLARE_DYNAMIC(CContextMenuManager)
public:
    CContextMenuManager();
    ~CContextMenuManager() override;

    // Shows hmenuPopup at x, y (screen). With bOwnMessage the choice is sent to
    // pWndOwner, otherwise to its parent frame (the owner when it has none).
    // bRightAlign puts the popup's right edge at x. The popup always goes when
    // the tracking ends (bAutoDestroy is kept for the callers' sake).
    // FALSE when there is nothing to show: no menu, no owner window, or while
    // another popup is tracked.
    virtual BOOL ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
        BOOL bAutoDestroy = TRUE, BOOL bRightAlign = FALSE);
};
