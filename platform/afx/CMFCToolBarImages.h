#pragma once
// A set of equally sized images side by side in one strip bitmap, loaded from
// a bitmap resource (by id or name, through the resource chain) or built from
// icons and bitmaps. A draw between PrepareDrawImage and EndDrawImage shares
// one memory DC over the strip.

#include "platform/afx/CDC.h"

class CMFCToolBarImages;

// What PrepareDrawImage makes and EndDrawImage releases.
struct CAfxDrawState {
    CDC* pDC = nullptr;
    CBitmap* pOldBitmap = nullptr;
    const CMFCToolBarImages* owner = nullptr;
};

class CMFCToolBarImages : public CObject {
    DECLARE_DYNCREATE(CMFCToolBarImages)
public:
    CMFCToolBarImages();
    ~CMFCToolBarImages() override;

    // Replaces the images; FALSE (and no images) when no module has the bitmap.
    BOOL Load(UINT uiResID);
    BOOL LoadStr(LPCTSTR lpszResourceName);
    void Clear();
    // 16 x 15 until set; setting it drops nothing, the count follows.
    void SetImageSize(SIZE sizeImage) { m_sizeImage = sizeImage; }
    CSize GetImageSize() const { return m_sizeImage; }
    // CLR_INVALID: none. Answers the colour before.
    COLORREF SetTransparentColor(COLORREF clrTransparent);
    COLORREF GetTransparentColor() const { return m_clrTransparent; }
    // Whole images in the strip.
    int GetCount() const;
    BOOL IsValid() const { return m_strip.GetSafeHandle() != nullptr; }
    // The icon drawn at the image size as a new image at the end; with bAlpha
    // the set is drawn with its alpha from then on. The index, -1 on failure.
    int AddIcon(HICON hIcon, BOOL bAlpha = FALSE);
    // The bitmap's whole images appended. The first new index, -1 on failure.
    // bSetBitPerPixel would give the set the bitmap's depth; every set is 32-bit
    // inside here, so it changes nothing.
    int AddImage(HBITMAP hbmp, BOOL bSetBitPerPixel = FALSE);
    BOOL PrepareDrawImage(CAfxDrawState& ds) const;
    // Image iImage at x, y: transparent colour left out, alpha sets blended,
    // a disabled image greyed. FALSE for an index beyond the set.
    BOOL Draw(CDC* pDC, int x, int y, int iImage, BOOL bHilite = FALSE, BOOL bDisabled = FALSE) const;
    void EndDrawImage(CAfxDrawState& ds) const;

private:
    BOOL append(HBITMAP hbmp, int width, int height);
    CBitmap m_strip;
    CSize m_sizeStrip;
    CSize m_sizeImage { 16, 15 };
    COLORREF m_clrTransparent = CLR_INVALID;
    BOOL m_bAlpha = FALSE;
    mutable CAfxDrawState* m_pDrawState = nullptr;
};
