/*
 * Ties CImageList objects to image list handles through one shared handle map, which knows
 * permanent objects and the temporary ones made for FromHandle. Both Create forms end in Attach,
 * which registers the handle and then stores it; Detach undoes both, and DeleteImageList destroys
 * what Detach hands back. The destructor takes that same path.
 */
#include "platform/afx/CImageList.h"

#include "platform/afx/AfxHandleMap.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"

namespace {

using ListMap = dzt::afx::HandleMap<HIMAGELIST, CImageList, &CImageList::m_hImageList>;

ListMap& listMap()
{
    static ListMap map;
    return map;
}

void resetListMapForTests()
{
    listMap().resetForTests();
}

// Tests a handle by asking for its icon size; the sizes themselves are thrown away.
bool isList(HIMAGELIST h)
{
    int cx = 0, cy = 0;
    return h && ::ImageList_GetIconSize(h, &cx, &cy);
}

} // namespace

constinit const dzt::StateRegistration kImageListHandleMapState { "image list handle map", nullptr, nullptr,
    &resetListMapForTests };

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() = default;

CImageList::~CImageList()
{
    DeleteImageList();
}

HIMAGELIST CImageList::GetSafeHandle() const
{
    // The class library allows the call through a null object.
    const CImageList* self = this;
    // The compiler may assume that this is never null and drop the test below; the empty asm hides
    // where the value came from, so the null check survives.
    asm volatile("" : "+r"(self));
    return self ? self->m_hImageList : nullptr;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (!isList(hImageList))
        return nullptr;
    if (CImageList* p = listMap().permanent(hImageList))
        return p;
    return listMap().temporary(hImageList, [] { return new CImageList; });
}

std::size_t CImageList::DeleteTempMap()
{
    return listMap().deleteTemporaries();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
        return FALSE;
    HIMAGELIST h = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    if (!h)
        return FALSE;
    // Until Attach succeeds no object owns the new list, so a failure has to destroy it here.
    if (!Attach(h)) {
        ::ImageList_Destroy(h);
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (m_hImageList)
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    BITMAP info {};
    bitmap.GetBitmap(&info);
    // The bitmap is one row of images: 64 by 16 with cx 16 gives 64 / 16 = 4 images of 16 by 16.
    // The divisor becomes 1 for a cx of 0 or less, which avoids dividing by zero and leaves it to
    // the other Create to refuse that cx.
    if (!Create(cx, info.bmHeight, ILC_COLOR32 | ILC_MASK, info.bmWidth / (cx > 0 ? cx : 1), nGrow))
        return FALSE;
    if (Add(&bitmap, crMask) < 0) {
        // The list is already attached at this point; dropping it leaves the object empty, so
        // Create can be tried again.
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (m_hImageList || !isList(hImageList))
        return FALSE;
    if (!listMap().attach(hImageList, this))
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h)
        listMap().detach(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach runs before the destroy call, so the map has let go of the handle by the time it
    // dies.
    return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!pbmImage)
        return -1;
    return ::ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return pbmImage ? ::ImageList_AddMasked(m_hImageList, *pbmImage, crMask) : -1;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC ? ::ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle) : FALSE;
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
    return pDC ? ::ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle)
               : FALSE;
}
