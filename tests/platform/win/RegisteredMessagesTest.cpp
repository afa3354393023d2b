#include "platform/win/RegisteredMessages.h"

#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RegisteredMessagesTest, OneIdPerNameComparedWithoutCase)
{
    UINT a = RegisterWindowMessage(u"CanDropProElementV11");
    UINT b = RegisterWindowMessage(u"DropProElementV11");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage(u"candropproelementv11"), a);
    EXPECT_EQ(RegisterWindowMessage(u"CANDROPPROELEMENTV11"), a);
    EXPECT_EQ(dzt::win::RegisteredMessages::instance().nameOf(a), u"CanDropProElementV11");
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST(RegisteredMessagesTest, IdsAreProcessWideAcrossThreads)
{
    UINT here = RegisterWindowMessage(u"ClipboardDropProElementV11");
    UINT there = 0;
    std::thread t([&] { there = RegisterWindowMessage(u"clipboarddropproelementv11"); });
    t.join();
    EXPECT_EQ(here, there);
}

TEST(RegisteredMessagesTest, MessageFilterCanBeMissing)
{
    auto filter = dzt::win::findChangeWindowMessageFilter();
    ASSERT_NE(filter, nullptr);
    UINT id = RegisterWindowMessage(u"CanDropProElementTypeV11");
    EXPECT_TRUE(filter(id, MSGFLT_ADD));
    EXPECT_TRUE(dzt::win::RegisteredMessages::instance().filterAllows(id));
    EXPECT_FALSE(filter(id, 7));
    EXPECT_TRUE(filter(id, MSGFLT_REMOVE));
    EXPECT_FALSE(dzt::win::RegisteredMessages::instance().filterAllows(id));

    dzt::win::RegisteredMessages::instance().setFilterAvailable(false);
    EXPECT_EQ(dzt::win::findChangeWindowMessageFilter(), nullptr);
    EXPECT_FALSE(ChangeWindowMessageFilter(id, MSGFLT_ADD));
}

} // namespace
