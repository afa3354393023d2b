/*
 * Builds a scrolling view out of a dialog template: Create loads the template, makes the dialog
 * with this object hooked to it, then gives it its ID, scroll size and position. OnInitialUpdate
 * later fills the controls through UpdateData and DoDataExchange before the base class updates the
 * view. When creation fails the view disposes of itself, so a caller must not use the pointer
 * after FALSE.
 */
#include "platform/afx/CFormView.h"

#include "platform/afx/CDialog.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/ChildTemplate.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowGeometry.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) { setTemplate(nIDTemplate); }

// Keeps the pointer, not a copy, so the string must stay valid until Create has loaded the
// template. The numeric ID stays 0.
CFormView::CFormView(LPCTSTR lpszTemplateName)
    : m_lpszTemplateName(lpszTemplateName)
{
}

CFormView::~CFormView() = default;

void CFormView::setTemplate(UINT nIDTemplate)
{
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    UINT nID, void* pContext)
{
    std::unique_ptr<dzt::afx::ChildTemplate> t = dzt::afx::ChildTemplate::load(m_lpszTemplateName);
    HWND parent = CWnd::hwndOf(pParentWnd);
    if (!t || !parent || m_hWnd) {
        // As a view whose window cannot be made.
        PostNcDestroy();
        return FALSE;
    }
    // The context reaches OnCreate as it would through CreateEx; a dialog gets none, so the view joins here.
    if (auto* context = static_cast<CCreateContext*>(pContext); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    // The flag lives on the stack because the view may be deleted during creation. In that case no
    // member may be touched any more, not even to reset m_pDeleted, so the flag is tested first.
    bool deleted = false;
    m_pDeleted = &deleted;
    HWND h;
    {
        CreationHook hook(this);
        h = ::CreateDialogIndirectParam(t->instance(), t->bytes(), parent, &dzt::afx::objectDialogProc, 0);
    }
    // A window made and destroyed again has taken the view with it.
    if (deleted)
        return FALSE;
    m_pDeleted = nullptr;
    // Succeeds only if the hook tied this very window to the object; a different window is
    // destroyed before the view is given up.
    if (!h || h != m_hWnd) {
        if (h)
            ::DestroyWindow(h);
        PostNcDestroy();
        return FALSE;
    }
    ::SetWindowLongPtr(h, GWLP_ID, static_cast<LONG_PTR>(nID));
    if (lpszWindowName)
        SetWindowText(lpszWindowName);
    // Dialog units become pixels by the dialog's font, so the window must exist first. With base
    // units of 8 by 16, a template of 100 by 50 units gives 100 * 8 / 4 = 200 by 50 * 16 / 8 = 100
    // pixels.
    RECT units { 0, 0, t->dialogUnits().cx, t->dialogUnits().cy };
    ::MapDialogRect(h, &units);
    SetScrollSizes(MM_TEXT, CSize(units.right, units.bottom));
    ::SetWindowPos(h, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    // WS_VISIBLE is the one bit of dwStyle used here; the other styles come from the template.
    if (dwStyle & WS_VISIBLE)
        ::ShowWindow(h, SW_SHOWNORMAL);
    return TRUE;
}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    return dzt::afx::runDataExchange(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CFormView::DoDataExchange(CDataExchange*) { }

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) { }

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || !pMsg)
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Keys aimed at windows outside this view are left alone, so that its dialog handling does not
    // take them.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
