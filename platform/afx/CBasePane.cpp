/*
 * Creates, measures, paints and saves the bar windows that dock on a frame. WM_PAINT and the idle
 * message come in through the message map and end in the virtual DoPaint and OnUpdateCmdUI, which
 * derived panes override. The style word kept at creation steers the rest: its alignment bits give
 * the orientation, its border bits decide whether a border is drawn. The dock site pointer is
 * shared by layout, command updates and saving, and the destructor uses it to leave the row.
 */
#include "platform/afx/CBasePane.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/win/WindowGeometry.h"
#include "platform/registry/CSettingsStore.h"

IMPLEMENT_DYNAMIC(CBasePane, CWnd)
IMPLEMENT_DYNCREATE(CPane, CBasePane)
IMPLEMENT_DYNCREATE(CDockablePane, CPane)

namespace {

int menuFontHeight()
{
    // A DC without a window is the screen's, so the height can be measured before any pane has a
    // window.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&afxGlobalData.fontRegular);
    int height = dc.GetTextExtent(CString(u"Ag")).cy;
    // The shared font must be out of the DC before the DC is released.
    dc.SelectObject(old);
    return height;
}

} // namespace

BEGIN_MESSAGE_MAP(CBasePane, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
END_MESSAGE_MAP()

CBasePane::CBasePane() = default;
CBasePane::~CBasePane()
{
    // A pane that goes before its frame leaves its row.
    if (m_pDockSite)
        m_pDockSite->GetDockingManager()->RemovePane(this);
}

BOOL CBasePane::IsHorizontal() const
{
    DWORD align = GetCurrentAlignment();
    // CBRS_TOP is 0x2800: its alignment is 0x2000, which is in CBRS_ORIENT_HORZ (0xA000), so TRUE.
    // CBRS_LEFT gives 0x1000, so FALSE. No alignment at all counts as horizontal.
    return align == 0 || (align & CBRS_ORIENT_HORZ) != 0;
}

BOOL CBasePane::IsVisible() const
{
    // Reads the pane's own style bit, so a pane shown inside a hidden frame still answers TRUE.
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

CSize CBasePane::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The stretched direction asks for 32767, the other for 0: a class with content has to
    // override this to get any thickness.
    if (!bStretch)
        return CSize(0, 0);
    return bHorz ? CSize(32767, 0) : CSize(0, 32767);
}

void CBasePane::RecalcLayout()
{
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        frame->RecalcLayout();
}

CFrameWnd* CBasePane::GetDockSiteFrameWnd() const
{
    // Can be null when there is neither a dock site nor a parent frame; callers test for it.
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

void CBasePane::OnUpdateCmdUI(CFrameWnd*, BOOL) { }

void CBasePane::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    // The background goes first, since it would paint over the border.
    manager->OnFillBarBackground(pDC, this, client, clip);
    if (m_dwStyle & CBRS_BORDER_ANY)
        manager->OnDrawBarBorder(pDC, this, client);
}

BOOL CBasePane::createPane(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    // Splits one style word in two. WS_CHILD | WS_VISIBLE | CBRS_TOP (0x50002800) leaves 0x2800 as
    // the pane style and, with WS_CLIPSIBLINGS added, 0x54000000 for the window. Both members are
    // set before the window exists, so messages sent during its creation already find them.
    m_dwStyle = dwStyle & CBRS_ALL;
    m_dwControlBarStyle = dwControlBarStyle;
    // The gripper bit would read as a window frame.
    DWORD windowStyle = (dwStyle & ~CBRS_ALL & 0xFFFF0000u) | WS_CHILD | WS_CLIPSIBLINGS;
    return CWnd::Create(AFX_WND, u"", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CBasePane::OnPaint()
{
    CPaintDC dc(this);
    dzt::afx::PaintSubject subject(this);
    DoPaint(&dc);
}

BOOL CBasePane::OnEraseBkgnd(CDC*)
{
    // DoPaint covers the whole pane.
    return TRUE;
}

LRESULT CBasePane::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM)
{
    // Without a frame there is no command route to ask, and the items keep their states.
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
    return 0;
}

BOOL CBasePane::SaveState(LPCTSTR, int, UINT)
{
    return TRUE;
}

CPane::CPane() = default;
CPane::~CPane() = default;

BOOL CPane::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    return createPane(pParentWnd, dwStyle, nID, dwControlBarStyle);
}

void CPane::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

CSize CPane::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // With the default borders this is 12 by 4; stretched along a horizontal row it becomes 32767
    // by 4, the length replacing the border sum.
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CString CPane::paneSectionName(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // A null profile counts as an empty one. Profile "Bars-" with index 5 gives "Bars-Pane-5";
    // with identifier 0x1F as well it gives "Bars-Pane-51f".
    const CString profile = lpszProfileName ? CString(lpszProfileName) : CString();
    CString name;
    if (uiID == static_cast<UINT>(-1))
        name.Format(u"%sPane-%d", profile, nIndex);
    else
        name.Format(u"%sPane-%d%x", profile, nIndex, uiID);
    return name;
}

BOOL CPane::saveDockingState(LPCTSTR lpszProfileName, int& nIndex, UINT uiID)
{
    // The index is a reference: SaveState then hands the base the control identifier too, not -1.
    if (nIndex == -1)
        nIndex = GetDlgCtrlID();
    CSettingsStore store(FALSE, FALSE);
    if (!store.CreateKey(paneSectionName(lpszProfileName, nIndex, uiID)))
        return FALSE;
    // A pane that is not docked, or has no window, skips this and writes the values remembered
    // from before.
    if (m_pDockSite && m_hWnd) {
        CRect rect;
        // The rectangle comes in screen coordinates and is mapped to the frame's client area, so
        // moving the frame does not change what is saved.
        GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, m_pDockSite->m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
        m_rectRecentDocked = rect;
        m_dwRecentAlignment = GetCurrentAlignment();
        m_nRecentRowIndex = m_nDockRow;
    }
    store.Write(u"ID", GetDlgCtrlID());
    store.Write(u"RectRecentFloat", static_cast<const RECT&>(m_rectRecentFloat));
    store.Write(u"RectRecentDocked", static_cast<const RECT&>(m_rectRecentDocked));
    store.Write(u"RecentFrameAlignment", static_cast<int>(m_dwRecentAlignment));
    store.Write(u"RecentRowIndex", m_nRecentRowIndex);
    store.Write(u"IsFloating", static_cast<int>(IsFloating()));
    store.Write(u"MRUWidth", m_nMRUWidth);
    store.Write(u"PinState", static_cast<int>(m_bPinState));
    // TRUE says that the section could be made; the answers of the single writes are not part of
    // it.
    return TRUE;
}

BOOL CPane::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The base's answer stands, whether or not the section could be made.
    saveDockingState(lpszProfileName, nIndex, uiID);
    return CBasePane::SaveState(lpszProfileName, nIndex, uiID);
}

CDockablePane::CDockablePane() = default;
CDockablePane::~CDockablePane() = default;

BOOL CDockablePane::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    // A control-bar style of 0 means all four abilities (0xF). A pane with none of them gets that
    // through SetControlBarStyle after creation.
    return CPane::Create(pParentWnd, dwStyle, nID,
        dwControlBarStyle ? dwControlBarStyle : AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE | AFX_CBRS_CLOSE);
}

int CDockablePane::GetCaptionHeight() const
{
    return menuFontHeight() + 6;
}

CRect CDockablePane::GetCaptionRect() const
{
    // The rectangle is in client coordinates and is not cut to the client area, so in a very low
    // pane it reaches below the bottom edge.
    CRect client;
    GetClientRect(&client);
    client.bottom = client.top + GetCaptionHeight();
    return client;
}

void CDockablePane::SetActive(BOOL bActive)
{
    // An unchanged state returns early and saves a repaint.
    if (m_bActive == bActive)
        return;
    m_bActive = bActive;
    if (m_hWnd)
        Invalidate();
}

CSize CDockablePane::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // Takes the full length whether or not stretching is asked for. With the default size of 200,
    // a pane above or below the view wants 32767 by 200, one beside it 200 by 32767.
    return bHorz ? CSize(32767, m_nPaneSize) : CSize(m_nPaneSize, 32767);
}

void CDockablePane::DoPaint(CDC* pDC)
{
    // The base fills the whole client area, so it has to run before the caption is drawn.
    CPane::DoPaint(pDC);
    CRect caption = GetCaptionRect();
    // Called even for a pane without a title: it draws the caption bar as well as answering the
    // text colour.
    COLORREF text = CMFCVisualManager::GetInstance()->OnDrawPaneCaption(pDC, this, m_bActive, caption, CRect());
    CString title;
    GetWindowText(title);
    if (title.IsEmpty())
        return;
    CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    caption.DeflateRect(4, 0);
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX shows an ampersand in the
    // title as it is.
    pDC->DrawText(title, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
}
