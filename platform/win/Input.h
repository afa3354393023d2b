#pragma once
// Input as the system delivers it through the queue. Key presses and mouse
// events enter the calling thread's queue as they happen (the asynchronous
// keyboard state and the cursor follow at once) and become messages when the
// pump takes them, after posted messages and before WM_QUIT, WM_PAINT and
// timers; the window they go to is decided then:
// - keys go to the focus window, or else as system keys to the active window;
// - mouse messages go to the capture window, or else to the window under the
//   point (client messages with MK_ flags over the client area, non-client
//   ones with their hit code elsewhere), clicks of classes with CS_DBLCLKS
//   within the double-click time and distance become double clicks, a click
//   on an inactive window asks WM_MOUSEACTIVATE and activates it, and
//   WM_SETCURSOR comes before each mouse message;
// - the wheel goes to the focus window, or else to the active window.
// While a window is moved or sized from its caption or border, the mouse
// moves carry that out until the left button is released.
// The keyboard state GetKeyState answers follows the messages as they are taken.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <optional>

// Down bit 0x8000 (a negative value) and toggle bit 1, as of the last message taken.
SHORT GetKeyState(int vk);
// Down bit 0x8000 and toggle bit 1 as of the last input that happened.
SHORT GetAsyncKeyState(int vk);
// The scan code of a virtual key (MAPVK_VK_TO_VSC); 0 for one without a key.
UINT MapVirtualKey(UINT code, UINT mapType);
constexpr UINT MAPVK_VK_TO_VSC = 0;

namespace dzt::win {

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    enum class Kind { Key, Move, Button, Wheel };
    Kind kind = Kind::Key;
    WPARAM vk = 0; // the generic key (VK_SHIFT, not VK_LSHIFT)
    bool up = false;
    bool sys = false; // a system key (with Alt, or F10)
    LPARAM keyData = 0;
    char16_t packet = 0; // the character of a VK_PACKET key
    MouseButton button = MouseButton::Left;
    POINT pt; // screen coordinates; the cursor for keys
    WPARAM keys = 0; // MK_ flags after the event
    int wheel = 0;
    DWORD time = 0;
};

// Puts a key press or release into the calling thread's queue; extended sets
// bit 24 of the key data. A VK_PACKET key carries a character.
void injectKey(WPARAM vk, bool down, bool extended = false, char16_t packet = 0);
void injectMouseMove(POINT screen);
void injectMouseButton(MouseButton button, bool down, POINT screen);
void injectMouseWheel(int delta);

// The message the front input event of the thread's queue makes, when it
// passes the filters; with remove it is taken, and the keyboard hooks,
// mouse activation and WM_SETCURSOR run. Events no window takes are dropped.
std::optional<MSG> takeInputMessage(DWORD threadId, HWND filter, UINT min, UINT max, bool remove);

// The character the last VK_PACKET key message taken on this thread carries (then forgotten).
char16_t takePacketCharacter();

// Begins moving (edge 0) or sizing (a WMSZ_ edge) a window after the mouse, from a screen point.
void beginMoveSize(HWND h, WPARAM edge, POINT start);
bool movingOrSizing();

class InputState {
public:
    static InputState& instance();
    // Releases every key and button and forgets clicks and moves.
    static void resetForTests();

    BYTE asyncKey(int vk) const { return m_async[vk & 0xFF]; }
    BYTE syncKey(int vk) const { return m_sync[vk & 0xFF]; }
    // Applies a key or button event to one of the two states.
    static void applyKey(BYTE* state, WPARAM vk, bool down, bool extended);
    BYTE* asyncState() { return m_async; }
    BYTE* syncState() { return m_sync; }

    struct Click {
        HWND window = nullptr;
        UINT message = 0; // the down message it made
        DWORD time = 0;
        POINT pt;
    };
    Click lastClick;

    struct MoveSize {
        HWND window = nullptr;
        WPARAM edge = 0;
        POINT start;
        RECT startRect;
    };
    MoveSize moveSize;

private:
    InputState() = default;
    BYTE m_async[256] = {};
    BYTE m_sync[256] = {};
};

} // namespace dzt::win

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kInputStateState;
