#pragma once
// What a user does, as tests and dzthost's scripts do it: key presses, typing,
// mouse presses, releases, moves and clicks at a screen point or at the centre
// of a window. Every call puts its input into the calling thread's queue and
// pumps until the queue is idle, so the messages arrive as the system would
// deliver them. The clock moves only through advanceTime.

#include "platform/win/Input.h"
#include "platform/win/WinUser.h"

#include <cstdint>
#include <string_view>

namespace dzt::drive {

using dzt::win::MouseButton;

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

enum class Extended { No, Yes };

void keyDown(WPARAM vk, Extended extended = Extended::No);
void keyUp(WPARAM vk, Extended extended = Extended::No);
// The modifiers go down first and up last.
void pressKey(WPARAM vk, Modifiers modifiers = {}, Extended extended = Extended::No);
// Each character as a key press with its WM_CHAR: a key of a US keyboard
// (with Shift where it needs it), else a VK_PACKET key carrying the character.
void typeText(std::u16string_view text);

// The centre of a window's client area, in screen coordinates; (0, 0) for a stale window.
POINT centreOf(HWND window);
void mouseMove(POINT screen);
// The mouse moves to the point first when it is elsewhere; the modifiers are held around the press.
void mouseDown(POINT screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void mouseUp(POINT screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void click(POINT screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void doubleClick(POINT screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void rightClick(POINT screen, Modifiers modifiers = {});
void click(HWND window, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void doubleClick(HWND window, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void rightClick(HWND window, Modifiers modifiers = {});
void wheel(int delta);

// Pumps until idle; answers the messages dispatched. While a PumpDeferral
// lives (an action inside a modal run) it pumps nothing: the run's loop does.
std::size_t pump();
class PumpDeferral {
public:
    PumpDeferral();
    ~PumpDeferral();
    PumpDeferral(const PumpDeferral&) = delete;
    PumpDeferral& operator=(const PumpDeferral&) = delete;
};
// Moves the installed ManualClock on by ms, stopping at every timer that
// falls due on the way and pumping until idle after each step; false (after
// pumping) when the clock in force is not a ManualClock.
bool advanceTime(std::uint64_t ms);

} // namespace dzt::drive
