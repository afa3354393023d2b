/*
 * Plain declarations without behaviour: class names, message numbers, style and flag bits,
 * notification codes, and records whose addresses travel in lParam. Most message numbers count up
 * from WM_USER, those of tabs from 0x1300, so a number has meaning only together with the window
 * class it is sent to: PBM_SETRANGE and TTM_ACTIVATE are both WM_USER + 1. Notification codes
 * count down from a base for their control and reach the parent in the NMHDR that starts the
 * record.
 */
#pragma once
// The numbers and records of the common controls: progress bars, tab
// controls, track bars and tooltips, with their Win32 values.

#include "platform/win/WinUser.h"

inline constexpr const char16_t* PROGRESS_CLASS = u"msctls_progress32";
inline constexpr const char16_t* WC_TABCONTROL = u"SysTabControl32";
inline constexpr const char16_t* TRACKBAR_CLASS = u"msctls_trackbar32";
inline constexpr const char16_t* TOOLTIPS_CLASS = u"tooltips_class32";

// The base is unsigned, so the subtractions wrap: NM_CLICK is 0xFFFFFFFE, the bits of -2. Compare
// codes as UINT.
constexpr UINT NM_FIRST = 0;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3, NM_RETURN = NM_FIRST - 4, NM_RCLICK = NM_FIRST - 5;

constexpr UINT PBM_SETRANGE = WM_USER + 1, PBM_SETPOS = WM_USER + 2, PBM_DELTAPOS = WM_USER + 3,
               PBM_SETSTEP = WM_USER + 4, PBM_STEPIT = WM_USER + 5, PBM_SETRANGE32 = WM_USER + 6,
               PBM_GETRANGE = WM_USER + 7, PBM_GETPOS = WM_USER + 8;
// Holds both limits as full ints, where PBM_SETRANGE packs them into 16 bits apiece.
struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4, TCM_DELETEITEM = TCM_FIRST + 8, TCM_DELETEALLITEMS = TCM_FIRST + 9,
               TCM_GETITEMRECT = TCM_FIRST + 10, TCM_GETCURSEL = TCM_FIRST + 11, TCM_SETCURSEL = TCM_FIRST + 12,
               TCM_HITTEST = TCM_FIRST + 13, TCM_ADJUSTRECT = TCM_FIRST + 40, TCM_GETITEM = TCM_FIRST + 60,
               TCM_SETITEM = TCM_FIRST + 61, TCM_INSERTITEM = TCM_FIRST + 62;
constexpr UINT TCIF_TEXT = 0x0001, TCIF_IMAGE = 0x0002, TCIF_RTLREADING = 0x0004, TCIF_PARAM = 0x0008,
               TCIF_STATE = 0x0010;
// TCHT_ONITEM is icon and label together (2 | 4), so test it with & and not with ==.
constexpr UINT TCHT_NOWHERE = 0x0001, TCHT_ONITEMICON = 0x0002, TCHT_ONITEMLABEL = 0x0004, TCHT_ONITEM = 0x0006;
constexpr UINT TCN_FIRST = 0u - 550u;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1, TCN_SELCHANGING = TCN_FIRST - 2;
// mask, made of TCIF_ bits, tells which members count. To read a text, the caller points pszText
// at a buffer and gives its size in cchTextMax.
struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};
using LPTCITEM = TCITEM*;
struct TCHITTESTINFO {
    POINT pt;
    UINT flags = 0;
};

constexpr UINT TBM_GETPOS = WM_USER, TBM_GETRANGEMIN = WM_USER + 1, TBM_GETRANGEMAX = WM_USER + 2,
               TBM_SETPOS = WM_USER + 5, TBM_SETRANGE = WM_USER + 6, TBM_SETRANGEMIN = WM_USER + 7,
               TBM_SETRANGEMAX = WM_USER + 8, TBM_SETTICFREQ = WM_USER + 20, TBM_SETPAGESIZE = WM_USER + 21,
               TBM_GETPAGESIZE = WM_USER + 22, TBM_SETLINESIZE = WM_USER + 23, TBM_GETLINESIZE = WM_USER + 24;
// TBS_HORZ is zero and cannot be tested as a bit: a track bar is horizontal when TBS_VERT is
// absent.
constexpr DWORD TBS_AUTOTICKS = 0x0001, TBS_VERT = 0x0002, TBS_HORZ = 0x0000, TBS_BOTH = 0x0008, TBS_NOTICKS = 0x0010;
constexpr WORD TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4, TB_THUMBTRACK = 5,
               TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

constexpr UINT TTM_ACTIVATE = WM_USER + 1, TTM_RELAYEVENT = WM_USER + 7, TTM_GETTOOLCOUNT = WM_USER + 13,
               TTM_POP = WM_USER + 28, TTM_ADDTOOL = WM_USER + 50, TTM_DELTOOL = WM_USER + 51,
               TTM_GETTEXT = WM_USER + 56, TTM_UPDATETIPTEXT = WM_USER + 57;
constexpr UINT TTF_IDISHWND = 0x0001, TTF_CENTERTIP = 0x0002, TTF_SUBCLASS = 0x0010, TTF_TRACK = 0x0020,
               TTF_TRANSPARENT = 0x0100;
constexpr DWORD TTS_ALWAYSTIP = 0x01, TTS_NOPREFIX = 0x02;
constexpr UINT TTN_FIRST = 0u - 520u;
constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 10, TTN_SHOW = TTN_FIRST - 1, TTN_POP = TTN_FIRST - 2;
// A marker to compare with, not an address to read. The cast is no constant expression, hence
// const and not constexpr.
inline LPTSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPTSTR>(static_cast<std::intptr_t>(-1));
// cbSize is filled in by default. With TTF_IDISHWND in uFlags, uId holds a window handle instead
// of a number.
struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect {};
    HINSTANCE hinst = nullptr;
    LPTSTR lpszText = nullptr;
    LPARAM lParam = 0;
    void* lpReserved = nullptr;
};
using LPTOOLINFO = TOOLINFO*;
// szText has room for 79 characters and the terminator; a longer text goes through lpszText.
struct NMTTDISPINFO {
    NMHDR hdr;
    LPTSTR lpszText = nullptr;
    char16_t szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
