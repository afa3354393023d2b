#pragma once
// The class library's window object: the handle map (permanent objects, and
// temporary ones for windows without an object, deleted at idle), attaching
// and subclassing, creation through the library's window classes, message
// maps with the ON_WM_ handlers, and command routing.

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CRect.h"

#include <cstddef>

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

class CFrameWnd;
class CMenu;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    // Destroys a window that is still attached to a permanent object.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return GetSafeHwnd(); }
    // nullptr for a null object.
    HWND GetSafeHwnd() const;
    // The window of a pointer that may be null; what our own code calls.
    static HWND hwndOf(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

    // The permanent object of the window, else a temporary one (deleted by
    // DeleteTempMap); nullptr for a null or stale handle.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent object only.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Deletes the temporary objects (the application does so at idle); answers how many went.
    static std::size_t DeleteTempMap();

    // Enters the window into the map under this object; false when this object
    // has a window, the handle is stale or the window has a permanent object.
    BOOL Attach(HWND hWndNew);
    // Takes the window out of the map; the window itself stays.
    HWND Detach();
    // Attach, then this object's procedure in place of the window's (the old one
    // is called by DefWindowProc); false as Attach.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The old procedure back, then Detach; nullptr when not attached.
    HWND UnsubclassWindow();

    // Creation: the object sees the window's messages from its first on.
    // False (and no window) when the class is unknown or the creation fails.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // Called after the last message; an object that deletes itself does it here.
    virtual void PostNcDestroy();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Asks the objects from the message's window up through its parents, up to
    // hWndStop or the top-level window; true when one of them took the message.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // A control's object gets the notifications and owner-draw messages its
    // parent receives first; true when it took them (the parent does nothing).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The reflected form of the message through this object's map.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Default processing of the message being handled.
    LRESULT Default();

    // Updates every child with an id through pTarget's update handlers.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The nearest frame among the parents; nullptr when none is one.
    CFrameWnd* GetParentFrame() const;
    // The window's own copy of the system menu, made on first use; bRevert drops
    // the copy and answers nullptr.
    CMenu* GetSystemMenu(BOOL bRevert) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
    void GetWindowText(CString& rString) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    // The font the window draws with, a temporary object; nullptr for the system font.
    CFont* GetFont() const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
    BOOL RedrawWindow(const RECT* lpRectUpdate = nullptr, HRGN prgnUpdate = nullptr, UINT flags = 0);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // Over the owner (a child: its parent), else the monitor's work area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    BOOL SetWindowContextHelpId(DWORD dwContextHelpId);
    DWORD GetWindowContextHelpId() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }

    // The class library's window procedure, put in place of the window's.
    static LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    void OnCaptureChanged(CWnd* pWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    WNDPROC m_pfnSuper = nullptr;

    // While it lives, the next window created on this thread becomes this
    // object's at its first message, subclassed.
    class CreationHook {
    public:
        explicit CreationHook(CWnd* wnd);
        ~CreationHook();
        CreationHook(const CreationHook&) = delete;
        CreationHook& operator=(const CreationHook&) = delete;
    };
    DECLARE_MESSAGE_MAP()
};

// Messages a control's object gets as its parent's: WM_REFLECT_BASE + the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// The class library's window classes.
inline constexpr const char16_t* AFX_WND = u"AfxWnd100ud";
inline constexpr const char16_t* AFX_WNDFRAMEORVIEW = u"AfxFrameOrView90ud";
// A class of ours with those attributes (one per set), registered on first use;
// its name lives until the process ends.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
    HICON hIcon = nullptr);

// The ON_WM_ handlers with the class library's signatures.
#define ON_WM_CREATE()                                                                                                 \
    DZT_MSG_ENTRY(WM_CREATE, 0, 0, 0, c.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_DESTROY() DZT_MSG_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy())
#define ON_WM_PAINT() DZT_MSG_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint())
#define ON_WM_SIZE()                                                                                                   \
    DZT_MSG_ENTRY(WM_SIZE, 0, 0, 0,                                                                                    \
        self->OnSize(static_cast<UINT>(c.wParam), static_cast<short>(LOWORD(static_cast<DWORD_PTR>(c.lParam))),        \
            static_cast<short>(HIWORD(static_cast<DWORD_PTR>(c.lParam)))))
#define ON_WM_TIMER() DZT_MSG_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(c.wParam)))
#define ON_WM_SHOWWINDOW()                                                                                             \
    DZT_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0,                                                                              \
        self->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ENABLE() DZT_MSG_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(static_cast<BOOL>(c.wParam)))
#define ON_WM_SETFOCUS()                                                                                               \
    DZT_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define ON_WM_KILLFOCUS()                                                                                              \
    DZT_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define DZT_ON_MOUSE(msg, fxn)                                                                                         \
    DZT_MSG_ENTRY(msg, 0, 0, 0, self->fxn(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_LBUTTONDOWN() DZT_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() DZT_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() DZT_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() DZT_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() DZT_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() DZT_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_CONTEXTMENU()                                                                                            \
    DZT_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0,                                                                             \
        self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), CPoint(c.lParam)))
#define ON_WM_SYSCOMMAND()                                                                                             \
    DZT_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam))
#define ON_WM_DRAWITEM()                                                                                               \
    DZT_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, self->OnDrawItem(static_cast<int>(c.wParam),                                   \
        reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)); c.result = TRUE)
#define ON_WM_MEASUREITEM()                                                                                            \
    DZT_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, self->OnMeasureItem(static_cast<int>(c.wParam),                             \
        reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)); c.result = TRUE)
#define ON_WM_COMPAREITEM()                                                                                            \
    DZT_MSG_ENTRY(WM_COMPAREITEM, 0, 0, 0,                                                                             \
        c.result = self->OnCompareItem(static_cast<int>(c.wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(c.lParam)))
#define ON_WM_CAPTURECHANGED()                                                                                         \
    DZT_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))))
#define ON_WM_MOUSEACTIVATE()                                                                                          \
    DZT_MSG_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                                           \
        c.result = self->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)),                           \
            LOWORD(static_cast<DWORD_PTR>(c.lParam)), HIWORD(static_cast<DWORD_PTR>(c.lParam))))

// The control-colour kinds (nCtlColor): the WM_CTLCOLOR message less WM_CTLCOLORMSGBOX.
constexpr UINT CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3, CTLCOLOR_DLG = 4,
               CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6;
#define ON_WM_ERASEBKGND()                                                                                             \
    DZT_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, c.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam))))
// One entry per WM_CTLCOLOR message (base + kind), each with the handler's signature.
#define DZT_CTLCOLOR_ENTRIES(base, entry) entry(base, 0) entry(base, 1) entry(base, 2) entry(base, 3) entry(base, 4) \
    entry(base, 5) entry(base, 6)
#define DZT_ON_CTLCOLOR_ONE(base, kind)                                                                                \
    DZT_MSG_ENTRY((base) + WM_CTLCOLORMSGBOX + (kind), 0, 0, 0,                                                        \
        c.result = reinterpret_cast<LRESULT>(self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)),         \
            CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)), (kind))))
#define ON_WM_CTLCOLOR() DZT_CTLCOLOR_ENTRIES(0, DZT_ON_CTLCOLOR_ONE)

// Reflected messages, handled by the control's own object.
// The control's colours: a null brush leaves the message to the parent.
#define DZT_ON_CTLCOLOR_REFLECT_ONE(base, kind)                                                                        \
    DZT_MSG_ENTRY((base) + WM_CTLCOLORMSGBOX + (kind), 0, 0, 0,                                                        \
        c.result = reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)), (kind))))
#define ON_WM_CTLCOLOR_REFLECT() DZT_CTLCOLOR_ENTRIES(WM_REFLECT_BASE, DZT_ON_CTLCOLOR_REFLECT_ONE)
#define ON_CONTROL_REFLECT(code, memberFxn) DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self->memberFxn())
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                                                             \
        self->memberFxn(static_cast<AFX_NOTIFY*>(c.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(c.pExtra)->pResult))
#define ON_WM_DRAWITEM_REFLECT()                                                                                       \
    DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                                              \
        self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)); c.result = TRUE)
#define ON_WM_MEASUREITEM_REFLECT()                                                                                    \
    DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                                           \
        self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)); c.result = TRUE)
#define ON_WM_COMPAREITEM_REFLECT()                                                                                    \
    DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, 0, 0, 0,                                                           \
        c.result = self->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(c.lParam)))
#define ON_WM_DELETEITEM_REFLECT()                                                                                     \
    DZT_MSG_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, 0, 0, 0,                                                            \
        self->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(c.lParam)); c.result = TRUE)

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kWindowHandleMapState;
