#pragma once
// Points, sizes and rectangles as Win32 lays them out, and the rectangle
// functions of the user library. A rectangle holds its left and top edges but
// not its right and bottom ones; one whose right is not beyond its left (or
// bottom beyond top) is empty.

#include "platform/core/WinTypes.h"

#include <algorithm>

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// FALSE for a null rectangle.
inline BOOL SetRect(LPRECT r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT { left, top, right, bottom };
    return TRUE;
}

inline BOOL SetRectEmpty(LPRECT r)
{
    return SetRect(r, 0, 0, 0, 0);
}

// TRUE for a null rectangle too.
inline BOOL IsRectEmpty(const RECT* r)
{
    return !r || r->right <= r->left || r->bottom <= r->top;
}

inline BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

inline BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

inline BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

// The overlap of a and b; an empty result is stored as (0, 0, 0, 0) and answers FALSE.
inline BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out)
        return FALSE;
    if (!a || !b) {
        *out = RECT {};
        return FALSE;
    }
    RECT r { std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom) };
    if (IsRectEmpty(&r)) {
        *out = RECT {};
        return FALSE;
    }
    *out = r;
    return TRUE;
}

// The smallest rectangle holding both; an empty one does not count. FALSE when the result is empty.
inline BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out)
        return FALSE;
    const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        *out = RECT {};
        return FALSE;
    }
    if (aEmpty || bEmpty) {
        *out = aEmpty ? *b : *a;
        return TRUE;
    }
    *out = RECT { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom) };
    return TRUE;
}

inline BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
