/*
 * Holds a document's title, path and list of views, and passes updates on to those views. AddView
 * and RemoveView change the list and the view's m_pDocument together, then report through
 * OnChangedViewList. The views are not owned: the destructor only clears their pointer.
 */
#include "platform/afx/CDocument.h"

#include "platform/afx/CView.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : u""; }

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : u"";
    // ReverseFind answers -1 for no match, so a bare "a.txt" is kept whole from index 0.
    int cut = std::max(m_strPathName.ReverseFind(u'\\'), m_strPathName.ReverseFind(u'/'));
    SetTitle(m_strPathName.Mid(cut + 1));
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    // A view shows one document.
    if (pView->m_pDocument && pView->m_pDocument != this)
        pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Starts at 1 because position 0 would be the null that ends the walk.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t { 1 });
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(rPosition);
    if (index == 0 || index > m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    // With two views, position 1 gives the first and moves to 2; position 2 gives the second and
    // moves to null.
    rPosition = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_views[index - 1];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A copy: a view may leave the list while it updates.
    const std::vector<CView*> views = m_views;
    // Looked up in the live list each time, since an earlier OnUpdate may have removed the view.
    for (CView* view : views)
        if (view != pSender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList() { }
