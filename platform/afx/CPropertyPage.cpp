/*
 * Runs a modal sheet of tabbed pages. DoModal builds an empty template in memory, and OnInitDialog
 * then makes every page's window, the tabs and the buttons before the first page shows. A page
 * change has two steps: the old page's OnKillActive saves it and may refuse, then showPage asks
 * the new page and swaps the windows. The index in m_pages, the tab index and m_active must always
 * mean the same page. Page and sheet point at each other, and whichever is destroyed first clears
 * the link.
 */
#include "platform/afx/CPropertyPage.h"

#include "platform/afx/ChildTemplate.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/WindowGeometry.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CMFCPropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate)
    , m_nIDCaption(nIDCaption)
{
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName)
    , m_nIDCaption(nIDCaption)
{
}

// Leaves the sheet's list first, so that the sheet keeps no pointer to a destroyed page.
CPropertyPage::~CPropertyPage()
{
    if (m_pSheet)
        m_pSheet->RemovePage(this);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    // The sheet looks at all its pages again, so clearing one page does not disable Apply while
    // another is still modified.
    if (m_pSheet)
        m_pSheet->pageModified();
}

BOOL CPropertyPage::OnSetActive()
{
    // Its initialisation has just loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// UpdateData gives FALSE when a control's content fails its validation; the sheet takes that as a
// refusal to leave the page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    SetModified(FALSE);
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() { }
void CPropertyPage::OnCancel() { }

BOOL CPropertyPage::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    m_bFirstSetActive = TRUE;
    return result;
}

// FALSE means the message was not handled here and goes on to the sheet.
BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    return m_pSheet ? FALSE : CDialog::PreTranslateMessage(pMsg);
}

bool CPropertyPage::createInSheet(CPropertySheet* sheet)
{
    if (m_hWnd || !sheet || !sheet->m_hWnd)
        return false;
    std::unique_ptr<dzt::afx::ChildTemplate> t = dzt::afx::ChildTemplate::load(m_lpszTemplateName);
    if (!t)
        return false;
    // Set before the window is made, because the page's OnInitDialog runs during creation and may
    // already use its sheet, for instance through SetModified.
    m_pSheet = sheet;
    m_pParentWnd = sheet;
    m_bFirstSetActive = TRUE;
    m_strCaption = t->title().c_str();
    // The template's title stays when there is no caption id or its string does not load.
    if (m_nIDCaption != 0) {
        CString caption;
        if (caption.LoadString(m_nIDCaption))
            m_strCaption = caption;
    }
    HWND h;
    {
        // The hook covers the creation alone and is gone before the result is checked.
        CreationHook hook(this);
        h = ::CreateDialogIndirectParam(t->instance(), t->bytes(), sheet->m_hWnd, &dzt::afx::objectDialogProc, 0);
    }
    // A window counts only if it is also the one attached to this object.
    return h != nullptr && h == m_hWnd;
}

CMFCPropertyPage::CMFCPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption)
{
}

CMFCPropertyPage::~CMFCPropertyPage() = default;

namespace {

// Pixels, not dialog units: layOut hands them straight to SetWindowPos.
constexpr int kMargin = 7, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;

} // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : u"")
    , m_nStartPage(iSelectPage)
{
    m_pParentWnd = pParentWnd;
}

// The window goes while the list is still whole. Clearing the back pointers then keeps a page that
// lives longer from calling RemovePage on a destroyed sheet.
CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
    for (CPropertyPage* page : m_pages)
        page->m_pSheet = nullptr;
}

// Only lists the page; its window and tab are made in OnInitDialog. Null and a page already listed
// are ignored.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage || std::find(m_pages.begin(), m_pages.end(), pPage) != m_pages.end())
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    if (it == m_pages.end())
        return;
    const int index = static_cast<int>(it - m_pages.begin());
    m_pages.erase(it);
    pPage->m_pSheet = nullptr;
    if (m_tab.m_hWnd)
        m_tab.DeleteItem(index);
    // Keeps m_active on the same page: with page 2 active, removing page 0 makes it 1. Removing
    // the active page leaves none active, and no other is shown in its place.
    if (index == m_active)
        m_active = -1;
    else if (index < m_active)
        --m_active;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_hWnd ? GetPage(m_active) : GetPage(static_cast<int>(m_nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_active : static_cast<int>(m_nStartPage); }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return FALSE;
    // Without a window there is nothing to save or show, so the index becomes the start page.
    if (!m_hWnd) {
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_active)
        return TRUE;
    if (CPropertyPage* old = GetPage(m_active); old && !old->OnKillActive())
        return FALSE;
    showPage(nPage);
    // showPage returns nothing; an unchanged m_active tells that the new page refused.
    return m_active == nPage;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? FALSE : SetActivePage(static_cast<int>(it - m_pages.begin()));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText ? lpszText : u"";
    if (m_hWnd)
        SetWindowText(m_strCaption);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd || m_pages.empty())
        return -1;
    // A template without controls. Its size is provisional, as layOut sizes the window from the
    // pages.
    dzt::controls::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 100;
    t.cy = 50;
    t.title = m_strCaption.GetString();
    t.pointSize = 8;
    t.face = u"MS Shell Dlg";
    const dzt::afx::TemplateBlock block(dzt::controls::writeDialogTemplate(t));
    if (!block.get())
        return -1;
    INT_PTR result = -1;
    if (InitModalIndirect(block.get()))
        result = CDialog::DoModal();
    // The block ends with this call, so the pointer to it must not stay behind.
    m_lpDialogTemplate = nullptr;
    m_active = -1;
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CFont* font = GetFont();
    m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), this, AFX_IDC_TAB_CONTROL);
    m_tab.SetFont(font, FALSE);
    int made = 0;
    for (CPropertyPage* page : m_pages) {
        if (!page->createInSheet(this)) {
            dzt::sys::debugOutput("CPropertySheet: a page's template cannot be made");
            continue;
        }
        m_tab.InsertItem(made++, page->GetCaption());
    }
    // One page that fails is enough to end the sheet with -1: its missing tab would shift the
    // later tabs against m_pages.
    if (made != GetPageCount()) {
        EndDialog(-1);
        return TRUE;
    }
    // The buttons start with empty rectangles and get their places in layOut.
    m_ok.Create(u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(), this, IDOK);
    m_cancel.Create(u"Abbrechen", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(), this, IDCANCEL);
    m_apply.Create(u"Übernehmen", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, CRect(), this,
        ID_APPLY_NOW);
    for (CButton* b : { &m_ok, &m_cancel, &m_apply })
        b->SetFont(font, FALSE);
    layOut();
    const int start = m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0;
    // No page is shown yet, so showPage has none to hide and no tab to go back to.
    m_active = -1;
    showPage(start);
    // A page may have marked itself modified while it was made, when there was no Apply button to
    // enable.
    pageModified();
    return TRUE;
}

// Sizes from the inside out: the largest page gives the tab control, and that gives the buttons
// and the window.
void CPropertySheet::layOut()
{
    CSize page;
    for (CPropertyPage* p : m_pages) {
        CRect r;
        p->GetWindowRect(&r);
        page.cx = std::max(page.cx, r.Width());
        page.cy = std::max(page.cy, r.Height());
    }
    CRect tab(0, 0, page.cx, page.cy);
    // TRUE turns the page area into the tab control's outer rectangle, which may begin at negative
    // coordinates; the offset then moves its corner to the margin.
    m_tab.AdjustRect(TRUE, &tab);
    tab.OffsetRect(kMargin - tab.left, kMargin - tab.top);
    ::SetWindowPos(m_tab.m_hWnd, nullptr, tab.left, tab.top, tab.Width(), tab.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CRect display = tab;
    m_tab.AdjustRect(FALSE, &display);
    // Every page fills the same area and lies above the tab control, its sibling, which would
    // otherwise cover it.
    for (CPropertyPage* p : m_pages)
        ::SetWindowPos(p->m_hWnd, HWND_TOP, display.left, display.top, display.Width(), display.Height(),
            SWP_NOACTIVATE);
    const int top = tab.bottom + kMargin;
    int right = tab.right;
    // Placed from the right: with tab.right at 300, Apply starts at 225, Cancel at 144 and OK at
    // 63.
    for (CButton* b : { &m_apply, &m_cancel, &m_ok }) {
        ::SetWindowPos(b->m_hWnd, nullptr, right - kButtonWidth, top, kButtonWidth, kButtonHeight,
            SWP_NOZORDER | SWP_NOACTIVATE);
        right -= kButtonWidth + kButtonGap;
    }
    RECT window { 0, 0, tab.right + kMargin, top + kButtonHeight + kMargin };
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Does not save the old page: callers must have had its OnKillActive agree first. The new page is
// asked before the old one is hidden, so a refusal leaves the display as it was.
void CPropertySheet::showPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !page->m_hWnd || !page->OnSetActive()) {
        // The tab stays with the page that is shown.
        if (m_tab.m_hWnd && m_active >= 0)
            m_tab.SetCurSel(m_active);
        return;
    }
    if (CPropertyPage* old = GetPage(m_active); old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    m_active = index;
    // Selecting a tab by message sends no change notification, so this does not come back through
    // OnTabChanged.
    m_tab.SetCurSel(index);
    page->ShowWindow(SW_SHOW);
}

// Stops at the first refusal; pages applied before it stay applied. Pages that were never shown
// take part too, since their windows exist from the start.
bool CPropertySheet::applyAll()
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->m_hWnd)
            continue;
        if (!page->OnApply()) {
            SetActivePage(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void CPropertySheet::pageModified()
{
    if (!m_apply.m_hWnd)
        return;
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_bModified; });
    m_apply.EnableWindow(any);
}

// Only the active page needs saving here, as the others were saved when they were left.
void CPropertySheet::OnOK()
{
    // A page whose controls do not save keeps the sheet open.
    if (CPropertyPage* page = GetPage(m_active); page && !page->OnKillActive())
        return;
    if (!applyAll())
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (CPropertyPage* page = GetPage(m_active); page && !page->OnKillActive())
        return;
    applyAll();
    pageModified();
}

// OnKillActive is not called, so what stands in the active page's controls is not saved.
void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->OnReset();
    EndDialog(IDCANCEL);
}

// TRUE in pResult makes the tab control keep its current tab. Otherwise OnTabChanged follows and
// can show the new page without saving again.
void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* pResult)
{
    CPropertyPage* page = GetPage(m_active);
    *pResult = page && !page->OnKillActive() ? TRUE : FALSE;
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    showPage(m_tab.GetCurSel());
    *pResult = 0;
}
