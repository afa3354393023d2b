/*
 * Ties window objects to native windows: a shared handle map finds the object of a window, and one
 * window procedure hands that object its messages. A message runs from AfxWndProc through
 * WindowProc to OnWndMsg, which offers it to the control it concerns, then to the command route or
 * the message map; an untaken one goes on to the procedure that was replaced. Two thread-local
 * stacks support this: one holds the objects waiting for their window during creation, the other
 * the messages in progress, which Default repeats. The tie begins with Attach and ends with
 * Detach, at the latest when WM_NCDESTROY has been handled.
 */
#include "platform/afx/CWnd.h"

#include "platform/afx/AfxHandleMap.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"

#include "platform/controls/Dialogs.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/Cursors.h"
#include "platform/win/Dispatch.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using WindowHandleMap = dzt::afx::HandleMap<HWND, CWnd, &CWnd::m_hWnd>;

// Built on first use, so code that runs during static initialisation can already ask for it.
WindowHandleMap& handleMap()
{
    static WindowHandleMap map;
    return map;
}

void resetHandleMapForTests() { handleMap().resetForTests(); }

// The message each window object is handling, innermost last, for Default().
struct CurrentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A handler that sends another message nests a second AfxWndProc call. With a single slot the
// inner message would overwrite the outer one; the stack brings the outer one back when the inner
// call returns.
thread_local std::vector<CurrentMessage> tCurrent;

// The objects whose windows are being created on this thread, innermost last.
thread_local std::vector<CWnd*> tCreating;

void hookCreatedWindow(const dzt::win::Delivery& d, void*)
{
    // An innermost object that already has its window is passed over, so a further window made
    // while WM_CREATE is handled, without a hook of its own, is not claimed by the outer object.
    if (tCreating.empty() || !d.window || tCreating.back()->m_hWnd)
        return;
    if (CWnd::FromHandlePermanent(d.window))
        return;
    // The first delivery to a new window is its creation's; from here the object takes its messages.
    tCreating.back()->SubclassWindow(d.window);
}

// The control a message to its parent is about, when the class library reflects it.
HWND reflectedControl(HWND parent, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A command from a menu or an accelerator carries no control here, so the answer is null
        // and nothing is reflected.
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // For a menu the hwndItem field holds a menu handle, not a window, so such items stay with
        // the parent.
        return d && d->CtlType != ODT_MENU ? d->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // This structure carries no window handle, so the control is looked up by its id.
        return m && m->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(m->CtlID)) : nullptr;
    }
    case WM_COMPAREITEM:
        return lParam ? reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return lParam ? reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}

} // namespace

// Initialised at compile time, so it is ready before any dynamic initialiser runs.
constinit const dzt::StateRegistration kWindowHandleMapState { "window handle map", nullptr, nullptr,
    &resetHandleMapForTests };

CWnd::CreationHook::CreationHook(CWnd* wnd)
{
    // Nested creations share one observer. Registered once per hook, it would see the same
    // delivery several times.
    if (tCreating.empty())
        dzt::win::addDeliveryObserver(&hookCreatedWindow, nullptr);
    tCreating.push_back(wnd);
}

CWnd::CreationHook::~CreationHook()
{
    // Takes off the last entry whichever it is, so the hooks of a thread must end in the reverse
    // order of their making.
    tCreating.pop_back();
    if (tCreating.empty())
        dzt::win::removeDeliveryObserver(&hookCreatedWindow, nullptr);
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // A temporary object fails this test and leaves its window alone when idle time deletes it.
    // For a permanent one the derived parts are already gone here, so the messages of the
    // destruction reach CWnd's own virtual methods; a class that wants to see them itself must
    // destroy the window earlier.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    // A window that outlived its destruction (or was only attached) keeps no pointer to us.
    if (m_hWnd)
        Detach();
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    HMENU menu = ::GetSystemMenu(m_hWnd, bRevert);
    return menu ? CMenu::FromHandle(menu) : nullptr;
}

HWND CWnd::GetSafeHwnd() const
{
    // The class library allows the call through a null object.
    const CWnd* self = this;
    // A compiler may assume that this is not null and drop the test below. The empty instruction
    // makes the pointer's value unknown to it, so the test stays.
    asm volatile("" : "+r"(self));
    return self ? self->m_hWnd : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? handleMap().permanent(hWnd) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    // A stale handle is turned away before the map is asked, so no object is made for it. A
    // temporary object gets no messages, since AfxWndProc looks for permanent ones, and its
    // pointer must not be kept beyond the next DeleteTempMap.
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    WindowHandleMap& m = handleMap();
    if (CWnd* w = m.permanent(hWnd))
        return w;
    return m.temporary(hWnd, [] { return new CWnd; });
}

std::size_t CWnd::DeleteTempMap() { return handleMap().deleteTemporaries(); }

BOOL CWnd::Attach(HWND hWndNew)
{
    if (m_hWnd || !hWndNew || !::IsWindow(hWndNew))
        return FALSE;
    // A temporary object of the window gives way to the permanent one.
    if (!handleMap().attach(hWndNew, this))
        return FALSE;
    // Set only after the map has accepted the window, so a refused Attach leaves the object as it
    // was.
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (!h)
        return nullptr;
    // The window's procedure is not touched: a subclassed window goes on calling AfxWndProc, which
    // then finds no object and uses the system's default. UnsubclassWindow is the call that puts
    // the old procedure back.
    handleMap().detach(h, this);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // An override can already use m_hWnd here, while the window's former procedure is still in
    // place.
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    // A window that already runs AfxWndProc keeps it. Saved as the old procedure, it would make
    // DefWindowProc call back into this same object without end.
    if (old != &CWnd::AfxWndProc) {
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
        m_pfnSuper = old;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND item = ::GetDlgItem(CWnd::hwndOf(pParent), static_cast<int>(nID));
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // Forgotten here, so a window attached later does not pass its messages to this window's
    // procedure.
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    UINT nID, void*)
{
    // WS_CHILD is added whatever the caller gave, because the id travels in the menu parameter,
    // which is read as an id for child windows only. The rectangle becomes a position and a size:
    // left 10, top 20, right 110, bottom 50 give 100 by 30 at 10, 20.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, CWnd::hwndOf(pParentWnd),
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

namespace {

// Registers one of our classes on first use; false when it cannot be.
bool ensureLibraryClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon)
{
    // The name alone decides: a class found under it is used as it is, even if its attributes
    // differ from those asked for.
    WNDCLASS existing {};
    if (::GetClassInfo(nullptr, name, &existing))
        return true;
    WNDCLASS wc {};
    wc.style = style | CS_GLOBALCLASS;
    // The class itself knows nothing of window objects. AfxWndProc is put in place window by
    // window, through the creation hook or SubclassWindow.
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = brush;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return ::RegisterClass(&wc) != 0;
}

void ensureStandardClasses()
{
    ensureLibraryClass(AFX_WND, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // A class may name a system colour in place of a brush, as the colour's index plus one, so
    // that zero can still mean no brush.
    ensureLibraryClass(AFX_WNDFRAMEORVIEW, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), nullptr);
}

} // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex lock;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString> names;
    // Held through the registration as well, so two threads asking for the same attributes cannot
    // both find the class absent and register it.
    std::lock_guard guard(lock);
    // Entries are not erased or changed once filled, and a map does not move them, so the returned
    // pointer stays good. Equal attributes find the same entry and share one class.
    CString& name = names[{ nClassStyle, hCursor, hbrBackground, hIcon }];
    if (name.IsEmpty()) {
        name.Format(u"Afx:%p:%x:%p:%p:%p", static_cast<void*>(nullptr), nClassStyle, static_cast<void*>(hCursor),
            static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    }
    // Registered again after a reset forgot it.
    ensureLibraryClass(name, nClassStyle, hCursor, hbrBackground, hIcon);
    return name;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    ensureStandardClasses();
    CREATESTRUCT cs {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName ? lpszClassName : AFX_WND;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // The override may change any field, so the creation below reads cs and not the arguments.
    if (!PreCreateWindow(cs)) {
        // No window means no WM_NCDESTROY, so the last call is made here for objects that delete
        // themselves in it. After it no member may be touched.
        PostNcDestroy();
        return FALSE;
    }
    // Declared outside the block so that the hook ends before the result is judged. A late failure
    // may already have let the object delete itself, which is why the null handle is tested before
    // m_hWnd is read.
    HWND h;
    {
        // The first message sent inside CreateWindowEx attaches the window to this object. The
        // hook must end with the block, or a later window of the thread could be claimed too.
        CreationHook hook(this);
        h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
            cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    // A creation that failed after the window existed has destroyed it (and detached us).
    return h != nullptr && m_hWnd == h;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() { }
void CWnd::PostNcDestroy() { }
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    // The stop is tested after the object was asked, so hWndStop itself still gets its turn. For a
    // key in an edit field of a dialog, the field is asked, then the dialog; the dialog's owner is
    // not, although GetParent would answer it for a popup.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* wnd = FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        // The walk stops at the top-level window.
        if (h == hWndStop || !(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

LRESULT CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    tCurrent.push_back({ hWnd, message, wParam, lParam });
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    tCurrent.pop_back();
    // Handling the message may have detached or deleted the object, so the map is asked again, and
    // wnd is only compared until the map has confirmed it.
    if (message == WM_NCDESTROY && FromHandlePermanent(hWnd) == wnd) {
        // The window is gone: the object lets go of it, then may delete itself.
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        // Comes last, since wnd may be gone afterwards; the answer to return already lies in a
        // local.
        wnd->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // TRUE means handled, even when the result is 0; only FALSE leads to default processing.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT dummy = 0;
    if (!pResult)
        pResult = &dummy;
    if (HWND control = reflectedControl(m_hWnd, message, lParam)) {
        // Only a permanent object can take a reflected message; a control without one leaves it to
        // the parent. When the child declines, the parent goes on as if nothing had been asked.
        CWnd* child = FromHandlePermanent(control);
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // A local result keeps the caller's value untouched when no handler takes the
        // notification.
        LRESULT notifyResult = 0;
        if (!OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *pResult = notifyResult;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = findMessageEntry(message);
    // An entry for this message in the object's own map comes first; the automatic update runs
    // only without one.
    if (!e && message == WM_INITMENUPOPUP) {
        // A popup about to show takes its items' states from the command route.
        dzt::afx::updateMenuItems(this, reinterpret_cast<HMENU>(wParam));
        *pResult = 0;
        return TRUE;
    }
    if (!e)
        return FALSE;
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    // The entry's function unpacks the parameters for the handler and leaves its answer in call.
    // Nothing of this object is read afterwards, so a handler that destroys it does no harm at
    // this point.
    e->pfn(this, call);
    *pResult = call.result;
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // The notification code fills the low word and the reflected message the high word, which
        // keeps it apart from a command's plain code: EN_CHANGE, 0x0300, becomes 0xBD110300. The
        // id is 0, as in the entries the reflect macros make.
        int code = static_cast<int>(MAKELONG(HIWORD(static_cast<DWORD_PTR>(wParam)), WM_REFLECT_BASE + WM_COMMAND));
        if (!OnCmdMsg(0, code, nullptr, nullptr))
            return FALSE;
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        AFX_NOTIFY notify { pResult ? pResult : &ignored, header };
        // LOWORD keeps a negative code out of the high word: NM_CLICK, -2, gives 0xFFFE and the
        // whole 0xBC4EFFFE. The handler writes its result through notify.
        return OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify,
            nullptr);
    }
    LRESULT result = 0;
    // Called by its qualified name, so an override of OnWndMsg does not see the shifted number.
    // That number matches none of the reflected cases, so the message is not reflected a second
    // time.
    if (!CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &result))
        return FALSE;
    // A control that gives no brush leaves its colours to the parent.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && result == 0)
        return FALSE;
    if (pResult)
        *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This chain keeps a subclassed control working: a button, for one, still draws and clicks
    // through the procedure it had before.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Outside a message there is nothing to default.
    if (tCurrent.empty() || tCurrent.back().hWnd != m_hWnd)
        return 0;
    // The values are passed by copy, so messages nested in the default processing may grow the
    // stack and move this entry without harm.
    const CurrentMessage& m = tCurrent.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word is the id and the high word the code: 0x00010065 is id 101 with code 1. A menu
    // choice and a button click both carry code 0, so one handler can serve both.
    UINT nID = LOWORD(static_cast<DWORD_PTR>(wParam));
    int nCode = HIWORD(static_cast<DWORD_PTR>(wParam));
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    AFX_NOTIFY notify { pResult, header };
    // WM_NOTIFY in the high word separates these codes from command codes, where it is 0: NM_CLICK
    // becomes 0x004EFFFE.
    int nCode = static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), nCode, &notify, nullptr);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        // Zero is what a child without an id answers, so there is nothing to match it with in a
        // command map.
        if (id == 0)
            continue;
        CCmdUI state;
        state.m_nID = static_cast<UINT>(id);
        // A control without an object gets a temporary one, so plain controls are updated as well.
        state.m_pOther = FromHandle(child);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Starts above the window, so a frame does not answer itself. GetParent gives a popup's owner,
    // so a dialog finds the frame that owns it.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    if (!h)
        return nullptr;
    while (HWND parent = ::GetParent(h)) {
        // Tested before climbing, because the parent of a popup would be its owner, which is a
        // top-level window of its own.
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
        h = parent;
    }
    return FromHandle(h);
}

void CWnd::GetWindowText(CString& rString) const
{
    int length = ::GetWindowTextLength(m_hWnd);
    // One more than the length, for the terminating null: three characters need a buffer of four.
    // The length may be an overestimate, so the buffer is then cut to what was really copied.
    std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
    int got = ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(got));
    rString = CString(buffer.c_str());
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
// The answer is the window that had the focus before, or nullptr when none had.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // The window gets the bare handle, so the font must live as long as the window draws with it.
    // A null pFont selects the system font.
    HFONT font = pFont ? static_cast<HFONT>(*pFont) : nullptr;
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

BOOL CWnd::RedrawWindow(const RECT* lpRectUpdate, HRGN prgnUpdate, UINT flags)
{
    // Without flags the area is invalidated, erased and painted before the call returns.
    if (flags == 0)
        flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate, flags);
}

namespace {

BOOL modifyLong(HWND h, int index, DWORD remove, DWORD add, UINT flags)
{
    auto old = static_cast<DWORD>(::GetWindowLongPtr(h, index));
    // Removal comes first, so a bit named in both sets ends up set: 0110 less 0010 plus 1000 gives
    // 1100.
    DWORD now = (old & ~remove) | add;
    // FALSE therefore means that nothing changed, not that something failed.
    if (now == old)
        return FALSE;
    ::SetWindowLongPtr(h, index, static_cast<LONG_PTR>(now));
    // The fixed flags keep size, place, order and activation; the caller's are added, such as
    // SWP_FRAMECHANGED, which a changed border needs to show.
    if (flags != 0)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    bool child = (GetStyle() & WS_CHILD) != 0;
    HWND over = CWnd::hwndOf(pAlternateOwner);
    if (!over)
        over = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area {};
    MONITORINFO info;
    ::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info);
    RECT work = info.rcWork;
    // A child's position counts from its parent's client area, whose rectangle starts at 0, 0.
    // Top-level windows use screen coordinates, and a hidden or minimised owner offers no useful
    // place, so the work area stands in.
    if (child) {
        ::GetClientRect(over, &area);
    } else if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, &area);
    } else {
        area = work;
    }
    RECT mine {};
    ::GetWindowRect(m_hWnd, &mine);
    int width = mine.right - mine.left, height = mine.bottom - mine.top;
    // In an area from 0 to 800, a window 200 wide starts at 400 - 100 = 300.
    int left = (area.left + area.right) / 2 - width / 2;
    int top = (area.top + area.bottom) / 2 - height / 2;
    if (!child) {
        // A top-level window stays on the work area.
        if (left + width > work.right)
            left = work.right - width;
        // The left edge is corrected after the right, and below the top after the bottom, so a
        // window too large keeps its upper left corner in view: 1200 wide on 0 to 1000 goes to
        // -200, then to 0.
        if (left < work.left)
            left = work.left;
        if (top + height > work.bottom)
            top = work.bottom - height;
        if (top < work.top)
            top = work.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId) { return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId); }
DWORD CWnd::GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }

// This and the handlers below ignore their arguments and repeat the message as it arrived, so an
// override cannot change the default processing by passing other values to the base. An answer of
// -1 here makes the creation fail.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
// The default's brush must be passed back, since the control's background is painted with it.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
// The answer decides whether the click activates the window and whether the mouse message is still
// delivered, so the default's value is returned.
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
