/*
 * Plays keyboard and mouse input into the window system and lets the messages run. A call first
 * queues its whole input, with modifiers pressed before it and released after it, and then pumps
 * once. A per-thread counter can switch the pumping off, which leaves the queued input to
 * whichever loop is already running. Moving time on is built on the same pump, so timers and the
 * messages they cause are handled step by step.
 */
#include "platform/testing/UserInput.h"

#include "platform/sys/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace dzt::drive {

namespace {

// The top bit of the returned SHORT means the key is down, which makes the value negative.
bool isDown(WPARAM vk)
{
    return GetAsyncKeyState(static_cast<int>(vk)) < 0;
}

// Presses the modifiers that are not down yet; releases them again on the way out.
class HeldModifiers {
public:
    explicit HeldModifiers(Modifiers m)
    {
        hold(m.shift, VK_SHIFT);
        hold(m.control, VK_CONTROL);
        hold(m.alt, VK_MENU);
    }
    ~HeldModifiers()
    {
        // Released in the opposite order of pressing: Shift, Control, Alt go down, and Alt,
        // Control, Shift come up.
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            dzt::win::injectKey(*it, false);
    }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    void hold(bool wanted, WPARAM vk)
    {
        // A modifier that is already down is neither pressed nor remembered, so the destructor
        // does not release a key that an earlier keyDown is still holding.
        if (wanted && !isDown(vk)) {
            dzt::win::injectKey(vk, true);
            m_held.push_back(vk);
        }
    }
    std::vector<WPARAM> m_held;
};

// The key of a US keyboard that types the character, and whether it needs Shift.
bool keyFor(char16_t c, WPARAM& vk, bool& shift)
{
    shift = false;
    if (c >= u'a' && c <= u'z') {
        // Letter keys have the codes of the capital letters, so 'c' gives 'C'.
        vk = c - u'a' + 'A';
        return true;
    }
    if (c >= u'A' && c <= u'Z') {
        vk = c;
        shift = true;
        return true;
    }
    if (c >= u'0' && c <= u'9') {
        vk = c;
        return true;
    }
    // Each sign stands at the index of its digit: '@' is found at 2, so it is Shift with the key
    // '2'.
    static constexpr std::u16string_view kShiftedDigits = u")!@#$%^&*(";
    if (auto at = kShiftedDigits.find(c); at != std::u16string_view::npos) {
        vk = '0' + at;
        shift = true;
        return true;
    }
    struct Key {
        char16_t plain, shifted;
        WPARAM vk;
    };
    static constexpr Key kKeys[] = {
        { u' ', 0, VK_SPACE },
        { u'\r', 0, VK_RETURN },
        { u'\n', 0, VK_RETURN },
        { u'\t', 0, VK_TAB },
        { u';', u':', VK_OEM_1 },
        { u'=', u'+', VK_OEM_PLUS },
        { u',', u'<', VK_OEM_COMMA },
        { u'-', u'_', VK_OEM_MINUS },
        { u'.', u'>', VK_OEM_PERIOD },
        { u'/', u'?', VK_OEM_2 },
        { u'`', u'~', VK_OEM_3 },
        { u'[', u'{', VK_OEM_4 },
        { u'\\', u'|', VK_OEM_5 },
        { u']', u'}', VK_OEM_6 },
        { u'\'', u'"', VK_OEM_7 },
    };
    // A zero in shifted means the key has no second character. It is tested before the comparison,
    // or a null character would match the space row.
    for (const Key& k : kKeys)
        if (c == k.plain || (k.shifted && c == k.shifted)) {
            vk = k.vk;
            shift = c == k.shifted;
            return true;
        }
    return false;
}

void inject(WPARAM vk, bool down, Extended extended)
{
    dzt::win::injectKey(vk, down, extended == Extended::Yes);
}

// Skips the move when the cursor is already there, so a click on the same spot queues no mouse
// move of its own.
void moveTo(POINT p)
{
    POINT now;
    GetCursorPos(&now);
    if (now.x != p.x || now.y != p.y)
        dzt::win::injectMouseMove(p);
}

} // namespace

void keyDown(WPARAM vk, Extended extended)
{
    inject(vk, true, extended);
    pump();
}

void keyUp(WPARAM vk, Extended extended)
{
    inject(vk, false, extended);
    pump();
}

void pressKey(WPARAM vk, Modifiers modifiers, Extended extended)
{
    {
        // The inner block ends before the pump, so the modifiers' releases are already queued when
        // the messages are handled.
        HeldModifiers held(modifiers);
        inject(vk, true, extended);
        inject(vk, false, extended);
    }
    pump();
}

void typeText(std::u16string_view text)
{
    // Read once for the whole text; only the low bit, the toggle, counts.
    const bool capsLock = dzt::win::InputState::instance().asyncKey(static_cast<int>(VK_CAPITAL)) & 1;
    for (char16_t c : text) {
        WPARAM vk = 0;
        bool shift = false;
        if (!keyFor(c, vk, shift)) {
            // The character travels with the press alone; the release carries none.
            dzt::win::injectKey(VK_PACKET, true, false, c);
            dzt::win::injectKey(VK_PACKET, false);
            continue;
        }
        // Caps lock turns letters round, so the other Shift state types the same letter.
        if (capsLock && vk >= 'A' && vk <= 'Z')
            shift = !shift;
        Modifiers m;
        m.shift = shift;
        // Lives for one character, so Shift goes down and up again around each one that needs it:
        // "Ab" presses Shift for the A and has released it before the b.
        HeldModifiers held(m);
        dzt::win::injectKey(vk, true);
        dzt::win::injectKey(vk, false);
    }
    // A single pump for the whole text, after its last key.
    pump();
}

POINT centreOf(HWND window)
{
    RECT c;
    if (!GetClientRect(window, &c))
        return POINT {};
    // A client rectangle starts at (0, 0), so right and bottom are its size. Halves are cut off:
    // 101 by 50 gives (50, 25).
    POINT p { c.right / 2, c.bottom / 2 };
    ClientToScreen(window, &p);
    return p;
}

void mouseMove(POINT screen)
{
    dzt::win::injectMouseMove(screen);
    pump();
}

void mouseDown(POINT screen, MouseButton button, Modifiers modifiers)
{
    moveTo(screen);
    {
        HeldModifiers held(modifiers);
        dzt::win::injectMouseButton(button, true, screen);
    }
    pump();
}

void mouseUp(POINT screen, MouseButton button, Modifiers modifiers)
{
    moveTo(screen);
    {
        HeldModifiers held(modifiers);
        dzt::win::injectMouseButton(button, false, screen);
    }
    pump();
}

void click(POINT screen, MouseButton button, Modifiers modifiers)
{
    moveTo(screen);
    {
        HeldModifiers held(modifiers);
        dzt::win::injectMouseButton(button, true, screen);
        dzt::win::injectMouseButton(button, false, screen);
    }
    pump();
}

void doubleClick(POINT screen, MouseButton button, Modifiers modifiers)
{
    moveTo(screen);
    {
        HeldModifiers held(modifiers);
        // Both clicks are queued at one point before anything is pumped, so no handler that runs
        // in the pump can come between them.
        for (int i = 0; i < 2; ++i) {
            dzt::win::injectMouseButton(button, true, screen);
            dzt::win::injectMouseButton(button, false, screen);
        }
    }
    pump();
}

void rightClick(POINT screen, Modifiers modifiers)
{
    click(screen, MouseButton::Right, modifiers);
}

void click(HWND window, MouseButton button, Modifiers modifiers)
{
    // The centre is worked out once, before any input, so a window that moves while handling the
    // click does not change the point.
    click(centreOf(window), button, modifiers);
}

void doubleClick(HWND window, MouseButton button, Modifiers modifiers)
{
    doubleClick(centreOf(window), button, modifiers);
}

void rightClick(HWND window, Modifiers modifiers)
{
    rightClick(centreOf(window), modifiers);
}

void wheel(int delta)
{
    dzt::win::injectMouseWheel(delta);
    pump();
}

namespace {
// A counter and not a flag, so that the end of an inner deferral leaves an outer one in force.
// Each thread has its own.
thread_local int t_pumpDeferred = 0;
} // namespace

PumpDeferral::PumpDeferral()
{
    ++t_pumpDeferred;
}

PumpDeferral::~PumpDeferral()
{
    --t_pumpDeferred;
}

std::size_t pump()
{
    return t_pumpDeferred ? 0 : dzt::win::pumpUntilIdle();
}

bool advanceTime(std::uint64_t ms)
{
    // Handles what is waiting before time moves, so a timer set by those messages is counted in
    // the first step.
    pump();
    auto* manual = dynamic_cast<dzt::sys::ManualClock*>(&dzt::sys::clock());
    if (!manual)
        return false;
    while (ms > 0) {
        // Step to the next timer on the way, so each one fires at its own time.
        auto next = dzt::win::TimerTable::instance().msUntilNext(GetCurrentThreadId());
        // At least 1, so a timer that is already due cannot stall the loop, and at most what is
        // left. With 100 ms to go and a timer due in 30, the first step is 30; if no timer
        // remains, the second is 70.
        const std::uint64_t step = next ? std::clamp<std::uint64_t>(*next, 1, ms) : ms;
        manual->advance(step);
        ms -= step;
        // Handlers may set or kill timers here, which is why the next due time is asked for again
        // in each round.
        pump();
    }
    return true;
}

} // namespace dzt::drive
