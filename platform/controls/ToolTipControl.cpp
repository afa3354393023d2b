/*
 * Runs a tooltip window: TTM_ messages keep a list of tools per tip, and mouse messages of the
 * tools' windows choose which tool is current. Those messages arrive either by TTM_RELAYEVENT or
 * through a delivery observer, and both ways end in the same relay step. A move over a tool
 * restarts a timer, and when it fires the tip fetches its text, sizes itself and appears without
 * taking activation. The current tool is held as an index into the list, so whatever removes a
 * tool must correct it. Notifications run the owner's code, so the tip's state is fetched again
 * after them.
 */
#include "platform/controls/ToolTipControl.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Dispatch.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <map>
#include <vector>

namespace dzt::controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;

// The pair of hwnd and id identifies a tool. With TTF_IDISHWND the id is itself a window handle
// and the rectangle is not consulted.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect {};
    std::u16string text;
    // True when the text was given as LPSTR_TEXTCALLBACK; text then stays empty and the owner is
    // asked whenever the text is needed.
    bool callback = false;
    LPARAM param = 0;
};

struct TipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    // Index into tools of the tool last found under the mouse, -1 for none. It is set while the
    // tip is still waiting for its timer, so it does not mean that the tip is visible.
    int current = -1;
    bool shown = false;
    std::u16string shownText;
};

// Windows whose mouse messages the tooltips that subclass them see.
std::map<HWND, std::vector<HWND>>& watched()
{
    // Allocated once and never destroyed, so code that runs during static destruction can still
    // use the map.
    static auto* m = new std::map<HWND, std::vector<HWND>>;
    return *m;
}

TipState& state(HWND h)
{
    return stateOf<TipState>(h);
}

HWND toolWindow(const Tool& t)
{
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// The first match is the only one, because TTM_ADDTOOL replaces a tool with the same pair instead
// of adding a second.
int findTool(const TipState& s, HWND hwnd, UINT_PTR id)
{
    for (std::size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Cancels a pending wait even when nothing is visible, but sends TTN_POP only for a tip that was
// shown. It leaves current alone because the notification needs it; callers that change the
// current tool do so afterwards.
void hide(HWND tip)
{
    TipState& s = state(tip);
    KillTimer(tip, kShowTimer);
    if (!s.shown)
        return;
    // Cleared before the window is hidden and the owner told, so a nested call stops at the test
    // above and TTN_POP is not sent twice.
    s.shown = false;
    s.shownText.clear();
    ShowWindow(tip, SW_HIDE);
    if (s.current >= 0) {
        NMHDR pop;
        pop.code = TTN_POP;
        pop.hwndFrom = tip;
        pop.idFrom = s.tools[static_cast<std::size_t>(s.current)].id;
        SendMessage(
            s.tools[static_cast<std::size_t>(s.current)].hwnd, WM_NOTIFY, pop.idFrom, reinterpret_cast<LPARAM>(&pop));
    }
}

std::u16string textOfTool(HWND tip, const Tool& t)
{
    if (!t.callback)
        return t.text;
    NMTTDISPINFO info;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = t.id;
    info.hdr.code = TTN_GETDISPINFO;
    info.lParam = t.param;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    // The owner may answer with a pointer of its own or fill the buffer inside the structure. A
    // null pointer, the callback marker or a resource id is not readable text, so the buffer is
    // used then.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(info.lpszText))
        return info.lpszText;
    return info.szText;
}

void show(HWND tip)
{
    TipState& s = state(tip);
    if (s.current < 0 || !s.active)
        return;
    // A copy, because asking for the text runs the owner's code, which may add or delete tools and
    // so move the list's elements.
    const Tool tool = s.tools[static_cast<std::size_t>(s.current)];
    const std::u16string text = textOfTool(tip, tool);
    // The owner may have destroyed the tip while answering. With empty text nothing is shown, and
    // the next move over the tool starts the wait again.
    if (!IsWindow(tip) || text.empty())
        return;
    SetWindowText(tip, text.c_str());
    HDC dc = GetDC(tip);
    // Measured with the font that paint uses, or the text would not fit the window.
    HGDIOBJ old = SelectObject(dc, fontOf(tip));
    SIZE size {};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(tip, dc);
    POINT cursor;
    GetCursorPos(&cursor);
    // The margins are added on both sides: text 60 wide in a font 13 high gives a window of 68 by
    // 17.
    SetWindowPos(tip, HWND_TOPMOST, cursor.x, cursor.y + kTipBelowCursor, size.cx + 2 * kTipMarginX,
        tm.tmHeight + 2 * kTipMarginY, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    TipState& again = state(tip);
    again.shown = true;
    again.shownText = text;
    NMHDR shown;
    shown.code = TTN_SHOW;
    shown.hwndFrom = tip;
    shown.idFrom = tool.id;
    SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&shown));
}

// A mouse message of a tool window: the tool under the point starts the timer again; presses hide the tip.
void relay(HWND tip, const MSG& m)
{
    TipState& s = state(tip);
    if (!s.active)
        return;
    // A press also forgets the current tool, so the next move picks one afresh.
    if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN) {
        hide(tip);
        state(tip).current = -1;
        return;
    }
    if (m.message != WM_MOUSEMOVE)
        return;
    const POINT p { GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam) };
    // Tools are tried in the order they were added and the first match wins where rectangles
    // overlap. The point is in client coordinates of the message's window, as are the rectangles.
    int found = -1;
    for (std::size_t i = 0; i < s.tools.size() && found < 0; ++i) {
        const Tool& t = s.tools[i];
        if ((t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == m.hwnd
                                     : t.hwnd == m.hwnd && PtInRect(&t.rect, p))
            found = static_cast<int>(i);
    }
    // The old tip must be hidden before current changes, since TTN_POP goes to the tool that
    // current still names.
    if (found != s.current) {
        hide(tip);
        state(tip).current = found;
    }
    // A tip already showing for this tool stays where it is; over no tool there is nothing to wait
    // for.
    if (found < 0 || state(tip).shown)
        return;
    // Each move starts the wait again: the tip shows once the mouse rests.
    SetTimer(tip, kShowTimer, GetDoubleClickTime(), nullptr);
}

void observe(const dzt::win::Delivery& d, void*)
{
    if (d.message != WM_MOUSEMOVE && d.message != WM_LBUTTONDOWN && d.message != WM_RBUTTONDOWN
        && d.message != WM_MBUTTONDOWN)
        return;
    auto it = watched().find(d.window);
    if (it == watched().end())
        return;
    // A copy, since relaying sends notifications whose handlers may change the watch lists. Each
    // tip is checked again in the loop because an earlier one's owner may have destroyed it.
    const std::vector<HWND> tips = it->second;
    MSG m;
    m.hwnd = d.window;
    m.message = d.message;
    m.wParam = d.wParam;
    m.lParam = d.lParam;
    for (HWND tip : tips)
        if (IsWindow(tip) && findState(tip))
            relay(tip, m);
}

void watch(HWND tip, HWND window)
{
    auto& list = watched()[window];
    // Several tools can share one window; the tip is listed once, so a mouse message reaches it
    // once.
    if (std::find(list.begin(), list.end(), tip) == list.end())
        list.push_back(tip);
    dzt::win::addDeliveryObserver(&observe, nullptr);
}

// Takes the tip out of each window's list and drops lists left empty. Erasing yields the next
// iterator, so the loop advances either way.
void unwatch(HWND tip)
{
    for (auto it = watched().begin(); it != watched().end();) {
        std::erase(it->second, tip);
        it = it->second.empty() ? watched().erase(it) : std::next(it);
    }
}

void paint(HWND h, HDC dc)
{
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::u16string text = textOf(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    TextOut(dc, kTipMarginX, kTipMarginY, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
}

} // namespace

void resetWatchedForTests()
{
    watched().clear();
}

std::u16string toolTipShownText(HWND tip)
{
    if (auto* s = dynamic_cast<TipState*>(findState(tip)); s && s->shown)
        return s->shownText;
    return {};
}

// Searches the watch lists, so it considers tips that were given a TTF_SUBCLASS tool.
HWND toolTipShowingFor(HWND tool)
{
    for (const auto& [window, tips] : watched())
        for (HWND tip : tips)
            if (auto* s = dynamic_cast<TipState*>(findState(tip)); s && s->shown && s->current >= 0
                && (toolWindow(s->tools[static_cast<std::size_t>(s->current)]) == tool
                    || s->tools[static_cast<std::size_t>(s->current)].hwnd == tool))
                return tip;
    return nullptr;
}

LRESULT toolTipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Done before the common handling, which may answer the message and return.
    if (msg == WM_NCDESTROY)
        unwatch(h);
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // Hit testing passes over the tip to the window beneath it in the same thread, so the tip does
    // not take the mouse from its tool.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Timers repeat until killed; this one is meant to fire once per rest of the mouse.
            KillTimer(h, kShowTimer);
            show(h);
        }
        return 0;
    case TTM_ADDTOOL: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!info)
            return FALSE;
        Tool t;
        t.flags = info->uFlags;
        t.hwnd = info->hwnd;
        t.id = info->uId;
        t.rect = info->rect;
        t.param = info->lParam;
        t.callback = info->lpszText == LPSTR_TEXTCALLBACK;
        if (!t.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText))
            t.text = info->lpszText;
        TipState& s = state(h);
        // A known pair is replaced in place, which keeps the other tools' indices, and so current,
        // valid.
        const int existing = findTool(s, t.hwnd, t.id);
        if (existing >= 0)
            s.tools[static_cast<std::size_t>(existing)] = t;
        else
            s.tools.push_back(t);
        if (t.flags & TTF_SUBCLASS)
            watch(h, toolWindow(t));
        return TRUE;
    }
    case TTM_DELTOOL: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        TipState& s = state(h);
        const int at = info ? findTool(s, info->hwnd, info->uId) : -1;
        if (at < 0)
            return 0;
        // Hidden while the index still points at the tool, because TTN_POP reads its id and window
        // from the list.
        if (at == s.current) {
            hide(h);
            state(h).current = -1;
        }
        TipState& again = state(h);
        again.tools.erase(again.tools.begin() + at);
        // Later tools shift down by one: with current 3 and tool 1 deleted, current becomes 2.
        if (again.current > at)
            --again.current;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        TipState& s = state(h);
        const int at = info ? findTool(s, info->hwnd, info->uId) : -1;
        if (at < 0)
            return 0;
        Tool& t = s.tools[static_cast<std::size_t>(at)];
        t.callback = info->lpszText == LPSTR_TEXTCALLBACK;
        t.text = !t.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText) ? info->lpszText : u"";
        // A visible tip changes at once; paint draws the window text, so that is set as well as
        // the copy.
        if (s.shown && s.current == at) {
            s.shownText = textOfTool(h, t);
            SetWindowText(h, s.shownText.c_str());
        }
        return 0;
    }
    case TTM_GETTEXT: {
        auto* info = reinterpret_cast<TOOLINFO*>(lParam);
        const TipState& s = state(h);
        const int at = info ? findTool(s, info->hwnd, info->uId) : -1;
        if (at < 0 || !info->lpszText)
            return 0;
        const std::u16string& text = s.tools[static_cast<std::size_t>(at)].text;
        // wParam counts the terminator too, and 0 stands for 80, so at most 79 characters are
        // copied then. A callback tool has no stored text and yields an empty string.
        const std::size_t room = wParam ? static_cast<std::size_t>(wParam) : 80;
        const std::size_t n = std::min(text.size(), room - 1);
        std::copy_n(text.data(), n, info->lpszText);
        info->lpszText[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state(h).tools.size());
    // An inactive tip ignores mouse messages, and hiding also cancels a wait that has begun.
    case TTM_ACTIVATE:
        state(h).active = wParam != 0;
        if (!wParam)
            hide(h);
        return 0;
    case TTM_POP:
        hide(h);
        return 0;
    case TTM_RELAYEVENT:
        if (const auto* m = reinterpret_cast<const MSG*>(lParam))
            relay(h, *m);
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls

// Constant initialization makes the object ready before any dynamic initializer runs.
constinit const dzt::StateRegistration kToolTipToolsState { "tooltip tools", nullptr, nullptr,
    &dzt::controls::resetWatchedForTests };
