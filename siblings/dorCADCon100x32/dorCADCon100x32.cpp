// Stand-in of the CAD connection of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"dorCADCon100x32"
#include "siblings/common/SiblingStartup.h"

// The operations the library's host interface calls, with a script that tests set.
#include "platform/win/WindowManager.h"

#include <cstdint>
#include <string>

namespace {

struct CadScript {
    int available = 0;
    int busy = 0;
    int bracketOpens = 1;
    HWND mainWindow = nullptr;
    std::u16string log;
};

CadScript g_cad;

void logCad(const char16_t* what)
{
    g_cad.log += what;
    g_cad.log += u";";
}

LRESULT cadMainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, msg, w, l);
}

} // namespace

// The interaction bracket's record, filled by the library on the caller's stack.
struct DorCadInteraction {
    std::int32_t opened;
    std::int32_t mode;
    std::int32_t flags;
    std::int32_t reserved;
};

extern "C" {

// Nonzero when the connection is available for the asked purpose (the library asks with 4).
__attribute__((visibility("default"))) std::int32_t cadConnectionAvailable(std::int32_t purpose)
{
    return purpose == 4 && g_cad.available ? 1 : 0;
}

__attribute__((visibility("default"))) HWND cadGetMainWindow()
{
    return g_cad.mainWindow;
}

// Nonzero while the CAD program is busy with a command.
__attribute__((visibility("default"))) std::int32_t cadIsBusy()
{
    return g_cad.busy;
}

__attribute__((visibility("default"))) void cadBeginInteraction(
    DorCadInteraction* bracket, std::int32_t mode, std::int32_t flags)
{
    logCad(u"begin");
    if (!bracket)
        return;
    bracket->opened = g_cad.bracketOpens;
    bracket->mode = mode;
    bracket->flags = flags;
}

__attribute__((visibility("default"))) void cadEndInteraction(DorCadInteraction* bracket)
{
    logCad(u"end");
    if (bracket)
        bracket->opened = 0;
}

__attribute__((visibility("default"))) void cadFinish()
{
    logCad(u"finish");
}

// Test script: availability, busy state and whether the bracket opens.
__attribute__((visibility("default"))) void dztCadScript(
    std::int32_t available, std::int32_t busy, std::int32_t bracketOpens)
{
    g_cad.available = available;
    g_cad.busy = busy;
    g_cad.bracketOpens = bracketOpens;
}

// Test script: creates (nonzero) or destroys (0) the CAD main window; answers it.
__attribute__((visibility("default"))) HWND dztCadMainWindow(std::int32_t create)
{
    if (!create) {
        DestroyWindow(g_cad.mainWindow);
        g_cad.mainWindow = nullptr;
        return nullptr;
    }
    if (!IsWindow(g_cad.mainWindow)) {
        WNDCLASS wc;
        wc.lpfnWndProc = cadMainProc;
        wc.lpszClassName = u"dorCADMain";
        RegisterClass(&wc);
        g_cad.mainWindow = CreateWindowEx(
            0, u"dorCADMain", u"CAD", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    }
    return g_cad.mainWindow;
}

// The calls of the bracket operations so far ("begin;finish;end;"); cleared with clear.
__attribute__((visibility("default"))) const char16_t* dztCadCallLog(std::int32_t clear)
{
    static std::u16string last;
    last = g_cad.log;
    if (clear)
        g_cad.log.clear();
    return last.c_str();
}

} // extern "C"
