#pragma once
// The class library's tooltip over "tooltips_class32": tools for windows (by
// handle, their mouse messages watched) or for rectangles of a window (by id).

#include "platform/afx/CWnd.h"
#include "platform/controls/CommCtrl.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A topmost popup owned by the parent.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // nIDTool 0: the tool is the window itself; else the rectangle of it (its client area without one).
    BOOL AddTool(
        CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, const RECT* lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const;
    void Activate(BOOL bActivate);
    void RelayEvent(LPMSG lpMsg);
    void Pop();

private:
    TOOLINFO toolOf(CWnd* pWnd, UINT_PTR nIDTool) const;
};
