/*
 * Checks the clipboard together with the global memory blocks put on it: format ids by name, who
 * may set and read data, and calls on blocks already freed. A block that SetClipboardData accepts
 * belongs to the clipboard, so the tests do not free it themselves but check that replacing or
 * emptying does. A GlobalSize of 0 is their sign that a block is gone. The window handles are made
 * from plain numbers and serve only to tell one opener from another.
 */
#include "platform/win/Clipboard.h"

#include "platform/win/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

HGLOBAL block(const char* text)
{
    // The closing zero is part of the block, as text formats need it: "x" takes 2 bytes.
    std::size_t n = std::strlen(text) + 1;
    HGLOBAL mem = GlobalAlloc(GHND, n);
    std::memcpy(GlobalLock(mem), text, n);
    GlobalUnlock(mem);
    return mem;
}

HWND window(std::uintptr_t key)
{
    return handleFromKey<HWND>(key);
}

} // namespace

// One id per name in the process, whatever the case; ids from 0xC000.
TEST(ClipboardTest, RegisteredFormatsShareOneIdPerName)
{
    UINT a = RegisterClipboardFormat(u"PRONODE");
    UINT b = RegisterClipboardFormat(u"UPRONODE");
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterClipboardFormat(u"pronode"), a);
    EXPECT_EQ(RegisterClipboardFormat(u"uiProNodeDragDropClipboardformat"),
        RegisterClipboardFormat(u"UIPRONODEDRAGDROPCLIPBOARDFORMAT"));
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
    char16_t name[8];
    EXPECT_EQ(GetClipboardFormatName(a, name, 8), 7);
    EXPECT_EQ(std::u16string(name), u"PRONODE");
    // A buffer of 4 holds three characters and the closing zero; the result counts only the
    // characters.
    EXPECT_EQ(GetClipboardFormatName(a, name, 4), 3);
    EXPECT_EQ(std::u16string(name), u"PRO");
    // Predefined formats have no registered name.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, 8), 0);
}

TEST(ClipboardTest, DataNeedsAnOpenClipboardAndBelongsToIt)
{
    HGLOBAL mem = block("x");
    // A refused block stays with the caller, which is why the same one can be set again below.
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), nullptr);
    ASSERT_TRUE(OpenClipboard(window(1)));
    EXPECT_FALSE(OpenClipboard(window(2)));
    // Emptying is what makes the window that opened the clipboard its owner.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), window(1));
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
    // Replacing a format frees the old block.
    HGLOBAL second = block("y");
    EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);
    EXPECT_EQ(GlobalSize(mem), 0u);
    EXPECT_EQ(GetClipboardData(CF_TEXT), second);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // closed
    EXPECT_EQ(CountClipboardFormats(), 1);
    ASSERT_TRUE(OpenClipboard(window(2)));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(second), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
    // The first block went when it was replaced and the second when window 2 emptied the
    // clipboard, so none is left.
    EXPECT_EQ(dzt::win::globalBlockCount(), 0u);
}

TEST(ClipboardTest, UnknownAndFreedBlocksAnswerNone)
{
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_NE(mem, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(p, nullptr);
    // The block reads as zeros although GMEM_FIXED does not ask for that.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalSize(mem), 16u);
    EXPECT_FALSE(GlobalUnlock(mem));
    EXPECT_EQ(GlobalFree(mem), nullptr);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalSize(mem), 0u);
    // GlobalFree gives null on success and the handle back on failure, so this second call was
    // refused.
    EXPECT_EQ(GlobalFree(mem), mem);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
    // Only the next allocation fails; the one after it works again.
    dzt::win::failGlobalAllocForTests(1);
    EXPECT_EQ(GlobalAlloc(GHND, 4), nullptr);
    HGLOBAL ok = GlobalAlloc(GHND, 4);
    EXPECT_NE(ok, nullptr);
    GlobalFree(ok);
}
