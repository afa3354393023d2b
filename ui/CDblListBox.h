#pragma once
// A list box whose items may span several lines (LF ends a line) and carry a
// picture in front of the text; rows in alternating light shades of the 3D
// face colour, the selection framed in the highlight colour. The owner
// creates it owner-drawn (variable, with strings) and fills the pictures.

#include "platform/afx/CListBox.h"
#include "platform/core/CArray.h"

namespace Gdiplus {
class Image;
}

class CDblListBox : public CListBox {
    DECLARE_DYNAMIC(CDblListBox)
public:
    CDblListBox();
    // Deletes the pictures (ResetContent).
    ~CDblListBox() override;

    // The item and its picture (the following pictures move up one place);
    // an index that names no item deletes nothing and answers LB_ERR.
    int DeleteString(UINT nIndex);
    // Deletes every picture and, when the window exists, every item.
    void ResetContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // 1 for every pair.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    // Lines per item; 0 counts the lines of each item's text.
    int m_lineCount = 0;
    COLORREF m_selectionColor;
    COLORREF m_highlightColor;
    COLORREF m_oddColor;
    COLORREF m_evenColor;
    COLORREF m_oddDisabledColor;
    COLORREF m_evenDisabledColor;
    // Picture of item i (owned); a null element or an item beyond the array has none.
    CArray<Gdiplus::Image*, Gdiplus::Image*> m_pictures;

protected:
    // A disabled empty list gets an empty item; fills with the colour the next row would get.
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    Gdiplus::Image* pictureOf(int index) const;
};

namespace dzt::ui {

// COLOR_3DFACE lightened toward white by percent, per channel c + (255 - c) * p / 100, truncated.
COLORREF faceShade(int percent);
// shadeColor(30, blendColors70to30(COLOR_WINDOW, COLOR_HIGHLIGHT)).
COLORREF listSelectionColor();

} // namespace dzt::ui
