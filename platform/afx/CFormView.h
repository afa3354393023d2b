#pragma once
// A view made from a dialog template of the resource chain: a child dialog
// window (DS_CONTROL) whose total scroll size is the template's size in
// pixels, with the data exchange of dialogs and the dialog manager's keys.

#include "platform/afx/CScrollView.h"

class CDataExchange;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    ~CFormView() override;

    // The template's window as a child at the rectangle (the class name is not
    // used); FALSE, and the view deletes itself, when no module of the chain
    // has the template or it cannot be made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, void* pContext = nullptr) override;

    // Loads the controls (FALSE) or saves and checks them (TRUE); FALSE when the exchange failed.
    virtual BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Loads the controls, then updates the view.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // Keys for the view's controls go through the dialog manager.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT GetTemplateId() const { return m_nIDHelp; }

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);
    virtual void DoDataExchange(CDataExchange* pDX);
    // The view's template is chosen after construction (a class made by its runtime record).
    void setTemplate(UINT nIDTemplate);

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;

private:
    DECLARE_MESSAGE_MAP()
};
