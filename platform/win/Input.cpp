/*
 * Turns injected keys and mouse actions into window messages in two stages. The inject functions
 * change the asynchronous key state and the cursor at once and post an InputEvent to the calling
 * thread's queue. takeInputMessage later looks at the front event, offers it to a move or size in
 * progress, otherwise routes it to a window, and on removal applies it to the synchronous key
 * state before hooks and windows hear of it. Both key states, the last click and the move in
 * progress live in the one InputState; the packet character is kept per thread.
 */
#include "platform/win/Input.h"

#include "platform/sys/Clock.h"
#include "platform/win/Cursors.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <cstdlib>

namespace dzt::win {

namespace {

// Made by the first instance() call and kept from then on; resetForTests assigns over the object,
// so references and state pointers taken earlier still point at it.
InputState* g_input = nullptr;
// Set when the press of a VK_PACKET key is taken from the queue, and cleared by
// takePacketCharacter; 0 means no character is waiting.
thread_local char16_t t_packet = 0;

// Set 1 scan codes of the keys of a standard keyboard.
UINT scanCode(WPARAM vk)
{
    // Indexed by distance from 'A': 'C' is index 2 and gives 0x2E. The codes follow the rows of
    // the keyboard, not the alphabet, hence a table.
    static const char* const kLetters = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13"
                                        "\x1F\x14\x16\x2F\x11\x2D\x15\x2C"; // A to Z
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<unsigned char>(kLetters[vk - 'A']);
    // '1' gives 0x02 and '9' gives 0x0A. '0' sits after '9' on the keyboard, so it has its own row
    // in the table below.
    if (vk >= '1' && vk <= '9')
        return static_cast<UINT>(vk - '1' + 0x02);
    // F1 to F10 run from 0x3B to 0x44. F11, F12 and F24 break the sequence and are looked up in
    // the table.
    if (vk >= VK_F1 && vk <= VK_F1 + 9)
        return static_cast<UINT>(vk - VK_F1 + 0x3B);
    if (vk >= VK_F1 + 12 && vk <= VK_F1 + 22)
        return static_cast<UINT>(vk - (VK_F1 + 12) + 0x64);
    struct Scan {
        WPARAM vk;
        UINT scan;
    };
    // Several virtual keys may share a code: VK_HOME and the numeric pad's 7 both give 0x47. The
    // code alone therefore doesn't identify the key; injectKey adds the extended bit separately.
    static constexpr Scan kScans[] = {
        { '0', 0x0B },
        { VK_ESCAPE, 0x01 },
        { VK_OEM_MINUS, 0x0C },
        { VK_OEM_PLUS, 0x0D },
        { VK_BACK, 0x0E },
        { VK_TAB, 0x0F },
        { VK_OEM_4, 0x1A },
        { VK_OEM_6, 0x1B },
        { VK_RETURN, 0x1C },
        { VK_CONTROL, 0x1D },
        { VK_LCONTROL, 0x1D },
        { VK_RCONTROL, 0x1D },
        { VK_OEM_1, 0x27 },
        { VK_OEM_7, 0x28 },
        { VK_OEM_3, 0x29 },
        { VK_SHIFT, 0x2A },
        { VK_LSHIFT, 0x2A },
        { VK_OEM_5, 0x2B },
        { VK_OEM_COMMA, 0x33 },
        { VK_OEM_PERIOD, 0x34 },
        { VK_OEM_2, 0x35 },
        { VK_RSHIFT, 0x36 },
        { VK_MULTIPLY, 0x37 },
        { VK_MENU, 0x38 },
        { VK_LMENU, 0x38 },
        { VK_RMENU, 0x38 },
        { VK_SPACE, 0x39 },
        { VK_CAPITAL, 0x3A },
        { VK_NUMLOCK, 0x45 },
        { VK_SCROLL, 0x46 },
        { VK_HOME, 0x47 },
        { VK_NUMPAD0 + 7, 0x47 },
        { VK_UP, 0x48 },
        { VK_NUMPAD0 + 8, 0x48 },
        { VK_PRIOR, 0x49 },
        { VK_NUMPAD0 + 9, 0x49 },
        { VK_SUBTRACT, 0x4A },
        { VK_LEFT, 0x4B },
        { VK_NUMPAD0 + 4, 0x4B },
        { VK_CLEAR, 0x4C },
        { VK_NUMPAD0 + 5, 0x4C },
        { VK_RIGHT, 0x4D },
        { VK_NUMPAD0 + 6, 0x4D },
        { VK_ADD, 0x4E },
        { VK_END, 0x4F },
        { VK_NUMPAD0 + 1, 0x4F },
        { VK_DOWN, 0x50 },
        { VK_NUMPAD0 + 2, 0x50 },
        { VK_NEXT, 0x51 },
        { VK_NUMPAD0 + 3, 0x51 },
        { VK_INSERT, 0x52 },
        { VK_NUMPAD0, 0x52 },
        { VK_DELETE, 0x53 },
        { VK_DECIMAL, 0x53 },
        { VK_OEM_102, 0x56 },
        { VK_F1 + 10, 0x57 },
        { VK_F1 + 11, 0x58 },
        { VK_F24, 0x76 },
        { VK_LWIN, 0x5B },
        { VK_RWIN, 0x5C },
        { VK_APPS, 0x5D },
        { VK_DIVIDE, 0x35 },
    };
    for (const Scan& row : kScans)
        if (row.vk == vk)
            return row.scan;
    return 0;
}

// The key the messages name (the left and right keys share one) and whether it is the right-hand one.
WPARAM genericKey(WPARAM vk, bool& extended)
{
    // Right Shift leaves extended alone, as its own scan code 0x36 tells it from the left one. The
    // flag is set here but never cleared, so a caller's true survives.
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
        return VK_CONTROL;
    case VK_RCONTROL:
        extended = true;
        return VK_CONTROL;
    case VK_LMENU:
        return VK_MENU;
    case VK_RMENU:
        extended = true;
        return VK_MENU;
    default:
        return vk;
    }
}

// Tests the down bit 0x80 and ignores the toggle bit 0x01 that the same byte holds.
WPARAM mouseKeys(const BYTE* state)
{
    WPARAM k = 0;
    if (state[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (state[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (state[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (state[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (state[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

WPARAM buttonKey(MouseButton b)
{
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN and their non-client ones; up is +1, double click +2.
UINT buttonMessage(MouseButton b, bool client)
{
    // The down messages of successive buttons lie 3 apart: WM_LBUTTONDOWN is 0x201, the right
    // button's 0x204 and the middle one's 0x207. The non-client messages are spaced alike.
    const UINT index = b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2;
    return (client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN) + 3 * index;
}

bool inRange(UINT msg, UINT min, UINT max)
{
    // A range of 0 to 0 means no filter; otherwise both ends are included.
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

bool passesWindow(HWND msgWindow, HWND filter)
{
    if (!filter)
        return true;
    // The filter -1 asks for messages without a window. route names a window in each message it
    // makes, so no input passes this filter.
    if (filter == reinterpret_cast<HWND>(-1))
        return msgWindow == nullptr;
    return msgWindow == filter || IsChild(filter, msgWindow);
}

// Null for another thread's window, so that route treats such a focus, active or capture window as
// if there were none.
HWND ofThread(HWND h, DWORD thread)
{
    return h && WindowManager::instance().windowThread(h) == thread ? h : nullptr;
}

void post(const InputEvent& e)
{
    MessageQueue::instance().postInput(GetCurrentThreadId(), e);
}

InputEvent mouseEvent(InputEvent::Kind kind, POINT pt)
{
    InputEvent e;
    e.kind = kind;
    e.pt = pt;
    e.time = dzt::sys::clock().tickCount();
    return e;
}

// hit stays HTCLIENT when a capture window skips the hit test. doubleClick tells takeInputMessage
// to forget the stored click; route itself leaves that state alone because it also runs for a mere
// peek.
struct Routed {
    MSG msg;
    LRESULT hit = HTCLIENT;
    bool doubleClick = false;
};

// The message an event makes now; none when no window takes it.
std::optional<Routed> route(const InputEvent& e, DWORD thread)
{
    auto& m = WindowManager::instance();
    Routed r;
    r.msg.time = e.time;
    r.msg.pt = e.pt;
    if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Wheel) {
        HWND focus = ofThread(m.focusWindow(), thread);
        HWND target = focus ? focus : ofThread(m.activeWindow(), thread);
        if (!target)
            return std::nullopt;
        r.msg.hwnd = target;
        if (e.kind == InputEvent::Kind::Wheel) {
            r.msg.message = WM_MOUSEWHEEL;
            // The MK_ flags go into the low word and the distance into the high word, so a delta
            // of -120 is stored as 0xFF88. The position stays in screen coordinates, unlike that
            // of client mouse messages.
            r.msg.wParam = MAKEWPARAM(static_cast<int>(e.keys), e.wheel);
            r.msg.lParam = MAKELPARAM(e.pt.x, e.pt.y);
            return r;
        }
        // Without a focus window the active window gets every key as a system key.
        const bool sys = e.sys || !focus;
        r.msg.message = e.up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
        r.msg.wParam = e.vk;
        // Bit 29 is the Alt context bit. It is cleared for a window that gets the key only because
        // it is active, even while Alt is held.
        r.msg.lParam = focus ? e.keyData : (e.keyData & ~(LPARAM { 1 } << 29));
        return r;
    }

    HWND capture = ofThread(m.captureWindow(), thread);
    HWND target = capture;
    // The hit test runs only without a capture window, and only it can change r.hit.
    if (!target)
        target = m.windowFromPoint(e.pt, &r.hit);
    if (!target || !m.find(target))
        return std::nullopt;
    // Captured input is always sent as client messages, so its client coordinates may be negative
    // or lie beyond the client area.
    const bool client = capture || r.hit == HTCLIENT;
    r.msg.hwnd = target;
    POINT local = e.pt;
    if (client)
        ScreenToClient(target, &local);
    r.msg.lParam = client ? MAKELPARAM(local.x, local.y) : MAKELPARAM(e.pt.x, e.pt.y);
    r.msg.wParam = client ? e.keys : static_cast<WPARAM>(r.hit);
    if (e.kind == InputEvent::Kind::Move) {
        r.msg.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
        return r;
    }
    UINT msg = buttonMessage(e.button, client) + (e.up ? 1 : 0);
    if (!e.up) {
        // Client double clicks need CS_DBLCLKS; non-client ones come to every window.
        Window* w = m.find(target);
        const auto& last = InputState::instance().lastClick;
        const int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
        // last.message is compared before the +2 below, so a left press followed by a right one
        // does not pair. The time difference is unsigned and survives a wrap of the tick count:
        // from 0xFFFFFFF0 to 0x10 is 32 ms. The metrics are full widths, so a width of 4 allows 2
        // pixels to either side.
        if ((!client || (w->windowClass->style & CS_DBLCLKS)) && last.window == target && last.message == msg
            && e.time - last.time <= GetDoubleClickTime() && std::abs(e.pt.x - last.pt.x) <= cx / 2
            && std::abs(e.pt.y - last.pt.y) <= cy / 2) {
            msg += 2;
            r.doubleClick = true;
        }
    }
    r.msg.message = msg;
    return r;
}

// A move or size in progress takes the mouse; false when the event is not its.
bool carryMoveSize(const InputEvent& e)
{
    auto& s = InputState::instance();
    auto& ms = s.moveSize;
    if (!ms.window || e.kind == InputEvent::Kind::Key)
        return false;
    auto& m = WindowManager::instance();
    // The window may have been destroyed during the drag; the drag is forgotten and the event goes
    // on to normal routing.
    if (!m.find(ms.window)) {
        ms = {};
        return false;
    }
    if (e.kind == InputEvent::Kind::Move) {
        // The distance is measured from the starting point and applied to the starting rectangle,
        // not to the last position, so clamped or skipped moves leave no error behind.
        const int dx = e.pt.x - ms.start.x, dy = e.pt.y - ms.start.y;
        RECT r = ms.startRect;
        if (ms.edge == 0) {
            OffsetRect(&r, dx, dy);
        } else {
            // Each dragged edge stops at the opposite one. With left 100 and right 300, a dx of
            // 250 gives left 300 and a width of 0, never a negative one.
            if (ms.edge == WMSZ_LEFT || ms.edge == WMSZ_TOPLEFT || ms.edge == WMSZ_BOTTOMLEFT)
                r.left = std::min(r.left + dx, r.right);
            if (ms.edge == WMSZ_RIGHT || ms.edge == WMSZ_TOPRIGHT || ms.edge == WMSZ_BOTTOMRIGHT)
                r.right = std::max(r.right + dx, r.left);
            if (ms.edge == WMSZ_TOP || ms.edge == WMSZ_TOPLEFT || ms.edge == WMSZ_TOPRIGHT)
                r.top = std::min(r.top + dy, r.bottom);
            if (ms.edge == WMSZ_BOTTOM || ms.edge == WMSZ_BOTTOMLEFT || ms.edge == WMSZ_BOTTOMRIGHT)
                r.bottom = std::max(r.bottom + dy, r.top);
        }
        SetWindowPos(ms.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
            SWP_NOZORDER | SWP_NOACTIVATE | (ms.edge == 0 ? SWP_NOSIZE : 0));
    } else if (e.kind == InputEvent::Kind::Button && e.up && e.button == MouseButton::Left) {
        HWND h = ms.window;
        // Cleared before the message is sent, so a WM_EXITSIZEMOVE handler already finds
        // movingOrSizing false and can begin a new move without it being wiped afterwards.
        ms = {};
        SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
    }
    // Wheel turns and other buttons are swallowed too while the drag lasts.
    return true;
}

void applyToSyncState(const InputEvent& e)
{
    auto& s = InputState::instance();
    if (e.kind == InputEvent::Kind::Key) {
        // The event names the generic key, so bit 24 of the key data is what selects the right
        // Ctrl or Alt here.
        InputState::applyKey(s.syncState(), e.vk, !e.up, (e.keyData >> 24) & 1);
        if (e.vk == VK_PACKET && !e.up)
            t_packet = e.packet;
    } else if (e.kind == InputEvent::Kind::Button) {
        InputState::applyKey(s.syncState(), buttonKey(e.button), !e.up, false);
    }
}

} // namespace

InputState& InputState::instance()
{
    if (!g_input)
        g_input = new InputState();
    return *g_input;
}

void InputState::resetForTests()
{
    instance() = InputState();
}

void InputState::applyKey(BYTE* state, WPARAM vk, bool down, bool extended)
{
    auto set = [&](WPARAM key) {
        BYTE& b = state[key & 0xFF];
        // Only the change from up to down toggles, so auto-repeat doesn't flip the bit. From 0x00,
        // a press gives 0x81, a repeat keeps 0x81, release gives 0x01, the next press 0x80 and its
        // release 0x00.
        if (down && !(b & 0x80))
            b ^= 0x01; // each press toggles
        b = down ? (b | 0x80) : (b & ~0x80);
    };
    // Must run before the side is chosen below, since it sets extended for VK_RCONTROL and
    // VK_RMENU.
    const WPARAM generic = genericKey(vk, extended);
    set(generic);
    if (generic == VK_SHIFT)
        set(vk == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT);
    else if (generic == VK_CONTROL)
        set(extended ? VK_RCONTROL : VK_LCONTROL);
    else if (generic == VK_MENU)
        set(extended ? VK_RMENU : VK_LMENU);
    // The generic key stays down while either of its keys is.
    if (generic == VK_SHIFT || generic == VK_CONTROL || generic == VK_MENU) {
        // Each right key's code is its left key's plus 1. With both Ctrl keys held, releasing the
        // left one first clears VK_CONTROL above; the right one's down bit sets it again here.
        const WPARAM left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        const bool any = (state[left] | state[left + 1]) & 0x80;
        state[generic] = any ? (state[generic] | 0x80) : (state[generic] & ~0x80);
    }
}

void injectKey(WPARAM vk, bool down, bool extended, char16_t packet)
{
    auto& s = InputState::instance();
    const BYTE* async = s.asyncState();
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    // May set the local extended flag, which then reaches bit 24 of the key data: VK_RCONTROL
    // needs no extended argument from the caller.
    e.vk = genericKey(vk, extended);
    e.up = !down;
    e.packet = packet;
    e.time = dzt::sys::clock().tickCount();
    GetCursorPos(&e.pt);
    // The state before this event; it has to be read before applyKey below changes the same array.
    const bool wasDown = (async[e.vk] & 0x80) != 0;
    // Alt counts as held for its own press too, which makes both its press and its release system
    // keys.
    const bool alt = (async[VK_MENU] & 0x80) || e.vk == VK_MENU;
    const bool ctrl = (async[VK_CONTROL] & 0x80) != 0;
    // Ctrl together with Alt, as AltGr gives, makes an ordinary key. F10 alone is a system key,
    // but without the Alt bit 29.
    e.sys = !ctrl && (alt || e.vk == VK_F10);
    // Uses vk rather than the generic e.vk, so right Shift keeps its own scan code.
    const UINT scan = vk == VK_PACKET ? 0 : scanCode(vk);
    // Low word: a repeat count of 1; bits 16 to 23: the scan code. Without Alt, a first press of
    // 'A' gives 0x001E0001 and its release 0xC01E0001.
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (extended)
        data |= LPARAM { 1 } << 24;
    if (e.sys && alt)
        data |= LPARAM { 1 } << 29;
    // Bit 30 tells that the key was down before: set for every release, and for a press only when
    // it repeats.
    if (down ? wasDown : true)
        data |= LPARAM { 1 } << 30;
    if (!down)
        data |= LPARAM { 1 } << 31;
    e.keyData = data;
    InputState::applyKey(s.asyncState(), vk, down, extended);
    post(e);
}

void injectMouseMove(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    InputEvent e = mouseEvent(InputEvent::Kind::Move, screen);
    e.keys = mouseKeys(InputState::instance().asyncState());
    post(e);
}

void injectMouseButton(MouseButton button, bool down, POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    // Applied before mouseKeys reads the state, so a press carries its own MK_ flag and a release
    // no longer does.
    InputState::applyKey(InputState::instance().asyncState(), buttonKey(button), down, false);
    InputEvent e = mouseEvent(InputEvent::Kind::Button, screen);
    e.button = button;
    e.up = !down;
    e.keys = mouseKeys(InputState::instance().asyncState());
    post(e);
}

void injectMouseWheel(int delta)
{
    POINT pt;
    GetCursorPos(&pt);
    InputEvent e = mouseEvent(InputEvent::Kind::Wheel, pt);
    e.wheel = delta;
    e.keys = mouseKeys(InputState::instance().asyncState());
    post(e);
}

std::optional<MSG> takeInputMessage(DWORD thread, HWND filter, UINT min, UINT max, bool remove)
{
    auto& queue = MessageQueue::instance();
    auto& m = WindowManager::instance();
    for (;;) {
        std::optional<InputEvent> e = queue.frontInput(thread);
        if (!e)
            return std::nullopt;
        // Runs before the filters and the remove test, so even a peek carries a drag forward and
        // uses up its events.
        if (carryMoveSize(*e)) {
            queue.popInput(thread);
            applyToSyncState(*e);
            continue;
        }
        std::optional<Routed> r = route(*e, thread);
        // An event that no window takes still changes the key state, or a key released then would
        // stay down for GetKeyState.
        if (!r) {
            queue.popInput(thread);
            applyToSyncState(*e);
            continue;
        }
        // An event that fails the filter stays at the front and holds back those behind it, which
        // keeps input in order.
        if (!inRange(r->msg.message, min, max) || !passesWindow(r->msg.hwnd, filter))
            return std::nullopt;
        if (!remove)
            return r->msg;
        // Taken off before any hook or window is called, so a message loop nested in one of them
        // doesn't meet the same event again.
        queue.popInput(thread);
        // Done before the hooks run, so they and the window already see this key in GetKeyState. A
        // key that a hook discards has changed the state all the same.
        applyToSyncState(*e);
        HWND target = r->msg.hwnd;

        if (e->kind == InputEvent::Kind::Key) {
            if (keyboardHooksDiscard(r->msg.wParam, r->msg.lParam))
                continue;
            return r->msg;
        }
        if (e->kind == InputEvent::Kind::Button && !e->up) {
            auto& last = InputState::instance().lastClick;
            // Forgetting the click after a double click makes a quick third press a plain down
            // message instead of a second double click.
            if (r->doubleClick)
                last = {};
            else
                last = InputState::Click { target, r->msg.message, e->time, e->pt };
        }
        // Captured mouse messages and the wheel skip activation and WM_SETCURSOR.
        if (ofThread(m.captureWindow(), thread) || e->kind == InputEvent::Kind::Wheel)
            return r->msg;

        const bool press = e->kind == InputEvent::Kind::Button && !e->up;
        const WORD hit = static_cast<WORD>(r->hit);
        bool eat = false;
        if (r->hit == HTERROR) {
            // A disabled window hears of the mouse but gets no message.
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, r->msg.message));
            continue;
        }
        HWND root = GetAncestor(target, GA_ROOT);
        if (press && root && root != ofThread(m.activeWindow(), thread)) {
            const LRESULT how = SendMessage(
                target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(hit, r->msg.message));
            // The WM_MOUSEACTIVATE handler may have destroyed the root window, so it is looked up
            // again.
            if (how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT && m.find(root))
                m.activate(root, WA_CLICKACTIVE);
            // The eating answers discard only the press itself: MA_ACTIVATEANDEAT still activates,
            // and WM_SETCURSOR is still sent.
            eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
        }
        if (m.find(target))
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, r->msg.message));
        // Any of the calls above may have destroyed the target; its message is then dropped and
        // the loop tries the next event.
        if (eat || !m.find(target))
            continue;
        return r->msg;
    }
}

char16_t takePacketCharacter()
{
    const char16_t c = t_packet;
    t_packet = 0;
    return c;
}

void beginMoveSize(HWND h, WPARAM edge, POINT start)
{
    auto& m = WindowManager::instance();
    Window* w = m.find(h);
    // Without the left button down in the synchronous state no release would follow to end the
    // drag. Minimized and maximized windows are refused as well.
    if (!w || (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) || !(InputState::instance().syncKey(VK_LBUTTON) & 0x80))
        return;
    // Stored before WM_ENTERSIZEMOVE goes out, so its handler finds movingOrSizing true. The
    // rectangle is the fixed base for each later move.
    InputState::instance().moveSize = InputState::MoveSize { h, edge, start, w->rect };
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
}

bool movingOrSizing()
{
    return InputState::instance().moveSize.window != nullptr;
}

} // namespace dzt::win

SHORT GetKeyState(int vk)
{
    const BYTE b = dzt::win::InputState::instance().syncKey(vk);
    // The down bit is widened to 0xFF80, so a held key is negative: 0x81 becomes 0xFF81.
    // GetAsyncKeyState sets only 0x8000 and gives 0x8001 for the same byte.
    return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    const BYTE b = dzt::win::InputState::instance().asyncKey(vk);
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

UINT MapVirtualKey(UINT code, UINT mapType)
{
    // Other mapping types are not offered and answer 0, the same as a key without a scan code.
    return mapType == MAPVK_VK_TO_VSC ? dzt::win::scanCode(code) : 0;
}

// constinit makes this constant-initialized, so it can be read while other globals are still being
// constructed.
constinit const dzt::StateRegistration kInputStateState { "input state", nullptr, nullptr,
    &dzt::win::InputState::resetForTests };
