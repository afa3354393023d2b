#pragma once
// The class library's view: a child window that shows a document. It is made
// ready by WM_INITIALUPDATE (OnInitialUpdate, which updates it), paints
// through OnDraw, hears of activation from its frame, passes the commands it
// does not take to its document, and deletes itself after its window is gone.

#include "platform/afx/CDC.h"
#include "platform/afx/CWnd.h"

class CDocument;
class CFrameWnd;

constexpr UINT WM_INITIALUPDATE = 0x0364;

// What a frame hands to the views it makes (only the document is used here).
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    // A child window (the class "AfxFrameOrView90ud" when none is named); with
    // a context the view joins its document while it is created. When the
    // window cannot be made the view deletes itself, as it does when its window goes.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, void* pContext = nullptr) override;

    // nullptr when the view shows no document.
    CDocument* GetDocument() const { return m_pDocument; }

    // Once, after the view was made: updates it.
    virtual void OnInitialUpdate();
    // Its document changed (pSender: the view that changed it); redraws the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // The frame made this view (bActivate) or another one active; an activated view takes the focus.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CView();
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;
    // Set while a Create runs, so it knows whether the view went.
    bool* m_pDeleted = nullptr;
    friend class CDocument;

private:
    DECLARE_MESSAGE_MAP()
};
