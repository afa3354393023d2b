/*
 * Sends messages to a frame and its child by three routes, sent, posted and dispatched by hand,
 * and compares the log's formatted lines with the expected text. The log is one shared instance
 * that keeps its entries after it stops, until it is cleared or reset. The last test needs no
 * windows: it checks which message numbers have a name and how the others are written in
 * hexadecimal.
 */
#include "platform/testing/MessageLog.h"

#include "platform/testing/MessageNames.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::drive::MessageLog;

class MessageLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"LogWnd";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, u"LogWnd", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowEx(
            0, u"LogWnd", u"", WS_CHILD, 0, 0, 10, 10, frame, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> v;
        for (const auto& e : MessageLog::instance().entries())
            v.push_back(MessageLog::format(e));
        return v;
    }
    std::string handle(HWND h) const
    {
        // "0x", at most sixteen digits and the closing zero take 19 characters, so 24 are enough.
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(keyFromHandle(h)));
        return buffer;
    }
    HWND frame = nullptr, child = nullptr;
};

// Every delivery while the log records, with how it came, the class and the child's id.
TEST_F(MessageLogTest, RecordsSentPostedAndDispatchedMessages)
{
    auto& log = MessageLog::instance();
    SendMessage(child, WM_USER, 1, 2);
    log.start();
    SendMessage(child, WM_SETTEXT, 0, 0);
    // The message only waits in the queue here; the pump must run before the log stops, or its P
    // line would be missing. The lParam of -1 prints as a full 64-bit value.
    PostMessage(frame, WM_USER + 1, 0x10, -1);
    dzt::win::pumpUntilIdle();
    MSG built;
    built.hwnd = frame;
    built.message = RegisterWindowMessage(u"DztLogTest");
    DispatchMessage(&built);
    log.stop();
    SendMessage(child, WM_USER, 0, 0);
    const std::string f = handle(frame), c = handle(child);
    EXPECT_EQ(lines(),
        (std::vector<std::string> { "S " + c + " LogWnd#1000 WM_SETTEXT 0x0 0x0",
            "P " + f + " LogWnd 0x0401 0x10 0xFFFFFFFFFFFFFFFF", "D " + f + " LogWnd DztLogTest 0x0 0x0" }));
    log.clear();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(MessageLogTest, ResetStopsAndEmpties)
{
    auto& log = MessageLog::instance();
    log.start();
    // Gives the reset an entry to remove; the send after it shows that recording has stopped too.
    SendMessage(frame, WM_NULL, 0, 0);
    MessageLog::resetForTests();
    EXPECT_FALSE(log.recording());
    SendMessage(frame, WM_NULL, 0, 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST(MessageNamesTest, NamesNumbersAndRegisteredMessages)
{
    EXPECT_STREQ(dzt::drive::messageName(WM_LBUTTONDBLCLK), "WM_LBUTTONDBLCLK");
    EXPECT_STREQ(dzt::drive::messageName(WM_NCHITTEST), "WM_NCHITTEST");
    EXPECT_STREQ(dzt::drive::messageName(WM_SETTINGCHANGE), "WM_SETTINGCHANGE");
    // WM_USER + 1 belongs to each window class, so it has no common name and messageText falls
    // back to the number.
    EXPECT_EQ(dzt::drive::messageName(0x0401), nullptr);
    EXPECT_EQ(dzt::drive::messageText(0x0401), "0x0401");
    EXPECT_EQ(dzt::drive::messageText(0xC123), "0xC123");
    EXPECT_EQ(dzt::drive::messageText(static_cast<UINT>(-1)), "0xFFFFFFFF");
}

} // namespace
