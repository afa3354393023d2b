/*
 * Stacks the tasks as fixed-height rows below the caption, paints them through the visual manager
 * and sends a task's command on a click. Painting, mouse movement and clicks all call layoutTasks
 * first, because the rows follow the current client width and are placed nowhere else. The
 * highlighted row is kept as an index into the task list, and a change of it repaints the pane.
 */
#include "platform/afx/CMFCTasksPane.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCVisualManager.h"

IMPLEMENT_DYNAMIC(CMFCTasksPaneTask, CObject)
IMPLEMENT_DYNCREATE(CMFCTasksPane, CDockablePane)

CMFCTasksPaneTask::CMFCTasksPaneTask(LPCTSTR lpszName, UINT uiCommandID)
    : m_strName(lpszName ? lpszName : u"")
    , m_uiCommandID(uiCommandID)
{
}

CMFCTasksPaneTask::~CMFCTasksPaneTask() = default;

BEGIN_MESSAGE_MAP(CMFCTasksPane, CDockablePane)
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMFCTasksPane::CMFCTasksPane() = default;
CMFCTasksPane::~CMFCTasksPane() = default;

int CMFCTasksPane::AddTask(LPCTSTR lpszTaskName, UINT uiCommandID)
{
    // The list holds pointers, so a task returned earlier by GetTask keeps its address when the
    // vector grows.
    m_tasks.push_back(std::make_unique<CMFCTasksPaneTask>(lpszTaskName, uiCommandID));
    if (m_hWnd)
        Invalidate();
    return GetTaskCount() - 1;
}

CMFCTasksPaneTask* CMFCTasksPane::GetTask(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetTaskCount() ? m_tasks[static_cast<size_t>(iIndex)].get() : nullptr;
}

void CMFCTasksPane::layoutTasks()
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    // With a caption height of 18 the first row spans 22 to 42 and the second 42 to 62. PtInRect
    // counts the shared edge for the lower row only, so a point hits at most one task.
    int y = client.top + GetCaptionHeight() + 4;
    for (auto& task : m_tasks) {
        task->m_rect = CRect(client.left + 8, y, client.right - 8, y + kTaskHeight);
        y += kTaskHeight;
    }
}

void CMFCTasksPane::DoPaint(CDC* pDC)
{
    CDockablePane::DoPaint(pDC);
    CRect work;
    GetClientRect(&work);
    work.top += GetCaptionHeight();
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    manager->OnFillTasksPaneBackground(pDC, work);
    layoutTasks();
    CFont* old = pDC->SelectObject(&afxGlobalData.fontUnderline);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetTaskCount(); ++i) {
        CMFCTasksPaneTask* task = m_tasks[static_cast<size_t>(i)].get();
        const BOOL hot = i == m_iHighlighted;
        manager->OnDrawTask(pDC, task, nullptr, hot, FALSE);
        COLORREF colour = hot ? task->m_clrTextHot : task->m_clrText;
        pDC->SetTextColor(colour == CLR_INVALID ? afxGlobalData.clrHilite : colour);
        CRect r = task->m_rect;
        pDC->DrawText(task->m_strName, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
}

void CMFCTasksPane::OnMouseMove(UINT, CPoint point)
{
    layoutTasks();
    int hit = -1;
    for (int i = 0; i < GetTaskCount(); ++i)
        if (m_tasks[static_cast<size_t>(i)]->m_rect.PtInRect(point))
            hit = i;
    if (hit != m_iHighlighted) {
        m_iHighlighted = hit;
        Invalidate();
    }
}

void CMFCTasksPane::OnLButtonUp(UINT, CPoint point)
{
    layoutTasks();
    for (auto& task : m_tasks) {
        if (!task->m_rect.PtInRect(point) || !task->m_uiCommandID)
            continue;
        // The function returns right after sending, so a handler that adds tasks cannot upset the
        // iteration. A task with command 0 ignores clicks.
        if (CFrameWnd* frame = GetDockSiteFrameWnd())
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(task->m_uiCommandID, 0));
        return;
    }
}
