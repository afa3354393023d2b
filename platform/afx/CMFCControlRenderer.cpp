/*
 * Loads a bitmap and draws one of the images in it into a rectangle as nine separately stretched
 * parts. Create must succeed before Draw does anything. Draw pairs the rectangles of
 * GetSourceParts and GetTargetParts by index, which works because both are cut by the same helper
 * in the same order. A vertical flip is done once, by rewriting the bitmap in Create, so drawing
 * has no case for it.
 */
#include "platform/afx/CMFCControlRenderer.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCControlRenderer, CObject)

CMFCControlRendererInfo::CMFCControlRendererInfo() = default;

CMFCControlRendererInfo::CMFCControlRendererInfo(
    LPCTSTR lpszBitmapResID, const CRect& rtImage, const CRect& rtCorners, const CRect& rtSides, const CRect& rtInner)
    : m_strBmpResID(lpszBitmapResID)
    , m_rectImage(rtImage)
    , m_rectCorners(rtCorners)
    , m_rectSides(rtSides)
    , m_rectInter(rtInner)
{
}

CMFCControlRendererInfo::~CMFCControlRendererInfo() = default;

CMFCControlRenderer::CMFCControlRenderer() = default;
CMFCControlRenderer::~CMFCControlRenderer() = default;

BOOL CMFCControlRenderer::Create(const CMFCControlRendererInfo& params, BOOL bFlipvert)
{
    // Drops the earlier bitmap, so the object can be created again. If the load below fails, the
    // new parameters stay but IsValid is FALSE.
    CleanUp();
    m_Params = params;
    m_bFlipvert = bFlipvert;
    if (m_Params.m_strBmpResID.IsEmpty() || !m_bitmap.LoadBitmap(m_Params.m_strBmpResID))
        return FALSE;
    BITMAP bm {};
    m_bitmap.GetBitmap(&bm);
    m_sizeBitmap = CSize(bm.bmWidth, bm.bmHeight);
    if (m_Params.m_rectImage.IsRectEmpty())
        m_Params.m_rectImage = CRect(0, 0, bm.bmWidth, bm.bmHeight);
    if (bFlipvert) {
        // The flipped copy: rows in reverse order.
        CDC src, dst;
        src.CreateCompatibleDC(nullptr);
        dst.CreateCompatibleDC(nullptr);
        CBitmap flipped;
        flipped.CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr);
        CBitmap* oldSrc = src.SelectObject(&m_bitmap);
        CBitmap* oldDst = dst.SelectObject(&flipped);
        // Copies row by row: in a bitmap 10 rows high, row 0 goes to row 9 and row 9 to row 0.
        for (int y = 0; y < bm.bmHeight; ++y)
            dst.BitBlt(0, bm.bmHeight - 1 - y, bm.bmWidth, 1, &src, 0, y, SRCCOPY);
        // Both bitmaps leave their DCs first, as GDI does not delete a selected bitmap. Detach
        // then hands the handle to m_bitmap, so the destructor of flipped does not delete it.
        src.SelectObject(oldSrc);
        dst.SelectObject(oldDst);
        m_bitmap.DeleteObject();
        m_bitmap.Attach(flipped.Detach());
    }
    return TRUE;
}

int CMFCControlRenderer::GetImageCount() const
{
    const int h = m_Params.m_rectImage.Height();
    if (!IsValid() || h <= 0)
        return 0;
    // Whole images only: a bitmap 50 high with images of 16 from the top gives 3.
    return (m_sizeBitmap.cy - m_Params.m_rectImage.top) / h;
}

void CMFCControlRenderer::CleanUp()
{
    m_bitmap.DeleteObject();
    m_sizeBitmap = CSize();
    m_Params = CMFCControlRendererInfo();
    m_bFlipvert = FALSE;
}

namespace {

// Nine parts of `r` cut by margins (left, top, right, bottom), limited to the rectangle.
void cut(const CRect& r, const CRect& m, CRect parts[9])
{
    const int x0 = r.left, x3 = r.right, y0 = r.top, y3 = r.bottom;
    // The left margin wins when the space is short. For 0 to 10 with margins of 6 and 6, x1 is 6
    // and x2 is max(4, 6) = 6: the middle is empty and the right part is 4 wide. Rows work alike.
    const int x1 = std::min(x0 + m.left, x3), x2 = std::max(x3 - m.right, x1);
    const int y1 = std::min(y0 + m.top, y3), y2 = std::max(y3 - m.bottom, y1);
    const int xs[4] = { x0, x1, x2, x3 };
    const int ys[4] = { y0, y1, y2, y3 };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            parts[row * 3 + col] = CRect(xs[col], ys[row], xs[col + 1], ys[row + 1]);
}

} // namespace

void CMFCControlRenderer::GetSourceParts(UINT index, CRect parts[9]) const
{
    CRect image = m_Params.m_rectImage;
    // With images 16 high, index 2 moves the rectangle down by 32.
    image.OffsetRect(0, static_cast<int>(index) * image.Height());
    cut(image, m_Params.m_rectCorners, parts);
}

void CMFCControlRenderer::GetTargetParts(const CRect& rect, CRect parts[9]) const
{
    const CRect& c = m_Params.m_rectCorners;
    const CRect& s = m_Params.m_rectSides;
    // Sides given: they set the width of the edge parts in the target.
    const CRect margins = s.IsRectNull() ? c : s;
    cut(rect, margins, parts);
    const CRect& in = m_Params.m_rectInter;
    // Only the interior is inset, not the edge parts. Insets larger than it leave zero width or
    // height, never a reversed rectangle, and Draw skips the part.
    parts[4].DeflateRect(in.left, in.top, in.right, in.bottom);
    if (parts[4].right < parts[4].left)
        parts[4].right = parts[4].left;
    if (parts[4].bottom < parts[4].top)
        parts[4].bottom = parts[4].top;
}

void CMFCControlRenderer::Draw(CDC* pDC, CRect rect, UINT index, BYTE alpha)
{
    if (!pDC || !IsValid() || static_cast<int>(index) >= GetImageCount() || rect.IsRectEmpty())
        return;
    CRect from[9], to[9];
    GetSourceParts(index, from);
    GetTargetParts(rect, to);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&m_bitmap);
    for (int i = 0; i < 9; ++i) {
        // An empty part is normal, for example with a corner margin of zero; the others are still
        // drawn.
        if (from[i].IsRectEmpty() || to[i].IsRectEmpty())
            continue;
        if (m_Params.m_clrTransparent != CLR_INVALID) {
            TransparentBlt(pDC->GetSafeHdc(), to[i].left, to[i].top, to[i].Width(), to[i].Height(), mem.GetSafeHdc(),
                from[i].left, from[i].top, from[i].Width(), from[i].Height(), m_Params.m_clrTransparent);
        } else if (alpha < 255) {
            BLENDFUNCTION blend { AC_SRC_OVER, 0, alpha, 0 };
            AlphaBlend(pDC->GetSafeHdc(), to[i].left, to[i].top, to[i].Width(), to[i].Height(), mem.GetSafeHdc(),
                from[i].left, from[i].top, from[i].Width(), from[i].Height(), blend);
        } else {
            pDC->StretchBlt(to[i].left, to[i].top, to[i].Width(), to[i].Height(), &mem, from[i].left, from[i].top,
                from[i].Width(), from[i].Height(), SRCCOPY);
        }
    }
    // Takes m_bitmap out of the DC again, since a bitmap can be selected into only one DC at a
    // time and the next draw needs it.
    mem.SelectObject(old);
}
