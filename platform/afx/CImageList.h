#pragma once
// The class library's image list over the drawing layer's image lists: the
// object owns the list it made or was attached to. FromHandle answers the
// permanent object of a list, else a temporary one (deleted at idle).

#include "platform/afx/CRect.h"
#include "platform/core/CObject.h"
#include "platform/core/StateRegistration.h"
#include "platform/gdi/WinImages.h"

#include <cstddef>

class CBitmap;
class CDC;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList();
    // Destroys a list the object still owns.
    ~CImageList() override;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return GetSafeHandle(); }
    // nullptr for a null object.
    HIMAGELIST GetSafeHandle() const;

    // The permanent object, else a temporary one; nullptr for a null or stale handle.
    static CImageList* FromHandle(HIMAGELIST hImageList);
    // Deletes the temporary objects (the application does so at idle); answers how many went.
    static std::size_t DeleteTempMap();

    // False when this object has a list or cx or cy is below 1.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A masked list of images cx wide cut from the bitmap resource (found through
    // the resource chain), crMask left out; false when the bitmap is not found.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // The index of the first added image, -1 on failure.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return ::ImageList_AddIcon(m_hImageList, hIcon); }
    int Replace(int nImage, HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    BOOL Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
    {
        return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
    }
    COLORREF SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // A size of 0 takes the image's.
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
    // A new icon of the image, which the caller destroys.
    HICON ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }

private:
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kImageListHandleMapState;
