#pragma once
// Bitmaps, icons and cursors from resource modules and files, icon objects
// and image lists. Icons and image lists live in the table of ImageObjects.h
// under never-reused keys; a stale handle answers the call's failure value.

#include "platform/gdi/WinGdi.h"
#include "platform/module/Resources.h"

// Resource types beyond those of Resources.h.
inline const LPCTSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCTSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCTSTR RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline const LPCTSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);

// The system icons (LoadIcon with a null instance), drawings of the platform's resource module.
inline const LPCTSTR IDI_APPLICATION = MAKEINTRESOURCE(32512), IDI_HAND = MAKEINTRESOURCE(32513),
                     IDI_QUESTION = MAKEINTRESOURCE(32514), IDI_EXCLAMATION = MAKEINTRESOURCE(32515),
                     IDI_ASTERISK = MAKEINTRESOURCE(32516), IDI_ERROR = IDI_HAND, IDI_WARNING = IDI_EXCLAMATION,
                     IDI_INFORMATION = IDI_ASTERISK;

constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0, LR_LOADFROMFILE = 0x10, LR_DEFAULTSIZE = 0x40, LR_CREATEDIBSECTION = 0x2000,
               LR_SHARED = 0x8000;

// A bitmap resource of the module (RT_BITMAP) as a bitmap object; null when absent or damaged.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
// IMAGE_BITMAP or IMAGE_ICON (IMAGE_CURSOR too) from the module or, with
// LR_LOADFROMFILE, from the file `name`; an icon takes the entry nearest the
// asked size (0: its own size, or SM_CXICON with LR_DEFAULTSIZE) and is scaled to it.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
// An icon of the module at SM_CXICON x SM_CYICON; a null instance gives the system icons.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);

// Icons.
struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};
using PICONINFO = ICONINFO*;
constexpr UINT DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3, DI_DEFAULTSIZE = 8;

// Copies both bitmaps; a null colour bitmap is refused.
HICON CreateIconIndirect(PICONINFO info);
HICON CopyIcon(HICON icon);
// Hands out two new bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// A size of 0 draws at the icon's own size (SM_CXICON with DI_DEFAULTSIZE).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
BOOL DestroyIcon(HICON icon);
inline BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(reinterpret_cast<HICON>(cursor));
}

// Image lists.
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLORDDB = 0xFE, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8,
               ILC_COLOR16 = 0x10, ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0, ILD_TRANSPARENT = 1, ILD_MASK = 0x10;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;
struct IMAGEINFO {
    HBITMAP hbmImage = nullptr; // the list's own bitmaps: not to be deleted
    HBITMAP hbmMask = nullptr;
    int Unused1 = 0;
    int Unused2 = 0;
    RECT rcImage {};
};

// Null for cx or cy below 1.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// A strip is cut into images cx wide; a rest narrower than cx is left out.
// The index of the first added image, -1 on failure. A mask bitmap: white leaves the pixel out.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the mask colour are left out (and turned black in the image).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Index -1 appends; the icon is scaled to the list's size. The index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// ILD_TRANSPARENT (or no background colour) leaves masked pixels out; ILD_MASK draws the mask.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// A size of 0 takes the image's; background CLR_DEFAULT is the list's, CLR_NONE none;
// a foreground colour is not blended here.
BOOL ImageList_DrawEx(
    HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style);
// A new icon of the image, which the caller destroys.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
