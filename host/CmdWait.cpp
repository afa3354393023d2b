// dzthost wait: creates the library's wait window over the main window, sets
// its text, range and position, shows it and hides it again. Prints "parent
// enabled yes|no" while it is shown and again after it was hidden; --png
// writes the shown window. Without template 4575 it prints "no template 4575"
// and exits 1.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/WindowState.h"
#include "ui/CWaitMessage.h"

#include <cstdio>
#include <optional>

namespace dzthost {

namespace {

// Parses the arguments into WaitOptions, then takes one wait window through its life: create,
// fill, show, picture, hide. The enabled state of the main window is printed after showing and
// after hiding, so the two lines tell whether the wait window blocks its parent and releases it
// again. Bad arguments exit 2; a host that did not start, a window that was not created or a
// picture that was not written exits 1.
struct WaitOptions {
    // Optional, so that an empty text given on purpose is still set, while a missing option leaves
    // the window as Create made it.
    std::optional<std::string> text;
    std::optional<long> pos;
    std::optional<std::pair<long, long>> range;
    // Empty means that no picture is wanted.
    std::string png;
};

bool parseWaitOptions(const std::vector<std::string>& args, WaitOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--text" && a != "--pos" && a != "--range" && a != "--png") {
            error = "wait: unknown argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "wait: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--text") {
            o.text = v;
        } else if (a == "--png") {
            o.png = v;
        } else if (a == "--pos") {
            long n = 0;
            if (!parseLong(v, n)) {
                error = "wait: '" + v + "' is not a position";
                return false;
            }
            o.pos = n;
        } else {
            // Splits at the first comma: "0,100" gives 0 and 100. The missing comma is tested
            // before the substr calls, which rely on a valid position.
            const auto comma = v.find(',');
            long lower = 0, upper = 0;
            if (comma == std::string::npos || !parseLong(v.substr(0, comma), lower)
                || !parseLong(v.substr(comma + 1), upper)) {
                error = "wait: '" + v + "' is not a range A,B";
                return false;
            }
            o.range = std::pair { lower, upper };
        }
    }
    return true;
}

const char* enabledWord(HWND h) { return IsWindowEnabled(h) ? "yes" : "no"; }

} // namespace

int runWait(const std::vector<std::string>& args)
{
    WaitOptions o;
    if (std::string error; !parseWaitOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    HostApp* app = startedHost();
    if (!app)
        return 1;
    CWnd* main = app->m_pMainWnd;
    main->ShowWindow(SW_SHOW);
    CWaitMessage wait(main);
    if (!wait.Create(main)) {
        std::printf("no template 4575\n");
        return 1;
    }
    // The range is set before the position, so the position applies to the requested range and not
    // to the one the window was created with.
    if (o.range)
        wait.setRange(static_cast<int>(o.range->first), static_cast<int>(o.range->second));
    if (o.text)
        wait.setText(dzt::fromUtf8(*o.text).c_str());
    if (o.pos)
        wait.setPos(static_cast<int>(*o.pos));
    wait.show(nullptr);
    std::printf("parent enabled %s\n", enabledWord(main->m_hWnd));
    int status = 0;
    // The picture has to be taken before hide. A failed write only sets the status, so the window
    // is still hidden and the second line still printed.
    if (!o.png.empty())
        if (auto written = dzt::gdi::writeWindowPng(wait.m_hWnd, o.png); written.isError()) {
            printError(written.error());
            status = 1;
        }
    wait.hide();
    // Asked again on the same main window, to show the state that hide leaves behind.
    std::printf("parent enabled %s\n", enabledWord(main->m_hWnd));
    std::fflush(stdout);
    return status;
}

} // namespace dzthost
