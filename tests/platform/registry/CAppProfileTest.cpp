/*
 * Checks that profile values are stored under Software, the registry key, the profile name and the
 * section in the current user's hive, and that they come back by type or give the caller's
 * default. Each test starts from a reset process state with both names set on the profile, which
 * the last test contrasts with a profile lacking the registry key. Keys are also looked up through
 * the plain registry calls, so the place of storage is tested and not just the round trip.
 */
#include "platform/registry/CAppProfile.h"

#include "platform/registry/RegistryStore.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CAppProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that keys and open handles of an earlier test cannot reach this
        // one.
        dzt::test::resetProcessState();
        profile.SetRegistryKey(u"Kälte AG");
        profile.SetProfileName(u"Planer");
    }
    CAppProfile profile;
};

// Opens the key for reading and closes it again at once, so the check itself leaves no handle
// open.
bool keyExists(LPCTSTR path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

TEST_F(CAppProfileTest, ValuesLiveInSectionsOfTheApplicationKey)
{
    EXPECT_TRUE(profile.WriteProfileInt(u"AusgabeSettings_global", u"Height", 200));
    EXPECT_TRUE(profile.WriteProfileString(u"AusgabeSettings_global", u"fac1A", u"0.35"));
    EXPECT_EQ(profile.GetProfileInt(u"AusgabeSettings_global", u"Height", -1), 200u);
    EXPECT_EQ(profile.GetProfileString(u"AusgabeSettings_global", u"fac1A", u"x"), u"0.35");
    EXPECT_TRUE(keyExists(u"Software\\Kälte AG\\Planer\\AusgabeSettings_global"));
    // Missing values and values of another type give the default.
    EXPECT_EQ(profile.GetProfileInt(u"AusgabeSettings_global", u"fac1A", 7), 7u);
    // The number 200 is not turned into text: the stored type must match the getter, otherwise the
    // default comes back.
    EXPECT_EQ(profile.GetProfileString(u"AusgabeSettings_global", u"Height", u"d"), u"d");
    EXPECT_EQ(profile.GetProfileString(u"Other", u"none"), u"");
}

TEST_F(CAppProfileTest, NullEntryDeletesTheSectionNullValueTheEntry)
{
    profile.WriteProfileString(u"S", u"a", u"1");
    profile.WriteProfileString(u"S", u"b", u"2");
    EXPECT_TRUE(profile.WriteProfileString(u"S", u"a", nullptr));
    EXPECT_EQ(profile.GetProfileString(u"S", u"a", u"gone"), u"gone");
    EXPECT_EQ(profile.GetProfileString(u"S", u"b"), u"2");
    // A null value removes one entry, while a null entry name removes the section's key with b
    // still in it. The application key above must survive.
    EXPECT_TRUE(profile.WriteProfileString(u"S", nullptr, nullptr));
    EXPECT_FALSE(keyExists(u"Software\\Kälte AG\\Planer\\S"));
    EXPECT_TRUE(keyExists(u"Software\\Kälte AG\\Planer"));
}

TEST_F(CAppProfileTest, BinaryValuesComeBackInANewBlock)
{
    // The zero in the middle shows that the length of 3 counts, not a terminator.
    const BYTE bytes[] = { 1, 0, 255 };
    EXPECT_TRUE(profile.WriteProfileBinary(u"Printer", u"DevMode", bytes, 3));
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(profile.GetProfileBinary(u"Printer", u"DevMode", &data, &size));
    // The caller owns the returned block and must free it with delete[]. The later failing read
    // sets data to null, but this owner still holds the first block.
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(data[2], 255);
    EXPECT_FALSE(profile.GetProfileBinary(u"Printer", u"Missing", &data, &size));
    EXPECT_EQ(data, nullptr);
}

TEST_F(CAppProfileTest, WithoutRegistryKeyThereIsNoProfile)
{
    CAppProfile bare;
    bare.SetProfileName(u"Planer");
    EXPECT_EQ(bare.GetAppRegistryKey(), nullptr);
    EXPECT_FALSE(bare.WriteProfileInt(u"S", u"v", 1));
    EXPECT_EQ(bare.GetProfileInt(u"S", u"v", 5), 5u);
    EXPECT_EQ(bare.GetProfileString(u"S", u"v", u"d"), u"d");
    // Refused calls must not leave a half-opened key behind, so the handle count is back at zero.
    EXPECT_EQ(dzt::registry::RegistryStore::instance().openHandleCount(), 0u);
}
