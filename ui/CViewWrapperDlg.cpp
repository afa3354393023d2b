/*
 * Runs a modal dialog around a single view whose class is known only at run time. DoModal builds
 * the template in memory, and OnInitDialog then creates the view, lets it initialise, measures it
 * and fits the dialog and its OK button around it. OnOK asks the view to save before the dialog
 * may end. The dialog still opens, with the button alone, when no view can be made, so m_pView may
 * be null throughout.
 */
#include "ui/CViewWrapperDlg.h"

#include "base/locale/Translate.h"
#include "platform/afx/CFormView.h"
#include "platform/afx/ChildTemplate.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <string>

namespace {

// The strip below the view is 54 high: the button's 24 plus a margin of 15 above and below it.
constexpr int kButtonWidth = 90, kButtonHeight = 24, kButtonMargin = 15, kButtonArea = 54, kMinButtonEdge = 2;

} // namespace

INT_PTR showViewInDialog(CRuntimeClass* pViewClass, LPCTSTR lpszTitle)
{
    CViewWrapperDlg dlg(nullptr);
    dlg.m_pViewClass = pViewClass;
    dlg.m_strTitle = lpszTitle ? lpszTitle : u"";
    return dlg.DoModal();
}

IMPLEMENT_DYNAMIC(CViewWrapperDlg, CDialog)

BEGIN_MESSAGE_MAP(CViewWrapperDlg, CDialog)
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CViewWrapperDlg::CViewWrapperDlg(CWnd* pParent)
{
    // The base is default-constructed, so the parent is kept here until DoModal hands it to
    // InitModalIndirect.
    m_pParentWnd = pParent;
    m_fontButton.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
}

CViewWrapperDlg::~CViewWrapperDlg() = default;

INT_PTR CViewWrapperDlg::DoModal()
{
    // A popup with caption and modal frame, no system menu.
    const dzt::afx::TemplateBlock block(dzt::afx::popupTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    if (!block.get())
        return -1;
    // Stays -1 when the template is refused, so callers can tell that from OK and cancel.
    INT_PTR result = -1;
    if (InitModalIndirect(block.get(), m_pParentWnd))
        result = CDialog::DoModal();
    // The template memory belongs to `block` and is freed on return, so the dialog must not keep
    // pointing at it.
    m_lpDialogTemplate = nullptr;
    // The view went with the dialog's window.
    m_pView = nullptr;
    return result;
}

CWnd* CViewWrapperDlg::createView()
{
    if (!m_pViewClass)
        return nullptr;
    CObject* object = m_pViewClass->CreateObject();
    if (!object)
        return nullptr;
    // An object that is no window cannot be shown: it goes, as for a class that makes none.
    CWnd* view = DYNAMIC_DOWNCAST(CWnd, object);
    if (!view) {
        delete object;
        return nullptr;
    }
    return view;
}

// Needs a view with a window. A form view reports its own size; in other views a child with
// control ID 0 marks the lower right corner, and without one the outermost edges of the direct
// children decide.
CSize CViewWrapperDlg::wantedSize() const
{
    if (const auto* form = DYNAMIC_DOWNCAST(CFormView, m_pView))
        return form->GetTotalSize();
    HWND view = m_pView->m_hWnd;
    auto edges = [view](HWND child) {
        RECT r {};
        ::GetWindowRect(child, &r);
        POINT bottomRight { r.right, r.bottom };
        ::ScreenToClient(view, &bottomRight);
        return bottomRight;
    };
    if (HWND zero = ::GetDlgItem(view, 0)) {
        const POINT p = edges(zero);
        return CSize(p.x, p.y);
    }
    // Width and height are collected separately: children ending at (200, 50) and (120, 180) give
    // 200 by 180.
    CSize size;
    for (HWND child = ::GetWindow(view, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const POINT p = edges(child);
        size.cx = std::max(size.cx, static_cast<int>(p.x));
        size.cy = std::max(size.cy, static_cast<int>(p.y));
    }
    return size;
}

BOOL CViewWrapperDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pView = createView();
    if (m_pView) {
        // Asked before Create, because after a failure a view object no longer exists and could
        // not be asked.
        const bool deletesItself = m_pView->IsKindOf(RUNTIME_CLASS(CView));
        // The size of 10000 by 10000 is provisional; the view is cut to its wanted size after its
        // initial update.
        if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10000, 10000), this, 0, nullptr)) {
            // A view whose window cannot be made has deleted itself; any other window object is ours.
            if (!deletesItself)
                delete m_pView;
            m_pView = nullptr;
        }
    }
    // A frame window normally sends this message. Here the dialog must, and before measuring,
    // since a view may set up its controls in response.
    if (m_pView)
        m_pView->SendMessage(WM_INITIALUPDATE);
    if (m_pView && m_pView->m_hWnd) {
        const CSize wanted = wantedSize();
        ::MoveWindow(m_pView->m_hWnd, 0, 0, wanted.cx, wanted.cy, TRUE);
    } else {
        m_pView = nullptr;
    }
    SetWindowText(m_strTitle);

    m_btnOK.Create(translateText("OK"), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, kButtonWidth, kButtonHeight),
        this, IDOK);
    m_btnOK.SetFont(&m_fontButton);

    // Without a view the rectangle stays empty and the client area asked for is just the button
    // strip.
    m_rcView.SetRectEmpty();
    if (m_pView)
        m_pView->GetClientRect(&m_rcView);
    CRect window;
    GetWindowRect(&window);
    // Starts as the client area and is widened by caption and borders. A view of 300 by 200 asks
    // for a client area of 300 by 254.
    RECT frame { 0, 0, m_rcView.Width(), m_rcView.Height() + kButtonArea };
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, window.left, window.top, frame.right - frame.left, frame.bottom - frame.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    // In a client area of 300 by 254 the button lies at 195, 215. In one 60 wide the sum would be
    // -45, so the lower limit of 2 keeps the button's left edge visible.
    const int left = std::max(kMinButtonEdge, client.Width() - kButtonWidth - kButtonMargin);
    const int top = std::max(kMinButtonEdge, client.Height() - kButtonHeight - kButtonMargin);
    ::SetWindowPos(m_btnOK.m_hWnd, nullptr, left, top, kButtonWidth, kButtonHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    if (m_pView)
        m_pView->ShowWindow(SW_SHOW);
    return TRUE;
}

void CViewWrapperDlg::OnOK()
{
    if (m_pView && m_pView->m_hWnd) {
        // A view that does not save keeps the dialog open; it has told the user.
        BOOL saved = TRUE;
        // Views that are neither form nor dialog have no data exchange to run here and count as
        // saved.
        if (auto* form = DYNAMIC_DOWNCAST(CFormView, m_pView))
            saved = form->UpdateData(TRUE);
        else if (auto* dialog = DYNAMIC_DOWNCAST(CDialog, m_pView))
            saved = dialog->UpdateData(TRUE);
        if (!saved)
            return;
        // A view deletes itself with its window, so the pointer is cleared at once and nothing
        // later can use it.
        m_pView->DestroyWindow();
        m_pView = nullptr;
    }
    EndDialog(IDOK);
}

// Hands the message on to the default processing instead of a handler of the base class.
void CViewWrapperDlg::OnPaint() { Default(); }

int CViewWrapperDlg::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
