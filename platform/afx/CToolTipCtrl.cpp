/*
 * Turns a window and an id into a TOOLINFO and sends it to the tooltip control, which keeps the
 * tools itself. The control knows a tool by the pair of window and id that toolOf builds, so later
 * calls must name the same window and id as AddTool did.
 */
#include "platform/afx/CToolTipCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() = default;
CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(
        WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0, CWnd::hwndOf(pParentWnd), nullptr);
}

// For id 0 a button in a dialog gives the dialog as hwnd and the button's handle as uId; id 7 on
// the dialog gives the dialog and 7. A window without a parent stands in for it. A new parent
// between two calls changes the pair, and the tool is no longer found.
TOOLINFO CToolTipCtrl::toolOf(CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFO info;
    HWND tool = CWnd::hwndOf(pWnd);
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(tool) ? ::GetParent(tool) : tool;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
    } else {
        info.hwnd = tool;
        info.uId = nIDTool;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, const RECT* lpRectTool, UINT_PTR nIDTool)
{
    if (!CWnd::hwndOf(pWnd))
        return FALSE;
    TOOLINFO info = toolOf(pWnd, nIDTool);
    // With this flag the control watches the window's mouse messages itself, so these tools need
    // no RelayEvent.
    info.uFlags |= TTF_SUBCLASS;
    if (nIDTool != 0) {
        if (lpRectTool)
            info.rect = *lpRectTool;
        else
            ::GetClientRect(info.hwnd, &info.rect);
    }
    info.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO info = toolOf(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO info = toolOf(pWnd, nIDTool);
    info.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFO info = toolOf(pWnd, nIDTool);
    // A text that fills the buffer may go on: the buffer grows until it does not.
    for (std::size_t room = 256;; room *= 2) {
        std::vector<char16_t> buffer(room, u'\0');
        info.lpszText = buffer.data();
        const auto got = static_cast<std::size_t>(SendMessage(TTM_GETTEXT, room, reinterpret_cast<LPARAM>(&info)));
        // With room for 256, up to 254 characters are surely complete; 255 may be a cut text, so
        // 512 is tried. The last try is 1048576, whose text is taken even if cut.
        if (got + 1 < room || room >= (1u << 20)) {
            str = CString(buffer.data());
            return;
        }
    }
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT, 0, 0));
}
void CToolTipCtrl::Activate(BOOL bActivate)
{
    SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate), 0);
}
void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}
void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP, 0, 0);
}
