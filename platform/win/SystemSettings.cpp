/*
 * Holds the metrics, colours, fonts, monitors and a few other settings that the Windows calls at
 * the end of the file report and change. One SystemSettings object owns them all; it starts from
 * the default tables, and its setters check their input where they have rules, store it and then
 * tell the top-level windows by message. Monitor and system-brush handles are plain numbers
 * computed from an index, so they are decoded by arithmetic and own nothing. The first monitor in
 * the list is the primary one, and the screen metrics are worked out from the list at each
 * request.
 */
#include "platform/win/SystemSettings.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace dzt::win {

namespace {

// Our defaults (docs/architecture.md shows them with the non-client layout).
constexpr MetricDefault kMetricDefaults[] = {
    { SM_CXVSCROLL, "SM_CXVSCROLL", 17 },
    { SM_CYHSCROLL, "SM_CYHSCROLL", 17 },
    { SM_CYCAPTION, "SM_CYCAPTION", 23 },
    { SM_CXBORDER, "SM_CXBORDER", 1 },
    { SM_CYBORDER, "SM_CYBORDER", 1 },
    { SM_CXDLGFRAME, "SM_CXDLGFRAME", 3 },
    { SM_CYDLGFRAME, "SM_CYDLGFRAME", 3 },
    { SM_CXICON, "SM_CXICON", 32 },
    { SM_CYICON, "SM_CYICON", 32 },
    { SM_CYMENU, "SM_CYMENU", 20 },
    { SM_CYVSCROLL, "SM_CYVSCROLL", 17 },
    { SM_CXHSCROLL, "SM_CXHSCROLL", 17 },
    { SM_CXSIZE, "SM_CXSIZE", 36 },
    { SM_CYSIZE, "SM_CYSIZE", 22 },
    { SM_CXFRAME, "SM_CXFRAME", 4 },
    { SM_CYFRAME, "SM_CYFRAME", 4 },
    { SM_CXDOUBLECLK, "SM_CXDOUBLECLK", 4 },
    { SM_CYDOUBLECLK, "SM_CYDOUBLECLK", 4 },
    { SM_CXEDGE, "SM_CXEDGE", 2 },
    { SM_CYEDGE, "SM_CYEDGE", 2 },
    { SM_CXSMICON, "SM_CXSMICON", 16 },
    { SM_CYSMICON, "SM_CYSMICON", 16 },
    { SM_CXSMSIZE, "SM_CXSMSIZE", 22 },
    { SM_CYSMSIZE, "SM_CYSMSIZE", 22 },
    { SM_CXMENUSIZE, "SM_CXMENUSIZE", 19 },
    { SM_CYMENUSIZE, "SM_CYMENUSIZE", 19 },
    { SM_CXMINIMIZED, "SM_CXMINIMIZED", 160 },
    { SM_CYMINIMIZED, "SM_CYMINIMIZED", 28 },
    { SM_CXDRAG, "SM_CXDRAG", 4 },
    { SM_CYDRAG, "SM_CYDRAG", 4 },
};

// There is one row for each index from 0 to 30. A new row needs kColorCount raised with it,
// because the constructor writes m_colors at the row's index without a check.
constexpr ColorDefault kColorDefaults[] = {
    { COLOR_SCROLLBAR, "COLOR_SCROLLBAR", RGB(200, 200, 200) },
    { COLOR_BACKGROUND, "COLOR_BACKGROUND", RGB(0, 0, 0) },
    { COLOR_ACTIVECAPTION, "COLOR_ACTIVECAPTION", RGB(153, 180, 209) },
    { COLOR_INACTIVECAPTION, "COLOR_INACTIVECAPTION", RGB(191, 205, 219) },
    { COLOR_MENU, "COLOR_MENU", RGB(240, 240, 240) },
    { COLOR_WINDOW, "COLOR_WINDOW", RGB(255, 255, 255) },
    { COLOR_WINDOWFRAME, "COLOR_WINDOWFRAME", RGB(100, 100, 100) },
    { COLOR_MENUTEXT, "COLOR_MENUTEXT", RGB(0, 0, 0) },
    { COLOR_WINDOWTEXT, "COLOR_WINDOWTEXT", RGB(0, 0, 0) },
    { COLOR_CAPTIONTEXT, "COLOR_CAPTIONTEXT", RGB(0, 0, 0) },
    { COLOR_ACTIVEBORDER, "COLOR_ACTIVEBORDER", RGB(180, 180, 180) },
    { COLOR_INACTIVEBORDER, "COLOR_INACTIVEBORDER", RGB(244, 247, 252) },
    { COLOR_APPWORKSPACE, "COLOR_APPWORKSPACE", RGB(171, 171, 171) },
    { COLOR_HIGHLIGHT, "COLOR_HIGHLIGHT", RGB(0, 120, 215) },
    { COLOR_HIGHLIGHTTEXT, "COLOR_HIGHLIGHTTEXT", RGB(255, 255, 255) },
    { COLOR_3DFACE, "COLOR_3DFACE", RGB(240, 240, 240) },
    { COLOR_3DSHADOW, "COLOR_3DSHADOW", RGB(160, 160, 160) },
    { COLOR_GRAYTEXT, "COLOR_GRAYTEXT", RGB(109, 109, 109) },
    { COLOR_BTNTEXT, "COLOR_BTNTEXT", RGB(0, 0, 0) },
    { COLOR_INACTIVECAPTIONTEXT, "COLOR_INACTIVECAPTIONTEXT", RGB(0, 0, 0) },
    { COLOR_3DHILIGHT, "COLOR_3DHILIGHT", RGB(255, 255, 255) },
    { COLOR_3DDKSHADOW, "COLOR_3DDKSHADOW", RGB(105, 105, 105) },
    { COLOR_3DLIGHT, "COLOR_3DLIGHT", RGB(227, 227, 227) },
    { COLOR_INFOTEXT, "COLOR_INFOTEXT", RGB(0, 0, 0) },
    { COLOR_INFOBK, "COLOR_INFOBK", RGB(255, 255, 225) },
    { 25, "COLOR_25", RGB(0, 0, 0) }, // unused by the system, kept so every index up to 30 answers
    { COLOR_HOTLIGHT, "COLOR_HOTLIGHT", RGB(0, 102, 204) },
    { COLOR_GRADIENTACTIVECAPTION, "COLOR_GRADIENTACTIVECAPTION", RGB(185, 209, 234) },
    { COLOR_GRADIENTINACTIVECAPTION, "COLOR_GRADIENTINACTIVECAPTION", RGB(215, 228, 242) },
    { COLOR_MENUHILIGHT, "COLOR_MENUHILIGHT", RGB(51, 153, 255) },
    { COLOR_MENUBAR, "COLOR_MENUBAR", RGB(240, 240, 240) },
};

// Must stay above the largest index in kMetricDefaults, which the constructor uses unchecked.
constexpr int kMetricSlots = 100;
constexpr int kColorCount = 31;
constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080, kTaskbarHeight = 40;
constexpr const char16_t* kDefaultFace = u"Segoe UI";
// A negative lfHeight asks for a character height, here 12 units, rather than a cell height that
// includes the internal leading.
constexpr LONG kDefaultFontHeight = -12;
constexpr UINT kDefaultDoubleClickTime = 500;

// The two ranges must not meet. Brushes take 0x61000 to 0x6101E, one per colour, and monitors
// count up from 0x62000 in steps of 4.
constexpr std::uintptr_t kBrushBase = 0x61000, kMonitorBase = 0x62000;

SystemSettings* g_settings = nullptr;

LOGFONT defaultFont()
{
    LOGFONT f;
    f.lfHeight = kDefaultFontHeight;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<char16_t>::copy(f.lfFaceName, kDefaultFace, std::char_traits<char16_t>::length(kDefaultFace));
    return f;
}

// Squared gap between two rectangles, which is enough for comparing and needs no root. On each
// axis at most one difference is positive for well-formed rectangles, and 0 stands in when they
// overlap there. A monitor ending at x 1920 and a rectangle starting at 1950 in the same rows give
// dx 30, dy 0 and the result 900. Widening before subtracting keeps far-apart coordinates from
// overflowing a LONG.
long long distance(const RECT& a, const RECT& b)
{
    const long long dx = std::max<long long>(
        { 0, static_cast<long long>(a.left) - b.right, static_cast<long long>(b.left) - a.right });
    const long long dy = std::max<long long>(
        { 0, static_cast<long long>(a.top) - b.bottom, static_cast<long long>(b.top) - a.bottom });
    return dx * dx + dy * dy;
}

HMONITOR monitorHandle(std::size_t index)
{
    return handleFromKey<HMONITOR>(kMonitorBase + 4 * index);
}

// The monitor with the most of the rectangle, else as the flags say.
HMONITOR monitorFor(const RECT& r, DWORD flags)
{
    const auto& monitors = SystemSettings::instance().monitors();
    long long best = 0;
    // One past the last index means that no monitor overlaps the rectangle.
    std::size_t bestIndex = monitors.size();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        RECT overlap;
        if (IntersectRect(&overlap, &monitors[i].full, &r)) {
            const long long area
                = static_cast<long long>(overlap.right - overlap.left) * (overlap.bottom - overlap.top);
            // Strictly greater, so of two monitors with equal shares the earlier one in the list
            // wins.
            if (area > best) {
                best = area;
                bestIndex = i;
            }
        }
    }
    if (bestIndex < monitors.size())
        return monitorHandle(bestIndex);
    // The flags count only when nothing overlaps. The primary monitor is index 0, and flags that
    // are neither of the two known values give null.
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return monitorHandle(0);
    if (flags != MONITOR_DEFAULTTONEAREST)
        return nullptr;
    // Index 0 is the starting candidate, so the search begins at 1 and a tie keeps the earlier
    // monitor.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i)
        if (distance(monitors[i].full, r) < distance(monitors[nearest].full, r))
            nearest = i;
    return monitorHandle(nearest);
}

} // namespace

std::span<const MetricDefault> metricDefaults()
{
    return kMetricDefaults;
}

std::span<const ColorDefault> colorDefaults()
{
    return kColorDefaults;
}

// Finds only the exact spelling used in the table, case included. Metrics that are computed from
// the monitors, such as SM_CXSCREEN, have no row and give -1.
int metricIndex(std::string_view name)
{
    for (const auto& row : kMetricDefaults)
        if (name == row.name)
            return row.index;
    return -1;
}

int colorIndex(std::string_view name)
{
    for (const auto& row : kColorDefaults)
        if (name == row.name)
            return row.index;
    return -1;
}

SystemSettings::SystemSettings()
{
    // -1 marks an index without a stored value: metric() answers 0 for it and setMetric() refuses
    // it. That is why a default must be 0 or more.
    m_metrics.assign(kMetricSlots, -1);
    for (const auto& row : kMetricDefaults)
        m_metrics[row.index] = row.value;
    m_colors.resize(kColorCount);
    for (const auto& row : kColorDefaults)
        m_colors[row.index] = row.value;
    for (LOGFONT& f : m_fonts)
        f = defaultFont();
    m_monitors = { Monitor {
        RECT { 0, 0, kDefaultWidth, kDefaultHeight }, RECT { 0, 0, kDefaultWidth, kDefaultHeight - kTaskbarHeight } } };
}

SystemSettings& SystemSettings::instance()
{
    if (!g_settings)
        g_settings = new SystemSettings();
    return *g_settings;
}

void SystemSettings::resetForTests()
{
    // Assigns over the existing object, so references to the singleton stay valid, but pointers to
    // its monitors do not. No window is told.
    instance() = SystemSettings();
}

int SystemSettings::metric(int index) const
{
    // front() needs a monitor to be there: the constructor puts one in and setMonitors() refuses
    // an empty list.
    const RECT& full = m_monitors.front().full;
    const RECT& work = m_monitors.front().work;
    switch (index) {
    case SM_CXSCREEN:
        return full.right - full.left;
    case SM_CYSCREEN:
        return full.bottom - full.top;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
        // The height left for a client area below a caption. With the defaults this is 1080 - 40 -
        // 23 = 1017.
        return work.bottom - work.top - metric(SM_CYCAPTION);
    case SM_CMONITORS:
        return static_cast<int>(m_monitors.size());
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN: {
        // The smallest rectangle around all monitors. Its origin can be negative: a 1280 wide
        // monitor placed left of a 1920 wide primary gives SM_XVIRTUALSCREEN -1280 and
        // SM_CXVIRTUALSCREEN 3200.
        RECT all = full;
        for (const Monitor& m : m_monitors)
            UnionRect(&all, &all, &m.full);
        return index == SM_XVIRTUALSCREEN ? all.left
            : index == SM_YVIRTUALSCREEN  ? all.top
            : index == SM_CXVIRTUALSCREEN ? all.right - all.left
                                          : all.bottom - all.top;
    }
    default:
        return (index >= 0 && index < kMetricSlots && m_metrics[index] >= 0) ? m_metrics[index] : 0;
    }
}

bool SystemSettings::setMetric(int index, int value)
{
    // Only metrics that already have a value can change, so the screen sizes are refused here and
    // must be set through the monitors. A negative value would turn the slot into an unknown one.
    if (index < 0 || index >= kMetricSlots || m_metrics[index] < 0 || value < 0)
        return false;
    m_metrics[index] = value;
    broadcast(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
    return true;
}

COLORREF SystemSettings::color(int index) const
{
    return (index >= 0 && index < kColorCount) ? m_colors[index] : 0;
}

bool SystemSettings::setColors(std::span<const std::pair<int, COLORREF>> colors)
{
    // All indices are checked before the first colour is stored, so a bad one leaves the whole set
    // as it was.
    for (const auto& [index, value] : colors)
        if (index < 0 || index >= kColorCount)
            return false;
    // The mask keeps the red, green and blue bytes and drops the top one. If an index comes twice,
    // the later value stays.
    for (const auto& [index, value] : colors)
        m_colors[index] = value & 0x00FFFFFF;
    // One message covers the whole batch. An empty batch also succeeds and sends it.
    broadcast(WM_SYSCOLORCHANGE, 0);
    return true;
}

void SystemSettings::setFont(SystemFont which, const LOGFONT& font)
{
    m_fonts[static_cast<int>(which)] = font;
    broadcast(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
}

// Gathers the record from the single metrics and fonts, so a change made by setMetric() or
// setFont() shows up here at once. The border width is taken from SM_CXFRAME alone.
NONCLIENTMETRICS SystemSettings::nonClientMetrics() const
{
    NONCLIENTMETRICS m;
    m.iBorderWidth = metric(SM_CXFRAME);
    m.iScrollWidth = metric(SM_CXVSCROLL);
    m.iScrollHeight = metric(SM_CYHSCROLL);
    m.iCaptionWidth = metric(SM_CXSIZE);
    m.iCaptionHeight = metric(SM_CYSIZE);
    m.lfCaptionFont = font(SystemFont::Caption);
    m.iSmCaptionWidth = metric(SM_CXSMSIZE);
    m.iSmCaptionHeight = metric(SM_CYSMSIZE);
    m.lfSmCaptionFont = font(SystemFont::SmallCaption);
    m.iMenuWidth = metric(SM_CXMENUSIZE);
    m.iMenuHeight = metric(SM_CYMENUSIZE);
    m.lfMenuFont = font(SystemFont::Menu);
    m.lfStatusFont = font(SystemFont::Status);
    m.lfMessageFont = font(SystemFont::Message);
    return m;
}

void SystemSettings::setNonClientMetrics(const NONCLIENTMETRICS& m, bool tell)
{
    // A negative size leaves the old metric in place, which also keeps -1 from marking the slot as
    // unknown. Writing the slots directly instead of calling setMetric() avoids one broadcast per
    // value.
    auto put = [&](int index, int value) {
        if (value >= 0)
            m_metrics[index] = value;
    };
    // One border width sets both frame metrics, so the horizontal and vertical frames come out
    // equal.
    put(SM_CXFRAME, m.iBorderWidth);
    put(SM_CYFRAME, m.iBorderWidth);
    put(SM_CXVSCROLL, m.iScrollWidth);
    put(SM_CYHSCROLL, m.iScrollHeight);
    put(SM_CXSIZE, m.iCaptionWidth);
    put(SM_CYSIZE, m.iCaptionHeight);
    put(SM_CXSMSIZE, m.iSmCaptionWidth);
    put(SM_CYSMSIZE, m.iSmCaptionHeight);
    put(SM_CXMENUSIZE, m.iMenuWidth);
    put(SM_CYMENUSIZE, m.iMenuHeight);
    m_fonts[static_cast<int>(SystemFont::Caption)] = m.lfCaptionFont;
    m_fonts[static_cast<int>(SystemFont::SmallCaption)] = m.lfSmCaptionFont;
    m_fonts[static_cast<int>(SystemFont::Menu)] = m.lfMenuFont;
    m_fonts[static_cast<int>(SystemFont::Status)] = m.lfStatusFont;
    m_fonts[static_cast<int>(SystemFont::Message)] = m.lfMessageFont;
    if (tell)
        broadcast(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
}

bool SystemSettings::setMonitors(std::vector<Monitor> monitors)
{
    if (monitors.empty())
        return false;
    for (const Monitor& m : monitors) {
        RECT inside;
        // IntersectRect fails on an empty result, so the work area must be non-empty. It must also
        // equal its own overlap with the monitor, which means it lies wholly inside. One bad entry
        // rejects the list before anything is stored.
        if (IsRectEmpty(&m.full) || !IntersectRect(&inside, &m.work, &m.full) || !EqualRect(&inside, &m.work))
            return false;
    }
    // Replacing the list ends the life of pointers from monitorFromHandle(). An older handle then
    // names whatever monitor now has its index, or none if the list is shorter.
    m_monitors = std::move(monitors);
    broadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA);
    return true;
}

bool SystemSettings::setScreenSize(int width, int height)
{
    // The height must exceed the taskbar's 40, or the work area would be empty. 1024 by 768 gives
    // a work area of 1024 by 728, and any further monitors are dropped.
    if (width <= 0 || height <= kTaskbarHeight)
        return false;
    return setMonitors({ Monitor { RECT { 0, 0, width, height }, RECT { 0, 0, width, height - kTaskbarHeight } } });
}

bool SystemSettings::setWorkArea(const RECT& work, bool tell)
{
    RECT inside;
    const RECT& full = m_monitors.front().full;
    // Only the primary monitor's work area can be set, and it must fit inside that monitor. A
    // bottom of 1100 on a 1080 high screen is cut to 1080 by the overlap, differs from the request
    // and is refused.
    if (!IntersectRect(&inside, &work, &full) || !EqualRect(&inside, &work))
        return false;
    m_monitors.front().work = work;
    if (tell)
        broadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA);
    return true;
}

void SystemSettings::setHighContrast(bool on, std::u16string scheme, bool tell)
{
    // Stores the switch and the scheme name only; the colour table is left as it is.
    m_highContrast = on;
    m_highContrastScheme = std::move(scheme);
    if (tell)
        broadcast(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
}

void SystemSettings::setBitsPerPixel(int bits)
{
    m_bitsPerPixel = bits;
    const RECT& full = m_monitors.front().full;
    // The message carries the depth in wParam and the primary monitor's width and height in the
    // low and high words of lParam.
    broadcast(WM_DISPLAYCHANGE, static_cast<WPARAM>(bits), MAKELPARAM(full.right - full.left, full.bottom - full.top));
}

void SystemSettings::setDoubleClickTime(UINT ms, bool tell)
{
    // 0 asks for the default of 500 ms, so the stored time is not 0.
    m_doubleClickTime = ms ? ms : kDefaultDoubleClickTime;
    if (tell)
        broadcast(WM_SETTINGCHANGE, SPI_SETDOUBLECLICKTIME);
}

// SendMessage returns only after the window has answered, so handlers run inside the setter that
// called this. Setters therefore store first and broadcast last, and a handler that reads the
// settings sees the new values.
void SystemSettings::broadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window may destroy others while it answers: walk a copy and skip the dead.
    auto& windows = WindowManager::instance();
    const std::vector<HWND> tops = windows.topLevelWindows();
    for (HWND h : tops)
        if (windows.find(h))
            SendMessage(h, message, wParam, lParam);
}

// The reverse of GetSysColorBrush(): 0x61005 gives 5, and a brush outside the range gives -1.
int sysColorBrushIndex(HBRUSH brush)
{
    const std::uintptr_t key = keyFromHandle(brush);
    return (key >= kBrushBase && key < kBrushBase + kColorCount) ? static_cast<int>(key - kBrushBase) : -1;
}

const Monitor* monitorFromHandle(HMONITOR monitor)
{
    const std::uintptr_t key = keyFromHandle(monitor);
    const auto& monitors = SystemSettings::instance().monitors();
    // The lower bound is tested first because the unsigned subtraction would wrap around. 0x62004
    // leaves 4, a multiple of 4, and so names index 1; 0x62002 names nothing.
    if (key < kMonitorBase || (key - kMonitorBase) % 4 != 0 || (key - kMonitorBase) / 4 >= monitors.size())
        return nullptr;
    return &monitors[(key - kMonitorBase) / 4];
}

} // namespace dzt::win

using dzt::win::SystemSettings;

int GetSystemMetrics(int index)
{
    return SystemSettings::instance().metric(index);
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni)
{
    auto& s = SystemSettings::instance();
    const bool tell = (winIni & SPIF_SENDCHANGE) != 0;
    // Sets the error and yields FALSE, so that a case can fail in one return statement.
    auto bad = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    };
    switch (action) {
    case SPI_GETNONCLIENTMETRICS:
    case SPI_SETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICS*>(pvParam);
        // The record may end before the padded border, as older callers size it.
        const UINT shortSize = static_cast<UINT>(offsetof(NONCLIENTMETRICS, iPaddedBorderWidth));
        // cbSize tells how much memory the caller owns and so bounds both copies below. uiParam
        // may be 0, but otherwise has to agree with it.
        if (!m || (m->cbSize != sizeof(NONCLIENTMETRICS) && m->cbSize != shortSize)
            || (uiParam && uiParam != m->cbSize))
            return bad();
        if (action == SPI_GETNONCLIENTMETRICS) {
            const NONCLIENTMETRICS all = s.nonClientMetrics();
            // The copy starts after cbSize, so the caller's own size survives, and it ends where
            // the caller's record ends.
            std::memcpy(reinterpret_cast<char*>(m) + sizeof(UINT), reinterpret_cast<const char*>(&all) + sizeof(UINT),
                m->cbSize - sizeof(UINT));
        } else {
            // Starts from the present values, so that a field missing from a short record still
            // has a defined content.
            NONCLIENTMETRICS all = s.nonClientMetrics();
            std::memcpy(reinterpret_cast<char*>(&all) + sizeof(UINT), reinterpret_cast<const char*>(m) + sizeof(UINT),
                m->cbSize - sizeof(UINT));
            s.setNonClientMetrics(all, tell);
        }
        return TRUE;
    }
    case SPI_GETWORKAREA:
        if (!pvParam)
            return bad();
        *static_cast<RECT*>(pvParam) = s.monitors().front().work;
        return TRUE;
    case SPI_SETWORKAREA:
        if (!pvParam)
            return bad();
        // bad() runs only when the area is refused, so success leaves the last error alone.
        return s.setWorkArea(*static_cast<const RECT*>(pvParam), tell) ? TRUE : bad();
    case SPI_GETHIGHCONTRAST:
    case SPI_SETHIGHCONTRAST: {
        auto* hc = static_cast<HIGHCONTRAST*>(pvParam);
        if (!hc || hc->cbSize != sizeof(HIGHCONTRAST))
            return bad();
        if (action == SPI_GETHIGHCONTRAST) {
            hc->dwFlags = HCF_AVAILABLE | (s.highContrast() ? HCF_HIGHCONTRASTON : 0);
            hc->lpszDefaultScheme = s.highContrastScheme().data();
        } else {
            s.setHighContrast((hc->dwFlags & HCF_HIGHCONTRASTON) != 0,
                hc->lpszDefaultScheme ? std::u16string(hc->lpszDefaultScheme) : std::u16string(), tell);
        }
        return TRUE;
    }
    case SPI_SETDOUBLECLICKTIME:
        // This action passes its value in uiParam; pvParam is not looked at.
        s.setDoubleClickTime(uiParam, tell);
        return TRUE;
    default:
        return bad();
    }
}

COLORREF GetSysColor(int index)
{
    return SystemSettings::instance().color(index);
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= dzt::win::kColorCount)
        return nullptr;
    // Nothing is allocated: the same index gives the same handle each time, and a later colour
    // change does not alter it.
    return handleFromKey<HBRUSH>(dzt::win::kBrushBase + static_cast<std::uintptr_t>(index));
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors)
{
    if (count <= 0 || !indices || !colors)
        return FALSE;
    // Pairs the two arrays, which must both hold count entries, so that setColors() can accept or
    // refuse them as one batch.
    std::vector<std::pair<int, COLORREF>> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(indices[i], colors[i]);
    return SystemSettings::instance().setColors(rows) ? TRUE : FALSE;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    // The right and bottom edges are exclusive, so a point becomes a rectangle of one pixel. On a
    // 1920 wide screen x 1919 still overlaps, while 1920 lies outside and is left to the flags.
    return dzt::win::monitorFor(RECT { pt.x, pt.y, pt.x + 1, pt.y + 1 }, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    // An empty rectangle still has a place.
    RECT r = *rect;
    // Widens the local copy to at least one pixel each way, because an empty rectangle overlaps no
    // monitor and would be judged by the flags alone.
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    return dzt::win::monitorFor(r, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r;
    // A window without a rectangle gives null, whatever the flags say.
    if (!GetWindowRect(window, &r))
        return nullptr;
    // A minimized window is out of sight; it belongs where it will be restored.
    if (IsIconic(window)) {
        dzt::win::Window* w = dzt::win::WindowManager::instance().find(window);
        r = w->restore;
        // For a child the restore rectangle is relative to its parent, while monitors are in
        // screen coordinates. The RECT is mapped as its two corner points.
        if (w->parent)
            MapWindowPoints(w->parent, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
    }
    return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info)
{
    const dzt::win::Monitor* m = dzt::win::monitorFromHandle(monitor);
    // The size must match one of the two records exactly, since it decides below whether the
    // longer one is filled in.
    if (!m || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The pointer leads into the monitor list itself, so comparing addresses is enough to find the
    // primary one.
    const bool primary = m == &SystemSettings::instance().monitors().front();
    info->rcMonitor = m->full;
    info->rcWork = m->work;
    info->dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEX)) {
        // The position in the list counted from 1 becomes the digit of the device name, so the
        // second monitor ends in 2.
        const auto index = static_cast<int>(m - SystemSettings::instance().monitors().data()) + 1;
        std::u16string name = u"\\\\.\\DISPLAY" + std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
        auto* ex = static_cast<MONITORINFOEX*>(info);
        // Clearing the whole array first leaves the copied name terminated.
        std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), 0);
        std::copy(name.begin(), name.end(), ex->szDevice);
    }
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return SystemSettings::instance().doubleClickTime();
}

BOOL SetDoubleClickTime(UINT ms)
{
    // Takes the default for 0, as the setter does, and so has no input to refuse.
    SystemSettings::instance().setDoubleClickTime(ms);
    return TRUE;
}

// constinit has this record filled at compile time, so code running during start-up in another
// source file can already read it.
constinit const dzt::StateRegistration kSystemSettingsState { "system settings", nullptr, nullptr,
    &dzt::win::SystemSettings::resetForTests };
