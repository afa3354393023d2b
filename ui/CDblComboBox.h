#pragma once
// A combo box whose items span several lines (LF ends a line), in alternating
// light shades of the 3D face colour, whose drop-down list stays on its
// monitor and opens upwards when more items fit there.

#include "platform/afx/CComboBox.h"
#include "platform/core/StateRegistration.h"

class CDblComboBox : public CComboBox {
    DECLARE_DYNAMIC(CDblComboBox)
public:
    CDblComboBox();
    ~CDblComboBox() override;

    // The index of the first item with that data; none: WM_CLEAR to the control and -1.
    int SelectItemData(DWORD_PTR value);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // 1 for every pair.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    // Places the drop-down list (its window) above or below the combo box,
    // whichever takes more items inside the nearest monitor; nothing for an empty list.
    void placeDropDown(HWND list);

    // Lines per item; -1 until the owner sets it.
    int m_lineCount = -1;
    COLORREF m_selectionColor;
    COLORREF m_oddColor;
    COLORREF m_evenColor;

protected:
    // TRUE without erasing.
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

namespace dzt::ui {

// The process-wide flag that places a drop-down once per opening.
bool comboDropPlaced();
void resetComboDropPlaced();

} // namespace dzt::ui

extern const dzt::StateRegistration kComboDropPlacedState;
