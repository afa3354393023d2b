#include "platform/win/SystemSettings.h"

#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    HWND h;
    UINT msg;
    WPARAM w;
};
std::vector<Seen> g_seen;

LRESULT settingsProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_SYSCOLORCHANGE || msg == WM_SETTINGCHANGE || msg == WM_DISPLAYCHANGE)
        g_seen.push_back({ h, msg, w });
    return DefWindowProc(h, msg, w, l);
}

class SystemSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = settingsProc;
        wc.lpszClassName = u"SettingsWnd";
        RegisterClass(&wc);
    }
    HWND create(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        return CreateWindowEx(0, u"SettingsWnd", u"", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    }
};

struct MetricRow {
    int index;
    int value;
};

// The documented defaults, screen sizes following the one 1920 x 1080 monitor.
const MetricRow kMetricRows[] = {
    { SM_CXSCREEN, 1920 },
    { SM_CYSCREEN, 1080 },
    { SM_CXFULLSCREEN, 1920 },
    { SM_CYFULLSCREEN, 1040 - 23 },
    { SM_CMONITORS, 1 },
    { SM_CYCAPTION, 23 },
    { SM_CXSIZE, 36 },
    { SM_CYSIZE, 22 },
    { SM_CXSMSIZE, 22 },
    { SM_CXBORDER, 1 },
    { SM_CXDLGFRAME, 3 },
    { SM_CXFRAME, 4 },
    { SM_CXEDGE, 2 },
    { SM_CXVSCROLL, 17 },
    { SM_CYHSCROLL, 17 },
    { SM_CXICON, 32 },
    { SM_CXSMICON, 16 },
    { SM_CXDOUBLECLK, 4 },
    { SM_CXDRAG, 4 },
    { 99, 0 },
    { -1, 0 },
};

TEST_F(SystemSettingsTest, DefaultMetricsColoursAndDisplay)
{
    for (const auto& row : kMetricRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(GetSystemMetrics(row.index), row.value);
    }
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(31), 0u);
    for (int i = 0; i <= COLOR_MENUBAR; ++i) {
        SCOPED_TRACE(i);
        HBRUSH brush = GetSysColorBrush(i);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(dzt::win::sysColorBrushIndex(brush), i);
    }
    EXPECT_EQ(GetSysColorBrush(31), nullptr);
    EXPECT_EQ(dzt::win::SystemSettings::instance().bitsPerPixel(), 32);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(dzt::win::metricIndex("SM_CYCAPTION"), SM_CYCAPTION);
    EXPECT_EQ(dzt::win::colorIndex("COLOR_3DFACE"), COLOR_3DFACE);
    EXPECT_EQ(dzt::win::metricIndex("SM_NOSUCH"), -1);
}

TEST_F(SystemSettingsTest, MetricsFollowTheirChangesAndTheMonitors)
{
    auto& s = dzt::win::SystemSettings::instance();
    EXPECT_TRUE(s.setMetric(SM_CYCAPTION, 30));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 30);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1040 - 30);
    EXPECT_FALSE(s.setMetric(SM_CXSCREEN, 800)); // follows the monitors
    EXPECT_FALSE(s.setMetric(SM_CYCAPTION, -1));
    EXPECT_TRUE(s.setScreenSize(1024, 768));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    RECT expected { 0, 0, 1024, 728 };
    EXPECT_TRUE(EqualRect(&work, &expected));
    dzt::win::SystemSettings::resetForTests();
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}

TEST_F(SystemSettingsTest, NonClientMetricsCarryTheFontsAndSizes)
{
    NONCLIENTMETRICS m;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
    EXPECT_EQ(m.iCaptionHeight, 22);
    EXPECT_EQ(m.iScrollWidth, 17);
    EXPECT_EQ(std::u16string(m.lfCaptionFont.lfFaceName), u"Segoe UI");
    EXPECT_EQ(std::u16string(m.lfMessageFont.lfFaceName), u"Segoe UI");
    EXPECT_EQ(m.lfMenuFont.lfHeight, -12);

    m.iCaptionHeight = 30;
    m.lfStatusFont.lfWeight = FW_BOLD;
    ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof m, &m, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CYSIZE), 30);
    EXPECT_EQ(dzt::win::SystemSettings::instance().font(dzt::win::SystemFont::Status).lfWeight, FW_BOLD);

    // An older record ends before the padded border; any other size is refused.
    NONCLIENTMETRICS shorter;
    shorter.cbSize = offsetof(NONCLIENTMETRICS, iPaddedBorderWidth);
    shorter.iPaddedBorderWidth = 77;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &shorter, 0));
    EXPECT_EQ(shorter.iPaddedBorderWidth, 77);
    NONCLIENTMETRICS wrong;
    wrong.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &wrong, 0));
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &m, 0));
}

TEST_F(SystemSettingsTest, HighContrast)
{
    HIGHCONTRAST hc;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    dzt::win::SystemSettings::instance().setHighContrast(true, u"High Contrast Black");
    ASSERT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_NE(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    EXPECT_EQ(std::u16string(hc.lpszDefaultScheme), u"High Contrast Black");
}

TEST_F(SystemSettingsTest, MonitorsByPointRectAndWindow)
{
    auto& s = dzt::win::SystemSettings::instance();
    ASSERT_TRUE(s.setMonitors(
        { { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } }, { { 1920, 0, 3200, 1024 }, { 1920, 0, 3200, 1024 } } }));
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    HMONITOR primary = MonitorFromPoint(POINT { 10, 10 }, MONITOR_DEFAULTTONULL);
    HMONITOR second = MonitorFromPoint(POINT { 2000, 10 }, MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(primary, second);
    EXPECT_EQ(MonitorFromPoint(POINT { 5000, 5000 }, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT { 5000, 10 }, MONITOR_DEFAULTTOPRIMARY), primary);
    EXPECT_EQ(MonitorFromPoint(POINT { 5000, 10 }, MONITOR_DEFAULTTONEAREST), second);
    RECT mostlyRight { 1800, 0, 2500, 100 };
    EXPECT_EQ(MonitorFromRect(&mostlyRight, MONITOR_DEFAULTTONULL), second);

    MONITORINFOEX info;
    ASSERT_TRUE(GetMonitorInfo(second, &info));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.rcWork.left, 1920);
    EXPECT_EQ(std::u16string(info.szDevice), u"\\\\.\\DISPLAY2");
    MONITORINFO plain;
    ASSERT_TRUE(GetMonitorInfo(primary, &plain));
    EXPECT_EQ(plain.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(plain.rcWork.bottom, 1040);
    EXPECT_FALSE(GetMonitorInfo(handleFromKey<HMONITOR>(0x1234), &plain));

    HWND w = CreateWindowEx(0, u"SettingsWnd", u"", WS_POPUP, 2100, 100, 300, 300, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), second);
    ShowWindow(w, SW_MINIMIZE); // out of sight, still of the monitor it comes back to
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), second);
    DestroyWindow(w);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTOPRIMARY), nullptr);
    EXPECT_FALSE(s.setMonitors({}));
    EXPECT_FALSE(s.setMonitors({ { { 0, 0, 10, 10 }, { 0, 0, 20, 20 } } })); // work area beyond the monitor
}

// Colours and settings reach every top-level window, not the children.
TEST_F(SystemSettingsTest, ChangesReachEveryTopLevelWindow)
{
    HWND a = create();
    HWND b = create(nullptr, WS_POPUP);
    HWND child = create(a, WS_CHILD);
    ASSERT_TRUE(child);
    const INT index = COLOR_WINDOW;
    const COLORREF grey = RGB(10, 20, 30);
    ASSERT_TRUE(SetSysColors(1, &index, &grey));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), grey);
    RECT work { 0, 0, 1920, 1000 };
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE));
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0)); // not told
    dzt::win::SystemSettings::instance().setBitsPerPixel(16);

    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& s : g_seen)
        order.emplace_back(s.h, s.msg);
    // In z-order: the window made last is on top.
    EXPECT_EQ(order,
        (std::vector<std::pair<HWND, UINT>> { { b, WM_SYSCOLORCHANGE }, { a, WM_SYSCOLORCHANGE },
            { b, WM_SETTINGCHANGE }, { a, WM_SETTINGCHANGE }, { b, WM_DISPLAYCHANGE }, { a, WM_DISPLAYCHANGE } }));
    EXPECT_EQ(g_seen[2].w, SPI_SETWORKAREA);
    const INT beyond = 40;
    EXPECT_FALSE(SetSysColors(1, &beyond, &grey));
}

} // namespace
