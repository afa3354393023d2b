#pragma once
// A modal dialog built in memory that shows one view of a class made by its
// runtime record, sized to the view, with an OK button at its lower right. OK
// (or Enter) lets the view save its data and stays open when that fails; Esc
// and the close command end the dialog without saving.

#include "platform/afx/CButton.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CRect.h"

// Runs the dialog for a view of that class with that caption; the modal result
// (1 OK, 2 cancelled, -1 when the dialog cannot be made). A class that cannot
// make an object, or whose object is no window, shows no view.
INT_PTR showViewInDialog(CRuntimeClass* pViewClass, LPCTSTR lpszTitle);

class CViewWrapperDlg : public CDialog {
    DECLARE_DYNAMIC(CViewWrapperDlg)
public:
    explicit CViewWrapperDlg(CWnd* pParent = nullptr);
    ~CViewWrapperDlg() override;

    // -1 when the template in memory cannot be built or the dialog not made.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CRuntimeClass* m_pViewClass = nullptr;
    CWnd* m_pView = nullptr;
    CString m_strTitle;
    CRect m_rcView;

protected:
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    CFont m_fontButton;
    CButton m_btnOK;
    DECLARE_MESSAGE_MAP()

private:
    // The view's object from the class, or nullptr (an object that is no window is deleted).
    CWnd* createView();
    CSize wantedSize() const;
};
