/*
 * Wraps device contexts and keeps a map from handle to object, so that a raw HDC leads back to its
 * CDC. Attach and Detach change the map entry and both handle fields together, and creation,
 * deletion and the window DC classes go through them. Object selection answers a wrapper of what
 * was selected before, so the caller can put it back. Drawing calls mostly forward to the drawing
 * layer with m_hDC.
 */
#include "platform/afx/CDC.h"

#include "platform/afx/AfxHandleMap.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/WinImages.h"

namespace {

using DcMap = dzt::afx::HandleMap<HDC, CDC, &CDC::m_hDC>;

// The map is built on first use, so it does not depend on the order in which static objects are
// initialised.
DcMap& dcMap()
{
    static DcMap map;
    return map;
}

void resetDcMapForTests()
{
    dcMap().resetForTests();
}

} // namespace

// constinit guarantees that this record is ready before any dynamic initialiser runs.
constinit const dzt::StateRegistration kDcHandleMapState { "dc handle map", nullptr, nullptr, &resetDcMapForTests };

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() = default;

// Detach runs before ::DeleteDC, as its result is the argument, so the map has dropped the handle
// before it dies. The window DC classes empty the object in their own destructors, which run
// first, so a borrowed DC is not deleted here.
CDC::~CDC()
{
    if (m_hDC)
        ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const
{
    // The class library allows the call through a null object.
    const CDC* self = this;
    // The empty asm hides where the pointer came from. Without it the compiler may assume that
    // this is never null and drop the test below.
    asm volatile("" : "+r"(self));
    return self ? self->m_hDC : nullptr;
}

namespace {

// GetObjectType answers 0 for a handle it does not know, which is how a stale handle is turned
// away.
bool isDc(HDC h)
{
    return h && ::GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0;
}

} // namespace

CDC* CDC::FromHandle(HDC hDC)
{
    if (!isDc(hDC))
        return nullptr;
    if (CDC* p = dcMap().permanent(hDC))
        return p;
    // The map is given only m_hDC as its handle member, so the attribute handle is set here, on
    // each lookup.
    CDC* temp = dcMap().temporary(hDC, [] { return new CDC; });
    temp->m_hAttribDC = hDC;
    return temp;
}

std::size_t CDC::DeleteTempMap()
{
    return dcMap().deleteTemporaries();
}

// The fields are set only after the map accepts the handle, so a refused call leaves the object as
// it was and the handle with the caller.
BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC || !isDc(hDC))
        return FALSE;
    if (!dcMap().attach(hDC, this))
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    return TRUE;
}

// Gives the handle up without deleting it; the caller must then delete or release it. An empty
// object answers nullptr.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h)
        dcMap().detach(h, this);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int nSavedDC)
{
    return ::RestoreDC(m_hDC, nSavedDC);
}
int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hDC, nIndex);
}

// The cls test protects the static_cast in the typed overloads. If the previous object's wrapper
// is of another class, the answer is nullptr although the new object stays selected, so nullptr
// does not prove that nothing changed.
CGdiObject* CDC::selectHandle(HGDIOBJ hObject, const CRuntimeClass* cls)
{
    if (!m_hDC || !hObject)
        return nullptr;
    HGDIOBJ previous = ::SelectObject(m_hDC, hObject);
    if (!previous)
        return nullptr;
    CGdiObject* wrapper = CGdiObject::FromHandle(previous);
    return wrapper && (!cls || wrapper->IsKindOf(cls)) ? wrapper : nullptr;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen ? static_cast<CPen*>(selectHandle(pPen->m_hObject, RUNTIME_CLASS(CPen))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? static_cast<CBrush*>(selectHandle(pBrush->m_hObject, RUNTIME_CLASS(CBrush))) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? static_cast<CFont*>(selectHandle(pFont->m_hObject, RUNTIME_CLASS(CFont))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? static_cast<CBitmap*>(selectHandle(pBitmap->m_hObject, RUNTIME_CLASS(CBitmap))) : nullptr;
}

// The DC takes a copy of the region as its clip, so the caller still owns pRgn and may delete it
// afterwards.
int CDC::SelectObject(CRgn* pRgn)
{
    if (!pRgn || !m_hDC)
        return ERROR;
    return ::SelectClipRgn(m_hDC, *pRgn);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject)
        return nullptr;
    // A region becomes the clip; there is no object selected before it.
    if (pObject->GetObjectType() == OBJ_REGION) {
        SelectObject(static_cast<CRgn*>(CRgn::FromHandle(reinterpret_cast<HRGN>(pObject->m_hObject))));
        return nullptr;
    }
    return selectHandle(pObject->m_hObject, nullptr);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return selectHandle(::GetStockObject(nIndex), nullptr);
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(reinterpret_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint old;
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint old;
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    CPoint org;
    ::GetViewportOrgEx(m_hDC, &org);
    return org;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint old;
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    CPoint org;
    ::GetWindowOrgEx(m_hDC, &org);
    return org;
}

// A null region removes the clip altogether.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr);
}

// A null region is valid only with RGN_COPY, where it removes the clip.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr, nMode);
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : ERROR;
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : ERROR;
}

CPoint CDC::MoveTo(int x, int y)
{
    CPoint old;
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    return pRgn && pBrush ? ::FillRgn(m_hDC, *pRgn, *pBrush) : FALSE;
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    return pRgn && pBrush ? ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight) : FALSE;
}

// Opaque text output with no characters paints just the rectangle in the background colour, so no
// brush has to be created.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect)
        return;
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

// Turns the size into edges. The right and bottom edges are not painted: x 10 with cx 5 gives
// right 15 and fills columns 10 to 14.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (!lpRect)
        return;
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
        clrBottomRight);
}

// For a 10 by 6 frame at (0, 0), the top line covers columns 0 to 8, the left line rows 0 to 4,
// the right line all of column 9 and the bottom line all of row 5. The top right and bottom left
// corners therefore take clrBottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

// A null source suits raster operations that read no source, such as PATCOPY.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(
    int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(
        m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

// Measures on the attribute DC when there is one. Attach makes it the same as m_hDC, but the field
// is public and a caller may point it elsewhere.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size {};
    if (!::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, lpszString, nCount, &size))
        return CSize();
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

// The window handle is kept because EndPaint must get the same window and the m_ps that BeginPaint
// filled.
CPaintDC::CPaintDC(CWnd* pWnd)
    : m_hWnd(CWnd::hwndOf(pWnd))
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

// EndPaint gives the DC back, and Detach then empties the object so that the base destructor does
// not delete it. If BeginPaint failed, Attach refused the null handle and both steps are skipped.
CPaintDC::~CPaintDC()
{
    if (m_hDC) {
        ::EndPaint(m_hWnd, &m_ps);
        Detach();
    }
}

CClientDC::CClientDC(CWnd* pWnd)
    : m_hWnd(CWnd::hwndOf(pWnd))
{
    Attach(::GetDC(m_hWnd));
}

// A DC from GetDC must be released, not deleted. Detach empties the object while the argument is
// evaluated, so the base destructor finds nothing to delete.
CClientDC::~CClientDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd)
    : m_hWnd(CWnd::hwndOf(pWnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

// Pairs GetWindowDC with ReleaseDC in the same way as CClientDC.
CWindowDC::~CWindowDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
