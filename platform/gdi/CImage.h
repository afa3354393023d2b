#pragma once
// The class library's image class: a bitmap loaded from an image file (any
// format of ImageFile.h) or made empty, drawn stretched, with its alpha or
// with a transparent colour. The pixels stay premultiplied inside; GetPixel
// answers plain colours.

#include "platform/gdi/WinGdi.h"

#include <string>

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

class CImage {
public:
    static constexpr DWORD createAlphaChannel = 1;

    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Replaces the image; E_FAIL leaves it empty.
    HRESULT Load(LPCTSTR fileName);
    // A zero-filled image (opaque black without createAlphaChannel); FALSE for a bad size or depth.
    BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
    void Destroy();
    bool IsNull() const { return m_bitmap == nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    int GetBPP() const { return IsNull() ? 0 : m_bitsPixel; }
    // Whether a pixel is not opaque (a file's alpha, or createAlphaChannel).
    bool hasAlpha() const { return m_alpha; }
    // The colour without its alpha; CLR_INVALID outside the image.
    COLORREF GetPixel(int x, int y) const;

    // A memory DC drawing into the image, until as many ReleaseDC as GetDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    // Stretches with the DC's stretch mode, blends an image with alpha and
    // leaves out the transparent colour when one is set.
    BOOL Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight) const;
    BOOL Draw(HDC dc, const RECT& dest, const RECT& src) const;
    BOOL Draw(HDC dc, const RECT& dest) const;
    BOOL Draw(HDC dc, int x, int y) const;
    // The key colour left out; CLR_INVALID takes the transparent colour set.
    BOOL TransparentBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
        UINT transparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC dc, const RECT& dest, UINT transparent = CLR_INVALID) const;
    // The colour left out by Draw (CLR_INVALID: none); answers the previous one.
    COLORREF SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const { return m_transparent; }

    operator HBITMAP() const { return m_bitmap; }
    // Hands the bitmap to the caller; the image is empty after.
    HBITMAP Detach();

private:
    HBITMAP m_bitmap = nullptr;
    int m_bitsPixel = 0;
    bool m_alpha = false;
    COLORREF m_transparent = CLR_INVALID;
    mutable HDC m_dc = nullptr;
    mutable HGDIOBJ m_previous = nullptr;
    mutable int m_dcCount = 0;
};
