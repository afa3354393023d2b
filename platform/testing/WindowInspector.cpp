/*
 * Reads the window manager's tree and describes it for tests and scripts. One window becomes a
 * record of values copied at that moment, and a record becomes one line of text. The full listing
 * walks from the top-level windows down, parents before children, while the search for a control
 * goes down from a given window. Handles that no longer name a window are passed over.
 */
#include "platform/testing/WindowInspector.h"

#include "platform/core/Utf.h"
#include "platform/win/WindowManager.h"

#include <cstdio>

namespace dzt::drive {

namespace {

// Keeps the text on one line and its end recognisable by escaping quotes, backslashes and line
// feeds. Other control characters pass unchanged.
std::string quoted(const std::u16string& text)
{
    std::string out = "\"";
    // Going byte by byte does no harm, since bytes of a longer UTF-8 sequence never equal these
    // ASCII characters.
    for (char c : dzt::toUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void walk(const std::vector<HWND>& windows, int depth, std::vector<std::string>& out)
{
    auto& m = dzt::win::WindowManager::instance();
    for (HWND h : windows) {
        auto info = inspectWindow(h);
        if (!info)
            continue;
        out.push_back(formatWindowLine(*info, depth));
        // Looked up by handle again for its children, which are listed one level deeper.
        if (dzt::win::Window* w = m.find(h))
            walk(w->children, depth + 1, out);
    }
}

HWND search(const std::vector<HWND>& windows, int id)
{
    auto& m = dzt::win::WindowManager::instance();
    for (HWND h : windows) {
        dzt::win::Window* w = m.find(h);
        if (!w)
            continue;
        // The id counts only for child windows; another window in the list is not a match itself,
        // but its children are still searched.
        if ((w->style & WS_CHILD) && w->id == id)
            return h;
        // A whole branch is searched before the next sibling, so with a duplicate id a deeper
        // window in an earlier branch wins.
        if (HWND found = search(w->children, id))
            return found;
    }
    return nullptr;
}

} // namespace

std::optional<WindowInfo> inspectWindow(HWND h)
{
    auto& m = dzt::win::WindowManager::instance();
    dzt::win::Window* w = m.find(h);
    if (!w)
        return std::nullopt;
    WindowInfo info;
    info.handle = h;
    info.parent = w->parent;
    info.className = w->windowClass->name;
    info.child = (w->style & WS_CHILD) != 0;
    info.controlId = static_cast<int>(w->id);
    info.text = w->text;
    info.windowRect = m.screenRect(*w);
    // Shifted to start at (0, 0), as GetClientRect gives it: a client area from (8, 30) to (208,
    // 130) becomes (0, 0) to (200, 100).
    info.clientRect = RECT { 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top };
    info.style = w->style;
    info.exStyle = w->exStyle;
    info.visible = IsWindowVisible(h) != FALSE;
    // Looks at the window's own style only, so a child of a disabled parent can still be reported
    // as enabled.
    info.enabled = !(w->style & WS_DISABLED);
    info.focus = m.focusWindow() == h;
    info.capture = m.captureWindow() == h;
    info.active = m.activeWindow() == h;
    info.minimized = (w->style & WS_MINIMIZE) != 0;
    info.maximized = (w->style & WS_MAXIMIZE) != 0;
    return info;
}

HWND findDescendant(HWND parent, int controlId)
{
    dzt::win::Window* w = dzt::win::WindowManager::instance().find(parent);
    // The search begins with the children, so the given window is never its own result. Null means
    // either a stale parent or no match.
    return w ? search(w->children, controlId) : nullptr;
}

std::string formatWindowLine(const WindowInfo& info, int depth)
{
    char buffer[160];
    const RECT& r = info.windowRect;
    std::snprintf(buffer, sizeof buffer, " (%d,%d)-(%d,%d) 0x%08X 0x%08X", static_cast<int>(r.left),
        static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom), info.style, info.exStyle);
    char handle[24];
    std::snprintf(handle, sizeof handle, "0x%llX", static_cast<unsigned long long>(keyFromHandle(info.handle)));
    // Two spaces for each level, so a grandchild of a top-level window starts after four.
    std::string line(static_cast<std::size_t>(2 * depth), ' ');
    line += handle;
    line += " " + dzt::toUtf8(info.className) + " " + std::to_string(info.controlId) + " " + quoted(info.text) + buffer;
    if (info.visible)
        line += " visible";
    // The exception among the state words: it marks a missing state, so an ordinary enabled window
    // needs no word for it.
    if (!info.enabled)
        line += " disabled";
    if (info.focus)
        line += " focus";
    if (info.capture)
        line += " capture";
    if (info.active)
        line += " active";
    return line;
}

std::vector<std::string> windowTreeLines()
{
    std::vector<std::string> out;
    walk(dzt::win::WindowManager::instance().topLevelWindows(), 0, out);
    return out;
}

} // namespace dzt::drive
