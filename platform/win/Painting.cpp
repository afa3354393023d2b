/*
 * Keeps track of what each window still has to draw and turns it into messages. The invalidating
 * and validating calls end in redraw, which changes update regions and pending flags through apply
 * and, when told to draw now, sends the messages down the tree. Otherwise the state waits until
 * takePaintMessage finds the first window in need and makes a WM_PAINT from it. Handles are looked
 * up again after a message has been sent, because a handler may destroy the window.
 */
#include "platform/win/Painting.h"

#include "platform/sys/Clock.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <vector>

namespace dzt::win {

namespace {

// Moves the client rectangle to the origin: {12, 30, 112, 80} becomes {0, 0, 100, 50}.
RECT clientArea(const Window& w)
{
    return RECT { 0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top };
}

// RDW_ALLCHILDREN is tested first and wins over RDW_NOCHILDREN. apply asks again at each level, so
// without either flag a child with WS_CLIPCHILDREN stops the spread to its own children.
bool includesChildren(const Window& w, UINT flags)
{
    if (flags & RDW_ALLCHILDREN)
        return true;
    return !(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN);
}

// Applies the invalidation or validation of an area (client coordinates) to a window and, as the flags say, its
// children.
void apply(HWND h, Region area, UINT flags, bool frame)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    if (!w)
        return;
    // An area wholly outside the client area becomes empty here and invalidates nothing.
    area.intersect(Region(clientArea(*w)));
    if (flags & RDW_INVALIDATE) {
        if (!area.isEmpty()) {
            w->update.unite(area);
            if (flags & RDW_ERASE)
                w->erasePending = true;
        }
        // `frame` was decided by the caller before the clipping above, so a window touched only on
        // its border still gets its frame redrawn.
        if ((flags & RDW_FRAME) && frame)
            w->framePending = true;
    } else if (flags & RDW_VALIDATE) {
        // Validating {0, 0, 100, 20} of an update region {0, 0, 100, 50} leaves the lower 30 rows,
        // and the erase stays pending for them. Once nothing is left the erase is dropped even
        // without RDW_NOERASE.
        w->update.subtract(area);
        if ((flags & RDW_NOERASE) || w->update.isEmpty())
            w->erasePending = false;
        if (flags & RDW_NOFRAME)
            w->framePending = false;
        if (flags & RDW_NOINTERNALPAINT)
            w->internalPaint = false;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (!includesChildren(*w, flags))
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) {
        Window* c = m.find(k);
        if (!c)
            continue;
        // The child's part of the area, in the child's client coordinates.
        Region part = Region::combine(area, Region(c->rect), RegionOp::And);
        // Tested against the whole child window, frame included. With a parent area {0, 0, 50,
        // 50}, a child at {40, 40, 90, 90} and its client origin at {42, 60}, the part becomes
        // {-2, -20, 8, -10}: nothing of the client area, but the frame is touched.
        const bool touchesFrame = !part.isEmpty();
        part.offset(-c->client.left, -c->client.top);
        apply(k, std::move(part), flags, touchesFrame);
    }
}

// Lists a window before its descendants. `children` decides for the root only; below it the whole
// tree is taken.
void collectTree(HWND h, std::vector<HWND>& out, bool children)
{
    out.push_back(h);
    if (!children)
        return;
    if (Window* w = WindowManager::instance().find(h))
        for (HWND k : w->children)
            collectTree(k, out, true);
}

// A pending erase or frame alone does not bring a WM_PAINT; it waits until one is due for another
// reason or is sent by RDW_ERASENOW.
bool needsPaint(const Window& w)
{
    return !w.update.isEmpty() || w.internalPaint;
}

// Marks first and sends afterwards, so the messages see the new state. Fails only for a window
// that does not exist.
bool redraw(HWND h, const Region* given, UINT flags)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    Region area = given ? *given : Region(clientArea(*w));
    const bool children = includesChildren(*w, flags);
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT))
        apply(h, std::move(area), flags, true);
    if (!(flags & (RDW_ERASENOW | RDW_UPDATENOW)))
        return true;
    // Now, parents before their children.
    std::vector<HWND> order;
    // The tree is listed before the first message goes out, since handlers may create or destroy
    // windows while the loop runs.
    collectTree(h, order, children);
    for (HWND t : order) {
        Window* tw = m.find(t);
        if (!tw || !IsWindowVisible(t))
            continue;
        if (flags & RDW_UPDATENOW) {
            if (!needsPaint(*tw))
                continue;
            sendPendingErase(t);
            // The frame or erase handler may have destroyed the window.
            if (m.find(t))
                SendMessage(t, WM_PAINT, 0, 0);
        } else {
            // With RDW_ERASENOW alone the update region stays, so WM_PAINT is still due later.
            sendPendingErase(t);
        }
    }
    return true;
}

// Every top-level window of the calling thread.
std::vector<HWND> threadTopLevels()
{
    auto& m = WindowManager::instance();
    std::vector<HWND> out;
    for (HWND t : m.topLevelWindows())
        if (Window* w = m.find(t); w && w->threadId == GetCurrentThreadId())
            out.push_back(t);
    return out;
}

// Searches depth first. A hidden window rules out its whole subtree, while one that fails the
// filter is still searched, so that a filter naming a child finds it below its parent.
HWND firstToPaint(const std::vector<HWND>& windows, DWORD thread, HWND filter)
{
    auto& m = WindowManager::instance();
    for (HWND h : windows) {
        Window* w = m.find(h);
        if (!w || !(w->style & WS_VISIBLE) || w->threadId != thread)
            continue;
        const bool passes = !filter || h == filter || IsChild(filter, h);
        if (passes && needsPaint(*w))
            return h;
        if (HWND child = firstToPaint(w->children, thread, filter))
            return child;
    }
    return nullptr;
}

} // namespace

// Points into the window's own record: it shows later changes and must not be kept beyond the
// window's life.
const Region* updateRegion(HWND h)
{
    Window* w = WindowManager::instance().find(h);
    return w ? &w->update : nullptr;
}

void sendPendingErase(HWND h)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    if (!w)
        return;
    // Each flag is cleared before its message goes out, so a handler that invalidates again is not
    // undone and a nested call does not send the same message twice.
    if (w->framePending) {
        w->framePending = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
    }
    if ((w = m.find(h)) && w->erasePending) {
        // The erase gets a DC, as it would from BeginPaint.
        HDC dc = defaultPainting().eraseDc(h);
        w->erasePending = false;
        SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        if (dc)
            defaultPainting().releaseEraseDc(h, dc);
    }
}

// internalPaint has to go as well, or needsPaint would stay true and the pump would make WM_PAINT
// again and again.
void validateWindow(HWND h)
{
    if (Window* w = WindowManager::instance().find(h)) {
        w->update.clear();
        w->erasePending = w->framePending = w->internalPaint = false;
    }
}

std::optional<MSG> takePaintMessage(DWORD threadId, HWND filter, bool remove)
{
    auto& m = WindowManager::instance();
    // This filter value asks for thread messages only, and WM_PAINT belongs to a window.
    if (filter == reinterpret_cast<HWND>(-1))
        return std::nullopt;
    const std::vector<HWND> tops = m.topLevelWindows();
    HWND h = firstToPaint(tops, threadId, filter);
    if (!h)
        return std::nullopt;
    Window* w = m.find(h);
    // Taking the message leaves a non-empty update region alone, so WM_PAINT keeps coming until
    // the window is validated.
    if (remove && w->update.isEmpty())
        w->internalPaint = false;
    MSG msg;
    msg.hwnd = h;
    msg.message = WM_PAINT;
    msg.time = dzt::sys::clock().tickCount();
    GetCursorPos(&msg.pt);
    return msg;
}

void WindowManager::afterPositionChange(Window& w, bool wasVisible, const RECT& oldClient, UINT flags)
{
    if (flags & SWP_NOREDRAW)
        return;
    const bool shown = !wasVisible && (w.style & WS_VISIBLE);
    // Only the size counts: a move from {10, 10, 110, 60} to {30, 10, 130, 60} is still 100 by 50
    // and invalidates nothing here.
    const bool sized = w.client.right - w.client.left != oldClient.right - oldClient.left
        || w.client.bottom - w.client.top != oldClient.bottom - oldClient.top;
    // A window that appears needs its whole tree drawn; one that only changed size leaves its
    // children's update state to them.
    if (shown)
        apply(w.handle, Region(clientArea(w)), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, true);
    else if (sized && (w.style & WS_VISIBLE))
        apply(w.handle, Region(clientArea(w)), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN, true);
    else if (flags & SWP_FRAMECHANGED)
        w.framePending = true;
}

DefaultPainting::~DefaultPainting() = default;

void DefaultPainting::paint(HWND h)
{
    // Must come before validateWindow, which would drop the pending frame and erase unsent.
    sendPendingErase(h);
    validateWindow(h);
}

LRESULT DefaultPainting::eraseBackground(HWND, HDC, HBRUSH background) { return background ? 1 : 0; }

void DefaultPainting::paintFrame(HWND) { }

HDC DefaultPainting::eraseDc(HWND)
{
    return nullptr;
}

void DefaultPainting::releaseEraseDc(HWND, HDC) { }

LRESULT DefaultPainting::controlColors(UINT msg, HDC)
{
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
}

namespace {

DefaultPainting*& installedPainting()
{
    static DefaultPainting* installed = nullptr;
    return installed;
}

} // namespace

// The object is not owned here; the caller keeps it alive until another, or null, is installed.
void installDefaultPainting(DefaultPainting* painting) { installedPainting() = painting; }

DefaultPainting& defaultPainting()
{
    static DefaultPainting plain;
    return installedPainting() ? *installedPainting() : plain;
}

} // namespace dzt::win

namespace {

// Takes screen coordinates and shifts them for each window: {100, 100, 200, 200} with a client
// origin at (60, 80) becomes {40, 20, 140, 120}.
BOOL everyTopLevel(const RECT* screenRect, UINT flags)
{
    for (HWND t : dzt::win::threadTopLevels()) {
        if (screenRect) {
            RECT r = *screenRect;
            POINT origin {};
            ClientToScreen(t, &origin);
            OffsetRect(&r, -origin.x, -origin.y);
            dzt::Region area(r);
            dzt::win::redraw(t, &area, flags);
        } else {
            dzt::win::redraw(t, nullptr, flags);
        }
    }
    return TRUE;
}

} // namespace

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase)
{
    const UINT flags = RDW_INVALIDATE | (erase ? RDW_ERASE : 0);
    if (!h)
        return everyTopLevel(rect, flags | RDW_FRAME | RDW_ALLCHILDREN);
    if (rect) {
        dzt::Region area(*rect);
        return dzt::win::redraw(h, &area, flags) ? TRUE : FALSE;
    }
    return dzt::win::redraw(h, nullptr, flags) ? TRUE : FALSE;
}

BOOL InvalidateRgn(HWND h, HRGN region, BOOL erase)
{
    return RedrawWindow(h, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND h, const RECT* rect)
{
    // Without a window the system redraws everything, as its documentation says.
    if (!h)
        return everyTopLevel(rect, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME | RDW_ALLCHILDREN);
    if (rect) {
        dzt::Region area(*rect);
        // Children keep their own update regions and will still be painted.
        return dzt::win::redraw(h, &area, RDW_VALIDATE | RDW_NOCHILDREN) ? TRUE : FALSE;
    }
    return dzt::win::redraw(h, nullptr, RDW_VALIDATE | RDW_NOCHILDREN) ? TRUE : FALSE;
}

BOOL GetUpdateRect(HWND h, LPRECT rect, BOOL erase)
{
    const dzt::Region* update = dzt::win::updateRegion(h);
    if (!update) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Answer and bounds are read before the erase is sent, because its handlers may validate or
    // destroy the window the pointer leads into.
    const bool any = !update->isEmpty();
    if (rect)
        *rect = update->bounds();
    if (any && erase)
        dzt::win::sendPendingErase(h);
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND h)
{
    // Marks nothing new, so a window with nothing to paint gets no message.
    return RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
}

BOOL RedrawWindow(HWND h, const RECT* update, HRGN region, UINT flags)
{
    const dzt::Region* given = nullptr;
    // Declared outside the branch because `given` may point to it until the end. A region wins
    // over a rectangle when both are passed.
    dzt::Region fromRect;
    if (region) {
        given = dzt::regionFromHandle(region);
        if (!given) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    } else if (update) {
        fromRect = dzt::Region(*update);
        given = &fromRect;
    }
    if (!h) {
        if (!given)
            return everyTopLevel(nullptr, flags);
        for (HWND t : dzt::win::threadTopLevels()) {
            // A fresh copy for each window, since the shift from screen to client coordinates
            // differs between them.
            dzt::Region area = *given;
            POINT origin {};
            ClientToScreen(t, &origin);
            area.offset(-origin.x, -origin.y);
            dzt::win::redraw(t, &area, flags);
        }
        return TRUE;
    }
    return dzt::win::redraw(h, given, flags) ? TRUE : FALSE;
}
