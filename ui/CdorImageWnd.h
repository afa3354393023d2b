#pragma once
// A child window that shows one image file: centred, fitted, shrunk when too
// large, stretched or tiled, with an optional transparent colour, a
// background fill and a one-pixel frame. None of the setters repaints.

#include "platform/afx/CWnd.h"
#include "platform/gdi/CImage.h"

#include <cstdint>

class CdorImageWnd : public CWnd {
    DECLARE_DYNAMIC(CdorImageWnd)
public:
    CdorImageWnd();
    ~CdorImageWnd() override;

    // False (the window then shows COLOR_3DFACE) when the file does not load;
    // the window, when it exists, is invalidated with erasing either way.
    bool loadImage(LPCTSTR filePath);
    void setStyle(std::uint16_t style);
    // 1: the background colour as set; 2: COLOR_3DFACE; 3: the image's bottom-left pixel.
    void setBackgroundMode(int mode);
    void setBackgroundColor(COLORREF color);
    void setFrameColor(COLORREF color);
    void setDrawFrame(BOOL draw);
    // Also sets bit 0x0040 of the style.
    void setTransparentColor(COLORREF color);

    // The paint's drawing, on any DC with the client rectangle given.
    void paint(CDC& dc, const CRect& client);

    CImage* m_image;
    std::uint16_t m_style = 4;
    COLORREF m_backgroundColor;
    COLORREF m_frameColor;
    COLORREF m_transparentColor = static_cast<COLORREF>(-1);
    BOOL m_drawFrame = FALSE;
    int m_backgroundMode = 1;

protected:
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void drawImage(CDC& dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight);
};
