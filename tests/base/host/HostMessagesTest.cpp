/*
 * Checks the functions that send and post window messages to the host's main window. The fixture
 * makes a real window whose procedure, hostProc, records what arrives in file-level globals and
 * gives a known answer, so a test calls a function and then compares both its return value and the
 * recorded message. Sends are visible as soon as the call returns, while posts show up after the
 * message pump has run. The globals outlive a test, so SetUp empties the two lists before it
 * creates the window.
 */
#include "base/host/HostMessages.h"

#include "base/host/CHostState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Received {
    UINT msg;
    WPARAM w;
    LPARAM l;
};
std::vector<Received> g_received;
std::vector<std::unique_ptr<CHostTextRequest>> g_textRequests;
CHostRecord5A0 g_record5A0;

LRESULT hostProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Window creation and destruction also send messages here, and these must not count as
    // received. WM_COMMAND lies below WM_USER too, so it needs its own exception to be recorded.
    if (msg < WM_USER && msg != WM_COMMAND)
        return DefWindowProc(h, msg, w, l);
    g_received.push_back({ msg, w, l });
    switch (msg) {
    case UM_HOST_TEXT_REQUEST:
        // The receiver owns the record, so the vector takes the pointer and deletes it when it is
        // cleared.
        g_textRequests.emplace_back(reinterpret_cast<CHostTextRequest*>(w));
        return 11;
    case UM_HOST_5A0:
        // Copied by value, so the test can read the fields after the send has returned.
        g_record5A0 = *reinterpret_cast<CHostRecord5A0*>(w);
        return 12;
    case UM_ADD_TREE_IMAGE:
        return 7;
    case UM_GET_TREE_IMAGELIST:
        return 0x1234;
    default:
        // Echoing the number lets the return value prove which message was sent: sendHost4D7 must
        // answer 0x4D7.
        return static_cast<LRESULT>(msg);
    }
}

class HostMessagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        g_textRequests.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = u"HostFrame";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, u"HostFrame", u"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        getHostState()->hostMainWnd = frame;
    }
    HWND frame = nullptr;
};

TEST_F(HostMessagesTest, SendsReachTheMainWindowWithTheirNumbers)
{
    EXPECT_EQ(sendHost4D7(), 0x4D7);
    EXPECT_EQ(sendHost4E1(5), 0x4E1);
    EXPECT_EQ(sendHost594(1, 2), 0x594);
    EXPECT_EQ(enableHostCommand(32771, 1), 0x5A1);
    EXPECT_EQ(addHostTreeImage(reinterpret_cast<CBitmap*>(0x10)), 7);
    EXPECT_EQ(getHostTreeImageList(), reinterpret_cast<CImageList*>(0x1234));
    ASSERT_EQ(g_received.size(), 6u);
    EXPECT_EQ(g_received[1].w, 5u);
    EXPECT_EQ(g_received[2].l, 2);
    EXPECT_EQ(g_received[3].w, 32771u);
    EXPECT_EQ(g_received[3].l, 1);
    EXPECT_EQ(g_received[4].w, 0x10u);
}

TEST_F(HostMessagesTest, PostsArriveThroughThePump)
{
    dzt::win::setThreadMainWindow(frame);
    postHostUpdate(0, 16);
    postHostCommand12107();
    // Posting just queues the messages; hostProc runs when the pump dispatches them, in the order
    // they were posted.
    EXPECT_TRUE(g_received.empty());
    dzt::win::pumpUntilIdle();
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].msg, UM_HOST_UPDATE);
    EXPECT_EQ(g_received[0].l, 16);
    EXPECT_EQ(g_received[1].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(g_received[1].w, 12107u);
}

// The record's fields are text; a0, a3, a4, a1, 0; flag, and the host owns it.
TEST_F(HostMessagesTest, TextRequestRecordIsFilledInItsOrder)
{
    EXPECT_EQ(sendHostTextRequest(1, 2, CString(u"abc"), 3, 4, 1), 11);
    ASSERT_EQ(g_textRequests.size(), 1u);
    const CHostTextRequest& r = *g_textRequests[0];
    EXPECT_EQ(r.text, CString(u"abc"));
    EXPECT_EQ(r.value1, 1);
    EXPECT_EQ(r.value2, 3);
    EXPECT_EQ(r.value3, 4);
    // The second argument lands in value4, behind the third and fourth.
    EXPECT_EQ(r.value4, 2);
    EXPECT_EQ(r.value5, 0);
    EXPECT_EQ(r.flag, 1);
}

TEST_F(HostMessagesTest, Record5A0IsValidDuringTheSend)
{
    EXPECT_EQ(sendHost5A0(7, 8, 9, 1), 12);
    EXPECT_EQ(g_record5A0.a, 7);
    EXPECT_EQ(g_record5A0.b, 8);
    EXPECT_EQ(g_record5A0.c, 9);
    EXPECT_EQ(g_record5A0.flag, 1);
}

// Regression: without a main window nothing is sent, and no text-request record is left
// without an owner (the leak sanitizer sees one otherwise).
TEST_F(HostMessagesTest, WithoutMainWindowSendsAnswerZero)
{
    // The test destroys the window but does not clear hostMainWnd itself.
    DestroyWindow(frame);
    EXPECT_EQ(sendHost4D7(), 0);
    EXPECT_EQ(addHostTreeImage(nullptr), 0);
    EXPECT_EQ(getHostTreeImageList(), nullptr);
    EXPECT_EQ(sendHostTextRequest(1, 2, CString(u"lost"), 3, 4, 0), 0);
    postHostUpdate(0, 16);
    postHostCommand12107();
    dzt::win::pumpUntilIdle();
    EXPECT_TRUE(g_received.empty());
    EXPECT_TRUE(g_textRequests.empty());
}

TEST(CHostTextRequestTest, StartsEmpty)
{
    CHostTextRequest r;
    EXPECT_TRUE(r.text.IsEmpty());
    // The OR is 0 just when all six numbers are 0.
    EXPECT_EQ(r.value1 | r.value2 | r.value3 | r.value4 | r.value5 | r.flag, 0);
}

} // namespace
