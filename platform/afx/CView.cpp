/*
 * Carries a view from the making of its window to its own deletion. During Create, OnCreate joins
 * the view to the document in the context; WM_INITIALUPDATE later brings the first update. A mouse
 * click makes the view active in its frame. At the end OnDestroy withdraws it from the frame,
 * PostNcDestroy deletes it, and the destructor takes it off its document, so a view must be made
 * with new.
 */
#include "platform/afx/CView.h"

#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/win/WindowState.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    // Tells a Create still running on this object that it may not touch the members any more.
    if (m_pDeleted)
        *m_pDeleted = true;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, void* pContext)
{
    // The window can go while CreateEx runs, for instance when OnCreate answers -1, and the view
    // is then deleted with it. The flag lives on the stack because no member could be read after
    // that.
    bool deleted = false;
    m_pDeleted = &deleted;
    const BOOL made = CreateEx(0, lpszClassName ? lpszClassName : AFX_WNDFRAMEORVIEW, lpszWindowName,
        dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        CWnd::hwndOf(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
    if (deleted)
        return FALSE;
    // The flag ends with this call; a pointer left behind would have the destructor write to a
    // dead stack frame.
    m_pDeleted = nullptr;
    if (!made) {
        // The window never existed, so no PostNcDestroy came: the view goes as it would with its window.
        PostNcDestroy();
        return FALSE;
    }
    return TRUE;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) { }

// Acts just for the view that is being activated and has a window; a deactivation changes nothing
// here.
void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (!bActivate || pActivateView != this || !m_hWnd)
        return;
    // The focus stays on a control of the view.
    HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus))
        ::SetFocus(m_hWnd);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Runs after the window's last message; nothing may use the view after this call.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base goes first, so a view whose creation fails here never joins the document.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (lpCreateStruct && lpCreateStruct->lpCreateParams) {
        // The creation parameter is cast unchecked: whoever passes a pContext to Create must pass
        // a CCreateContext.
        auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
        if (context->m_pCurrentDoc)
            context->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    // A frame never routes to a view whose window is gone.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Comes before OnDraw so that what an override sets on the context holds for the drawing.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // When the base refuses activation, the frame's active view stays as it is.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    // A click makes the view its frame's active view.
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}
