// dzthost screenshot: the host's main window, sized so that its client area
// is W x H, with its frame and caption, after an optional script of user
// actions (platform/testing/ActionScript.h), written as PNG; --fixed-metrics
// ADVANCE makes its text independent of the installed fonts. The title is the
// product name (dzthost's option --product, "dzthost" unless given).

#include "host/HostApp.h"
#include "base/locale/RegistrySettings.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/UserInput.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dzthost {

namespace {

// Turns the command line into a picture of the main window. parseShotOptions fills this struct,
// and runScreenshot then reads the script, starts the host, sizes the frame, plays the script and
// writes the PNG. Arguments and script are dealt with before the host starts, so a mistake there
// costs no start-up. The exit code is 2 for bad arguments or a failed script and 1 when the host
// does not start or the PNG cannot be written.
struct ShotOptions {
    std::string png;
    int width = 640;
    int height = 480;
    std::string script;
    int advance = -1;
};

bool parseShotOptions(const std::vector<std::string>& args, ShotOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Unknown names are refused before the value check, so a mistyped last option is reported
        // as unknown and not as lacking a value.
        if (a != "--png" && a != "--size" && a != "--script" && a != "--fixed-metrics") {
            error = "screenshot: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "screenshot: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--png") {
            o.png = v;
        } else if (a == "--size") {
            if (!parseSize(v, o.width, o.height)) {
                error = "screenshot: --size: '" + v + "' is not WxH";
                return false;
            }
        } else if (a == "--fixed-metrics") {
            if (!parseFixedMetrics("screenshot", v, o.advance, error))
                return false;
        } else {
            // Only --script is left here; a new option added to the list above needs its own
            // branch, or its value would land in the script.
            o.script = v;
        }
    }
    if (o.png.empty()) {
        error = "screenshot: --png OUT is needed";
        return false;
    }
    return true;
}

} // namespace

int runScreenshot(const std::vector<std::string>& args)
{
    ShotOptions o;
    if (std::string error; !parseShotOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    std::string script;
    if (!readScriptArgument(o.script, "screenshot", script))
        return 2;
    HostApp* app = startedHost();
    if (!app)
        return 1;
    // -1 stands for an option not given. The metrics have to be set before the window is shown and
    // pumped, since text is laid out from then on.
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    StillClock clock;
    HWND frame = app->mainWindow();
    if (LPCTSTR product = getRegApplication())
        SetWindowText(frame, product);
    // The wanted client rectangle is grown by the frame's own styles. With borders of 8 and a
    // caption of 31, 640 x 480 would become -8, -31, 648, 488, hence the differences below: 656 x
    // 519.
    RECT r { 0, 0, o.width, o.height };
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(frame, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtr(frame, GWL_EXSTYLE)));
    SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    ShowWindow(frame, SW_SHOW);
    dzt::drive::pump();
    // The result is only looked at after the PNG is written, so a failed script still leaves a
    // picture of where it stopped.
    auto run = dzt::drive::runActionScript(script, o.script);
    dzt::drive::pump();
    auto written = dzt::gdi::writeWindowPng(frame, o.png);
    if (run.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(run.error().toString().view()).c_str());
        return 2;
    }
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
