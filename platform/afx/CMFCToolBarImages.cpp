/*
 * Keeps equally sized images side by side in one 32-bit strip bitmap. Loading and adding both end
 * in append, which builds a wider strip and swaps it in. An image's position and the count are
 * worked out from the image width, so no list of images is kept. Draw takes its source from a
 * memory DC over the strip, either one opened beforehand by PrepareDrawImage or one made for that
 * single call.
 */
#include "platform/afx/CMFCToolBarImages.h"

#include "platform/afx/CDrawingManager.h"
#include "platform/gdi/WinImages.h"

IMPLEMENT_DYNCREATE(CMFCToolBarImages, CObject)

CMFCToolBarImages::CMFCToolBarImages() = default;

CMFCToolBarImages::~CMFCToolBarImages() = default;

BOOL CMFCToolBarImages::Load(UINT uiResID)
{
    return LoadStr(MAKEINTRESOURCE(uiResID));
}

BOOL CMFCToolBarImages::LoadStr(LPCTSTR lpszResourceName)
{
    Clear();
    CBitmap loaded;
    if (!loaded.LoadBitmap(lpszResourceName))
        return FALSE;
    BITMAP bm {};
    loaded.GetBitmap(&bm);
    // The depth must be read from the loaded bitmap, since the strip is 32-bit whatever went into
    // it.
    m_bAlpha = bm.bmBitsPixel == 32;
    return append(loaded, bm.bmWidth, bm.bmHeight);
}

void CMFCToolBarImages::Clear()
{
    m_strip.DeleteObject();
    m_sizeStrip = CSize();
    m_bAlpha = FALSE;
}

COLORREF CMFCToolBarImages::SetTransparentColor(COLORREF clrTransparent)
{
    const COLORREF old = m_clrTransparent;
    m_clrTransparent = clrTransparent;
    return old;
}

int CMFCToolBarImages::GetCount() const
{
    if (!IsValid() || m_sizeImage.cx <= 0)
        return 0;
    // Whole images only: a strip 100 wide with images 16 wide counts 6, and the last 4 columns are
    // left out.
    return m_sizeStrip.cx / m_sizeImage.cx;
}

// The strip grows to the right by the bitmap (its height kept at the larger of the two).
BOOL CMFCToolBarImages::append(HBITMAP hbmp, int width, int height)
{
    if (!hbmp || width <= 0 || height <= 0)
        return FALSE;
    // A strip of 32 by 15 and a bitmap of 16 by 20 give 48 by 20.
    const CSize size(m_sizeStrip.cx + width, std::max<int>(m_sizeStrip.cy, height));
    CBitmap grown;
    if (!grown.CreateBitmap(size.cx, size.cy, 1, 32, nullptr))
        return FALSE;
    CDC dst, src;
    dst.CreateCompatibleDC(nullptr);
    src.CreateCompatibleDC(nullptr);
    CBitmap* oldDst = dst.SelectObject(&grown);
    if (IsValid()) {
        CBitmap* oldSrc = src.SelectObject(&m_strip);
        dst.BitBlt(0, 0, m_sizeStrip.cx, m_sizeStrip.cy, &src, 0, 0, SRCCOPY);
        src.SelectObject(oldSrc);
    }
    HGDIOBJ oldBm = SelectObject(src.GetSafeHdc(), hbmp);
    dst.BitBlt(m_sizeStrip.cx, 0, width, height, &src, 0, 0, SRCCOPY);
    // A bitmap can be selected into one DC at a time, so the caller's is released before
    // returning.
    SelectObject(src.GetSafeHdc(), oldBm);
    dst.SelectObject(oldDst);
    // The old strip is freed only after its pixels are copied; the failure returns above leave it
    // as it was.
    m_strip.DeleteObject();
    m_strip.Attach(grown.Detach());
    m_sizeStrip = size;
    return TRUE;
}

int CMFCToolBarImages::AddImage(HBITMAP hbmp, BOOL)
{
    BITMAP bm {};
    if (!hbmp || !GetObject(hbmp, sizeof bm, &bm) || m_sizeImage.cx <= 0)
        return -1;
    const int first = GetCount();
    // Cuts off a partial image at the right: a bitmap 50 wide with images 16 wide adds 48 columns,
    // three images. One narrower than an image gives 0 and is refused.
    const int whole = bm.bmWidth / m_sizeImage.cx * m_sizeImage.cx;
    if (whole <= 0 || !append(hbmp, whole, bm.bmHeight))
        return -1;
    return first;
}

int CMFCToolBarImages::AddIcon(HICON hIcon, BOOL bAlpha)
{
    if (!hIcon || m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0)
        return -1;
    CBitmap image;
    if (!image.CreateBitmap(m_sizeImage.cx, m_sizeImage.cy, 1, 32, nullptr))
        return -1;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&image);
    // Without alpha the icon lies on the transparent colour (black when none).
    if (!bAlpha)
        dc.FillSolidRect(
            0, 0, m_sizeImage.cx, m_sizeImage.cy, m_clrTransparent == CLR_INVALID ? RGB(0, 0, 0) : m_clrTransparent);
    DrawIconEx(dc.GetSafeHdc(), 0, 0, hIcon, m_sizeImage.cx, m_sizeImage.cy, 0, nullptr, DI_NORMAL);
    // The bitmap must leave this DC before append selects it into another.
    dc.SelectObject(old);
    // Taken before append, when the count is still the new image's index.
    const int index = GetCount();
    if (!append(image, m_sizeImage.cx, m_sizeImage.cy))
        return -1;
    if (bAlpha)
        m_bAlpha = TRUE;
    return index;
}

BOOL CMFCToolBarImages::PrepareDrawImage(CAfxDrawState& ds) const
{
    if (!IsValid())
        return FALSE;
    ds.pDC = new CDC;
    ds.pDC->CreateCompatibleDC(nullptr);
    ds.pOldBitmap = ds.pDC->SelectObject(const_cast<CBitmap*>(&m_strip));
    ds.owner = this;
    // The address of ds is kept, so ds must stay in place until EndDrawImage.
    m_pDrawState = &ds;
    return TRUE;
}

void CMFCToolBarImages::EndDrawImage(CAfxDrawState& ds) const
{
    // A state from another set, or one already ended, is left alone.
    if (ds.owner != this || !ds.pDC)
        return;
    ds.pDC->SelectObject(ds.pOldBitmap);
    delete ds.pDC;
    ds = CAfxDrawState {};
    m_pDrawState = nullptr;
}

BOOL CMFCToolBarImages::Draw(CDC* pDC, int x, int y, int iImage, BOOL, BOOL bDisabled) const
{
    if (!pDC || iImage < 0 || iImage >= GetCount())
        return FALSE;
    CAfxDrawState own;
    // Noted before PrepareDrawImage sets m_pDrawState, so that Draw ends only a state it opened
    // and leaves the caller's open for further draws.
    const bool prepared = m_pDrawState != nullptr;
    if (!prepared && !PrepareDrawImage(own))
        return FALSE;
    CDC* mem = m_pDrawState->pDC;
    const int w = m_sizeImage.cx, h = std::min<int>(m_sizeImage.cy, m_sizeStrip.cy);
    // With images 16 wide, image 2 starts at column 32.
    const int sx = iImage * w;
    // Alpha takes precedence: the transparent colour is ignored once the set has alpha.
    if (m_bAlpha) {
        BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        AlphaBlend(pDC->GetSafeHdc(), x, y, w, h, mem->GetSafeHdc(), sx, 0, w, h, blend);
    } else if (m_clrTransparent != CLR_INVALID) {
        TransparentBlt(pDC->GetSafeHdc(), x, y, w, h, mem->GetSafeHdc(), sx, 0, w, h, m_clrTransparent);
    } else {
        pDC->BitBlt(x, y, w, h, mem, sx, 0, SRCCOPY);
    }
    if (bDisabled) {
        CDrawingManager dm(*pDC);
        dm.GrayRect(CRect(x, y, x + w, y + h), 0, CLR_INVALID);
    }
    if (!prepared)
        EndDrawImage(own);
    return TRUE;
}
