/*
 * Drives the registry calls against the process-wide RegistryStore and checks their return codes,
 * the data read back and the bytes of the hive files. The fixture resets that shared store around
 * each test, so that no test builds on the keys of another. Tests about persistence point the
 * store at a temporary folder with useFolder before their first registry call, and put prepared
 * hive files there before that. A change is written to "<root>.reg" within the call that makes it,
 * so the file can be inspected right after. The value types go through one table, which writeAll
 * stores and expectAll reads back through query.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryStore.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/DebugOutput.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using dzt::registry::RegistryStore;

namespace {

// Splits each UTF-16 unit into two bytes, low byte first, which is how text lies in registry data:
// u"ä" (0x00E4) becomes E4 00. The view carries its own length, so embedded and trailing nulls are
// converted too.
std::vector<BYTE> bytes(std::u16string_view s)
{
    std::vector<BYTE> out;
    for (char16_t c : s) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}

struct ValueRow {
    const char* what;
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// The explicit lengths count the terminators; without them the string would stop at the first
// null. "a\0bc\0\0" is 6 units: a, null, b, c, null and the null that ends the list. The binary
// row holds 0, 10 and 13, bytes that a line-based text file cannot hold raw. The last row is three
// bytes long, half a character at its end, and has to come back without being padded or
// terminated.
const ValueRow kValues[] = {
    { "REG_SZ", u"Text", REG_SZ, bytes(std::u16string(u"Kälte AG\0", 9)) },
    { "REG_EXPAND_SZ", u"Path", REG_EXPAND_SZ, bytes(std::u16string(u"%TEMP%\\x\0", 9)) },
    { "REG_DWORD", u"Count", REG_DWORD, { 42, 0, 0, 0 } },
    { "REG_QWORD", u"Big", REG_QWORD, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    { "REG_BINARY", u"Blob", REG_BINARY, { 0, 10, 13, 255 } },
    { "REG_MULTI_SZ", u"List", REG_MULTI_SZ, bytes(std::u16string(u"a\0bc\0\0", 6)) },
    { "default value", u"", REG_SZ, bytes(std::u16string(u"std\0", 4)) },
    { "unterminated text", u"Raw", REG_SZ, { 0x41, 0x00, 0x42 } },
};

// Asks twice, as callers of this API do: first without a buffer to learn the size, then with a
// buffer of exactly that size. A failed first call gives an empty vector, so the result alone does
// not tell a missing value from one without data.
std::vector<BYTE> query(HKEY key, LPCTSTR name, DWORD* type = nullptr)
{
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> data(size);
    DWORD got = size;
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, type, data.data(), &got), ERROR_SUCCESS);
    // The second call has to report the same size again, not the room that was left or a rounded
    // length.
    EXPECT_EQ(got, size);
    return data;
}

// ASSERT_EQ leaves only this helper when it fails; the calling test goes on, and expectAll then
// reports the values that are absent.
void writeAll(HKEY key)
{
    for (const auto& row : kValues)
        ASSERT_EQ(RegSetValueEx(key, row.name, 0, row.type, row.data.data(), static_cast<DWORD>(row.data.size())),
            ERROR_SUCCESS);
}

void expectAll(HKEY key)
{
    for (const auto& row : kValues) {
        SCOPED_TRACE(row.what);
        // Starts again at 0 for each row, so a type left from the row before cannot pass for an
        // answer.
        DWORD type = 0;
        EXPECT_EQ(query(key, row.name, &type), row.data);
        EXPECT_EQ(type, row.type);
    }
}

// The store outlives a single test, so it is reset on both sides: SetUp gives a known start
// whatever ran before, and TearDown leaves nothing to tests outside this fixture.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
    void TearDown() override { RegistryStore::resetForTests(); }
};

} // namespace

TEST_F(RegistryTest, EveryValueTypeRoundTripsInMemoryAndThroughTheFile)
{
    dzt::test::TempDir dir;
    RegistryStore::instance().useFolder(dir.path());
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Kälte AG\\Planer", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    writeAll(key);
    expectAll(key);
    RegCloseKey(key);

    // Read again from the file alone: nothing waited for a shutdown.
    RegistryStore::instance().useFolder(dir.path());
    // Other case, including the umlaut, and forward slashes instead of backslashes still lead to
    // the key created above.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software/KÄLTE AG/planer", 0, KEY_READ, &key), ERROR_SUCCESS);
    expectAll(key);
    RegCloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(dir / "HKEY_CURRENT_USER.reg"));
    // A hive in which nothing was changed gets no file.
    EXPECT_FALSE(std::filesystem::exists(dir / "HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(RegistryTest, HivesAreSeparate)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"Software\\X", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The variable still held the closed handle from above, so null here shows that a failed open
    // clears its output.
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"Software\\X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // HKEY_USERS is not among the roots served here; it is refused as a handle, even with an empty
    // path, and not reported as a missing key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, u"", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, NullAndEmptyNameBothNameTheDefaultValue)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, u".pdf", &key), ERROR_SUCCESS);
    auto data = bytes(std::u16string(u"AcroExch\0", 9));
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    // The value was stored under a null name and is read under both spellings; it is then deleted
    // under the empty one and looked up under null, so each spelling has to reach the same value.
    EXPECT_EQ(query(key, u""), data);
    EXPECT_EQ(query(key, nullptr), data);
    EXPECT_EQ(RegDeleteValue(key, u""), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryAnswersTheSizeWhenTheBufferIsTooSmall)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"A", &key), ERROR_SUCCESS);
    BYTE data[6] = { 1, 2, 3, 4, 5, 6 };
    ASSERT_EQ(RegSetValueEx(key, u"v", 0, REG_BINARY, data, 6), ERROR_SUCCESS);
    BYTE small[4] = {};
    // Goes in as the room in the buffer and comes out as the size needed: 4 bytes offered, 6
    // reported. The lookup under "V" also shows that value names ignore case.
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(key, u"V", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    // A buffer without a size is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueEx(key, u"v", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, u"missing", nullptr, nullptr, small, &size), ERROR_FILE_NOT_FOUND);
    // Null data is refused when the length is not zero; 3 bytes are promised here and none given.
    EXPECT_EQ(RegSetValueEx(key, u"v", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratesSubkeysByNameAndValuesInCreationOrder)
{
    HKEY key = nullptr, sub = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Env", &key), ERROR_SUCCESS);
    // Neither list is created in sorted order, so the two enumerations below can tell sorting from
    // creation order.
    for (const char16_t* name : { u"zeta", u"Alpha", u"beta" }) {
        ASSERT_EQ(RegCreateKey(key, name, &sub), ERROR_SUCCESS);
        RegCloseKey(sub);
    }
    DWORD one = 1;
    for (const char16_t* name : { u"Z", u"a", u"M" })
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);

    std::vector<std::u16string> keys, values;
    char16_t name[16];
    DWORD size = 16;
    for (DWORD i = 0; RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
        EXPECT_EQ(size, std::u16string(name).size());
        keys.push_back(name);
        // The size goes in as room including the terminator and comes out as length without it, so
        // it has to be set anew each round. Otherwise "Alpha" would leave 5, just enough for
        // "beta", which would leave 4, too little for "zeta"; the loop would end one key early.
        size = 16;
    }
    EXPECT_EQ(keys, (std::vector<std::u16string> { u"Alpha", u"beta", u"zeta" }));
    DWORD type = 0, dataSize = 4, value = 0;
    // Two sizes are both input and output here, one for the name and one for the data, so both are
    // restored at the end of each round.
    for (DWORD i = 0;
         RegEnumValue(key, i, name, &size, nullptr, &type, reinterpret_cast<BYTE*>(&value), &dataSize) == ERROR_SUCCESS;
         ++i) {
        values.push_back(name);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(value, 1u);
        size = 16;
        dataSize = 4;
    }
    EXPECT_EQ(values, (std::vector<std::u16string> { u"Z", u"a", u"M" }));

    size = 5; // "Alpha" needs six with its terminator
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    size = 16;
    // Three entries have the indexes 0 to 2, so index 3 is the first past the end. It is told
    // apart from a short buffer, which gives ERROR_MORE_DATA.
    EXPECT_EQ(RegEnumKeyEx(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValue(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteKeyKeepsKeysWithSubkeysDeleteTreeRemovesThem)
{
    HKEY key = nullptr, deep = nullptr;
    // One call creates the missing levels on the way, so Co and App exist as keys of their own
    // afterwards.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Co\\App\\Section", &deep), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Co", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // App still has the subkey Section. The refusal leaves it in place, as the deletion of Section
    // through App in the next step shows.
    EXPECT_EQ(RegDeleteKey(key, u"App"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(key, u"App\\SECTION"), ERROR_SUCCESS);
    // The handle of a deleted key answers so, and can still be closed.
    BYTE b = 1;
    EXPECT_EQ(RegSetValueEx(deep, u"x", 0, REG_BINARY, &b, 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
    // The first close used up the handle, although its key was already deleted; a second close
    // finds nothing to release.
    EXPECT_EQ(RegCloseKey(deep), ERROR_INVALID_HANDLE);

    HKEY s2 = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Co\\App\\S1\\S2", &s2), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(key, u"app"), ERROR_SUCCESS);
    // Deleting the tree reaches keys at every depth: the handle two levels below App now answers
    // as deleted, not as if the value were missing.
    EXPECT_EQ(RegQueryValueEx(s2, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(s2), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(key, u"App", 0, KEY_READ, &deep), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTree(key, u"App"), ERROR_FILE_NOT_FOUND);
    // An empty path names the key of the handle itself, here the root of a hive, which cannot be
    // deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // Handles of deleted keys count until they are closed, so zero shows that both deep and s2
    // were released.
    EXPECT_EQ(RegistryStore::instance().openHandleCount(), 0u);
}

TEST_F(RegistryTest, ReadOnlyHandleRefusesChanges)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"R", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The rights belong to the handle, not to the key: the same key was just created through a
    // handle that is now closed, and only KEY_READ makes the calls below fail.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"R", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE b = 1;
    EXPECT_EQ(RegSetValueEx(key, u"x", 0, REG_BINARY, &b, 1), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKey(key, u"Sub", &sub), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // Key names stand on a line of their own in the hive file, as in "[New]", so a line break
    // inside a name is refused.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Bad\nName", &sub), ERROR_INVALID_PARAMETER);
    // Half of a surrogate pair is not valid UTF-16 and is refused, while the full pair that
    // U+1F600 takes is accepted.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Lone\xD800", &sub), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Pair\U0001F600", &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
}

TEST_F(RegistryTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    dzt::test::TempDir dir;
    RegistryStore::instance().useFolder(dir.path());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"K", &key), ERROR_SUCCESS);
    BYTE b = 1;
    ASSERT_EQ(RegSetValueEx(key, u"first", 0, REG_BINARY, &b, 1), ERROR_SUCCESS);
    std::string before = dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg");
    // Lets exactly one write fail, so "second" meets the failure and "third" goes through.
    dzt::sys::failAtomicWritesForTests(1);
    dzt::sys::DebugCapture capture;
    EXPECT_EQ(RegSetValueEx(key, u"second", 0, REG_BINARY, &b, 1), ERROR_CANTWRITE);
    EXPECT_EQ(dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg"), before);
    EXPECT_TRUE(capture.contains(u"registry: "));
    // The next change writes both.
    ASSERT_EQ(RegSetValueEx(key, u"third", 0, REG_BINARY, &b, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    std::string after = dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg");
    // The value whose write failed stayed in memory, and the next successful write carried it
    // along. An error from RegSetValueEx thus means that the change is not on disk yet, not that
    // it was undone.
    EXPECT_NE(after.find("\"second\"=hex:01"), std::string::npos);
    EXPECT_NE(after.find("\"third\"=hex:01"), std::string::npos);
}

TEST_F(RegistryTest, BrokenFileLoadsWhatItCanAndLosesNothing)
{
    dzt::test::TempDir dir;
    std::string original = dzt::test::readFileBytes(dzt::test::dataDir() / "registry-broken-lines.reg");
    dzt::test::writeFileBytes(dir / "HKEY_CURRENT_USER.reg", original);
    RegistryStore::instance().useFolder(dir.path());
    // Opened after useFolder and still in time for the messages, because the hive is read by the
    // first registry call on it.
    dzt::sys::DebugCapture capture;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\Env", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"Lang"), bytes(std::u16string(u"en\0", 3)));
    EXPECT_EQ(query(key, u"PrintLang"), bytes(std::u16string(u"fr\0", 3)));
    EXPECT_EQ(query(key, u"Size"), (std::vector<BYTE> { 42, 0, 0, 0 }));
    // A value whose data cannot be parsed is left out, not loaded as zero or in part.
    EXPECT_TRUE(query(key, u"Count").empty());
    HKEY other = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Other", 0, KEY_READ, &other), ERROR_SUCCESS);
    EXPECT_EQ(query(other, u"Ok"), (std::vector<BYTE> { 1, 2 }));
    RegCloseKey(other);

    std::string file = (dir / "HKEY_CURRENT_USER.reg").string();
    // Each message begins with the path and the number of the line, counted from 1. The total of
    // seven below makes sure that no readable line is reported as well.
    for (int line : { 2, 6, 8, 9, 12, 13, 17 }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(capture.contains(dzt::fromUtf8(file + ":" + std::to_string(line) + ": ")));
    }
    EXPECT_EQ(capture.lines().size(), 7u);

    // The next write keeps every broken line.
    BYTE b = 7;
    ASSERT_EQ(RegSetValueEx(key, u"New", 0, REG_BINARY, &b, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    std::string written = dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg");
    for (const char* kept : { "\"Orphan\"=sz:\"before any section\"", "\"Broken\"=sz:\"no closing quote",
             "garbage without a name", "\"Count\"=dword:zz", "[Software\\Dorvan GmbH\\Half",
             "\"Hidden\"=sz:\"in a broken section\"", "\"Type\"=blob:00", "\"New\"=hex:07" }) {
        SCOPED_TRACE(kept);
        // The added line end shows that a kept line stops where it did before: the value without a
        // closing quote, for instance, has not been given one.
        EXPECT_NE(written.find(std::string(kept) + "\n"), std::string::npos);
    }
}

TEST_F(RegistryTest, HiveThatCannotBeReadIsNeverReplaced)
{
    dzt::test::TempDir dir;
    // A folder in the place of the hive makes reading fail without depending on file permissions.
    std::filesystem::create_directories(dir / "HKEY_CURRENT_USER.reg"); // not a readable file
    RegistryStore::instance().useFolder(dir.path());
    dzt::sys::DebugCapture capture;
    HKEY key = nullptr;
    // Creating a key fails already, because a hive that could not be read must not be written: the
    // new contents would lack whatever the old one held.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"K", &key), ERROR_CANTWRITE);
    EXPECT_TRUE(capture.contains(u"cannot read"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "HKEY_CURRENT_USER.reg"));
    // The other hives are not affected.
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"K", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "HKEY_LOCAL_MACHINE.reg"));
}

namespace {

struct HiveFileRow {
    const char* what;
    std::string bytes;
    bool keptAside; // moved to "<file>.bad" before the first write
    const char* kept; // a line the next write keeps, or null
};

// Only the second row is set aside: it has lines, but none that is a key, a value or the writer's
// own first line. In the first row a lone CR has to end a line; otherwise the comment would
// swallow the key and its value. An empty root section counts as readable although it holds
// nothing.
const HiveFileRow kHiveFiles[] = {
    { "CR line ends after a comment", "; note\r[K]\r\"v\"=dword:00000001\r", false, "\"v\"=dword:00000001" },
    { "comments only", "; one\r\n# two\r\n", true, nullptr },
    { "the writer's first line only", "; dztbase registry hive HKEY_CURRENT_USER\n", false, nullptr },
    { "blank lines", "\n \r\n\t\r", false, nullptr },
    { "an empty root section", "[]\n", false, nullptr },
};

} // namespace

// Regression: a hive read as nothing but comments was replaced by the next
// write. A file with lines of which none could be read is kept beside the new
// one and reported; one that only lacks content is written over.
TEST_F(RegistryTest, HiveWithNothingReadableIsKeptAside)
{
    // A new folder for each row keeps a ".bad" file of one row from being seen by the next.
    for (const auto& row : kHiveFiles) {
        SCOPED_TRACE(row.what);
        dzt::test::TempDir dir;
        const auto file = dir / "HKEY_CURRENT_USER.reg";
        dzt::test::writeFileBytes(file, row.bytes);
        RegistryStore::instance().useFolder(dir.path());
        dzt::sys::DebugCapture capture;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"New", &key), ERROR_SUCCESS);
        RegCloseKey(key);
        const std::string written = dzt::test::readFileBytes(file);
        EXPECT_NE(written.find("[New]\n"), std::string::npos) << written;
        const auto aside = dir / "HKEY_CURRENT_USER.reg.bad";
        // Checked in both directions, so a file that merely lacks content must not leave a copy
        // behind.
        EXPECT_EQ(std::filesystem::exists(aside), row.keptAside);
        if (row.keptAside) {
            EXPECT_EQ(dzt::test::readFileBytes(aside), row.bytes);
            EXPECT_TRUE(capture.contains(dzt::fromUtf8("'" + file.string() + "' holds no key, value")));
            EXPECT_TRUE(capture.contains(dzt::fromUtf8("kept as '" + aside.string() + "'")));
        }
        if (row.kept) {
            EXPECT_NE(written.find(row.kept), std::string::npos) << written;
        }
    }
}

TEST_F(RegistryTest, HiveKeptAsideNeverReplacesAnOlderOne)
{
    dzt::test::TempDir dir;
    const auto file = dir / "HKEY_CURRENT_USER.reg";
    dzt::test::writeFileBytes(dir / "HKEY_CURRENT_USER.reg.bad", "older");
    dzt::test::writeFileBytes(file, "; only a comment\n");
    RegistryStore::instance().useFolder(dir.path());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"New", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg.bad"), "older");
    // With ".reg.bad" taken, the copy goes to a numbered name, and both files keep their bytes.
    EXPECT_EQ(dzt::test::readFileBytes(dir / "HKEY_CURRENT_USER.reg.2.bad"), "; only a comment\n");
}

// Keys are made within the limits of the registry this stands in for: names of
// at most 255 characters, at most 512 levels below the hive's root.
TEST_F(RegistryTest, KeysBeyondTheLimitsAreRefused)
{
    // Joins n one-letter names with backslashes and puts none in front of the first: 3 gives
    // k\k\k.
    auto levels = [](std::size_t n) {
        std::u16string path;
        for (std::size_t i = 0; i < n; ++i)
            path += i ? u"\\k" : u"k";
        return path;
    };
    HKEY deep = nullptr;
    // Serves as the starting point for the relative rows. The depth counts from the root of the
    // hive, not from the handle: 500 + 12 = 512 is allowed, 500 + 13 = 513 is not.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, levels(500).c_str(), &deep), ERROR_SUCCESS);
    struct Row {
        const char* what;
        HKEY from;
        std::u16string path;
        LONG rc;
    };
    const Row rows[] = {
        { "a name of 255 characters", HKEY_CURRENT_USER, std::u16string(255, u'n'), ERROR_SUCCESS },
        { "a name of 256 characters", HKEY_CURRENT_USER, std::u16string(256, u'n'), ERROR_INVALID_PARAMETER },
        { "512 levels", HKEY_CURRENT_USER, levels(512), ERROR_SUCCESS },
        { "513 levels", HKEY_CURRENT_USER, levels(513), ERROR_INVALID_PARAMETER },
        { "20,000 levels", HKEY_CURRENT_USER, levels(20000), ERROR_INVALID_PARAMETER },
        { "12 below a key 500 deep", deep, levels(12), ERROR_SUCCESS },
        { "13 below a key 500 deep", deep, levels(13), ERROR_INVALID_PARAMETER },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKey(row.from, row.path.c_str(), &key), row.rc);
        // A refused key leaves the handle null, so there is something to close only in the rows
        // that succeed.
        if (key)
            RegCloseKey(key);
    }
    RegCloseKey(deep);
}

// A hive file that is a FIFO, socket, device or folder is refused at once (a
// FIFO without a writer hung the first registry call) and never replaced.
TEST_F(RegistryTest, HiveThatIsNoRegularFileIsRefusedAtOnce)
{
    dzt::test::TempDir dir;
    for (const auto& special : dzt::test::makeSpecialFiles(dir)) {
        SCOPED_TRACE(special.what);
        dzt::test::TempDir hives;
        // The hive's path is a link to the special file, so the check has to look at what the link
        // leads to. That the link is still there afterwards shows that nothing was renamed over
        // it.
        std::filesystem::create_symlink(special.path, hives / "HKEY_CURRENT_USER.reg");
        RegistryStore::instance().useFolder(hives.path());
        dzt::sys::DebugCapture capture;
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"K", &key), ERROR_CANTWRITE);
        EXPECT_TRUE(capture.contains(u"not a file: '"));
        EXPECT_TRUE(std::filesystem::is_symlink(hives / "HKEY_CURRENT_USER.reg"));
        // Takes the store off this folder before the folder's object goes out of scope at the end
        // of the round.
        RegistryStore::instance().useMemory();
    }
}
