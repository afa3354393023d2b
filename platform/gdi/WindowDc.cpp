// Device contexts of windows: the pixels of a window and its children live in
// one surface per top-level window, the size of its window rectangle.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/FrameControl.h"
#include "platform/gdi/GdiTable.h"
#include "platform/win/Menus.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <map>

using dzt::Region;
using dzt::gdi::DeviceContext;
using dzt::gdi::GdiTable;

namespace {

// Both maps are keyed by window handle, but differently: byWindow by the top-level window whose
// surface is shared, recorded by the very window whose DCs are logged. A key in recorded means
// recording is on, even while its list is empty.
struct WindowSurfaces {
    std::map<HWND, std::shared_ptr<dzt::gdi::Surface>> byWindow;
    std::map<HWND, std::vector<std::string>> recorded; // the windows whose DCs record
};

// Allocated once and never destroyed, so it stays usable while other static objects are torn down.
WindowSurfaces& surfaces()
{
    static WindowSurfaces* s = new WindowSurfaces;
    return *s;
}

void resetSurfaces()
{
    surfaces().byWindow.clear();
    surfaces().recorded.clear();
}

// The surface of a top-level window, made again when its size changed.
std::shared_ptr<dzt::gdi::Surface> surfaceOf(HWND top)
{
    RECT r;
    GetWindowRect(top, &r);
    auto& all = surfaces().byWindow;
    // Surfaces of destroyed windows are dropped here, on the next request for any surface. erase
    // returns the following entry, which keeps the iterator valid.
    for (auto it = all.begin(); it != all.end();) {
        it = IsWindow(it->first) ? std::next(it) : all.erase(it);
    }
    auto& s = all[top];
    if (!s || s->width() != std::max<LONG>(r.right - r.left, 1) || s->height() != std::max<LONG>(r.bottom - r.top, 1))
        s = std::make_shared<dzt::gdi::Surface>(r.right - r.left, r.bottom - r.top);
    return s;
}

// GetClientRect answers with its top-left at (0, 0), so the rectangle is moved by the screen
// position of that point.
RECT screenClient(HWND h)
{
    RECT c;
    GetClientRect(h, &c);
    POINT p { 0, 0 };
    ClientToScreen(h, &p);
    OffsetRect(&c, p.x, p.y);
    return c;
}

// What the window may draw on, in screen coordinates.
Region visibleOf(HWND h, bool client)
{
    RECT own;
    if (client)
        own = screenClient(h);
    else
        GetWindowRect(h, &own);
    Region visible(own);
    // A child never draws outside its ancestors' client areas.
    for (HWND p = GetParent(h); p && (GetWindowLong(h, GWL_STYLE) & WS_CHILD); h = p, p = GetParent(p))
        visible.intersect(Region(screenClient(p)));
    return visible;
}

// Works on window rectangles in screen coordinates, so the region passed in must still be in
// screen coordinates as well. Hidden windows take nothing out.
Region clippedByFamily(HWND h, Region visible)
{
    const LONG style = GetWindowLong(h, GWL_STYLE);
    if (style & WS_CLIPCHILDREN) {
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c))
                continue;
            RECT r;
            GetWindowRect(c, &r);
            visible.subtract(Region(r));
        }
    }
    if ((style & WS_CHILD) && (style & WS_CLIPSIBLINGS)) {
        // Children are kept topmost first: the siblings before h are above it.
        for (HWND s = GetWindow(h, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
            if (!IsWindowVisible(s))
                continue;
            RECT r;
            GetWindowRect(s, &r);
            visible.subtract(Region(r));
        }
    }
    return visible;
}

// Finds the top-level window, takes its surface, and expresses the window's origin and visible
// region relative to that surface. The table owns the new context, and ReleaseDC ends its life. A
// stale window gives null.
HDC makeWindowDc(HWND h, bool client)
{
    if (!IsWindow(h))
        return nullptr;
    HWND top = h;
    // Stops at the first window without WS_CHILD, so an owned popup is its own top and has its own
    // surface.
    while ((GetWindowLong(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
        top = GetParent(top);
    RECT topRect;
    GetWindowRect(top, &topRect);
    auto d = std::make_unique<DeviceContext>();
    d->kind = dzt::gdi::DcKind::Window;
    d->window = h;
    dzt::gdi::initDcState(d->state);
    d->surface = surfaceOf(top);
    RECT own;
    if (client)
        own = screenClient(h);
    else
        GetWindowRect(h, &own);
    // Surface coordinates start at the top-level window's corner: with the top at (100, 50) and a
    // client area at screen (110, 80), the origin is (10, 30).
    d->origin = POINT { own.left - topRect.left, own.top - topRect.top };
    Region visible = clippedByFamily(h, visibleOf(h, client));
    // Shifted only after all clipping is done, by the same amount as the origin.
    visible.offset(-topRect.left, -topRect.top);
    d->visible = std::move(visible);
    // Decided once, when the DC is made: turning recording on later does not affect a DC that is
    // already out.
    d->recording = surfaces().recorded.count(h) != 0;
    return GdiTable::instance().addDc(std::move(d));
}

} // namespace

HDC GetDC(HWND window)
{
    if (!window) {
        auto d = std::make_unique<DeviceContext>();
        d->kind = dzt::gdi::DcKind::Screen;
        dzt::gdi::initDcState(d->state);
        return GdiTable::instance().addDc(std::move(d));
    }
    return makeWindowDc(window, true);
}

HDC GetWindowDC(HWND window)
{
    return makeWindowDc(window, false);
}

int ReleaseDC(HWND, HDC dc)
{
    DeviceContext* d = GdiTable::instance().dc(dc);
    // A memory DC is refused and left alone; DeleteDC is the call for those.
    if (!d || d->kind == dzt::gdi::DcKind::Memory)
        return 0;
    auto recorded = surfaces().recorded.find(d->window);
    // The log reaches the window's list only at release, so calls on a DC still held are not in
    // windowRecordedCalls. If recording was switched off meanwhile, the log is dropped.
    if (d->recording && recorded != surfaces().recorded.end())
        recorded->second.insert(recorded->second.end(), d->log.begin(), d->log.end());
    // Comes last, because d and its log belong to the table entry removed here.
    GdiTable::instance().removeDc(dc);
    return 1;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    dzt::win::Window* w = dzt::win::WindowManager::instance().find(window);
    if (!w || !paint)
        return nullptr;
    // The pending state is copied before validateWindow and before any message is sent. A
    // WM_NCPAINT handler may destroy the window, so w is not used after this point.
    const Region update = w->update;
    const bool frame = w->framePending;
    const bool erase = w->erasePending;
    dzt::win::validateWindow(window);
    if (frame)
        SendMessage(window, WM_NCPAINT, 1, 0);
    HDC dc = GetDC(window);
    // GetDC checks the handle again, which catches a window destroyed by its WM_NCPAINT handler.
    if (!dc)
        return nullptr;
    DeviceContext* d = GdiTable::instance().dc(dc);
    // Set before WM_ERASEBKGND goes out, so the erasing is limited to the update region as well.
    d->state.clip = update;
    *paint = PAINTSTRUCT {};
    paint->hdc = dc;
    paint->rcPaint = update.bounds();
    // fErase tells the painter the background still waits to be erased.
    paint->fErase = erase && !SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

namespace dzt::gdi {

bool setWindowRecording(HWND window, bool on)
{
    if (!IsWindow(window))
        return false;
    // Switching on again empties the earlier record, so each recording starts from nothing.
    if (on)
        surfaces().recorded[window].clear();
    else
        surfaces().recorded.erase(window);
    return true;
}

std::vector<std::string> windowRecordedCalls(HWND window)
{
    auto it = surfaces().recorded.find(window);
    return it == surfaces().recorded.end() ? std::vector<std::string> {} : it->second;
}

// Repaints the whole top-level window even when asked for a child, and the picture shows that
// top-level window. Painting runs window procedures before this returns.
ErrorOr<void> writeWindowPng(HWND window, const std::string& path)
{
    if (!IsWindow(window))
        return Error(CString("no such window"), path, 0);
    HWND top = window;
    while ((GetWindowLong(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
        top = GetParent(top);
    // A fresh surface, painted as for a full redraw.
    surfaces().byWindow.erase(top);
    surfaceOf(top);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Looked up again rather than kept from above: if a handler resized the window while painting,
    // surfaceOf has a different surface by now.
    return surfaceOf(top)->writePng(path);
}

} // namespace dzt::gdi

constinit const dzt::StateRegistration kWindowSurfacesState { "window surfaces", nullptr, nullptr, &resetSurfaces };

namespace {

// Default painting with device contexts: WM_PAINT through BeginPaint and
// EndPaint, WM_ERASEBKGND filling the client area with the class brush.
class GdiDefaultPainting final : public dzt::win::DefaultPainting {
public:
    void paint(HWND h) override
    {
        PAINTSTRUCT ps;
        // BeginPaint validates the window even though nothing is drawn, which keeps an unhandled
        // WM_PAINT from coming back for the same region.
        if (BeginPaint(h, &ps))
            EndPaint(h, &ps);
    }
    LRESULT eraseBackground(HWND h, HDC dc, HBRUSH background) override
    {
        if (!background)
            return 0;
        RECT client;
        GetClientRect(h, &client);
        return dc && FillRect(dc, &client, background) ? 1 : 0;
    }
    void paintFrame(HWND h) override;
    // A client DC limited to the window's pending update region, for erasing outside BeginPaint.
    // The caller gives it back through releaseEraseDc; null for an unknown window.
    HDC eraseDc(HWND h) override
    {
        const dzt::win::Window* w = dzt::win::WindowManager::instance().find(h);
        HDC dc = w ? GetDC(h) : nullptr;
        if (dc)
            GdiTable::instance().dc(dc)->state.clip = w->update;
        return dc;
    }
    void releaseEraseDc(HWND h, HDC dc) override { ReleaseDC(h, dc); }
    // Only sets the colours on the DC; the result comes from the base class. Edit and list box
    // messages get the window colour as background, the others the face colour.
    LRESULT controlColors(UINT msg, HDC dc) override
    {
        const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
        return DefaultPainting::controlColors(msg, dc);
    }
};

HBRUSH sysBrush(int index)
{
    return GetSysColorBrush(index);
}

// A plain frame in the face colour with a dark outline, and the caption bar
// in the active or inactive caption colours with the title and its buttons.
void GdiDefaultPainting::paintFrame(HWND h)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
    RECT window;
    GetWindowRect(h, &window);
    // From here the rectangle starts at (0, 0), matching the origin of the window DC used below.
    OffsetRect(&window, -window.left, -window.top);
    // Client and static edges are masked out, so they add nothing to the insets. The client
    // rectangle below is computed with the full extended style.
    const RECT insets = dzt::win::nonClientInsets(style, exStyle & ~WS_EX_CLIENTEDGE & ~WS_EX_STATICEDGE, false);
    if (!insets.left && !insets.top && !insets.right && !insets.bottom)
        return;
    HDC dc = GetWindowDC(h);
    if (!dc)
        return;
    const RECT client = dzt::win::defaultClientRect(window, style, exStyle);
    HRGN frame = CreateRectRgnIndirect(&window);
    HRGN inner = CreateRectRgnIndirect(&client);
    // Leaves the ring between window and client area, so filling it never touches client pixels.
    CombineRgn(frame, frame, inner, RGN_DIFF);
    FillRgn(dc, frame, sysBrush(COLOR_3DFACE));
    // The two regions were created here and are deleted here; the brushes from GetSysColorBrush
    // belong to the system and are not.
    DeleteObject(inner);
    DeleteObject(frame);
    FrameRect(dc, &window, sysBrush(COLOR_WINDOWFRAME));
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so a plain test for non-zero
    // would also match a window with only a border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const bool active = GetActiveWindow() == h;
        const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
        const int side = insets.left;
        const int top = insets.top - captionHeight;
        RECT caption { side, top, window.right - insets.right, insets.top };
        FillRect(dc, &caption, sysBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT text = caption;
        text.left += 4;
        if (style & WS_SYSMENU) {
            const int button = GetSystemMetrics(SM_CXSIZE);
            // Close alone, or all three when the style has either of the other boxes.
            int count = 1 + ((style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) ? 2 : 0);
            // Right to left: close, then maximize (restore when maximized) and minimize; a
            // box the style leaves out is shown inactive beside the other.
            const UINT kinds[] = { DFCS_CAPTIONCLOSE | (dzt::win::systemCloseEnabled(h) ? 0 : DFCS_INACTIVE),
                ((style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX)
                    | ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE),
                ((style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN)
                    | ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE) };
            for (int i = 0; i < count; ++i) {
                // Counted from the right edge: with caption.right at 200 and buttons 18 wide,
                // close spans 182 to 200, the next 164 to 182 and the last 146 to 164.
                RECT box { caption.right - button * (i + 1), caption.top + 1, caption.right - button * i,
                    caption.bottom - 1 };
                DrawFrameControl(dc, &box, DFC_CAPTION, kinds[i]);
            }
            // The title ends where the buttons begin, so a long one gets its ellipsis before them.
            text.right -= button * count;
        }
        HFONT font = CreateFontIndirect(&dzt::win::SystemSettings::instance().font(dzt::win::SystemFont::Caption));
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        const int length = GetWindowTextLength(h);
        // One unit more than the length, for the NUL that GetWindowText writes; it is cut off
        // again afterwards.
        std::u16string title(static_cast<std::size_t>(length) + 1, u'\0');
        GetWindowText(h, title.data(), length + 1);
        title.resize(static_cast<std::size_t>(length));
        DrawText(
            dc, title.c_str(), length, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The old font goes back first, because DeleteObject refuses an object that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(h, dc);
}

// Installed by address, so it has static storage and must outlive its use by the window code.
GdiDefaultPainting g_painting;

} // namespace

void dzt::gdi::installDefaultPainting()
{
    dzt::win::installDefaultPainting(&g_painting);
}

// Where the other stores register a function that clears them, this one registers the installer,
// so running it puts the painter in place again.
constinit const dzt::StateRegistration kDefaultPaintingState { "default painting", nullptr, nullptr,
    &dzt::gdi::installDefaultPainting };
