/*
 * Holds one image and paints it into the client area in the placement the style bits choose.
 * Loading replaces the image and asks for a repaint, while the setters only store values that the
 * next paint reads. The placements that keep the proportions fill the background first; the
 * stretched and tiled ones draw straight over the area. The style bits are tested in a fixed order
 * and the first match wins. The optional frame goes on last, over the picture.
 */
#include "ui/CdorImageWnd.h"

#include "platform/win/SystemSettings.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CdorImageWnd, CWnd)

BEGIN_MESSAGE_MAP(CdorImageWnd, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr std::uint16_t kFit = 0x0004;
constexpr std::uint16_t kTransparent = 0x0040;
constexpr std::uint16_t kStretchX = 0x0010, kStretchY = 0x0020, kTileX = 0x0100, kTileY = 0x0200;

bool all(std::uint16_t style, std::uint16_t bits)
{
    return (style & bits) == bits;
}

} // namespace

CdorImageWnd::CdorImageWnd()
    : m_image(new CImage)
    , m_backgroundColor(GetSysColor(COLOR_3DFACE))
    , m_frameColor(GetSysColor(COLOR_WINDOWFRAME))
{
}

CdorImageWnd::~CdorImageWnd()
{
    delete m_image;
}

bool CdorImageWnd::loadImage(LPCTSTR filePath)
{
    // Released before the load, so a failed load leaves no image and not the previous one.
    m_image->Destroy();
    const bool loaded = m_image->Load(filePath) == S_OK;
    // The image may be loaded before the window is created; the first paint then picks it up.
    if (m_hWnd && ::IsWindow(m_hWnd))
        Invalidate(TRUE);
    return loaded;
}

void CdorImageWnd::setStyle(std::uint16_t style)
{
    m_style = style;
}
void CdorImageWnd::setBackgroundMode(int mode)
{
    m_backgroundMode = mode;
}
void CdorImageWnd::setBackgroundColor(COLORREF color)
{
    m_backgroundColor = color;
}
void CdorImageWnd::setFrameColor(COLORREF color)
{
    m_frameColor = color;
}
void CdorImageWnd::setDrawFrame(BOOL draw)
{
    m_drawFrame = draw;
}
void CdorImageWnd::setTransparentColor(COLORREF color)
{
    m_transparentColor = color;
    // Drawing tests the colour and not this bit, so a later setStyle that clears the bit leaves
    // the colour in effect.
    m_style |= kTransparent;
}

void CdorImageWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client);
}

void CdorImageWnd::OnMouseMove(UINT, CPoint) { }

void CdorImageWnd::drawImage(
    CDC& dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight)
{
    if (m_transparentColor != static_cast<COLORREF>(-1))
        m_image->TransparentBlt(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, m_transparentColor);
    else
        m_image->Draw(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight);
}

void CdorImageWnd::paint(CDC& dc, const CRect& c)
{
    const int cw = c.Width(), ch = c.Height();
    // One pixel on each side is kept for the frame, whether or not it is drawn.
    const int aw = cw - 2, ah = ch - 2;
    if (m_image->IsNull()) {
        dc.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
    } else {
        const int iw = m_image->GetWidth(), ih = m_image->GetHeight();
        dc.SetMapMode(MM_TEXT);
        dc.SetStretchBltMode(HALFTONE);
        // Modes 2 and 3 overwrite the stored colour at each paint with an image, so a return to
        // mode 1 keeps the last derived colour.
        if (m_backgroundMode == 3)
            m_backgroundColor = m_image->GetPixel(0, ih - 1);
        else if (m_backgroundMode == 2)
            m_backgroundColor = GetSysColor(COLOR_3DFACE);
        // Image pixels per client pixel; the axis with the larger ratio is the tighter one.
        const double rW = static_cast<double>(iw) / cw, rH = static_cast<double>(ih) / ch;
        // The transparent-colour bit does not change the two placements named by value.
        const std::uint16_t placement = m_style & ~kTransparent;
        // The offsets are margins taken off both sides. An odd remainder widens the picture by a
        // pixel: 101 in an inner width of 200 gives ox 49 and a drawn width of 102.
        auto fitted = [&](int ox, int oy) {
            dc.FillSolidRect(&c, m_backgroundColor);
            drawImage(dc, c.left + ox + 1, c.top + oy + 1, aw - 2 * ox, ah - 2 * oy, 0, 0, iw, ih);
        };
        if (placement == 0) {
            dc.FillSolidRect(&c, m_backgroundColor);
            // Centred at its own size, without the transparent colour.
            m_image->Draw(dc, c.left + (aw - iw) / 2 + 1, c.top + (ah - ih) / 2 + 1, iw, ih, 0, 0, iw, ih);
        } else if (m_style & kFit) {
            if (rH < rW) {
                // The width is the limit here: a 400 by 200 image in a 202 by 202 client gets h2 =
                // 100 and a margin of 50 above and below.
                const int h2 = static_cast<int>(static_cast<double>(ih) / iw * aw);
                fitted(0, (ah - h2) / 2);
            } else {
                const int w2 = static_cast<int>(static_cast<double>(iw) / ih * ah);
                fitted((aw - w2) / 2, 0);
            }
        } else if (placement == 8) {
            if (iw > aw || ih > ah) {
                // Dividing both sides by the larger ratio keeps the proportions.
                const double s = std::max(rW, rH);
                const int w2 = static_cast<int>(iw / s), h2 = static_cast<int>(ih / s);
                fitted((aw - w2) / 2, (ah - h2) / 2);
            } else {
                fitted((aw - iw) / 2, (ah - ih) / 2);
            }
        } else if (all(m_style, kStretchX | kStretchY)) {
            drawImage(dc, c.left + 1, c.top + 1, aw, ah, 0, 0, iw, ih);
        } else if (all(m_style, kStretchX | kTileY)) {
            for (int y = 0, rest = ch; rest >= 1 && y <= ch;) {
                const int h = std::min(ih, rest);
                drawImage(dc, 0, y, cw, h, 0, 0, iw, ih);
                y += h;
                rest -= h;
            }
        } else if (all(m_style, kTileX | kStretchY)) {
            for (int x = 0, rest = cw; rest >= 1 && x <= cw;) {
                const int w = std::min(iw, rest);
                drawImage(dc, x, 0, w, ch, 0, 0, iw, ih);
                x += w;
                rest -= w;
            }
        } else if (all(m_style, kTileX | kTileY)) {
            for (int y = 0, restH = ch; restH >= 1 && y <= ch;) {
                const int h = std::min(ih, restH);
                for (int x = 0, restW = cw; restW >= 1 && x <= cw;) {
                    const int w = std::min(iw, restW);
                    // The source is cut to the tile's size, so edge tiles are cropped and not
                    // scaled: a width of 250 with a 100-pixel image gives tiles of 100, 100 and
                    // 50.
                    drawImage(dc, x, y, w, h, 0, 0, w, h);
                    x += w;
                    restW -= w;
                }
                y += h;
                restH -= h;
            }
        }
    }
    if (m_drawFrame) {
        CPen pen(PS_SOLID, 1, m_frameColor);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(c.left, c.top);
        // LineTo leaves out its end point, which the next line draws; the -1 keeps the right and
        // bottom edges inside the rectangle.
        dc.LineTo(c.right - 1, c.top);
        dc.LineTo(c.right - 1, c.bottom - 1);
        dc.LineTo(c.left, c.bottom - 1);
        dc.LineTo(c.left, c.top);
        // The pen must be out of the DC before its destructor deletes it.
        dc.SelectObject(old);
    }
}
