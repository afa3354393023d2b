#pragma once
// A flat image button over a button control of a dialog or form view (the
// owner subclasses the control): one bitmap through a masked image list, or
// one picture holding four state images side by side (normal, hover, pressed,
// disabled). It lights up while the mouse is over it (holding the capture),
// looks pressed while the left button is held, greys its image when disabled
// and sends the click command to its parent on a release over it.

#include "platform/afx/CImageList.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/Gdiplus.h"

class CCoolButton : public CWnd {
    DECLARE_DYNAMIC(CCoolButton)
public:
    CCoolButton();
    ~CCoolButton() override;

    // The bitmap resource from the resource chain as the one image of the
    // list, masked by the colour: the image's index (0), -1 when it cannot be
    // added, 0 when the bitmap does not load.
    int loadBitmap(WORD nIDResource, COLORREF clrMask);
    // The same with the caller's bitmap (not copied); 0 when it has no handle.
    int setBitmap(CBitmap* pBitmap, COLORREF clrMask);
    // Redraws, then enables or disables the window; answers EnableWindow's result.
    BOOL enable(BOOL bEnable);

    // The button's drawing into a DC of its client area.
    void paint(CDC& dc);

    BOOL IsHover() const { return m_bHover; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsMouseCaptured() const { return m_bMouseCaptured; }

    // In this order. The picture is the owner's (not owned, may be null); the
    // light background is set by the owner.
    CBitmap m_bitmap;
    CImageList m_imageList;
    Gdiplus::Image* m_pPicture = nullptr;
    COLORREF m_clrMask = 0;
    bool m_bLightBackground = false;
    bool m_bMouseCaptured = false;
    bool m_bHover = false;
    bool m_bPressed = false;

protected:
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    int addToImageList(CBitmap& bitmap, COLORREF clrMask);
    void releaseCapture();
    // Invalidates the button with erasing, and with parentToo its place in the parent.
    void redraw(bool parentToo);
    bool inside(CPoint point) const;
};
