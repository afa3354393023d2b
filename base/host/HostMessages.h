#pragma once
// Private messages to the host's main window (CHostState::hostMainWnd). None
// is handled inside the library. Without a main window the sends answer 0
// and the posts fail silently.

#include "platform/afx/CGdiObject.h"
#include "platform/afx/CImageList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

constexpr UINT UM_HOST_UPDATE = 0x4D5; // WM_USER + 213
constexpr UINT UM_HOST_4D7 = 0x4D7; // WM_USER + 215
constexpr UINT UM_HOST_4E1 = 0x4E1; // WM_USER + 225
constexpr UINT UM_GET_TREE_IMAGELIST = 0x592; // WM_USER + 402
constexpr UINT UM_HOST_594 = 0x594; // WM_USER + 404
constexpr UINT UM_ADD_TREE_IMAGE = 0x59B; // WM_USER + 411
constexpr UINT UM_HOST_TEXT_REQUEST = 0x59C; // WM_USER + 412
constexpr UINT UM_HOST_5A0 = 0x5A0; // WM_USER + 416
constexpr UINT UM_ENABLE_HOST_COMMAND = 0x5A1; // WM_USER + 417
constexpr WPARAM kHostCommand12107 = 12107;

// The record sent with UM_HOST_TEXT_REQUEST; the receiver owns and deletes it.
struct CHostTextRequest {
    CHostTextRequest();
    CString text;
    int value1;
    int value2;
    int value3;
    int value4;
    int value5;
    BYTE flag;
};

// The record sent with UM_HOST_5A0; valid only during the send.
struct CHostRecord5A0 {
    int a;
    int b;
    int c;
    BYTE flag;
};

void postHostUpdate(WPARAM a, LPARAM b);
LRESULT sendHost4D7();
LRESULT sendHost4E1(WPARAM a);
// The host's image list of element icons, or null.
CImageList* getHostTreeImageList();
LRESULT sendHost594(WPARAM a, LPARAM b);
// Index of the bitmap in the host's tree image list (0 without a host window).
int addHostTreeImage(CBitmap* bitmap);
// Sends a new record {text; a0, a3, a4, a1, 0; flag}; without a host window
// no record is made, since nobody would own it.
LRESULT sendHostTextRequest(int a0, int a1, const CString& text, int a3, int a4, BYTE flag);
LRESULT sendHost5A0(int a, int b, int c, BYTE flag);
LRESULT enableHostCommand(UINT commandId, BYTE enable);
// Posts WM_COMMAND 12107 to the main window of the calling thread.
void postHostCommand12107();
