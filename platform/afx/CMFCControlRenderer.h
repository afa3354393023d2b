#pragma once
// A picture cut into nine parts and stretched over a rectangle: the corners
// keep their size, the sides stretch along their edge, the interior both
// ways. The images of one bitmap lie one below the other, each the size of
// the image rectangle. The bitmap is a named resource found through the
// resource chain (AfxFindResourceHandle).

#include "platform/afx/CDC.h"
#include "platform/core/CString.h"

class CMFCControlRendererInfo {
public:
    CMFCControlRendererInfo();
    CMFCControlRendererInfo(LPCTSTR lpszBitmapResID, const CRect& rtImage, const CRect& rtCorners,
        const CRect& rtSides = CRect(), const CRect& rtInner = CRect());
    ~CMFCControlRendererInfo();
    CMFCControlRendererInfo(const CMFCControlRendererInfo&) = default;
    CMFCControlRendererInfo& operator=(const CMFCControlRendererInfo&) = default;

    CString m_strBmpResID;
    // An empty image rectangle takes the whole bitmap as one image.
    CRect m_rectImage;
    // Margins (left, top, right, bottom) of the fixed corners.
    CRect m_rectCorners;
    // Widths of the side parts in the target; empty: the corners'.
    CRect m_rectSides;
    // Margins the interior keeps from the corners in the target.
    CRect m_rectInter;
    COLORREF m_clrTransparent = CLR_INVALID;
    BOOL m_bPreMultiplyCheck = TRUE;
};

class CMFCControlRenderer : public CObject {
    DECLARE_DYNCREATE(CMFCControlRenderer)
public:
    CMFCControlRenderer();
    ~CMFCControlRenderer() override;

    // Loads the bitmap of the info; FALSE (and no image) when no module has it.
    BOOL Create(const CMFCControlRendererInfo& params, BOOL bFlipvert = FALSE);
    // Image `index` as nine parts into the rectangle: with a transparent colour
    // its pixels are left out, else an alpha below 255 blends the image in.
    // Nothing without an image or for an index beyond the bitmap.
    void Draw(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255);
    BOOL IsValid() const { return m_bitmap.GetSafeHandle() != nullptr; }
    // How many images the bitmap holds.
    int GetImageCount() const;
    const CMFCControlRendererInfo& GetParams() const { return m_Params; }
    virtual void CleanUp();

    // The nine target rectangles of a draw into `rect` (left to right, top to
    // bottom: corner, side, corner, side, interior, side, corner, side, corner).
    void GetTargetParts(const CRect& rect, CRect parts[9]) const;
    // The nine source rectangles of image `index`.
    void GetSourceParts(UINT index, CRect parts[9]) const;

protected:
    CMFCControlRendererInfo m_Params;
    CBitmap m_bitmap;
    CSize m_sizeBitmap;
    BOOL m_bFlipvert = FALSE;
};
