#pragma once
// The class library's GDI objects over the drawing layer's handles: an object
// owns the handle it made or was attached to and deletes it with itself.
// FromHandle answers the permanent object of a handle, else a temporary one
// (deleted at idle, never deleting the handle).

#include "platform/afx/CRect.h"
#include "platform/core/CObject.h"
#include "platform/core/StateRegistration.h"
#include "platform/gdi/WinGdi.h"

#include <cstddef>

class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject();
    // Deletes the object's handle (the drawing layer refuses stock and selected objects).
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return GetSafeHandle(); }
    // nullptr for a null object.
    HGDIOBJ GetSafeHandle() const;

    // The permanent object, else a temporary one of the class of the handle's
    // object type; nullptr for a null or stale handle.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Deletes the temporary objects (the application does so at idle); answers how many went.
    static std::size_t DeleteTempMap();

    // False when this object has a handle, the handle is null or stale or it has a permanent object.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the handle; false without one.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    // A stock object, attached (deleting it later is refused harmlessly).
    BOOL CreateStockObject(int nIndex);

protected:
    // The permanent object of the handle when it is of that class, else a temporary one of it.
    static CGdiObject* fromHandleAs(HGDIOBJ hObject, const CRuntimeClass* cls);

private:
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

class CPen : public CGdiObject {
    DECLARE_DYNCREATE(CPen)
public:
    CPen();
    // Left without a handle when the pen cannot be made.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    ~CPen() override;
    static CPen* FromHandle(HPEN hPen);
    operator HPEN() const { return reinterpret_cast<HPEN>(GetSafeHandle()); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const;
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush();
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    explicit CBrush(CBitmap* pBitmap);
    ~CBrush() override;
    static CBrush* FromHandle(HBRUSH hBrush);
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(GetSafeHandle()); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // The system-colour brush of the index (a shared object, attached).
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
};

class CFont : public CGdiObject {
    DECLARE_DYNCREATE(CFont)
public:
    CFont();
    ~CFont() override;
    static CFont* FromHandle(HFONT hFont);
    operator HFONT() const { return reinterpret_cast<HFONT>(GetSafeHandle()); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
        BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
        BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    int GetLogFont(LOGFONT* pLogFont) const;
};

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    CBitmap();
    ~CBitmap() override;
    static CBitmap* FromHandle(HBITMAP hBitmap);
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(GetSafeHandle()); }
    // From the first module of the resource chain that has the bitmap
    // (AfxFindResourceHandle); false when none has it or it is damaged.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNCREATE(CRgn)
public:
    CRgn();
    ~CRgn() override;
    static CRgn* FromHandle(HRGN hRgn);
    operator HRGN() const { return reinterpret_cast<HRGN>(GetSafeHandle()); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode);
    // This region made from the two (both must have handles); the region kind, ERROR on failure.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const;
    int GetRgnBox(LPRECT lpRect) const;
    BOOL EqualRgn(const CRgn* pRgn) const;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kGdiObjectHandleMapState;
