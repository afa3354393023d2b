/*
 * Gives the window system its Win32 vocabulary: the records that travel between callers, the
 * message pump and window procedures, and the numbers that steer them. Default member initialisers
 * leave the scalar and pointer members of a new record zero, null or, for cbSize, already set.
 * Message parameters are packed with MAKELPARAM and MAKEWPARAM and taken apart by the GET_
 * helpers, which works because both sides agree on 16-bit halves. The integer constants are
 * constexpr and can serve as case labels; window handles and cursor names are inline const
 * instead.
 */
#pragma once
// The Win32 window-system types and numeric values: messages, styles, window
// long indices, error codes. The library encodes behaviour in these numbers,
// so they keep their Win32 values.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/module/ModuleTable.h"

using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// One message on its way to a window procedure: the first four members are the procedure's
// arguments, the last two record when and where. TimerTable::takeDue fills one for a due timer,
// with the timer's id in wParam and its TIMERPROC as a number in lParam, 0 when it has none.
struct MSG {
    // Null when the message belongs to a thread rather than a window, as for a timer set without a
    // window.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Milliseconds cut to 32 bits, so the value wraps after about 49.7 days. Unsigned subtraction
    // still gives the right distance: 0x00000010 - 0xFFFFFFF0 is 0x20, or 32 ms.
    DWORD time = 0;
    // The cursor in screen coordinates when the message was made, which may differ from where it
    // is once the message is handled.
    POINT pt;
};
using LPMSG = MSG*;

// The shorter registration record. Its members stand in the same order as in WNDCLASSEX, which
// adds cbSize in front and hIconSm at the end, so the two cannot be cast into each other: the
// offsets differ from the first member on.
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    // Extra bytes kept with each window, addressed by offsets from 0 up; that is why the named
    // GWL_ and GWLP_ indices below are negative.
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    // Win32 also takes a system colour's index plus one here instead of a brush: COLOR_WINDOW is 5
    // and is given as 6. The added one keeps COLOR_SCROLLBAR, index 0, apart from null.
    HBRUSH hbrBackground = nullptr;
    LPCTSTR lpszMenuName = nullptr;
    // May be an atom in pointer form (see MAKEINTATOM), so check for a value below 0x10000 before
    // reading it as a string.
    LPCTSTR lpszClassName = nullptr;
};
struct WNDCLASSEX {
    // The class counts as complete inside a default member initialiser, so sizeof can name the
    // record itself. Clearing a record with memset wipes this size, and it must then be set again.
    UINT cbSize = sizeof(WNDCLASSEX);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCTSTR lpszMenuName = nullptr;
    LPCTSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};
using WNDCLASSW = WNDCLASS;
using WNDCLASSEXW = WNDCLASSEX;

// What the creator of a window asked for, handed to the window procedure through lParam with
// WM_NCCREATE and WM_CREATE. Size and position run backwards: a window of 300 by 200 at x 10, y 20
// is initialised by position as 200, 300, 20, 10.
struct CREATESTRUCT {
    // The creator's own pointer, passed through uninterpreted; a window procedure can use it to
    // find its object before other messages arrive.
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    // For a WS_CHILD window this carries the child's id in place of a menu handle, so look at the
    // style before using it as a menu.
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, while the WS_ constants are DWORD: with WS_POPUP, the top bit, the value is
    // negative. Convert to DWORD before shifting or comparing.
    LONG style = 0;
    LPCTSTR lpszName = nullptr;
    LPCTSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;
using CREATESTRUCTW = CREATESTRUCT;

// Class names given as atoms (MAKEINTATOM) are values below 0x10000.
inline LPCTSTR MAKEINTATOM(ATOM atom)
{
    // Going through an unsigned integer of pointer width fills the upper bits with zeros: atom
    // 0xC001 becomes the address 0xC001, still below the 0x10000 limit. The result must not be
    // dereferenced.
    return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(atom));
}

// Messages.
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
               WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018,
               WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024, WM_SETFONT = 0x0030,
               WM_GETFONT = 0x0031, WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E,
               WM_CONTEXTMENU = 0x007B, WM_STYLECHANGING = 0x007C, WM_STYLECHANGED = 0x007D, WM_NCCREATE = 0x0081,
               WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085,
               WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
               WM_SYSCHAR = 0x0106, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112,
               WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_INITMENUPOPUP = 0x0117,
               WM_MENUSELECT = 0x011F, WM_ENTERIDLE = 0x0121, WM_CTLCOLORDLG = 0x0136, WM_MOUSEMOVE = 0x0200,
               WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONUP = 0x0205, WM_MOUSEWHEEL = 0x020A, WM_PARENTNOTIFY = 0x0210, WM_CAPTURECHANGED = 0x0215,
               WM_USER = 0x0400, WM_APP = 0x8000;
// Some of these share a number with another name, such as WM_SETTINGCHANGE and WM_WININICHANGE,
// and a switch cannot list both. The FIRST and LAST names are inclusive ends of a range. The
// non-client mouse messages run parallel to the client ones, 0x160 lower: WM_NCLBUTTONDOWN 0x00A1
// + 0x0160 is WM_LBUTTONDOWN 0x0201.
constexpr UINT WM_SYSCOLORCHANGE = 0x0015, WM_SETTINGCHANGE = 0x001A, WM_WININICHANGE = 0x001A,
               WM_ACTIVATEAPP = 0x001C, WM_CANCELMODE = 0x001F, WM_CHILDACTIVATE = 0x0022, WM_DISPLAYCHANGE = 0x007E,
               WM_GETICON = 0x007F, WM_SETICON = 0x0080, WM_NCACTIVATE = 0x0086, WM_NCMOUSEMOVE = 0x00A0,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_NCLBUTTONDBLCLK = 0x00A3,
               WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_NCRBUTTONDBLCLK = 0x00A6,
               WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONUP = 0x00A8, WM_NCMBUTTONDBLCLK = 0x00A9, WM_KEYFIRST = 0x0100,
               WM_DEADCHAR = 0x0103, WM_SYSDEADCHAR = 0x0107, WM_KEYLAST = 0x0109, WM_MOUSEFIRST = 0x0200,
               WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
               WM_MOUSEHWHEEL = 0x020E, WM_MOUSELAST = 0x020E, WM_SIZING = 0x0214, WM_MOVING = 0x0216,
               WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_MINIMIZE = 0x20000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000,
                WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000,
                WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000,
                WS_MAXIMIZEBOX = 0x00010000, WS_OVERLAPPEDWINDOW = 0x00CF0000, WS_POPUPWINDOW = 0x80880000,
                WS_CHILDWINDOW = WS_CHILD;
// These live in a word of their own (GWL_EXSTYLE) and reuse bits of the plain styles: 0x00010000
// is WS_EX_CONTROLPARENT here but WS_TABSTOP there, so a test against the wrong word compiles and
// answers something else.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_NOPARENTNOTIFY = 0x00000004, WS_EX_TOPMOST = 0x00000008,
                WS_EX_ACCEPTFILES = 0x00000010, WS_EX_TRANSPARENT = 0x00000020, WS_EX_TOOLWINDOW = 0x00000080,
                WS_EX_WINDOWEDGE = 0x00000100, WS_EX_CLIENTEDGE = 0x00000200, WS_EX_CONTROLPARENT = 0x00010000,
                WS_EX_STATICEDGE = 0x00020000, WS_EX_APPWINDOW = 0x00040000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020, CS_CLASSDC = 0x0040,
               CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200, CS_SAVEBITS = 0x0800, CS_GLOBALCLASS = 0x4000;

// The cast gives the smallest int, -2147483648. It marks a coordinate left to the system and has
// to be replaced before arithmetic: negating it or subtracting from it overflows.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Window long and class long indices.
constexpr int GWLP_WNDPROC = -4, GWLP_HINSTANCE = -6, GWLP_HWNDPARENT = -8, GWLP_ID = -12, GWL_STYLE = -16,
              GWL_EXSTYLE = -20, GWLP_USERDATA = -21;
// The older spellings have the same values, so either name reaches the same slot.
constexpr int GWL_WNDPROC = GWLP_WNDPROC, GWL_HINSTANCE = GWLP_HINSTANCE, GWL_ID = GWLP_ID,
              GWL_USERDATA = GWLP_USERDATA;
// The class indices are a separate space from the window indices: -8 is the menu name here but the
// parent window above, -12 the cursor here but the id above. An index has a meaning only together
// with the function it is passed to.
constexpr int GCLP_MENUNAME = -8, GCLP_HBRBACKGROUND = -10, GCLP_HCURSOR = -12, GCLP_HICON = -14, GCLP_HMODULE = -16,
              GCL_CBWNDEXTRA = -18, GCL_CBCLSEXTRA = -20, GCLP_WNDPROC = -24, GCL_STYLE = -26, GCW_ATOM = -32;

// GetWindow and GetAncestor.
constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5,
               GW_ENABLEDPOPUP = 6;
// GA_ROOT climbs parents, GA_ROOTOWNER climbs owners as well: for a button in a dialog owned by a
// frame, the first gives the dialog and the second the frame.
constexpr UINT GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3;

// ShowWindow.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
              SW_SHOWNA = 8, SW_RESTORE = 9, SW_SHOWDEFAULT = 10, SW_FORCEMINIMIZE = 11;
// The wParam of WM_SIZE. The numbers are not those of ShowWindow: 2 is maximized here, while
// SW_SHOWMINIMIZED is 2.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// SetWindowPos and its records.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
               SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
               SWP_HIDEWINDOW = 0x0080, SWP_NOCOPYBITS = 0x0100, SWP_NOOWNERZORDER = 0x0200,
               SWP_NOSENDCHANGING = 0x0400, SWP_NOCLIENTSIZE = 0x0800, SWP_NOCLIENTMOVE = 0x1000;
// The four HWND_ values here are places in the stacking order, not windows. HWND_TOP is null, so a
// WINDOWPOS whose hwndInsertAfter was left alone asks for the top unless SWP_NOZORDER is set.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = handleFromKey<HWND>(1);
// The conversion of -1 to an unsigned type sets every bit, whatever the pointer width; -2 below is
// one less.
inline const HWND HWND_TOPMOST = handleFromKey<HWND>(static_cast<std::uintptr_t>(-1));
inline const HWND HWND_NOTOPMOST = handleFromKey<HWND>(static_cast<std::uintptr_t>(-2));

// A pending or finished move, size or restacking, passed by address in lParam. During
// WM_WINDOWPOSCHANGING the procedure may edit the record to alter the outcome; with
// WM_WINDOWPOSCHANGED it reports what was done.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // Many SWP_ bits are refusals, so 0 means that position, size and stacking order apply. A
    // caller that wants to move a window and no more sets SWP_NOSIZE and SWP_NOZORDER.
    UINT flags = 0;
};
using LPWINDOWPOS = WINDOWPOS*;
// WM_NCCALCSIZE with wParam TRUE: rgrc[0] the new window rectangle, to be
// turned into the new client rectangle; rgrc[1] the old window and rgrc[2]
// the old client rectangle (parent-client coordinates).
struct NCCALCSIZE_PARAMS {
    // As the first member it starts at the record's own address, so a handler can read lParam as a
    // RECT pointer whether wParam is TRUE or FALSE. With a border of 4, a window of 0, 0, 200, 100
    // becomes the client rectangle 4, 4, 196, 96.
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// WM_NCHITTEST answers.
constexpr LRESULT HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
                  HTGROWBOX = 4, HTSIZE = 4, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8,
                  HTMAXBUTTON = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14,
                  HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20, HTHELP = 21;

// System commands (WM_SYSCOMMAND; the low four bits are the system's own).
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                 SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_CLOSE = 0xF060, SC_VSCROLL = 0xF070,
                 SC_HSCROLL = 0xF080, SC_MOUSEMENU = 0xF090, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120,
                 SC_TASKLIST = 0xF130, SC_CONTEXTHELP = 0xF180;
// The edges of a size (SC_SIZE + WMSZ_...).
constexpr WPARAM WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5,
                 WMSZ_BOTTOM = 6, WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8;

// Activation.
constexpr WORD WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// Answers to WM_MOUSEACTIVATE, combining two choices: 1 and 2 activate the window, 3 and 4 do not;
// the even values also discard the click.
constexpr LRESULT MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;

// Icons of a window (WM_SETICON, WM_GETICON).
constexpr WPARAM ICON_SMALL = 0, ICON_BIG = 1, ICON_SMALL2 = 2;

// ChildWindowFromPointEx.
constexpr UINT CWP_ALL = 0x0000, CWP_SKIPINVISIBLE = 0x0001, CWP_SKIPDISABLED = 0x0002,
               CWP_SKIPTRANSPARENT = 0x0004;

// RedrawWindow.
constexpr UINT RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
               RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040,
               RDW_ALLCHILDREN = 0x0080, RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400,
               RDW_NOFRAME = 0x0800;

// Mouse key flags of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                 MK_MBUTTON = 0x0010;
// One notch of the wheel. Finer wheels report fractions, so add up the deltas and keep the
// remainder: three messages of 40 make one notch.
constexpr short WHEEL_DELTA = 120;

// The high word of a key message's lParam.
constexpr WORD KF_EXTENDED = 0x0100, KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000;

// Points in message parameters: two signed 16-bit halves.
constexpr LPARAM MAKELPARAM(int lo, int hi)
{
    // The casts to WORD cut both halves to 16 bits; otherwise the sign bits of a negative lo could
    // spill into hi. For -5 and 20 the halves are 0xFFFB and 0x0014, together 0x0014FFFB.
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
// Packs as above but for wParam, as WM_COMMAND needs with the id low and the notification code
// high. Values beyond 16 bits wrap: 70000 arrives as 4464.
constexpr WPARAM MAKEWPARAM(int lo, int hi)
{
    return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
// The cast to short brings the sign back: 0xFFFB reads as -5, where the bare LOWORD would give
// 65531. Monitors left of the primary have such negative coordinates.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(l))); }
// Signed as well, since the direction is in the sign: a notch towards the user is 0xFF88, which is
// -120.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
// Stays unsigned because it holds MK_ bits, not a number.
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }

// Cursors of the system (LoadCursor with a null instance).
inline LPCTSTR const IDC_ARROW = MAKEINTRESOURCE(32512), IDC_IBEAM = MAKEINTRESOURCE(32513),
                     IDC_WAIT = MAKEINTRESOURCE(32514), IDC_CROSS = MAKEINTRESOURCE(32515),
                     IDC_UPARROW = MAKEINTRESOURCE(32516), IDC_SIZENWSE = MAKEINTRESOURCE(32642),
                     IDC_SIZENESW = MAKEINTRESOURCE(32643), IDC_SIZEWE = MAKEINTRESOURCE(32644),
                     IDC_SIZENS = MAKEINTRESOURCE(32645), IDC_SIZEALL = MAKEINTRESOURCE(32646),
                     IDC_NO = MAKEINTRESOURCE(32648), IDC_HAND = MAKEINTRESOURCE(32649),
                     IDC_APPSTARTING = MAKEINTRESOURCE(32650), IDC_HELP = MAKEINTRESOURCE(32651);

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002;

// The window-message filter.
constexpr DWORD MSGFLT_ADD = 1, MSGFLT_REMOVE = 2;

// Special window handles.
inline const HWND HWND_BROADCAST = handleFromKey<HWND>(0xFFFF);

// Virtual keys; letters and digits are their upper-case ASCII codes.
constexpr WPARAM VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04, VK_BACK = 0x08,
                 VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                 VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                 VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                 VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A, VK_EXECUTE = 0x2B,
                 VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F, VK_LWIN = 0x5B,
                 VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A,
                 VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
                 VK_F1 = 0x70, VK_F10 = 0x79, VK_F24 = 0x87, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
                 VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
                 VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
                 VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
                 VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2, VK_PACKET = 0xE7;

// System metrics (GetSystemMetrics).
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXFIXEDFRAME = 7,
              SM_CYFIXEDFRAME = 8, SM_CXICON = 11, SM_CYICON = 12, SM_CYMENU = 15, SM_CXFULLSCREEN = 16,
              SM_CYFULLSCREEN = 17, SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_CXSIZE = 30, SM_CYSIZE = 31,
              SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXSIZEFRAME = 32, SM_CYSIZEFRAME = 33, SM_CXDOUBLECLK = 36,
              SM_CYDOUBLECLK = 37, SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50,
              SM_CXSMSIZE = 52, SM_CYSMSIZE = 53, SM_CXMENUSIZE = 54, SM_CYMENUSIZE = 55, SM_CXMINIMIZED = 57,
              SM_CYMINIMIZED = 58, SM_CXDRAG = 68, SM_CYDRAG = 69, SM_XVIRTUALSCREEN = 76, SM_YVIRTUALSCREEN = 77,
              SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80;

// System colours (GetSysColor).
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7,
              COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11,
              COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
              COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
              COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20,
              COLOR_3DHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23,
              COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27,
              COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30;

// SystemParametersInfo.
constexpr UINT SPI_SETDOUBLECLICKTIME = 0x0020, SPI_GETNONCLIENTMETRICS = 0x0029, SPI_SETNONCLIENTMETRICS = 0x002A,
               SPI_SETWORKAREA = 0x002F, SPI_GETWORKAREA = 0x0030, SPI_GETHIGHCONTRAST = 0x0042,
               SPI_SETHIGHCONTRAST = 0x0043;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001, SPIF_SENDCHANGE = 0x0002;
// Two separate bits: a value of 0x0002 says that high contrast is available but off. Test
// HCF_HIGHCONTRASTON itself, not whether the flags are nonzero.
constexpr DWORD HCF_HIGHCONTRASTON = 0x0001, HCF_AVAILABLE = 0x0002;

// Monitors.
constexpr DWORD MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2;
// A bit of MONITORINFO's dwFlags, unrelated to MONITOR_DEFAULTTOPRIMARY, which is also 1.
constexpr DWORD MONITORINFOF_PRIMARY = 1;
// Counts characters with the terminating null, so a device name has at most 31. It sets the size
// of MONITORINFOEX, by which GetMonitorInfo tells the two records apart.
constexpr int CCHDEVICENAME = 32;

// Thread hooks.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
// The ids start at -1, so an array indexed by them needs an offset of 1 and 16 slots for -1 to 14.
constexpr int WH_MSGFILTER = -1, WH_JOURNALRECORD = 0, WH_JOURNALPLAYBACK = 1, WH_KEYBOARD = 2,
              WH_GETMESSAGE = 3, WH_CALLWNDPROC = 4, WH_CBT = 5, WH_SYSMSGFILTER = 6, WH_MOUSE = 7,
              WH_DEBUG = 9, WH_SHELL = 10, WH_FOREGROUNDIDLE = 11, WH_CALLWNDPROCRET = 12, WH_KEYBOARD_LL = 13,
              WH_MOUSE_LL = 14;
// With HC_NOREMOVE the message was merely peeked at and stays queued, so a mouse or keyboard hook
// may meet it again.
constexpr int HC_ACTION = 0, HC_NOREMOVE = 3;

// The smallest timer period, as Win32's USER_TIMER_MINIMUM.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;

// A font as the system describes it (the non-client metrics, the drawing layer's fonts).
constexpr int LF_FACESIZE = 32;
// Points on a scale up to 1000. The 0 a new LOGFONT starts with is not FW_NORMAL; it leaves the
// weight open.
constexpr LONG FW_NORMAL = 400, FW_BOLD = 700;
// ANSI_CHARSET is 0 and therefore what a new LOGFONT asks for; DEFAULT_CHARSET has to be set
// explicitly.
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
// Plain data with the face name stored inline, so a copy is complete and owns nothing;
// SystemSettings keeps five by value.
struct LOGFONT {
    // Negative for the height of the characters, positive for the whole cell including internal
    // leading. At 96 dots per inch, 9 points are -(9 * 96 / 72) = -12.
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    // In tenths of a degree, counter-clockwise: 900 makes the text run upwards.
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    // Holds 31 characters and the null. The array starts zeroed, so copying at most 31 into a new
    // record leaves it terminated.
    WCHAR lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTW = LOGFONT;
using LPLOGFONT = LOGFONT*;

// Error codes of the window system.
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400, ERROR_TLW_WITH_WSCHILD = 1406, ERROR_CANNOT_FIND_WND_CLASS = 1407,
                ERROR_CLASS_ALREADY_EXISTS = 1410, ERROR_CLASS_DOES_NOT_EXIST = 1411, ERROR_CLASS_HAS_WINDOWS = 1412,
                ERROR_INVALID_INDEX = 1413, ERROR_INVALID_HOOK_HANDLE = 1404, ERROR_INVALID_HOOK_FILTER = 1426,
                ERROR_HOOK_NEEDS_HMOD = 1428, ERROR_NO_SYSTEM_RESOURCES = 1450, ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
