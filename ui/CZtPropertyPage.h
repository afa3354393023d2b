#pragma once
// The base of the host's property pages: its template comes from the current
// language module, control 30199 (when the page has one) shows its heading in
// a large bold font, and the page can also be made as an ordinary child window.

#include "platform/afx/CGdiObject.h"
#include "platform/afx/CPropertyPage.h"

class CZtPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CZtPropertyPage)
public:
    static constexpr int kHeadingId = 30199;

    // A page without template (for creation by the runtime class).
    CZtPropertyPage();
    explicit CZtPropertyPage(UINT nIDTemplate);
    ~CZtPropertyPage() override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    // The general window creation with exactly these arguments; TRUE when the window was made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, void* pContext = nullptr) override;
    using CPropertyPage::Create;
    // The dialog's initialisation (not the page's) and the heading font, in the language module's scope.
    BOOL OnInitDialog() override;

    CFont m_fontHeading;
};
