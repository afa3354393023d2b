#pragma once
// Posted messages and the pump. Each thread has a queue of posted records
// (window, message, two parameters, time from the clock, cursor point) and of
// input events (platform/win/Input.h). The pump takes posted messages first,
// then input, then WM_QUIT, then WM_PAINT for a window with something to
// paint, then due timers, as Win32 orders them; the WH_GETMESSAGE hooks see
// every message it removes. Sent messages do not queue: SendMessage calls the
// procedure.

#include "platform/core/StateRegistration.h"
#include "platform/win/Input.h"
#include "platform/win/WinUser.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace dzt::win {

class MessageQueue {
public:
    static MessageQueue& instance();
    // Drops every queued message and quit request.
    static void resetForTests();

    bool post(DWORD threadId, const MSG& msg);
    void postQuit(int exitCode);
    struct Taken {
        MSG msg;
        bool posted = false; // from the posted part
    };
    // The next message for the calling thread that passes the filters.
    std::optional<Taken> peek(HWND filter, UINT min, UINT max, bool remove);
    // The input part (platform/win/Input.h).
    void postInput(DWORD threadId, const InputEvent& event);
    std::optional<InputEvent> frontInput(DWORD threadId);
    void popInput(DWORD threadId);
    std::size_t inputCount(DWORD threadId);
    // Blocks until a message can be taken or waitMs passed; used by GetMessage.
    void waitForMessage(std::uint64_t waitMs);
    std::size_t pendingCount(DWORD threadId);

private:
    MessageQueue() = default;
    struct ThreadQueue {
        std::deque<MSG> posted;
        std::deque<InputEvent> input;
        bool quit = false;
        int quitCode = 0;
    };
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::unordered_map<DWORD, ThreadQueue> m_queues;
};

// Whether the record is the one the posted part of the calling thread's queue
// gave out last (it is then forgotten), as DispatchMessage asks.
bool takenFromPostedPart(const MSG& msg);

// Dispatches until nothing is left (posted messages and due timers of the
// calling thread); a WM_QUIT stays pending. Stops after maxMessages; answers
// the number dispatched.
std::size_t pumpUntilIdle(std::size_t maxMessages = 100000);

} // namespace dzt::win

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax, UINT removeFlags);
// 0 for WM_QUIT, -1 for a null record or a stale window filter, else nonzero.
BOOL GetMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax);
LRESULT DispatchMessage(const MSG* msg);
// WM_CHAR or WM_SYSCHAR for a key press, from the keyboard state as the message left it.
BOOL TranslateMessage(const MSG* msg);
DWORD GetMessageTime();
// The screen point of the last message taken (x in the low word).
DWORD GetMessagePos();

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMessageQueueState;
