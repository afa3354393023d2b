#pragma once
// Dialogs of the class library over the dialog templates and the modal loop,
// and the data-exchange frame: a failing exchange puts the focus on its
// control and UpdateData answers FALSE.

#include "platform/afx/CWnd.h"
#include "platform/controls/Dialogs.h"

#include <functional>

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // A template in memory for the next DoModal (with the instance its
    // resources come from); false for a null template.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // The end code; -1 when the template is not found or the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Modeless; false when the template is not found or the dialog cannot be made.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    // Loads the controls (FALSE) or saves and checks them (TRUE); FALSE when the exchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

private:
    HWND ownerWindow() const;
    // Where the template lives (the resource chain's module), or nullptr when it is not found.
    HINSTANCE templateInstance() const;
    friend class CDataExchange;
    DECLARE_MESSAGE_MAP()
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control of that id, remembered for Fail; an exchange for an id the
    // dialog lacks fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // The focus to the last prepared control (an edit with its whole text
    // selected), then a user exception.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

namespace dzt::afx {

// One exchange over the window's controls (a dialog's or a form view's
// UpdateData); FALSE when it failed: a failing control has told the user and
// has the focus, anything else is shown as an internal failure.
BOOL runDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate, const std::function<void(CDataExchange*)>& exchange);

} // namespace dzt::afx

// The control's object subclasses the control once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Whole numbers: a text that is not one shows the class library's prompt and fails.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
