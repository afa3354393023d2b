#pragma once
// The feature pack's tasks pane: a dockable pane with a list of tasks (a text
// and a command each) one under the other, its background and each task drawn
// by the manager. A click on a task sends its command to the frame.

#include "platform/afx/CBasePane.h"

#include <memory>
#include <vector>

class CMFCTasksPaneTask : public CObject {
    DECLARE_DYNAMIC(CMFCTasksPaneTask)
public:
    CMFCTasksPaneTask(LPCTSTR lpszName, UINT uiCommandID);
    ~CMFCTasksPaneTask() override;
    CString m_strName;
    UINT m_uiCommandID = 0;
    CRect m_rect;
    // CLR_INVALID: the manager's colour.
    COLORREF m_clrText = CLR_INVALID;
    COLORREF m_clrTextHot = CLR_INVALID;
};

class CMFCTasksPane : public CDockablePane {
    DECLARE_DYNCREATE(CMFCTasksPane)
public:
    CMFCTasksPane();
    ~CMFCTasksPane() override;
    // The index of the new task.
    int AddTask(LPCTSTR lpszTaskName, UINT uiCommandID);
    int GetTaskCount() const { return static_cast<int>(m_tasks.size()); }
    CMFCTasksPaneTask* GetTask(int iIndex) const;
    void DoPaint(CDC* pDC) override;
    static constexpr int kTaskHeight = 20;

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void layoutTasks();
    std::vector<std::unique_ptr<CMFCTasksPaneTask>> m_tasks;
    int m_iHighlighted = -1;
    DECLARE_MESSAGE_MAP()
};
