/*
 * Draws a flat image button and turns mouse messages into a click for its parent. The message
 * handlers keep the hover, pressed and captured flags and invalidate the window; the next WM_PAINT
 * goes through paint, which picks background and image from those flags. The capture taken on
 * entering keeps mouse moves coming after the pointer has left, so that leaving can be noticed.
 * The image comes from the masked list filled by loadBitmap or setBitmap, or else from the owner's
 * m_pPicture; the list wins when both are there.
 */
#include "ui/CCoolButton.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "ui/CdorVisualManager.h"

IMPLEMENT_DYNAMIC(CCoolButton, CWnd)

BEGIN_MESSAGE_MAP(CCoolButton, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ENABLE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCoolButton::CCoolButton() = default;
CCoolButton::~CCoolButton() = default;

int CCoolButton::addToImageList(CBitmap& bitmap, COLORREF clrMask)
{
    BITMAP bm {};
    if (!bitmap.GetBitmap(&bm))
        return -1;
    // A second image replaces the first list.
    m_imageList.DeleteImageList();
    // If creation fails there is no list at all, as the old one is already gone; a bitmap that
    // cannot be read returns earlier and keeps it.
    if (!m_imageList.Create(bm.bmWidth, bm.bmHeight, ILC_COLORDDB | ILC_MASK, 1, 1))
        return -1;
    return m_imageList.Add(&bitmap, clrMask);
}

int CCoolButton::loadBitmap(WORD nIDResource, COLORREF clrMask)
{
    m_clrMask = clrMask;
    // The CBitmap must be empty before it takes a new handle. When the load then fails, the image
    // list is left alone and an earlier image stays on the button.
    m_bitmap.DeleteObject();
    if (!m_bitmap.LoadBitmap(nIDResource))
        return 0;
    return addToImageList(m_bitmap, clrMask);
}

int CCoolButton::setBitmap(CBitmap* pBitmap, COLORREF clrMask)
{
    m_clrMask = clrMask;
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return 0;
    return addToImageList(*pBitmap, clrMask);
}

BOOL CCoolButton::enable(BOOL bEnable)
{
    // Invalidating only marks the area, so the later paint finds the new enabled state. It also
    // covers a call that changes nothing, for which no WM_ENABLE comes.
    Invalidate(TRUE);
    return EnableWindow(bEnable);
}

bool CCoolButton::inside(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) != 0;
}

void CCoolButton::releaseCapture()
{
    if (!m_bMouseCaptured)
        return;
    m_bMouseCaptured = false;
    // Another window may have taken the capture meanwhile; it must not lose it here.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CCoolButton::redraw(bool parentToo)
{
    Invalidate(TRUE);
    CWnd* parent = GetParent();
    if (!parentToo || !parent)
        return;
    // The parent invalidates in its own client coordinates, so the screen rectangle is mapped to
    // them first.
    CRect rect;
    GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
    parent->InvalidateRect(&rect, TRUE);
}

void CCoolButton::OnMouseMove(UINT nFlags, CPoint point)
{
    m_bPressed = (nFlags & MK_LBUTTON) != 0;
    if (inside(point) && !m_bHover) {
        m_bHover = true;
        if (!m_bMouseCaptured) {
            ::SetCapture(m_hWnd);
            m_bMouseCaptured = true;
        }
        redraw(true);
    } else if (!inside(point) && m_bHover && !(nFlags & MK_LBUTTON)) {
        // While the left button is held outside, neither branch runs: hover and capture stay, so
        // the release still reaches OnLButtonUp, which sends no click for a point outside.
        m_bHover = false;
        releaseCapture();
        redraw(true);
    }
}

void CCoolButton::OnLButtonDown(UINT, CPoint)
{
    m_bPressed = true;
    redraw(false);
    SetFocus();
}

void CCoolButton::OnLButtonUp(UINT, CPoint point)
{
    m_bPressed = false;
    redraw(true);
    if (!m_bHover)
        return;
    m_bHover = false;
    // Capture and hover are given up before the command goes out, because SendMessage returns only
    // after the parent's handler has run.
    releaseCapture();
    if (!inside(point))
        return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCoolButton::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
}

void CCoolButton::OnKillFocus(CWnd*)
{
    // A release after this sends no command unless a mouse move over the button has set the hover
    // again.
    m_bHover = false;
    releaseCapture();
    redraw(false);
}

void CCoolButton::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    m_bHover = false;
    releaseCapture();
    redraw(false);
}

BOOL CCoolButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCoolButton::OnPaint()
{
    CPaintDC dc(this);
    paint(dc);
}

void CCoolButton::paint(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const bool hasList = m_imageList.GetSafeHandle() && m_imageList.GetImageCount() > 0;
    CSize picture(0, 0);
    if (hasList) {
        IMAGEINFO info {};
        if (m_imageList.GetImageInfo(0, &info))
            picture = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
    } else if (m_pPicture) {
        picture = CSize(static_cast<int>(m_pPicture->GetWidth() / 4), static_cast<int>(m_pPicture->GetHeight()));
    }

    if (m_bLightBackground)
        CDrawingManager(dc).HighlightRect(client, 30, CLR_INVALID);
    if (m_bHover || m_bPressed) {
        // The library's manager fills it; under another manager the button shows no background of its own.
        if (auto* manager = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance()))
            manager->FillButtonBackground(&dc, &client, m_bHover, m_bPressed);
    } else if (!m_bLightBackground) {
        dc.FillSolidRect(client, afxGlobalData.clrBarFace);
    }

    const bool disabled = !IsWindowEnabled();
    if (hasList) {
        m_imageList.Draw(&dc, 0, CPoint(1, 1), ILD_TRANSPARENT);
    } else if (m_pPicture && picture.cx > 0) {
        // Index of the state image, pressed going before hover. With a picture 64 pixels wide each
        // state has 16, so pressed (2) is copied from x = 32.
        const int state = disabled ? 3 : (m_bHover && !m_bPressed) ? 1 : m_bPressed ? 2 : 0;
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        const Gdiplus::Rect to((client.Width() - picture.cx) / 2, (client.Height() - picture.cy) / 2, picture.cx,
            picture.cy);
        graphics.DrawImage(m_pPicture, to, state * picture.cx, 0, picture.cx, picture.cy, Gdiplus::UnitPixel);
    }
    // The four-state picture has its own disabled image, so only the list image is greyed. It
    // starts at (1, 1), which leaves pixel (0, 0) as background, passed as the transparent colour.
    if (disabled && hasList)
        CDrawingManager(dc).GrayRect(client, 0, dc.GetPixel(0, 0),
            CMFCVisualManager::GetInstance()->GetToolbarDisabledColor());
}
