/*
 * Fills a class-library toolbar with image buttons at run time and draws pressed ones from a
 * second image collection. addIconButton and addBitmapButton first look for the command, then put
 * the image into the collection from GetImages and leave the rest to insertImageButton. Commands
 * serve as keys throughout: a command that is already there gives back its position and adds no
 * image. loadBitmapResource stands apart and hands a host the bitmap together with its palette
 * size.
 */
#include "ui/CCoolToolBar.h"

#include "platform/afx/CImageList.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"

#include <string>
#include <string_view>

IMPLEMENT_DYNAMIC(CCoolToolBar, CMFCToolBar)

BEGIN_MESSAGE_MAP(CCoolToolBar, CMFCToolBar)
ON_WM_CREATE()
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
END_MESSAGE_MAP()

namespace {

// Bit 0x20000 of a button's style: the button is pressed.
constexpr UINT kPressedStyle = TBBS_PRESSED;
// Light grey; pixels of this colour in the cold images are left out when a pressed button is
// drawn.
constexpr COLORREF kColdTransparent = RGB(192, 192, 192);

// The palette colours the information header names.
int paletteColors(const BITMAPINFOHEADER& h)
{
    // A stated count goes before the one implied by the depth: 8 bits with biClrUsed 16 gives 16,
    // with biClrUsed 0 gives 256. Depths without a case, such as 24, give 0.
    if (h.biClrUsed != 0)
        return static_cast<int>(h.biClrUsed & 0xFFFF);
    switch (h.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// The header of the bitmap resource; 0 colours when it cannot be read.
int resourceColors(HMODULE module, UINT nResID)
{
    HRSRC info = FindResource(module, MAKEINTRESOURCE(nResID), RT_BITMAP);
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!bytes)
        return 0;
    // A bitmap resource has no file header, so the information header is read from its first byte.
    // The origin text only names the resource in the error message.
    const std::string origin = "bitmap resource " + std::to_string(nResID);
    auto header = dzt::gdi::tryReadDibHeader(std::string_view(bytes, SizeofResource(module, info)), origin);
    if (header.isError()) {
        dzt::sys::debugOutput(std::u16string_view(header.error().toString().GetString()));
        return 0;
    }
    return paletteColors(header.value());
}

} // namespace

CCoolToolBar::CCoolToolBar() { SetExclusiveRowMode(TRUE); }

CCoolToolBar::~CCoolToolBar() = default;

int CCoolToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The pane style and borders are set on an existing window, so the base creates it first; -1
    // makes the creation fail.
    if (CMFCToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetPaneStyle((GetPaneStyle() & ~(CBRS_GRIPPER | CBRS_BORDER_ANY)) | CBRS_SIZE_FIXED);
    SetBorders(0, 0, 0, 0);
    return 0;
}

// The base's reaction to colour changes does not run.
LRESULT CCoolToolBar::OnSysColorChangeMessage(WPARAM, LPARAM) { return 0; }

HBITMAP CCoolToolBar::loadBitmapResource(UINT nResID, HINSTANCE hModule, int* pColors)
{
    // Cleared at once, so that an early return also leaves 0 in the caller's variable.
    if (pColors)
        *pColors = 0;
    // The resource is looked up again below, since neither a module passed in nor the handle found
    // here proves that it holds the bitmap.
    HINSTANCE module = hModule ? hModule : AfxFindResourceHandle(MAKEINTRESOURCE(nResID), RT_BITMAP);
    // No module of the chain has the bitmap.
    if (!module || !FindResource(module, MAKEINTRESOURCE(nResID), RT_BITMAP))
        return nullptr;
    if (pColors)
        *pColors = resourceColors(module, nResID);
    // The caller owns the returned bitmap and has to delete it. It can still be null here although
    // *pColors is already set.
    return LoadBitmap(module, MAKEINTRESOURCE(nResID));
}

int CCoolToolBar::setButtonHidden(UINT nCmdID, BOOL bHide)
{
    const int index = CommandToIndex(nCmdID);
    if (index < 0)
        return index;
    GetButton(index)->SetVisible(!bHide);
    // Positions are computed anew so that the neighbours close or open the gap. The redraw needs a
    // window and, with RDW_UPDATENOW, is done before the method returns.
    AdjustLocations();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    return index;
}

int CCoolToolBar::addIconButton(CImageList* pImageList, int iImage, UINT nCmdID, BOOL bVisible)
{
    if (!pImageList || nCmdID == 0)
        return InsertSeparator();
    // Tested before the image is added; otherwise a repeated call would grow the image collection
    // without a new button.
    if (const int existing = CommandToIndex(nCmdID); existing >= 0)
        return existing;
    HICON icon = ImageList_GetIcon(pImageList->GetSafeHandle(), iImage, ILD_NORMAL);
    const int image = GetImages().AddIcon(icon, TRUE);
    // ImageList_GetIcon creates a new icon that belongs to this method, so it is destroyed once
    // the collection has taken its image.
    if (icon)
        DestroyIcon(icon);
    return insertImageButton(nCmdID, image, bVisible);
}

int CCoolToolBar::addBitmapButton(HBITMAP hBitmap, BOOL bSetBitPerPixel, UINT nCmdID, BOOL bVisible)
{
    if (!hBitmap || nCmdID == 0)
        return InsertSeparator();
    if (const int existing = CommandToIndex(nCmdID); existing >= 0)
        return existing;
    // hBitmap is not deleted here, neither on success nor on the early returns.
    const int image = GetImages().AddImage(hBitmap, bSetBitPerPixel);
    return insertImageButton(nCmdID, image, bVisible);
}

int CCoolToolBar::insertImageButton(UINT nCmdID, int iImage, BOOL bVisible)
{
    const int index = InsertButton(CMFCToolBarButton(nCmdID, iImage, nullptr, FALSE, FALSE));
    // A failed insertion records no default image.
    if (index < 0)
        return index;
    SetDefaultImage(nCmdID, iImage);
    // The visibility is set on the button held by the toolbar, as the object passed to
    // InsertButton is a temporary. AdjustLocations comes last, so it already counts a hidden
    // button as hidden.
    if (!bVisible)
        GetButton(index)->SetVisible(FALSE);
    AdjustLocations();
    return index;
}

BOOL CCoolToolBar::DrawButton(
    CDC* pDC, CMFCToolBarButton* pButton, CMFCToolBarImages* pImages, BOOL bHighlighted, BOOL bDrawDisabledImages)
{
    CMFCToolBarImages& cold = GetColdImages();
    if (IsMenuMode() || !pButton || !(pButton->m_nStyle & kPressedStyle) || cold.GetImageSize().cx < 1)
        return CMFCToolBar::DrawButton(pDC, pButton, pImages, bHighlighted, bDrawDisabledImages);
    // A pressed button shows its image from the second collection, which the host may fill.
    if (cold.GetTransparentColor() != kColdTransparent)
        cold.SetTransparentColor(kColdTransparent);
    CAfxDrawState ds;
    // The base draws from the collection it is given, so the cold one must be prepared before the
    // call and ended after it with the same state object. The button keeps its image index, so
    // both collections need the same order.
    cold.PrepareDrawImage(ds);
    const BOOL result = CMFCToolBar::DrawButton(pDC, pButton, &cold, bHighlighted, bDrawDisabledImages);
    cold.EndDrawImage(ds);
    return result;
}
