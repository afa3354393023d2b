#pragma once
// The message log: every delivery the window system makes while it records
// (sent, posted and dispatched messages and timers, platform/win/Dispatch.h),
// with the window's class and control id as they were at that moment.

#include "platform/core/StateRegistration.h"
#include "platform/win/Dispatch.h"

#include <string>
#include <vector>

namespace dzt::drive {

struct LogEntry {
    dzt::win::DeliveryKind kind = dzt::win::DeliveryKind::Sent;
    HWND window = nullptr;
    std::u16string className; // empty for a timer procedure without a window
    bool child = false;
    int controlId = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageLog {
public:
    static MessageLog& instance();
    // Stops recording and forgets every entry.
    static void resetForTests();

    void start();
    void stop();
    bool recording() const { return m_recording; }
    void clear() { m_entries.clear(); }
    const std::vector<LogEntry>& entries() const { return m_entries; }

    // One line: S, P or D (sent, posted, dispatched from the queue), the
    // handle, the class with #ID for a child, the message's name and both
    // parameters in hexadecimal:  "D 0x10012 DztSpyChild#1000 WM_LBUTTONDOWN 0x1 0x140014"
    static std::string format(const LogEntry& entry);

private:
    MessageLog() = default;
    static void observe(const dzt::win::Delivery& delivery, void* context);

    std::vector<LogEntry> m_entries;
    bool m_recording = false;
};

} // namespace dzt::drive

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMessageLogState;
