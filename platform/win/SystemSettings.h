#pragma once
// The system's settings as the library reads them: metrics, colours, the
// non-client fonts, monitors with their work areas, the display's depth and
// the double-click time. The defaults stand in one table (kMetricDefaults,
// kColorDefaults and the rest in SystemSettings.cpp; docs/architecture.md
// shows them); tests and the host's options change them. A change sends
// WM_SYSCOLORCHANGE or WM_SETTINGCHANGE to every top-level window, as the
// system broadcasts them.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
    int iPaddedBorderWidth = 0;
};
using NONCLIENTMETRICSW = NONCLIENTMETRICS;

struct HIGHCONTRAST {
    UINT cbSize = sizeof(HIGHCONTRAST);
    DWORD dwFlags = 0;
    LPWSTR lpszDefaultScheme = nullptr;
};
using HIGHCONTRASTW = HIGHCONTRAST;

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};
struct MONITORINFOEX : MONITORINFO {
    MONITORINFOEX() { cbSize = sizeof(MONITORINFOEX); }
    WCHAR szDevice[CCHDEVICENAME] = {};
};
using LPMONITORINFO = MONITORINFO*;

namespace dzt::win {

struct MetricDefault {
    int index;
    const char* name;
    int value;
};
struct ColorDefault {
    int index;
    const char* name;
    COLORREF value;
};
// The stored metrics and the colours with their defaults. Screen, full-screen,
// virtual-screen and monitor-count metrics are not stored: they follow the monitors.
std::span<const MetricDefault> metricDefaults();
std::span<const ColorDefault> colorDefaults();
// The index of "SM_..." or "COLOR_..."; -1 for an unknown name.
int metricIndex(std::string_view name);
int colorIndex(std::string_view name);

struct Monitor {
    RECT full;
    RECT work;
};

enum class SystemFont { Caption, SmallCaption, Menu, Status, Message };

class SystemSettings {
public:
    static SystemSettings& instance();
    // Back to the defaults, without telling any window.
    static void resetForTests();

    // 0 for an index the system does not know.
    int metric(int index) const;
    // False for an index that is not stored (see metricDefaults).
    bool setMetric(int index, int value);
    // 0 for an index beyond the table.
    COLORREF color(int index) const;
    // False (nothing changed) when any index is beyond the table.
    bool setColors(std::span<const std::pair<int, COLORREF>> colors);

    const LOGFONT& font(SystemFont which) const { return m_fonts[static_cast<int>(which)]; }
    void setFont(SystemFont which, const LOGFONT& font);
    NONCLIENTMETRICS nonClientMetrics() const;
    // Takes the sizes and fonts of the record into the metrics.
    void setNonClientMetrics(const NONCLIENTMETRICS& metrics, bool broadcast = true);

    // The first is the primary monitor.
    const std::vector<Monitor>& monitors() const { return m_monitors; }
    // False for an empty list or a monitor without area.
    bool setMonitors(std::vector<Monitor> monitors);
    // One primary monitor of that size, its work area less the taskbar at the bottom.
    bool setScreenSize(int width, int height);
    // The primary monitor's work area; false when it lies outside the monitor.
    bool setWorkArea(const RECT& work, bool broadcast = true);

    bool highContrast() const { return m_highContrast; }
    // The scheme's name as SPI_GETHIGHCONTRAST hands it out (valid until the next change).
    std::u16string& highContrastScheme() { return m_highContrastScheme; }
    void setHighContrast(bool on, std::u16string scheme = {}, bool broadcast = true);
    int bitsPerPixel() const { return m_bitsPerPixel; }
    // Tells the top-level windows with WM_DISPLAYCHANGE.
    void setBitsPerPixel(int bits);
    UINT doubleClickTime() const { return m_doubleClickTime; }
    void setDoubleClickTime(UINT ms, bool broadcast = true);

private:
    SystemSettings();
    void broadcast(UINT message, WPARAM wParam, LPARAM lParam = 0);

    std::vector<int> m_metrics; // by index, -1 for not stored
    std::vector<COLORREF> m_colors;
    LOGFONT m_fonts[5];
    std::vector<Monitor> m_monitors;
    bool m_highContrast = false;
    std::u16string m_highContrastScheme;
    int m_bitsPerPixel = 32;
    UINT m_doubleClickTime = 500;
};

// The colour index of a brush GetSysColorBrush answered; -1 for any other brush.
int sysColorBrushIndex(HBRUSH brush);
// The monitor of a handle; null for a stale one.
const Monitor* monitorFromHandle(HMONITOR monitor);

} // namespace dzt::win

int GetSystemMetrics(int index);
// SPI_GETNONCLIENTMETRICS, SPI_SETNONCLIENTMETRICS (uiParam and cbSize the
// record's size), SPI_GETWORKAREA, SPI_SETWORKAREA, SPI_GETHIGHCONTRAST,
// SPI_SETHIGHCONTRAST and SPI_SETDOUBLECLICKTIME; a change is broadcast with
// SPIF_SENDCHANGE. FALSE with ERROR_INVALID_PARAMETER for another action or a bad record.
BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
COLORREF GetSysColor(int index);
// A brush of the colour; null for an index beyond the table.
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// Takes MONITORINFO or MONITORINFOEX by cbSize; FALSE for a stale monitor or another size.
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
UINT GetDoubleClickTime();
// 0 restores the default.
BOOL SetDoubleClickTime(UINT ms);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kSystemSettingsState;
