/*
 * The longer parts of the rectangle arithmetic. The binary operators copy this rectangle, change
 * the copy and return it, leaving both operands as they were. Coordinates are plain int sums with
 * no check for overflow.
 */
#include "platform/afx/CRect.h"

#include <utility>

// Null leaves the rectangle unchanged; DeflateRect does the same.
void CRect::InflateRect(LPCRECT lpRect)
{
    if (lpRect)
        InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Negative amounts move an edge inwards, which is how the four-value DeflateRect works. Edges may
// cross, as nothing is normalised here.
void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::DeflateRect(LPCRECT lpRect)
{
    if (lpRect)
        DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
{
    if (!lpRectSrc1) {
        SetRectEmpty();
        return FALSE;
    }
    // Worked out in a local copy, so either source may be this rectangle itself.
    CRect result(lpRectSrc1);
    CRect cut;
    // Only a cut that spans the first rectangle fully along one side leaves a rectangle.
    if (lpRectSrc2 && cut.IntersectRect(lpRectSrc1, lpRectSrc2)) {
        // Full width: (0, 0, 100, 50) without (0, 0, 100, 20) leaves (0, 20, 100, 50). A cut
        // across the middle touches neither edge and changes nothing. A cut of the whole makes top
        // equal bottom, which the empty test below catches.
        if (cut.left == result.left && cut.right == result.right) {
            if (cut.top == result.top)
                result.top = cut.bottom;
            else if (cut.bottom == result.bottom)
                result.bottom = cut.top;
        } else if (cut.top == result.top && cut.bottom == result.bottom) {
            if (cut.left == result.left)
                result.left = cut.right;
            else if (cut.right == result.right)
                result.right = cut.left;
        }
    }
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

CRect CRect::operator+(POINT point) const
{
    CRect r(*this);
    r.OffsetRect(point);
    return r;
}

CRect CRect::operator-(POINT point) const
{
    CRect r(*this);
    r -= point;
    return r;
}

CRect CRect::operator+(SIZE size) const
{
    CRect r(*this);
    r.OffsetRect(size);
    return r;
}

CRect CRect::operator-(SIZE size) const
{
    CRect r(*this);
    r -= size;
    return r;
}

CRect CRect::operator+(LPCRECT lpRect) const
{
    CRect r(*this);
    r.InflateRect(lpRect);
    return r;
}

CRect CRect::operator-(LPCRECT lpRect) const
{
    CRect r(*this);
    r.DeflateRect(lpRect);
    return r;
}

// Without an overlap the result is the empty rectangle, as IntersectRect sets it; its BOOL is not
// needed.
CRect CRect::operator&(const RECT& rect2) const
{
    CRect r;
    r.IntersectRect(this, &rect2);
    return r;
}

CRect CRect::operator|(const RECT& rect2) const
{
    CRect r;
    r.UnionRect(this, &rect2);
    return r;
}
