#pragma once
// The frame's docking manager: the docked panes in rows along each side of the
// frame, the row nearest the edge first. An exclusive pane has a row of its
// own; the others share the last row of their side. The layout takes the top
// and bottom rows across the whole client area, then the left and right
// columns between them, and answers what is left for the client view.

#include "platform/afx/CBasePane.h"

#include <vector>

enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };

class CDockingManager : public CObject {
    DECLARE_DYNAMIC(CDockingManager)
public:
    CDockingManager();
    ~CDockingManager() override;

    void Create(CFrameWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
    // Recorded only: panes do not float here.
    void SetDockingMode(AFX_DOCK_TYPE dockMode) { m_dockMode = dockMode; }
    AFX_DOCK_TYPE GetDockingMode() const { return m_dockMode; }
    // The sides panes may dock at (CBRS_ALIGN_ bits); DockPane refuses the others.
    void EnableDocking(DWORD dwDockStyle) { m_dwEnabledAlignment = dwDockStyle & CBRS_ALIGN_ANY; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }

    // Docks the pane at the side of its pane style (or dwAlignment); false when
    // the pane has no side or already is docked.
    BOOL DockPane(CBasePane* pBar, DWORD dwAlignment = 0);
    // Out of its row (an emptied row goes); false when it was not docked.
    BOOL RemovePane(CBasePane* pBar);
    // Lays the rows out inside rect, which answers the rest.
    void AdjustDockingLayout(CRect& rect);

    struct Row {
        DWORD alignment = 0;
        std::vector<CBasePane*> panes;
        CRect rect;
    };
    // The rows of one side (CBRS_ALIGN_TOP, ...), nearest the edge first.
    std::vector<const Row*> GetRows(DWORD dwAlignment) const;
    // Every docked pane in docking order of its side.
    std::vector<CBasePane*> GetPanes() const;

private:
    void renumber();
    CFrameWnd* m_pParentWnd = nullptr;
    AFX_DOCK_TYPE m_dockMode = DT_STANDARD;
    DWORD m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    std::vector<Row> m_rows;
};
