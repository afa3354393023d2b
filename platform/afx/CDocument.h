#pragma once
// The class library's document as far as its views need it: title, path,
// modified flag, the list of its views and updating them. Commands a view
// does not take come here before they go to the frame.

#include "platform/afx/CCmdTarget.h"
#include "platform/core/CString.h"
#include "platform/core/Position.h"

#include <vector>

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument();
    // Its views stay; they no longer name the document.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Also sets the title to the path's file name (after the last "\" or "/").
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // A view already in the list, or null, is not added again.
    void AddView(CView* pView);
    // A view not in the list changes nothing.
    void RemoveView(CView* pView);
    // Positions are 1-based indices; null ends the walk.
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view but the sender, in the order they were added.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // Called after a view came or went.
    virtual void OnChangedViewList();

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};
