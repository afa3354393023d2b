/*
 * Replaces a frame window's title bar with a pane that paints icon, title and three buttons
 * itself. Mouse input is sorted by HitTest: hits on caption and icon are passed to the frame as
 * non-client messages or open the system menu, while the buttons handle their own clicks. Button
 * clicks and menu choices return as commands, which OnCommand posts to the frame as system
 * commands. Pictures and background come from CdorVisualManager when it is current. The frame's
 * owner has to report activation and maximising through setActive and setMaximized.
 */
#include "ui/CdorCaptionBar.h"

#include "base/locale/ProgramFolders.h"
#include "base/locale/Translate.h"
#include "base/region/CRegionManager.h"
#include "platform/afx/CContextMenuManager.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMemDC.h"
#include "platform/afx/CWinAppEx.h"
#include "platform/core/CException.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/Cursors.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "ui/CdorVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CdorCaptionBarButton, CMFCButton)
IMPLEMENT_DYNCREATE(CdorCaptionBar, CPane)

namespace {

// The last system command the bar hands to its frame.
constexpr UINT kLastSystemCommand = 61824;

// Null under another manager; the callers then draw no button picture, use the general bar
// background or fall back to the button's own size.
CdorVisualManager* dorManager()
{
    return dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
}

// Converts the window's screen rectangle to client coordinates of `parent`; both corners are
// mapped in one call.
CRect windowRectIn(const CWnd& wnd, HWND parent)
{
    CRect r;
    wnd.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

} // namespace

CdorCaptionBarButton::CdorCaptionBarButton()
{
    // Drawn by DrawItem and OnDraw alone.
    m_bDrawFocus = FALSE;
}

CdorCaptionBarButton::~CdorCaptionBarButton() = default;

// The command is stored as the window's control ID, which Windows sends along with a click, so
// changing it changes what the button does. Before the window exists there is nowhere to store it
// and the call has no effect.
void CdorCaptionBarButton::SetCommand(UINT nCommand)
{
    if (m_hWnd)
        ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nCommand));
}

void CdorCaptionBarButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_BUTTON) {
        OutputDebugString(u"CdorCaptionBarButton::DrawItem: not a button's owner drawing\n");
        return;
    }
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!pDC)
        return;
    const CRect rect(lpDrawItemStruct->rcItem);
    CMemDC memDC(*pDC, rect);
    CDC& dc = memDC.GetDC();
    CdorVisualManager* manager = dorManager();
    // Copies the piece of frame background that lies behind the button, so that the button looks
    // transparent. The position within the parent serves as the source position.
    if (manager && manager->m_dcFrameBackground.GetSafeHdc() && GetParent()) {
        const CRect inParent = windowRectIn(*this, GetParent()->m_hWnd);
        dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &manager->m_dcFrameBackground, inParent.left,
            inParent.top, SRCCOPY);
    }
    OnDraw(&dc, rect, lpDrawItemStruct->itemState);
}

void CdorCaptionBarButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CdorVisualManager* manager = dorManager();
    const UINT command = GetCommand();
    if (!manager || command == 0)
        return;
    // 1 is pressed, 2 highlighted and 0 normal. Pressed is tested first because a pressed button
    // is usually under the mouse as well.
    const int state = (uiState & ODS_SELECTED) ? 1 : IsHighlighted() ? 2 : 0;
    manager->DrawCaptionButton(pDC, rect, state, command);
}

BEGIN_MESSAGE_MAP(CdorCaptionBar, CPane)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CdorCaptionBar::CdorCaptionBar() = default;

CdorCaptionBar::~CdorCaptionBar()
{
    // Destroyed here, while the bar's own members and handlers still exist.
    if (m_hWnd)
        DestroyWindow();
    // The bar owns the icon it was given through SetIcon.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

// Sets a lower limit, not the final height: CalcFixedLayout still takes the icon or the title font
// when that is taller.
void CdorCaptionBar::setCaptionHeight(int nHeight)
{
    if (nHeight == m_nMinHeight)
        return;
    m_nMinHeight = nHeight;
    RecalcLayout();
}

void CdorCaptionBar::setCaptionFont(const LOGFONT* pLogFont)
{
    if (!pLogFont)
        return;
    // The font object can hold one handle, so the old font goes before the new one is made.
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(pLogFont);
}

void CdorCaptionBar::setActive(BOOL bActive)
{
    // Compares truth values, so 1 and another non-zero value count as the same state and cause no
    // repaint.
    if ((bActive != FALSE) == (m_bActive != FALSE))
        return;
    m_bActive = bActive;
    if (m_hWnd)
        Invalidate();
}

void CdorCaptionBar::setMaximized(BOOL bMaximized)
{
    // Done before the comparison below, so command and tooltip are set even when the state itself
    // is unchanged.
    m_btnMaximize.SetCommand(bMaximized ? SC_RESTORE : SC_MAXIMIZE);
    m_btnMaximize.SetTooltip(bMaximized ? u"Restore down" : u"Maximize");
    if ((bMaximized != FALSE) == (m_bMaximized != FALSE))
        return;
    m_bMaximized = bMaximized;
    if (m_hWnd)
        Invalidate();
}

// Takes over ownership of the icon: the bar destroys it when another replaces it or the bar itself
// goes. Null removes the icon.
void CdorCaptionBar::SetIcon(HICON hIcon)
{
    // Cleared first, so an icon whose size cannot be read does not keep its predecessor's. DoPaint
    // and HitTest treat a size of 0 as no icon.
    m_nIconWidth = 0;
    m_nIconHeight = 0;
    // Setting the icon the bar holds keeps it.
    if (m_hIcon && m_hIcon != hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
    if (!hIcon)
        return;
    ICONINFO info;
    if (!::GetIconInfo(hIcon, &info))
        return;
    // An icon without a colour bitmap keeps size 0 and is therefore not drawn.
    if (info.hbmColor) {
        BITMAP bm {};
        if (::GetObject(info.hbmColor, sizeof(bm), &bm)) {
            m_nIconWidth = bm.bmWidth;
            m_nIconHeight = bm.bmHeight;
        }
    }
    // The bitmaps were handed out for the size only.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
}

COLORREF CdorCaptionBar::GetCaptionTextColor() const
{
    return ::GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
}

BOOL CdorCaptionBar::CreateCaptionBar(CWnd* pParentWnd, UINT nID)
{
    return Create(pParentWnd, nID);
}

BOOL CdorCaptionBar::Create(CWnd* pParentWnd, UINT nID)
{
    // Has to come before the window is made, because m_dwStyle is part of the creation style and
    // PreCreateWindow looks for exactly this alignment and border.
    SetPaneStyle(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM);
    SetControlBarStyle(0);
    // Without CS_DBLCLKS Windows would send no double-click messages to the bar, and
    // PreTranslateMessage could not pass them to the frame.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    if (!CWnd::Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | m_dwStyle, CRect(0, 0, 0, 0),
            pParentWnd, nID))
        return FALSE;

    loadIcon(nID);

    CString title;
    // The parent's title goes first; the string resource with the bar's own ID is the substitute.
    // SetWindowText then reaches OnSetText, which stores the title.
    if (pParentWnd)
        pParentWnd->GetWindowText(title);
    if (title.IsEmpty())
        title.LoadString(nID);
    if (!title.IsEmpty())
        SetWindowText(title);

    NONCLIENTMETRICS metrics;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // setCaptionHeight later changes m_nMinHeight alone; m_nCaptionHeight stays the width of the
    // icon's area.
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYCAPTION);
    m_nMinHeight = m_nCaptionHeight;
    LOGFONT font = metrics.lfCaptionFont;
    font.lfHeight = -16;
    font.lfWeight = 700;
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&font);

    const CRect buttonRect(0, 0, ::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
    struct {
        CdorCaptionBarButton& button;
        UINT command;
        LPCTSTR tooltip;
    } const buttons[] = {
        { m_btnClose, static_cast<UINT>(SC_CLOSE), u"Schließen" },
        { m_btnMaximize, static_cast<UINT>(SC_MAXIMIZE), u"Maximieren" },
        { m_btnMinimize, static_cast<UINT>(SC_MINIMIZE), u"Minimieren" },
    };
    // A button that cannot be made does not fail the bar, but placeButtons then leaves the others
    // where they are, since it needs the full set.
    for (const auto& b : buttons) {
        if (b.button.Create(u"", WS_CHILD | WS_VISIBLE, buttonRect, this, b.command))
            b.button.SetTooltip(CString(translateTextW(b.tooltip)));
    }
    return TRUE;
}

// Looks in the support folder for an icon file named after the product, then for one named after
// the product version, and last for an icon resource with the bar's ID.
void CdorCaptionBar::loadIcon(UINT nID)
{
    HICON icon = nullptr;
    CString folder;
    getSupportFolder(folder);
    std::optional<CString> file = dzt::locale::existingFile(folder + getProductName() + u".ico");
    if (!file)
        file = dzt::locale::existingFile(folder + getProductVersionName() + u".ico");
    if (file) {
        // A file that exists decides the matter: if it cannot be loaded, the resource is not
        // tried.
        icon = static_cast<HICON>(::LoadImage(nullptr, *file, IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    } else {
        const LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(nID));
        if (HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON))
            icon = static_cast<HICON>(::LoadImage(module, name, IMAGE_ICON, 32, 32, 0));
    }
    if (!icon)
        return;
    SetIcon(icon);
    // The frame receives the same handle, not a copy. The bar goes on owning it, so replacing the
    // icon through SetIcon also destroys the one the frame was given.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// Takes screen coordinates and answers with the non-client code a real title bar would give, so
// the result can be passed on to the frame. Points outside the bar give HTNOWHERE, and parts of it
// with no special meaning HTCAPTION.
LRESULT CdorCaptionBar::HitTest(CPoint point)
{
    if (!m_hWnd)
        return HTNOWHERE;
    CPoint inBar = point;
    ::ScreenToClient(m_hWnd, &inBar);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(inBar))
        return HTNOWHERE;
    // The icon's area is as wide as the system caption is high, whatever the width of the icon.
    if (m_hIcon && m_nIconWidth > 0 && m_nIconHeight > 0 && CRect(0, 0, m_nCaptionHeight, m_nMinHeight).PtInRect(inBar))
        return HTSYSMENU;
    for (CdorCaptionBarButton* button : { &m_btnClose, &m_btnMaximize, &m_btnMinimize }) {
        if (!button->m_hWnd || !(button->GetStyle() & WS_VISIBLE))
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        // A button that holds the mouse capture counts as hit wherever the cursor is on the bar,
        // so a click in progress is not taken for a drag of the caption.
        if (!rect.PtInRect(point) && ::GetCapture() != button->m_hWnd)
            continue;
        // The code follows the present command, not the button: the middle button carries
        // SC_MAXIMIZE or SC_RESTORE, and both answer HTMAXBUTTON.
        switch (button->GetCommand()) {
        case SC_CLOSE:
            return HTCLOSE;
        case SC_MINIMIZE:
            return HTMINBUTTON;
        case SC_MAXIMIZE:
        case SC_RESTORE:
            return HTMAXBUTTON;
        case SC_CONTEXTHELP:
            return HTHELP;
        default:
            return HTCAPTION;
        }
    }
    return HTCAPTION;
}

CWnd* CdorCaptionBar::parentFrame() const
{
    return GetParentFrame();
}

// Shows the frame's own system menu at a screen position. Without a frame, a position or a menu it
// does nothing.
void CdorCaptionBar::ShowSystemMenu(const POINT* pPoint)
{
    CWnd* frame = parentFrame();
    if (!frame || !pPoint)
        return;
    HMENU menu = ::GetSystemMenu(frame->m_hWnd, FALSE);
    if (!menu)
        return;
    ::SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    // The entries follow m_bMaximized, so they are right only if setMaximized is kept up to date.
    // A maximised frame offers Restore, one that is not offers Size, Move and Maximize.
    const UINT off = MF_BYCOMMAND | MF_GRAYED | MF_DISABLED;
    const UINT on = MF_BYCOMMAND | MF_ENABLED;
    ::EnableMenuItem(menu, SC_SIZE, m_bMaximized ? off : on);
    ::EnableMenuItem(menu, SC_MOVE, m_bMaximized ? off : on);
    ::EnableMenuItem(menu, SC_MAXIMIZE, m_bMaximized ? off : on);
    ::EnableMenuItem(menu, SC_RESTORE, m_bMaximized ? on : off);
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (!app) {
        OutputDebugString(u"CdorCaptionBar::ShowSystemMenu: no CWinAppEx application shows the menu\n");
        return;
    }
    // The bar is the owner that receives the menu's messages, so the chosen entry arrives in
    // OnCommand and goes on to the frame.
    app->GetContextMenuManager()->ShowPopupMenu(menu, pPoint->x, pPoint->y, this, TRUE, TRUE, FALSE);
}

BOOL CdorCaptionBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // Create sets exactly this combination, so the bottom border it asks for is taken away here,
    // from the pane's style and from the window's.
    if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)) {
        m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
        cs.style &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    }
    return CPane::PreCreateWindow(cs);
}

BOOL CdorCaptionBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    // The range runs from 61440 (SC_SIZE) to 61824. SC_CLOSE, 61536, lies within it; ordinary menu
    // commands below it go to the base.
    if (command >= SC_SIZE && command <= kLastSystemCommand) {
        // Posted rather than sent, so the button's click handling is over before the frame closes
        // and takes the bar and its buttons with it.
        if (CWnd* frame = parentFrame())
            frame->PostMessage(WM_SYSCOMMAND, command, 0);
        return TRUE;
    }
    return CPane::OnCommand(wParam, lParam);
}

BOOL CdorCaptionBar::PreTranslateMessage(MSG* pMsg)
{
    if (CPane::PreTranslateMessage(pMsg))
        return TRUE;
    // Only the mouse buttons on the caption and the icon are the bar's.
    const UINT message = pMsg->message;
    // Other messages take the normal way to their window.
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_LBUTTONDBLCLK)
        return FALSE;
    CWnd* frame = parentFrame();
    if (!frame)
        return TRUE;
    // Reads the cursor's screen position, since the message may be addressed to a child and then
    // carries that child's coordinates.
    POINT cursor {};
    ::GetCursorPos(&cursor);
    const LRESULT hit = HitTest(cursor);
    // A button must receive its clicks itself, so the message is left to it.
    if (hit != HTCAPTION && hit != HTSYSMENU)
        return FALSE;
    const LPARAM position = MAKELPARAM(cursor.x, cursor.y);
    // Pressing on the icon opens the menu at the bar's lower left corner. On the caption the frame
    // gets a non-client press, from which Windows starts moving the window.
    if (message == WM_LBUTTONDOWN) {
        if (hit == HTSYSMENU) {
            CRect rect;
            GetWindowRect(&rect);
            const POINT corner { rect.left, rect.bottom };
            ShowSystemMenu(&corner);
        } else {
            frame->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), position);
        }
    } else {
        // Passing on the double click lets the frame treat it as one on a real title bar, where it
        // maximises or restores.
        frame->SendMessage(message == WM_LBUTTONUP ? WM_NCLBUTTONUP : WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit),
            position);
    }
    return TRUE;
}

// Keeps the title in m_strTitle, from which DoPaint draws, and does not pass the text to the
// default processing.
LRESULT CdorCaptionBar::OnSetText(WPARAM, LPARAM lParam)
{
    try {
        const auto* text = reinterpret_cast<LPCTSTR>(lParam);
        m_strTitle = text ? CString(text) : CString();
        Invalidate();
    } catch (CException* e) {
        // The exception must not leave a window message handler, so a failed copy is reported as
        // FALSE to the sender.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CdorCaptionBar::OnSize(UINT nType, int cx, int cy)
{
    CPane::OnSize(nType, cx, cy);
    placeButtons();
}

void CdorCaptionBar::placeButtons()
{
    if (!m_btnMinimize.m_hWnd || !m_btnMaximize.m_hWnd || !m_btnClose.m_hWnd || !m_hWnd)
        return;
    CSize picture(0, 0);
    if (CdorVisualManager* manager = dorManager())
        picture = manager->m_sizeCaptionButton;
    // Without a picture size from the manager the close button's present size serves for each of
    // the buttons.
    if (picture == CSize(0, 0)) {
        CRect closeRect;
        m_btnClose.GetWindowRect(&closeRect);
        picture = closeRect.Size();
    }
    CRect client;
    GetClientRect(&client);
    const int height = client.Height();
    CRect rect;
    // A picture that fits is centred vertically: 30 by 20 in a bar 26 high gets its top at 3.
    if (picture.cy <= height)
        rect = CRect(0, (height - picture.cy) / 2, picture.cx, (height - picture.cy) / 2 + picture.cy);
    else
        rect = CRect(1, 1, picture.cy - 1, picture.cy - 1);
    rect.OffsetRect(client.Width() - rect.right + rect.left, 0);
    // Placed from the right edge leftwards with a gap of 1. In a bar 500 wide, buttons 30 wide
    // start at 470 (close), 439 (maximise) and 408 (minimise).
    for (CdorCaptionBarButton* button : { &m_btnClose, &m_btnMaximize, &m_btnMinimize }) {
        ::SetWindowPos(button->m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
            SWP_NOZORDER | SWP_NOACTIVATE);
        rect.OffsetRect(-(rect.Width() + 1), 0);
    }
}

void CdorCaptionBar::OnContextMenu(CWnd*, CPoint pos)
{
    const LRESULT hit = HitTest(pos);
    if (hit == HTCAPTION || hit == HTSYSMENU)
        ShowSystemMenu(&pos);
}

void CdorCaptionBar::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The bar is a child window and cannot carry out a system command itself, so the command is
    // redirected to the frame with its parameter.
    if (CWnd* frame = parentFrame())
        frame->PostMessage(WM_SYSCOMMAND, nID, lParam);
}

CSize CdorCaptionBar::CalcFixedLayout(BOOL, BOOL)
{
    int textHeight = 0;
    // A screen device context is enough for measuring the font, so this also works before the bar
    // is shown.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&m_fontCaption);
    TEXTMETRIC tm {};
    if (dc.GetTextMetrics(&tm))
        textHeight = tm.tmHeight;
    dc.SelectObject(old);
    // The width of 32767 asks for the whole row. The height is the largest of the three: icon 32,
    // text 19 and minimum 23 give 32.
    return CSize(32767, std::max({ m_nIconHeight, textHeight, m_nMinHeight }));
}

void CdorCaptionBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Paints into memory and copies the result to the screen when memDC ends, which avoids flicker
    // between background and text.
    CMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    // The frame background of the style; under another manager its bar background.
    if (CdorVisualManager* manager = dorManager())
        manager->DrawFrameBackground(&dc, this, clip, clip, FALSE);
    else
        CMFCVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, clip);

    CFont* old = dc.SelectObject(&m_fontCaption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetCaptionTextColor());
    dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    CRect text = client;
    if (m_hIcon && m_nIconWidth > 0 && m_nIconHeight > 0) {
        // Centres the icon in its area without going past the left edge: an icon 32 wide at a
        // caption height of 22 would start at -5 and is drawn at 0.
        const int x = std::max(0, (m_nCaptionHeight - m_nIconWidth) / 2);
        const int y = std::max(0, (client.Height() - m_nIconHeight) / 2);
        ::DrawIconEx(dc.GetSafeHdc(), x, y, m_hIcon, m_nIconWidth, m_nIconHeight, 0, nullptr, DI_NORMAL);
        // The title starts 6 pixels after the icon's width, at 38 for an icon 32 wide.
        text.left = client.left + 6 + m_nIconWidth;
        if (m_btnMinimize.m_hWnd)
            text.right = windowRectIn(m_btnMinimize, m_hWnd).left - 1;
    }
    if (!m_strTitle.IsEmpty()) {
        text.right += 6;
        dc.DrawText(m_strTitle, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // Takes m_fontCaption out of the context again, because a font that is still selected must not
    // be deleted, as setCaptionFont does.
    dc.SelectObject(old);
}

BOOL CdorCaptionBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The base's answer stands, whether or not the section could be made.
    saveDockingState(lpszProfileName, nIndex, uiID);
    return CBasePane::SaveState(lpszProfileName, nIndex, uiID);
}
