/*
 * Lets a running script act while a popup menu is tracked, and gives a picture and a text form of
 * what is open. The registration at the end names the function that installs the idle callback.
 * The picture takes two passes over one path: the window is written first, and only when popups
 * are open are they drawn into its window DC and the file written again.
 */
#include "platform/testing/MenuScripts.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/PopupMenuWindow.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WinGdi.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <cstdio>

namespace dzt::drive {

void installMenuScripts()
{
    // Inside a modal run the lines at hand belong to the script around the run,
    // not to the run: a popup there takes only a queued choice.
    dzt::win::PopupTracker::instance().setIdle([] {
        // The modal test comes first, so no script action is used up while a modal run is open.
        return dzt::controls::modalRuns().empty() && runNextScriptAction();
    });
}

ErrorOr<void> writeWindowPngWithPopups(HWND window, const std::string& path)
{
    HWND top = GetAncestor(window, GA_ROOT);
    DZT_TRY(dzt::gdi::writeWindowPng(top ? top : window, path));
    const auto& popups = dzt::win::PopupTracker::instance().openPopups();
    if (popups.empty())
        return {};
    HDC dc = GetWindowDC(top);
    if (!dc)
        return Error(CString("no window to draw on"), path, 0);
    RECT frame;
    GetWindowRect(top, &frame);
    for (HWND popup : popups) {
        RECT outer;
        GetWindowRect(popup, &outer);
        POINT client { 0, 0 };
        ClientToScreen(popup, &client);
        // The DC's origin is the window's corner, so screen positions lose that corner: a popup at
        // (130, 90) over a window at (100, 50) gets its border at (30, 40).
        SetViewportOrgEx(dc, outer.left - frame.left, outer.top - frame.top, nullptr);
        RECT border { 0, 0, outer.right - outer.left, outer.bottom - outer.top };
        FrameRect(dc, &border, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The menu paints in client coordinates, so the origin moves on from the popup's outer
        // corner to its client corner.
        SetViewportOrgEx(dc, client.x - frame.left, client.y - frame.top, nullptr);
        dzt::controls::paintPopupMenu(popup, dc);
    }
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // The result waits in a variable so that the DC is released after a failed write too.
    auto written = dzt::gdi::writePng(dc, path);
    ReleaseDC(top, dc);
    return written;
}

std::string formatTrackedTree(const std::vector<dzt::win::TrackedItem>& tree, int indent)
{
    std::string out;
    for (const auto& i : tree) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%04X", i.flags);
        out += std::string(static_cast<std::size_t>(indent) * 2, ' ');
        // A separator has only its flags printed; its id and text are left out.
        if (i.flags & MF_SEPARATOR)
            out += std::string("separator ") + flags + "\n";
        else
            out += std::to_string(i.id) + " \"" + dzt::toUtf8(i.text) + "\" " + flags + "\n";
        out += formatTrackedTree(i.children, indent + 1);
    }
    return out;
}

} // namespace dzt::drive

constinit const dzt::StateRegistration kMenuScriptsState { "menu scripts", nullptr, nullptr,
    &dzt::drive::installMenuScripts };
