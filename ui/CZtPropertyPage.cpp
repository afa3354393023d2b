/*
 * Gives property pages a language-dependent template and a bold heading. The heading font is a
 * member because the control uses it without owning it, so it must live as long as the page's
 * window.
 */
#include "ui/CZtPropertyPage.h"

#include "base/locale/CLangResourceGuard.h"
#include "platform/gdi/FontFlags.h"

IMPLEMENT_DYNCREATE(CZtPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZtPropertyPage, CPropertyPage)
END_MESSAGE_MAP()

CZtPropertyPage::CZtPropertyPage()
    : CPropertyPage(0U)
{
    // No template: the dialog base's name stays empty.
    m_lpszTemplateName = nullptr;
    m_nIDHelp = 0;
}

CZtPropertyPage::CZtPropertyPage(UINT nIDTemplate)
    : CPropertyPage(nIDTemplate)
{
}

CZtPropertyPage::~CZtPropertyPage() = default;

// Goes past the page's dialog creation, so no template is needed.
BOOL CZtPropertyPage::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, void* pContext)
{
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CZtPropertyPage::OnInitDialog()
{
    CLangResourceGuard guard;
    CDialog::OnInitDialog();
    // Frees the font of an earlier initialisation, as the member can hold one handle.
    m_fontHeading.DeleteObject();
    // The positive 21 is a cell height, not a character height.
    m_fontHeading.CreateFont(21, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STRING_PRECIS,
        CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, FF_ROMAN | DEFAULT_PITCH, u"Arial");
    if (CWnd* heading = GetDlgItem(kHeadingId)) {
        heading->SetFont(&m_fontHeading);
        heading->RedrawWindow();
    }
    return TRUE;
}
