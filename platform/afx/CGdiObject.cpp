/*
 * Wraps GDI handles in objects that own them and finds the object for a handle again. Creation
 * calls make a GDI object and pass it to Attach, which enters it in a shared handle map; Detach
 * undoes that, and the destructor deletes what is still held. FromHandle looks for an attached
 * wrapper first and otherwise hands out a temporary one, which lasts until DeleteTempMap. A
 * wrapper holds at most one handle at a time.
 */
#include "platform/afx/CGdiObject.h"

#include "platform/afx/AfxHandleMap.h"
#include "platform/afx/CDC.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ResourceChain.h"
#include "platform/win/SystemSettings.h"

namespace {

using GdiMap = dzt::afx::HandleMap<HGDIOBJ, CGdiObject, &CGdiObject::m_hObject>;

// Built on first use, so a global pen or brush created before main can already attach to it.
GdiMap& gdiMap()
{
    static GdiMap map;
    return map;
}

void resetGdiMapForTests()
{
    gdiMap().resetForTests();
}

// The wrapper class of an object type; the plain class for one we do not wrap.
const CRuntimeClass* classOfType(DWORD type)
{
    switch (type) {
    case OBJ_PEN:
        return RUNTIME_CLASS(CPen);
    case OBJ_BRUSH:
        return RUNTIME_CLASS(CBrush);
    case OBJ_FONT:
        return RUNTIME_CLASS(CFont);
    case OBJ_BITMAP:
        return RUNTIME_CLASS(CBitmap);
    case OBJ_REGION:
        return RUNTIME_CLASS(CRgn);
    // Types without a class of their own, palettes for example, still get a usable wrapper through
    // the base class.
    default:
        return RUNTIME_CLASS(CGdiObject);
    }
}

} // namespace

// Constant initialization makes the record ready before any constructor runs, so it does not
// depend on the order in which source files are initialized.
constinit const dzt::StateRegistration kGdiObjectHandleMapState { "gdi object handle map", nullptr, nullptr,
    &resetGdiMapForTests };

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

CGdiObject::CGdiObject() = default;

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    // The class library allows the call through a null object.
    const CGdiObject* self = this;
    // The compiler may assume that this is never null and drop the test below. The empty statement
    // claims to modify self, which hides where the value came from and keeps the test.
    asm volatile("" : "+r"(self));
    return self ? self->m_hObject : nullptr;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return fromHandleAs(hObject, nullptr);
}

// Shared by the typed FromHandle calls; a null cls accepts any class. The result is null for a
// null or dead handle and for one of another type: a brush handle asked for as CPen gives null.
// The caller does not own a temporary wrapper and must not keep it past DeleteTempMap.
CGdiObject* CGdiObject::fromHandleAs(HGDIOBJ hObject, const CRuntimeClass* cls)
{
    if (!hObject)
        return nullptr;
    const DWORD type = ::GetObjectType(hObject);
    if (type == 0)
        return nullptr;
    // An attached wrapper of an unsuitable class is passed over, for instance a plain CGdiObject
    // holding a pen when a CPen is wanted; the search then goes on to the temporary ones.
    if (CGdiObject* p = gdiMap().permanent(hObject); p && (!cls || p->IsKindOf(cls)))
        return p;
    CGdiObject* temp
        = gdiMap().temporary(hObject, [&] { return static_cast<CGdiObject*>(classOfType(type)->CreateObject()); });
    // A handle of another type than asked for gets no wrapper of the wrong class.
    return !cls || temp->IsKindOf(cls) ? temp : nullptr;
}

std::size_t CGdiObject::DeleteTempMap()
{
    return gdiMap().deleteTemporaries();
}

// Takes ownership on success, so the destructor will delete the handle. It refuses when this
// object already holds one, or when the handle is null or not a live GDI object. That is why the
// creation calls need no check of their own: a failed creation yields null and comes back as
// FALSE.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject || !hObject || ::GetObjectType(hObject) == 0)
        return FALSE;
    if (!gdiMap().attach(hObject, this))
        return FALSE;
    // Set only after the map has accepted the handle, so that the object and the map agree.
    m_hObject = hObject;
    return TRUE;
}

// Ownership passes to the caller, who must delete the handle or attach it elsewhere. An empty
// object gives null.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h)
        gdiMap().detach(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detached before deletion because GDI may reuse the handle value, and a leftover map entry
    // would then lead to the wrong object. The wrapper is empty afterwards whatever GDI answers,
    // so the destructor finds nothing more to delete.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}
UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}
// An index GDI does not know yields a null handle, which Attach turns into FALSE.
BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

namespace {

// The typed handles are distinct pointer types, so each needs a cast to the general one; the value
// is unchanged.
template<class H> HGDIOBJ obj(H h)
{
    return reinterpret_cast<HGDIOBJ>(h);
}

} // namespace

CPen::CPen() = default;
// A constructor cannot report failure, so a pen that could not be made shows only as a null
// handle. The brush constructors behave alike.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}
CPen::~CPen() = default;
CPen* CPen::FromHandle(HPEN hPen)
{
    // The downcast holds because fromHandleAs has checked the class; a null result stays null.
    return static_cast<CPen*>(fromHandleAs(obj(hPen), RUNTIME_CLASS(CPen)));
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(obj(::CreatePen(nPenStyle, nWidth, crColor)));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    return Attach(obj(::CreatePenIndirect(lpLogPen)));
}
int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}
CBrush::CBrush(int nIndex, COLORREF crColor)
{
    CreateHatchBrush(nIndex, crColor);
}
CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}
CBrush::~CBrush() = default;
CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(fromHandleAs(obj(hBrush), RUNTIME_CLASS(CBrush)));
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(obj(::CreateSolidBrush(crColor)));
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(obj(::CreateHatchBrush(nIndex, crColor)));
}
// A null bitmap gives FALSE before anything is dereferenced.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap ? Attach(obj(::CreatePatternBrush(static_cast<HBITMAP>(*pBitmap)))) : FALSE;
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(obj(::CreateBrushIndirect(lpLogBrush)));
}
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(obj(::GetSysColorBrush(nIndex)));
}
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

CFont::CFont() = default;
CFont::~CFont() = default;
CFont* CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(fromHandleAs(obj(hFont), RUNTIME_CLASS(CFont)));
}
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(obj(::CreateFontIndirect(lpLogFont)));
}
// GDI picks the nearest font it has, so TRUE does not prove that the named face is installed.
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
    BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(obj(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
        nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename)));
}
int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return static_cast<CBitmap*>(fromHandleAs(obj(hBitmap), RUNTIME_CLASS(CBitmap)));
}
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    // Tested first, since Attach would refuse a second handle and the loading would be in vain.
    if (m_hObject)
        return FALSE;
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    if (!module)
        return FALSE;
    return Attach(obj(::LoadBitmap(module, lpszResourceName)));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(obj(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits)));
}
// The colour format follows the DC. A fresh memory DC holds a monochrome bitmap and so yields a
// monochrome one; pass a window or screen DC to get colour.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(obj(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight)));
}
int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

CRgn::CRgn() = default;
CRgn::~CRgn() = default;
CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return static_cast<CRgn*>(fromHandleAs(obj(hRgn), RUNTIME_CLASS(CRgn)));
}
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(obj(::CreateRectRgn(x1, y1, x2, y2)));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(obj(::CreateRectRgnIndirect(lpRect)));
}
BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return Attach(obj(::CreatePolygonRgn(lpPoints, nCount, nMode)));
}
// Writes the result into this object's region, which must already exist, if only as an empty
// rectangle. The answer is the kind of region produced, with ERROR for failure, and not a BOOL.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (!pRgn1)
        return ERROR;
    // RGN_COPY reads the first region only.
    HRGN second = pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr;
    return ::CombineRgn(*this, *pRgn1, second, nCombineMode);
}
// Replaces the contents of an existing region and creates none; a null source comes back as ERROR
// from CombineRgn.
int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}
int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(*this, x, y);
}
// The right and bottom edges lie outside: a region made from (0, 0, 10, 10) contains (9, 9) but
// not (10, 10).
BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}
BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion(*this, lpRect);
}
int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(*this, lpRect);
}
// Compares the areas covered, not the handles, so two separate regions of the same shape are
// equal.
BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return pRgn ? ::EqualRgn(*this, *pRgn) : FALSE;
}
