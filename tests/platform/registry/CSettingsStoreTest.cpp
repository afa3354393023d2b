// The settings store: keys made and opened in the current user's hive (the
// machine's for an administrator), values of each kind written and read back,
// and a read-only store that neither makes keys nor writes.

#include "platform/registry/CSettingsStore.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The path ends in a backslash here, while the first test reads it back without one: both
// spellings must reach the same key.
constexpr const char16_t* kSection = u"Software\\Kälte AG\\Planer\\Workspace\\Printer\\";

TEST(CSettingsStoreTest, ValuesOfEachKindReadBackAsWritten)
{
    dzt::test::resetProcessState();
    {
        // The first argument picks the machine's hive, the second makes the store read-only. The
        // scope ends the writer's life before the reader opens, so the values must come from the
        // registry and not from the writing object.
        CSettingsStore store(FALSE, FALSE);
        EXPECT_FALSE(store.Open(kSection)); // not there yet
        ASSERT_TRUE(store.CreateKey(kSection));
        EXPECT_TRUE(store.Write(u"dmCopies", 3));
        // INT_MIN and, below, 0xFFFFFFFF have the top bit set, so a slip in the signed or unsigned
        // conversion would show.
        EXPECT_TRUE(store.Write(u"dmScale", INT_MIN));
        EXPECT_TRUE(store.Write(u"Landscape", TRUE));
        EXPECT_TRUE(store.Write(u"dmFields", static_cast<DWORD>(0xFFFFFFFFu)));
        EXPECT_TRUE(store.Write(u"DriverName", u"PDF-Drucker \"1\""));
        EXPECT_TRUE(store.Write(u"Empty", u""));
        EXPECT_TRUE(store.Write(u"Window", RECT { -10, 20, 1930, -40 }));
    }
    CSettingsStore reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(u"Software\\Kälte AG\\Planer\\Workspace\\Printer"));
    int copies = 0, scale = 0, landscape = FALSE;
    DWORD fields = 0;
    // The target starts as "x", otherwise an empty string read back could not be told from a
    // target left alone.
    CString driver, empty = u"x";
    RECT window {};
    EXPECT_TRUE(reader.Read(u"dmCopies", copies));
    EXPECT_TRUE(reader.Read(u"dmScale", scale));
    EXPECT_TRUE(reader.Read(u"Landscape", landscape));
    EXPECT_TRUE(reader.Read(u"dmFields", fields));
    EXPECT_TRUE(reader.Read(u"DriverName", driver));
    EXPECT_TRUE(reader.Read(u"Empty", empty));
    EXPECT_TRUE(reader.Read(u"Window", window));
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(scale, INT_MIN);
    EXPECT_EQ(landscape, TRUE);
    EXPECT_EQ(fields, 0xFFFFFFFFu);
    EXPECT_EQ(driver, CString(u"PDF-Drucker \"1\""));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(window.left, -10);
    EXPECT_EQ(window.top, 20);
    EXPECT_EQ(window.right, 1930);
    EXPECT_EQ(window.bottom, -40);

    // Missing values and values of another kind leave the target as it was.
    int untouched = 77;
    // A failed read returns false and must not clear its target, so callers can fill in a default
    // beforehand and ignore the result.
    EXPECT_FALSE(reader.Read(u"Missing", untouched));
    EXPECT_FALSE(reader.Read(u"DriverName", untouched));
    RECT rect { 1, 2, 3, 4 };
    // A number is not accepted as a rectangle, nor, below, a rectangle as text.
    EXPECT_FALSE(reader.Read(u"dmCopies", rect));
    CString text = u"keep";
    EXPECT_FALSE(reader.Read(u"Window", text));
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(text, CString(u"keep"));
}

TEST(CSettingsStoreTest, ReadOnlyStoreAndClosedStoreChangeNothing)
{
    dzt::test::resetProcessState();
    // This store is made before the key exists. Its first Open fails, yet the same object must
    // open the key later, once the writer has made it.
    CSettingsStore readOnly(FALSE, TRUE);
    EXPECT_FALSE(readOnly.CreateKey(kSection));
    EXPECT_FALSE(readOnly.Open(kSection));
    {
        CSettingsStore writer(FALSE, FALSE);
        ASSERT_TRUE(writer.CreateKey(kSection));
        ASSERT_TRUE(writer.Write(u"dmCopies", 2));
        // After Close the object is still usable, but reads and writes fail until a key is opened
        // again.
        writer.Close();
        EXPECT_FALSE(writer.Write(u"dmCopies", 5));
        int value = 0;
        EXPECT_FALSE(writer.Read(u"dmCopies", value));
    }
    ASSERT_TRUE(readOnly.Open(kSection));
    EXPECT_FALSE(readOnly.Write(u"dmCopies", 9));
    EXPECT_FALSE(readOnly.Write(u"Name", u"x"));
    EXPECT_FALSE(readOnly.Write(u"Window", RECT {}));
    int copies = 0;
    EXPECT_TRUE(readOnly.Read(u"dmCopies", copies));
    // The value is still 2, so neither the 5 written after Close nor the 9 from the read-only
    // store got through.
    EXPECT_EQ(copies, 2);

    // The administrator's store is the machine's hive.
    CSettingsStore machine(TRUE, TRUE);
    // The same path exists by now in the user's hive, so a failure here shows that the two hives
    // are separate.
    EXPECT_FALSE(machine.Open(kSection));
    CSettingsStore machineWriter(TRUE, FALSE);
    ASSERT_TRUE(machineWriter.CreateKey(kSection));
    EXPECT_TRUE(machine.Open(kSection));
    // The machine's key was made without values. A successful read would mean the user's 2 had
    // leaked across.
    EXPECT_FALSE(machine.Read(u"dmCopies", copies));
}

} // namespace
