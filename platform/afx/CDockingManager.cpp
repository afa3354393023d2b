/*
 * Keeps a frame's docked panes in rows and places their windows. The rows of all four sides share
 * one list, in the order they were opened, and each walk picks out the side it needs. DockPane and
 * RemovePane change the list and renumber the panes but move no window; that happens at the next
 * AdjustDockingLayout. The list holds plain pointers and deletes no pane, so a pane must be
 * removed before it is destroyed.
 */
#include "platform/afx/CDockingManager.h"

#include "platform/afx/CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockingManager, CObject)

CDockingManager::CDockingManager() = default;
CDockingManager::~CDockingManager() = default;

BOOL CDockingManager::DockPane(CBasePane* pBar, DWORD dwAlignment)
{
    if (!pBar)
        return FALSE;
    DWORD align = (dwAlignment ? dwAlignment : pBar->GetCurrentAlignment()) & CBRS_ALIGN_ANY;
    // One side: the first bit of the order top, bottom, left, right.
    for (DWORD side : { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT }) {
        if (align & side) {
            align = side;
            break;
        }
    }
    if (!align || !(align & m_dwEnabledAlignment))
        return FALSE;
    // Checked before the style is changed, so a refused pane keeps its old alignment.
    for (const Row& row : m_rows)
        if (std::find(row.panes.begin(), row.panes.end(), pBar) != row.panes.end())
            return FALSE;
    pBar->SetPaneStyle((pBar->GetPaneStyle() & ~CBRS_ALIGN_ANY) | align);
    Row* last = nullptr;
    for (Row& row : m_rows)
        if (row.alignment == align)
            last = &row;
    // An exclusive last row takes no company: with the top rows A and B, B exclusive, a plain pane
    // C opens a third row even though A might have room.
    if (!last || pBar->IsExclusiveRow() || last->panes.front()->IsExclusiveRow()) {
        m_rows.push_back(Row { align, {}, CRect() });
        // Taken anew, since push_back may have moved the rows in memory.
        last = &m_rows.back();
    }
    last->panes.push_back(pBar);
    pBar->m_pDockSite = m_pParentWnd;
    renumber();
    return TRUE;
}

BOOL CDockingManager::RemovePane(CBasePane* pBar)
{
    for (auto row = m_rows.begin(); row != m_rows.end(); ++row) {
        auto it = std::find(row->panes.begin(), row->panes.end(), pBar);
        if (it == row->panes.end())
            continue;
        row->panes.erase(it);
        // No empty row stays in the list; DockPane relies on this when it reads the front pane.
        // Erasing ends the use of the iterator, hence the return below.
        if (row->panes.empty())
            m_rows.erase(row);
        pBar->m_pDockSite = nullptr;
        pBar->m_nDockRow = -1;
        renumber();
        return TRUE;
    }
    return FALSE;
}

// Counts each side from 0: rows opened as top, left, top get the numbers 0, 0 and 1.
void CDockingManager::renumber()
{
    for (DWORD side : { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT }) {
        int index = 0;
        for (Row& row : m_rows) {
            if (row.alignment != side)
                continue;
            for (CBasePane* pane : row.panes)
                pane->m_nDockRow = index;
            ++index;
        }
    }
}

void CDockingManager::AdjustDockingLayout(CRect& rect)
{
    for (DWORD side : { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT }) {
        const bool horz = (side & CBRS_ORIENT_HORZ) != 0;
        for (Row& row : m_rows) {
            if (row.alignment != side)
                continue;
            // The thickest visible pane decides. A row whose panes are all hidden gets 0 and takes
            // no room, but keeps its place and number.
            int thickness = 0;
            for (CBasePane* pane : row.panes) {
                if (!pane->IsVisible())
                    continue;
                CSize size = pane->CalcFixedLayout(pane->IsExclusiveRow(), horz);
                thickness = std::max(thickness, static_cast<int>(horz ? size.cy : size.cx));
            }
            // Never more than the room that is left.
            thickness = std::min(thickness, static_cast<int>(horz ? rect.Height() : rect.Width()));
            // Each row is cut from what the earlier ones left: in a client area 600 high, a first
            // top row of 30 covers 0 to 30 and the next begins at 30.
            switch (side) {
            case CBRS_ALIGN_TOP: row.rect = CRect(rect.left, rect.top, rect.right, rect.top + thickness); rect.top += thickness; break;
            case CBRS_ALIGN_BOTTOM: row.rect = CRect(rect.left, rect.bottom - thickness, rect.right, rect.bottom); rect.bottom -= thickness; break;
            case CBRS_ALIGN_LEFT: row.rect = CRect(rect.left, rect.top, rect.left + thickness, rect.bottom); rect.left += thickness; break;
            default: row.rect = CRect(rect.right - thickness, rect.top, rect.right, rect.bottom); rect.right -= thickness; break;
            }
            int pos = horz ? row.rect.left : row.rect.top;
            const int end = horz ? row.rect.right : row.rect.bottom;
            for (CBasePane* pane : row.panes) {
                if (!pane->IsVisible())
                    continue;
                CSize size = pane->CalcFixedLayout(pane->IsExclusiveRow(), horz);
                // Panes line up from the left or top and the last ones give way: lengths of 200
                // and 300 in a row of 400 become 200 and 200, and a third pane gets 0.
                int length = std::clamp(static_cast<int>(horz ? size.cx : size.cy), 0, end - pos);
                CRect r = horz ? CRect(pos, row.rect.top, pos + length, row.rect.bottom)
                               : CRect(row.rect.left, pos, row.rect.right, pos + length);
                pos += length;
                ::SetWindowPos(pane->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                    SWP_NOZORDER | SWP_NOACTIVATE);
                if (auto* p = dynamic_cast<CPane*>(pane))
                    p->m_rectRecentDocked = r;
            }
        }
    }
}

// The pointers lead into the list itself and hold only until a pane is docked or removed.
// dwAlignment must name a single side, as a combination equals no row's alignment.
std::vector<const CDockingManager::Row*> CDockingManager::GetRows(DWORD dwAlignment) const
{
    std::vector<const Row*> out;
    for (const Row& row : m_rows)
        if (row.alignment == (dwAlignment & CBRS_ALIGN_ANY))
            out.push_back(&row);
    return out;
}

std::vector<CBasePane*> CDockingManager::GetPanes() const
{
    std::vector<CBasePane*> out;
    for (const Row& row : m_rows)
        out.insert(out.end(), row.panes.begin(), row.panes.end());
    return out;
}
