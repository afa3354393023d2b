// dzthost spy: the host's main window, sized so that its client area is W x H,
// gets N plain child windows with the ids 1000, 1001, ... side by side; the
// script of user actions runs on it (platform/testing/ActionScript.h) and
// every message the window system delivered meanwhile is printed, one per
// line; with --tree the window tree follows. The clock stands still between
// the script's waits.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/MessageLog.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowInspector.h"
#include "platform/win/Cursors.h"
#include "platform/win/WindowManager.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace dzthost {

namespace {

// Records which window messages a script of user actions causes on a row of plain child windows.
// parseSpyOptions fills SpyOptions, makeChildren divides the client width among the children, and
// runSpy plays the script between the start and stop of the shared MessageLog, then prints the
// entries. The window must be shown, filled and pumped before the log starts, or its own creation
// messages would mix with those of the script.
constexpr const char16_t* kChildClass = u"DztSpyChild";
constexpr int kFirstChildId = 1000;

struct SpyOptions {
    int children = 0;
    int width = 800;
    int height = 600;
    std::string script;
    bool tree = false;
};

bool parseSpyOptions(const std::vector<std::string>& args, SpyOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Worked out before the checks so that --tree, which has no value, can be taken first and
        // any other name refused.
        const bool takesValue = a == "--children" || a == "--size" || a == "--script";
        if (a == "--tree") {
            o.tree = true;
            continue;
        }
        if (!takesValue) {
            error = "spy: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "spy: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--children") {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // *end is the first character strtol did not use, so "12a" is refused; the empty text
            // needs its own test because strtol stops at its end at once.
            if (v.empty() || *end || n < 0 || n > 1000) {
                error = "spy: --children: '" + v + "' is not a number from 0 to 1000";
                return false;
            }
            o.children = static_cast<int>(n);
        } else if (a == "--size") {
            if (!parseSize(v, o.width, o.height)) {
                error = "spy: --size: '" + v + "' is not WxH";
                return false;
            }
        } else {
            o.script = v;
        }
    }
    // Checked after the loop, since --children and --size may come in either order. It gives each
    // child at least one pixel of width.
    if (o.children > o.width) {
        error = "spy: more children than the width has pixels";
        return false;
    }
    return true;
}

// Registers the window class and creates the children from left to right over the full height,
// with ids counting up from kFirstChildId. With no children the loop, and so the division, is not
// reached.
void makeChildren(HWND frame, const SpyOptions& o)
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    // The default procedure alone handles the children's messages; CS_DBLCLKS is what makes the
    // system send them double-click messages.
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = dzt::module::ModuleTable::instance().executable();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kChildClass;
    RegisterClass(&wc);
    for (int i = 0; i < o.children; ++i) {
        // Both edges come from the same formula, so neighbours meet without gaps and the last one
        // ends at the full width. Three children in 800 get the edges 0, 266, 533, 800, that is
        // widths of 266, 267 and 267.
        const int left = i * o.width / o.children, right = (i + 1) * o.width / o.children;
        // For a child window the menu parameter carries its id.
        CreateWindowEx(0, kChildClass, u"", WS_CHILD | WS_VISIBLE, left, 0, right - left, o.height, frame,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kFirstChildId + i)), wc.hInstance, nullptr);
    }
}

} // namespace

int runSpy(const std::vector<std::string>& args)
{
    SpyOptions o;
    if (std::string error; !parseSpyOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    std::string script;
    if (!readScriptArgument(o.script, "spy", script))
        return 2;
    HostApp* app = startedHost();
    if (!app)
        return 1;
    StillClock clock;
    HWND frame = app->mainWindow();
    RECT r { 0, 0, o.width, o.height };
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(frame, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtr(frame, GWL_EXSTYLE)));
    SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(frame, SW_SHOW);
    makeChildren(frame, o);
    dzt::drive::pump();

    auto& log = dzt::drive::MessageLog::instance();
    // The log is shared by the process, so older entries are dropped first.
    log.clear();
    log.start();
    auto run = dzt::drive::runActionScript(script, o.script);
    // Messages the script posted but did not wait for are still delivered into the log.
    dzt::drive::pump();
    log.stop();
    // Printed before the script's error is looked at, so a failed script still shows what was
    // delivered up to then.
    for (const auto& entry : log.entries())
        std::printf("%s\n", dzt::drive::MessageLog::format(entry).c_str());
    log.clear();
    if (o.tree)
        for (const std::string& line : dzt::drive::windowTreeLines())
            std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (run.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(run.error().toString().view()).c_str());
        return 2;
    }
    return 0;
}

} // namespace dzthost
