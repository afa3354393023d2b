/*
 * Works out where windows are, how big they are and what lies under a point. One calculation of
 * the frame from style bits and system metrics serves the default layout, the default hit test and
 * AdjustWindowRectEx, so the three agree. A window's rectangles are stored relative to its
 * parent's client origin and turned into screen coordinates by walking up the parents. Moves,
 * sizes and z-order changes pass through setWindowPos, which lets the window procedure alter the
 * request, stores the result and then reports it. Any message may destroy the window, so the
 * handle is looked up again after each one. The global functions at the end check handles and pass
 * the work on.
 */
#include "platform/win/WindowGeometry.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace dzt::win {

namespace {

// Thickness of the outer frame, x for left and right, y for top and bottom. The sizing flag is set
// for a thick frame alone and decides whether the hit test answers with edges and corners or a
// plain border.
struct Frame {
    int x = 0;
    int y = 0;
    bool sizing = false;
};

// The outer frame: a thick frame, else a dialog frame, else a window edge, else a border.
Frame frameOf(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return { GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), true };
    // WS_CAPTION contains WS_DLGFRAME, so a captioned window without a thick frame gets the dialog
    // frame here and never reaches the thinner WS_BORDER case below.
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return { GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME) };
    if (exStyle & WS_EX_WINDOWEDGE)
        return { GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE) };
    if (style & WS_BORDER)
        return { GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER) };
    return {};
}

bool hasCaption(DWORD style)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for a nonzero result would give a
    // caption to a window that has just a border.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Adds to both opposite sides, so the total width taken grows by twice dx and the height by twice
// dy.
void grow(RECT& insets, int dx, int dy)
{
    insets.left += dx;
    insets.right += dx;
    insets.top += dy;
    insets.bottom += dy;
}

void insertAt(std::vector<HWND>& v, std::size_t index, HWND h)
{
    // An index past the end appends instead of running off the vector.
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(index, v.size())), h);
}

} // namespace

RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu)
{
    const Frame f = frameOf(style, exStyle);
    // The four fields are thicknesses, not coordinates. With a frame of 4, a caption of 20 and a
    // client edge of 2, the left side ends at 4 + 2 = 6 and the top at 4 + 20 + 2 = 26.
    RECT in { f.x, f.y, f.x, f.y };
    if (hasCaption(style))
        in.top += GetSystemMetrics(SM_CYCAPTION);
    if (menu)
        in.top += GetSystemMetrics(SM_CYMENU);
    // The edges lie inside the frame and add up when a window has both styles.
    if (exStyle & WS_EX_CLIENTEDGE)
        grow(in, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        grow(in, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    return in;
}

RECT defaultClientRect(const RECT& window, DWORD style, DWORD exStyle)
{
    // Right equals left and bottom equals top, so no point can be inside this client area.
    if (style & WS_MINIMIZE)
        return RECT { window.left, window.top, window.left, window.top };
    // The menu argument is false, so no room is set aside for a menu bar here; AdjustWindowRectEx
    // passes on what its caller asks.
    const RECT in = nonClientInsets(style, exStyle, false);
    RECT c { window.left + in.left, window.top + in.top, window.right - in.right, window.bottom - in.bottom };
    if (style & WS_VSCROLL)
        c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own frame would come out inside out. With a width of 10 and insets
    // of 8, left is 8 and right is 2, and right is raised to 8 for a width of 0.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// Narrows down from the outside in: outside the window, client area, frame, caption, scroll bars,
// and a border for what is left. Each step relies on the earlier ones having ruled out their part.
LRESULT defaultHitTest(HWND h, POINT p)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    if (!w)
        return HTNOWHERE;
    const RECT r = m.screenRect(*w);
    // PtInRect leaves out the right and bottom edges, which is why the comparisons below use >=
    // for those sides.
    if (!PtInRect(&r, p))
        return HTNOWHERE;
    // The whole of a minimized window acts as its caption, so the default double-click handling
    // can restore it.
    if (w->style & WS_MINIMIZE)
        return HTCAPTION;
    // The stored client area is used, not a fresh calculation, so a procedure that answered
    // WM_NCCALCSIZE in its own way is respected.
    const RECT client = m.screenClient(*w);
    if (PtInRect(&client, p))
        return HTCLIENT;

    const Frame f = frameOf(w->style, w->exStyle);
    // Takes off the frame alone; the caption, client edges and scroll bars are still inside this
    // rectangle.
    const RECT inner { r.left + f.x, r.top + f.y, r.right - f.x, r.bottom - f.y };
    if (!PtInRect(&inner, p)) {
        // A fixed or maximized window cannot be resized by its edges, so its whole frame answers
        // the same code.
        if (!f.sizing || (w->style & WS_MAXIMIZE))
            return HTBORDER;
        // A corner reaches along each edge as far as a caption button is wide or high.
        const int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
        const bool left = p.x < inner.left, right = p.x >= inner.right;
        const bool top = p.y < inner.top, bottom = p.y >= inner.bottom;
        const bool nearLeft = p.x < r.left + cx, nearRight = p.x >= r.right - cx;
        const bool nearTop = p.y < r.top + cy, nearBottom = p.y >= r.bottom - cy;
        // Corners come before edges. For a window from (0, 0) to (200, 150) with a frame of 4 and
        // a button size of 30 by 30, the point (20, 2) is in the top frame and within 30 of the
        // left, so it is the top-left corner, while (100, 2) is just the top.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        // The point is outside the inner rectangle, so at least one of the four sides holds, and
        // bottom is what remains.
        return left ? HTLEFT : right ? HTRIGHT : top ? HTTOP : HTBOTTOM;
    }
    // Just the lower limit needs checking, since a point above inner.top was answered by the frame
    // step.
    if (hasCaption(w->style) && p.y < inner.top + GetSystemMetrics(SM_CYCAPTION)) {
        if (w->style & WS_SYSMENU) {
            const int button = GetSystemMetrics(SM_CXSIZE);
            // Buttons are counted in equal slots from the right. With a button width of 30, a
            // point 26 from the right is close, 56 is maximize and 86 is minimize. Either box
            // style reserves both slots.
            const int fromRight = inner.right - p.x;
            if (fromRight <= button)
                return HTCLOSE;
            if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                if (fromRight <= 2 * button)
                    return HTMAXBUTTON;
                if (fromRight <= 3 * button)
                    return HTMINBUTTON;
            }
            // The system menu takes a square as wide as the caption is high. It is tested after
            // the buttons, so they win where a narrow window makes them overlap.
            if (p.x < inner.left + GetSystemMetrics(SM_CYCAPTION))
                return HTSYSMENU;
        }
        return HTCAPTION;
    }
    // The bars lie directly outside the client area, in the strips that defaultClientRect cut from
    // its right and bottom.
    const bool vscroll
        = (w->style & WS_VSCROLL) && p.x >= client.right && p.x < client.right + GetSystemMetrics(SM_CXVSCROLL);
    const bool hscroll
        = (w->style & WS_HSCROLL) && p.y >= client.bottom && p.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL);
    if (vscroll && p.y >= client.top && p.y < client.bottom)
        return HTVSCROLL;
    if (hscroll && p.x >= client.left && p.x < client.right)
        return HTHSCROLL;
    // Both hold only in the square where the two bars meet, which belongs to neither of them.
    if (vscroll && hscroll)
        return f.sizing ? HTGROWBOX : HTNOWHERE;
    // What remains is neither bar nor client, such as the strip of a client edge.
    return HTBORDER;
}

// Adds the parent's client origin on the screen to the stored rectangle. A child at (10, 10) in a
// parent whose client area starts at (104, 126) on the screen comes out at (114, 136). Owners play
// no part, as an owned window is placed on the screen itself.
RECT WindowManager::screenRect(const Window& w)
{
    RECT r = w.rect;
    if (Window* p = w.parent ? find(w.parent) : nullptr) {
        const RECT pc = screenClient(*p);
        OffsetRect(&r, pc.left, pc.top);
    }
    return r;
}

// The client rectangle is stored in the same space as the window rectangle, not relative to it.
// The recursion ends at a window without a live parent, whose values already count as screen
// coordinates.
RECT WindowManager::screenClient(const Window& w)
{
    RECT c = w.client;
    if (Window* p = w.parent ? find(w.parent) : nullptr) {
        const RECT pc = screenClient(*p);
        OffsetRect(&c, pc.left, pc.top);
    }
    return c;
}

// Hands out the live list, front being the top of the z-order. The reference must not be kept
// across a message, which may destroy the parent that holds it.
std::vector<HWND>& WindowManager::siblingsOf(const Window& w)
{
    if (Window* p = w.parent ? find(w.parent) : nullptr)
        return p->children;
    return m_topLevel;
}

// Moves a window within its list while keeping one rule: among top-level windows, all topmost ones
// stand together at the front. No messages are sent, so the list reference and the window stay
// valid throughout.
void WindowManager::placeInZOrder(Window& w, HWND after)
{
    std::vector<HWND>& v = siblingsOf(w);
    // Taken out first so that the positions below count the other windows alone. A new window that
    // is not listed yet passes through unharmed.
    std::erase(v, w.handle);
    const bool topLevel = !w.parent;
    auto topmostCount = [&] {
        if (!topLevel)
            return std::size_t { 0 };
        std::size_t n = 0;
        // The length of the leading topmost run is also the index where the ordinary windows
        // begin: with two topmost windows and one ordinary one it is 2. Children have no such
        // group, hence 0.
        while (n < v.size() && find(v[n]) && (find(v[n])->exStyle & WS_EX_TOPMOST))
            ++n;
        return n;
    };
    if (after == HWND_TOPMOST && topLevel) {
        w.exStyle |= WS_EX_TOPMOST;
        insertAt(v, 0, w.handle);
    } else if (after == HWND_NOTOPMOST && topLevel) {
        w.exStyle &= ~WS_EX_TOPMOST;
        insertAt(v, topmostCount(), w.handle);
    } else if (after == HWND_BOTTOM) {
        // A topmost window at the back would break the grouping, so it loses the style. For a
        // child the mask is all ones and changes nothing.
        w.exStyle &= topLevel ? ~WS_EX_TOPMOST : ~DWORD { 0 };
        v.push_back(w.handle);
    } else if (auto it = std::find(v.begin(), v.end(), after); after && it != v.end()) {
        // Below a topmost window it becomes topmost, below another one it stops being one.
        if (topLevel) {
            if (find(after)->exStyle & WS_EX_TOPMOST)
                w.exStyle |= WS_EX_TOPMOST;
            else
                w.exStyle &= ~WS_EX_TOPMOST;
        }
        // The iterator is still good because the list has not changed since the search.
        v.insert(it + 1, w.handle);
    } else {
        // HWND_TOP (or a window that is no sibling): the top of its group.
        insertAt(v, (w.exStyle & WS_EX_TOPMOST) ? 0 : topmostCount(), w.handle);
    }
}

// Coordinates are relative to the parent's client area, or the screen for a top-level window. The
// result is false if the handle is stale or the window dies before the new position is stored, and
// true once it is stored.
bool WindowManager::setWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = find(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    WINDOWPOS wp { h, after, x, y, cx, cy, flags };
    // Parts the flags keep carry the current values, so a procedure that reads them sees the truth.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = find(h)))
            return false;
    }
    // The procedure may have edited the structure, so flags, position and size are read back from
    // it from here on.
    flags = wp.flags;
    const RECT oldRect = w->rect, oldClient = w->client;
    RECT rect = oldRect;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&rect, wp.x - rect.left, wp.y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        // A negative size becomes 0, so the right edge never passes the left.
        rect.right = rect.left + std::max(0, wp.cx);
        rect.bottom = rect.top + std::max(0, wp.cy);
    }
    RECT client = oldClient;
    // The client area travels with the window, so a pure move needs no WM_NCCALCSIZE.
    OffsetRect(&client, rect.left - oldRect.left, rect.top - oldRect.top);
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params;
        // On the way in the first rectangle is the new window rectangle; on return the same slot
        // holds the client area. The other two give the old window and client rectangles.
        params.rgrc[0] = rect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        send(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!(w = find(h)))
            return false;
        client = params.rgrc[0];
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Stored before WM_WINDOWPOSCHANGED goes out, because default processing reads the client area
    // from the record to build WM_MOVE and WM_SIZE.
    w->rect = rect;
    w->client = client;
    if (!(flags & SWP_NOZORDER))
        placeInZOrder(*w, wp.hwndInsertAfter);
    // Showing wins if both flags are given.
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    else if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    afterPositionChange(*w, wasVisible, oldClient, flags);

    // These two flags tell default processing which messages to leave out. A window moved from x
    // 10 to 50 at the same size gets SWP_NOCLIENTSIZE, and so WM_MOVE but no WM_SIZE.
    if (client.right - client.left == oldClient.right - oldClient.left
        && client.bottom - client.top == oldClient.bottom - oldClient.top)
        flags |= SWP_NOCLIENTSIZE;
    if (client.left == oldClient.left && client.top == oldClient.top)
        flags |= SWP_NOCLIENTMOVE;
    wp.flags = flags;
    // The report carries the final rectangle, after the flags and the clamping, not what was asked
    // for.
    wp.x = rect.left;
    wp.y = rect.top;
    wp.cx = rect.right - rect.left;
    wp.cy = rect.bottom - rect.top;
    send(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = find(h)))
        return true;
    // Activation comes last, for top-level windows alone, and follows the flags as the procedure
    // left them.
    if (!(flags & SWP_NOACTIVATE) && !w->parent && !(w->style & WS_CHILD))
        activate(h, WA_ACTIVE);
    return true;
}

// Walks from the top of the z-order down and goes into children before asking the window itself,
// so the deepest window that accepts the point wins.
HWND WindowManager::searchPoint(const std::vector<HWND>& siblings, POINT p, LRESULT& hit)
{
    const std::vector<HWND> order = siblings; // a hit test may change the tree
    for (HWND h : order) {
        Window* w = find(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        const bool child = w->parent != nullptr;
        const bool disabled = (w->style & WS_DISABLED) != 0;
        // A disabled child is passed over and the point falls to what lies beneath it, in the end
        // its parent. A disabled top-level window instead stops the search below, so the point
        // does not reach a window behind it.
        if (child && disabled)
            continue;
        const RECT r = screenRect(*w);
        if (!PtInRect(&r, p))
            continue;
        const RECT c = screenClient(*w);
        // Children are considered only where the parent's client area covers the point; parts of
        // them that stick out cannot be hit.
        if (!disabled && PtInRect(&c, p)) {
            std::vector<HWND> kids = w->children;
            if (HWND found = searchPoint(kids, p, hit))
                return found;
        }
        if (disabled) {
            hit = HTERROR;
            return h;
        }
        // Each coordinate is packed into 16 bits and read back with its sign, so -10 travels as
        // 0xFFF6 and arrives as -10.
        hit = send(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        // A window that died while answering, or calls itself transparent, gives way to the next
        // one below.
        if (!find(h) || hit == HTTRANSPARENT)
            continue;
        return h;
    }
    return nullptr;
}

HWND WindowManager::windowFromPoint(POINT screen, LRESULT* hit)
{
    LRESULT code = HTNOWHERE;
    HWND found = searchPoint(m_topLevel, screen, code);
    // A window that was passed over may have left its code behind, so the code counts only if a
    // window was found.
    if (hit)
        *hit = found ? code : HTNOWHERE;
    return found;
}

} // namespace dzt::win

using dzt::win::Window;
using dzt::win::WindowManager;

namespace {

// The pointer is borrowed and holds until the window is destroyed, so it must not be kept across a
// message.
Window* live(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// Lists handles depth first, each parent ahead of its children. EnumChildWindows needs the
// complete list before it calls out, because the callback may change the tree.
void collect(const std::vector<HWND>& from, std::vector<HWND>& out)
{
    auto& m = WindowManager::instance();
    for (HWND h : from) {
        out.push_back(h);
        if (Window* w = m.find(h))
            collect(w->children, out);
    }
}

} // namespace

// Grows the rectangle by the same insets the default layout takes off. A client area of (0, 0,
// 300, 200) with a frame of 4 and a caption of 20 becomes (-4, -24, 304, 204).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    const RECT in = dzt::win::nonClientInsets(style, exStyle, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetWindowRect(HWND h, LPRECT rect)
{
    Window* w = live(h);
    if (!w || !rect)
        return FALSE;
    *rect = WindowManager::instance().screenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT rect)
{
    Window* w = live(h);
    // A null rectangle fails without an error code of its own; only a stale handle sets one.
    if (!w || !rect)
        return FALSE;
    *rect = RECT { 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top };
    return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p)
{
    Window* w = live(h);
    if (!w || !p)
        return FALSE;
    const RECT c = WindowManager::instance().screenClient(*w);
    p->x -= c.left;
    p->y -= c.top;
    return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT p)
{
    Window* w = live(h);
    if (!w || !p)
        return FALSE;
    const RECT c = WindowManager::instance().screenClient(*w);
    p->x += c.left;
    p->y += c.top;
    return TRUE;
}

// Finds both client origins on the screen and shifts the points by their difference. From an
// origin of (100, 50) to one of (30, 20) the shift is (70, 30), so (5, 5) becomes (75, 35) and the
// result is 0x001E0046. Two windows with the same origin also give 0.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a {}, b {};
    if ((from && !ClientToScreen(from, &a)) || (to && !ClientToScreen(to, &b)))
        return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    // Without points there is nothing to move, but the shift is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return WindowManager::instance().setWindowPos(h, after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(h, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h)
{
    // SWP_NOACTIVATE is not among the flags, so a top-level window raised this way is activated
    // too.
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND WindowFromPoint(POINT screen)
{
    return WindowManager::instance().windowFromPoint(screen);
}

HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags)
{
    auto& m = WindowManager::instance();
    Window* w = live(parent);
    if (!w)
        return nullptr;
    // The point is in client coordinates; the whole window counts as the parent.
    RECT outer = w->rect;
    // Moves the window rectangle into client coordinates, which puts the frame at negative
    // positions: a window at 100 with its client area at 104 starts at -4.
    OffsetRect(&outer, -w->client.left, -w->client.top);
    if (!PtInRect(&outer, p))
        return nullptr;
    // Looks at direct children only, topmost first. Their rectangles are already in this
    // coordinate space, so no conversion is needed, and no message is sent that could change the
    // list.
    for (HWND c : w->children) {
        Window* k = m.find(c);
        if (!k || ((flags & CWP_SKIPINVISIBLE) && !(k->style & WS_VISIBLE))
            || ((flags & CWP_SKIPDISABLED) && (k->style & WS_DISABLED))
            || ((flags & CWP_SKIPTRANSPARENT) && (k->exStyle & WS_EX_TRANSPARENT)))
            continue;
        if (PtInRect(&k->rect, p))
            return c;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT p)
{
    return ChildWindowFromPointEx(parent, p, CWP_ALL);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    auto& m = WindowManager::instance();
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    if (parent) {
        Window* w = live(parent);
        if (!w)
            return FALSE;
        collect(w->children, all);
    } else {
        all = m.topLevelWindows();
    }
    // Windows the callback destroyed since the list was made are skipped. Stopping early still
    // returns TRUE.
    for (HWND h : all)
        if (m.find(h) && !proc(h, lParam))
            break;
    return TRUE;
}

BOOL SetWindowContextHelpId(HWND h, DWORD id)
{
    Window* w = live(h);
    if (!w)
        return FALSE;
    w->contextHelpId = id;
    return TRUE;
}

DWORD GetWindowContextHelpId(HWND h)
{
    Window* w = live(h);
    return w ? w->contextHelpId : 0;
}
