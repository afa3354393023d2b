#pragma once
// Property pages and the sheet that holds them. A page is a dialog template
// of the resource chain made as a child dialog of the sheet (DS_CONTROL); it
// loads its controls when it becomes active and saves them when it stops
// being active (a failed save keeps it active). The sheet is a modal dialog
// of its own with a tab control (one tab per page, the template's caption),
// OK, Cancel and Apply: OK and Apply save the active page and apply every
// page; Apply is enabled while a page is marked modified.

#include "platform/afx/CButton.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CTabCtrl.h"

#include <vector>

class CPropertySheet;

constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The general window creation as well as the dialog's.
    using CDialog::Create;
    using CWnd::Create;

    // Marks the page changed (the sheet enables Apply) or unchanged.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    // The page becomes active: the controls are loaded again (not at its first activation,
    // which follows its initialisation). FALSE keeps the page from showing.
    virtual BOOL OnSetActive();
    // Another page or the sheet's end: the controls are saved; FALSE keeps the page active.
    virtual BOOL OnKillActive();
    // OK or Apply: OnOK, then the page is unchanged. FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    virtual void OnReset();
    // The page's part of OK and Cancel: nothing here (the page does not end a dialog).
    void OnOK() override;
    void OnCancel() override;
    // The dialog's initialisation (controls loaded) and the page counts as loaded.
    BOOL OnInitDialog() override;
    // Inside a sheet the sheet's dialog manager takes the keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CPropertySheet* GetSheet() const { return m_pSheet; }
    // The tab's text: the caption string resource, else the template's caption.
    CString GetCaption() const { return m_strCaption; }

protected:
    UINT m_nIDCaption = 0;
    CString m_strCaption;
    BOOL m_bModified = FALSE;
    BOOL m_bFirstSetActive = TRUE;

private:
    friend class CPropertySheet;
    // The page's window as a child of the sheet; false when its template cannot be made.
    bool createInSheet(CPropertySheet* sheet);
    CPropertySheet* m_pSheet = nullptr;
    DECLARE_MESSAGE_MAP()
};

// The feature pack's page: a property page as far as used.
class CMFCPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CMFCPropertyPage)
public:
    explicit CMFCPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CMFCPropertyPage() override;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCTSTR pszCaption = nullptr, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // The sheet does not own its pages.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // nullptr for an index out of range.
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // FALSE when the index names no page or a page refused to change.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    CTabCtrl* GetTabControl() { return &m_tab; }
    void SetTitle(LPCTSTR lpszText);

    // -1 when no page can be made or the sheet's template cannot be built.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnApplyNow();
    void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);

private:
    friend class CPropertyPage;
    // Apply for every made page; false (that page active) when one refused.
    bool applyAll();
    void pageModified();
    void showPage(int index);
    void layOut();

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    UINT m_nStartPage = 0;
    int m_active = -1;
    CTabCtrl m_tab;
    CButton m_ok;
    CButton m_cancel;
    CButton m_apply;
    DECLARE_MESSAGE_MAP()
};
