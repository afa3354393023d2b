// The frame background (stretched once per frame size into a memory bitmap
// that each bar copies its part from) and the caption-button strip.

#include "ui/CdorVisualManager.h"

#include "base/locale/Translate.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/FrameControl.h"
#include "platform/win/WindowGeometry.h"

namespace {

// Four groups of three pictures, one picture per state; DrawCaptionButton relies on this layout
// for its index.
constexpr int kCaptionPictures = 12;

} // namespace

// Paints the stretched image and then the overlay into the memory DC. PrepareFrameBackground must
// have selected a bitmap of the right size into it. Without an image or a DC it returns FALSE and
// the overlay is not drawn either.
BOOL CdorVisualManager::RenderFrameBackground()
{
    if (m_imgFrameBackground.IsNull() || m_dcFrameBackground.GetSafeHdc() == nullptr)
        return FALSE;
    const HDC dc = m_dcFrameBackground.GetSafeHdc();
    const CRect rect(0, 0, m_sizeFrameBackground.cx, m_sizeFrameBackground.cy);
    const int oldMode = m_dcFrameBackground.SetStretchBltMode(HALFTONE);
    m_imgFrameBackground.Draw(dc, rect,
        CRect(0, 0, m_imgFrameBackground.GetWidth(), m_imgFrameBackground.GetHeight()));
    if (m_pFrameOverlay) {
        const double scale = afxGlobalData.GetRibbonImageScale();
        const double width = m_pFrameOverlay->GetWidth();
        const int height = static_cast<int>(m_pFrameOverlay->GetHeight());
        Gdiplus::Graphics graphics(dc);
        // Keeps the overlay 4 pixels from the right edge: a frame 1000 wide, a scale of 1.5 and a
        // width of 100 give 1000 - 150 - 4 = 846.
        const int x = static_cast<int>(rect.Width() - scale * width - 4);
        graphics.DrawImage(m_pFrameOverlay.get(), x, rect.Height() - height - 32);
    }
    m_dcFrameBackground.SetStretchBltMode(oldMode);
    return TRUE;
}

// Replaces the overlay, not the stretched image. Rendering again repaints that image first, which
// removes the old overlay; without a memory DC the new one waits for PrepareFrameBackground.
void CdorVisualManager::LoadBackgroundImage(LPCTSTR lpszPath)
{
    m_pFrameOverlay = std::make_unique<Gdiplus::Image>(lpszPath ? lpszPath : u"");
    if (m_dcFrameBackground.GetSafeHdc() != nullptr)
        m_bFrameBackgroundReady = RenderFrameBackground();
}

void CdorVisualManager::PrepareFrameBackground(CDC* pDC, int nWidth, int nHeight)
{
    if (pDC == nullptr) {
        // Without a device context only the empty size means something: nothing to do.
        return;
    }
    // A change of colour depth makes the old DC and bitmap unsuitable. Deleting both also forces
    // the rebuild below when the size has stayed the same.
    if (m_dcFrameBackground.GetSafeHdc() != nullptr
        && pDC->GetDeviceCaps(BITSPIXEL) != m_dcFrameBackground.GetDeviceCaps(BITSPIXEL)) {
        // The DC first: a bitmap still selected into one is not deleted.
        m_dcFrameBackground.DeleteDC();
        m_bmpFrameBackground.DeleteObject();
    }
    if (m_dcFrameBackground.GetSafeHdc() == nullptr)
        m_dcFrameBackground.CreateCompatibleDC(pDC);
    const CSize size(nWidth, nHeight);
    if (size != m_sizeFrameBackground || m_bmpFrameBackground.GetSafeHandle() == nullptr) {
        m_sizeFrameBackground = size;
        // Left unpainted without a background image; our bitmaps start zero-filled.
        // The new one goes in before the old one is deleted, which a selected bitmap is not.
        CBitmap fresh;
        // Made from pDC and not from the memory DC: a new memory DC holds a monochrome bitmap, and
        // one compatible with it would be monochrome too.
        fresh.CreateCompatibleBitmap(pDC, nWidth, nHeight);
        m_dcFrameBackground.SelectObject(&fresh);
        m_bmpFrameBackground.DeleteObject();
        // Detach hands the handle to the member; otherwise the destructor of `fresh` would try to
        // delete the bitmap in use.
        m_bmpFrameBackground.Attach(fresh.Detach());
        m_bFrameBackgroundReady = FALSE;
    }
    // Runs on each call with an image and a nonzero width, even when the size has not changed.
    if (!m_imgFrameBackground.IsNull() && nWidth != 0)
        m_bFrameBackgroundReady = RenderFrameBackground();
}

// Copies the piece of the prepared picture that lies behind the bar, without scaling.
void CdorVisualManager::DrawFrameBackground(CDC* pDC, CBasePane* pBar, CRect rectClient, CRect, BOOL)
{
    if (pDC == nullptr || m_dcFrameBackground.GetSafeHdc() == nullptr)
        return;
    CRect source = rectClient;
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) {
        const HWND frame = ::GetAncestor(pBar->GetSafeHwnd(), GA_ROOT);
        if (frame != nullptr && frame != pBar->GetSafeHwnd()) {
            CRect window;
            pBar->GetWindowRect(&window);
            // Turns the bar's screen position into frame coordinates. A bar at 110,230 in a frame
            // whose client area starts at 100,200 copies from 10,30.
            POINT topLeft { window.left, window.top };
            ::ScreenToClient(frame, &topLeft);
            source.OffsetRect(topLeft.x, topLeft.y);
        }
    }
    const int oldMode = pDC->SetStretchBltMode(HALFTONE);
    int sourceY = source.top;
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CMFCStatusBar)))
        sourceY = m_sizeFrameBackground.cy - source.bottom + source.top;
    pDC->BitBlt(rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(), &m_dcFrameBackground,
        source.left, sourceY, SRCCOPY);
    pDC->SetStretchBltMode(oldMode);
}

// Call it after either separator colour changes, as the pens do not follow the values by
// themselves.
void CdorVisualManager::UpdatePens()
{
    dzt::afx::remakePen(m_penSeparator1, m_clrSeparator1);
    dzt::afx::remakePen(m_penSeparator2, m_clrSeparator2);
}

BOOL CdorVisualManager::LoadImageFile(LPCTSTR lpszPath)
{
    CImage image;
    // Null is tested before Load. A failure leaves the previous picture list in place.
    if (lpszPath == nullptr || image.Load(lpszPath) != S_OK) {
        CString text;
        text.Format(translateText("Imagedatei: %s kann nicht geladen werden"), lpszPath ? lpszPath : u"");
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    CBitmap bitmap;
    // `bitmap` now owns the handle and deletes it on return; the image list keeps its own copy of
    // the pixels.
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(image.Detach()));
    m_sizeCaptionButton = CSize(0, 0);
    BITMAP bm {};
    bitmap.GetBitmap(&bm);
    if (m_imlCaptionButtons.GetSafeHandle() != nullptr && m_imlCaptionButtons.GetImageCount() > 0)
        m_imlCaptionButtons.DeleteImageList();
    UINT flags = ILC_MASK;
    switch (bm.bmBitsPixel) {
    case 4: flags |= ILC_COLOR4; break;
    case 8: flags |= ILC_COLOR8; break;
    case 16: flags |= ILC_COLOR16; break;
    case 24: flags |= ILC_COLOR24; break;
    case 32: flags |= ILC_COLOR32; break;
    default: break;
    }
    // A strip 252 wide gives pictures of 21. The division drops a remainder, so the width should
    // be a multiple of 12.
    const CSize picture(bm.bmWidth / kCaptionPictures, bm.bmHeight);
    m_imlCaptionButtons.Create(picture.cx, picture.cy, flags, 0, 3);
    m_sizeCaptionButton = picture;
    // Magenta pixels become transparent. One Add splits the strip into as many pictures as its
    // width holds.
    m_imlCaptionButtons.Add(&bitmap, RGB(255, 0, 255));
    return TRUE;
}

BOOL CdorVisualManager::DrawCaptionButton(CDC* pDC, CRect rect, int nState, UINT nCommand)
{
    if (pDC == nullptr)
        return FALSE;
    // A missing or short strip falls back to the system's control, so the index below stays within
    // the list.
    if (m_imlCaptionButtons.GetSafeHandle() != nullptr && m_imlCaptionButtons.GetImageCount() >= kCaptionPictures) {
        int index = 0;
        switch (nCommand) {
        case SC_MAXIMIZE: index = 3; break;
        case SC_RESTORE: index = 6; break;
        case SC_CLOSE: index = 9; break;
        default: index = 0; break;
        }
        // State 1 takes the third picture of a group and state 2 the second. SC_CLOSE with state 1
        // gives 9 + 2 = 11, the last picture.
        index += nState == 1 ? 2 : nState == 2 ? 1 : 0;
        return m_imlCaptionButtons.Draw(pDC, index, rect.TopLeft(), ILD_TRANSPARENT);
    }
    // The themed way needs the system's window theme, which this platform has not
    // (m_pfDrawThemeBackground stays null), so the system's caption control follows.
    UINT kind = DFCS_CAPTIONCLOSE;
    switch (nCommand) {
    case SC_MINIMIZE: kind = DFCS_CAPTIONMIN; break;
    case SC_MAXIMIZE: kind = DFCS_CAPTIONMAX; break;
    case SC_RESTORE: kind = DFCS_CAPTIONRESTORE; break;
    default: break;
    }
    // Just state 1 changes the look here; state 2 is drawn like the normal one.
    return ::DrawFrameControl(pDC->GetSafeHdc(), &rect, DFC_CAPTION, kind | (nState == 1 ? DFCS_PUSHED : 0));
}
