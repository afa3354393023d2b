/*
 * Tests reading and writing of text files in their various encodings, along with small string
 * helpers. Most file tests write known bytes into a temporary folder, call a reader or writer, and
 * compare the text, the bytes on disk and the debug output. The same sample text in four encodings
 * runs through plain and scrambled reading, cut-off files and failing allocations. The tryRead
 * functions return an error object, while the dorStrUtil wrappers reduce it to false and a debug
 * line. Many tests count the entries of the folder, which relies on each test having a folder of
 * its own.
 */
#include "base/text/dorStrUtil.h"

#include "base/text/Scramble.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/Path.h"
#include "tests/testkit/AllocationFaults.h"
#include "tests/testkit/ErrorOrMatchers.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;
using dzt::test::TempDir;

namespace {

fs::path fixture(const char* name)
{
    // The fixtures lie in a folder beside the general test data, hence the step up to the parent.
    return dzt::test::dataDir().parent_path() / "text" / "data" / name;
}

std::u16string wide(const fs::path& p)
{
    return dzt::sys::fromFsPath(p);
}

// Takes the bytes by value because scrambleBytes works in place, so the caller's plain form stays
// usable for comparison.
std::string scrambled(std::string bytes)
{
    scrambleBytes(bytes);
    return bytes;
}

// Copies the list into a vector, which gtest can compare and print. GetNext moves the position on
// and sets it to null after the last entry.
std::vector<std::u16string> lines(const CStringList& list)
{
    std::vector<std::u16string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos).str());
    return out;
}

void fill(CStringList& list, std::initializer_list<const char16_t*> texts)
{
    for (const auto* t : texts)
        list.AddTail(CString(t));
}

std::u16string readText(const fs::path& p, int codePage, bool scramble = false)
{
    // The preset text makes a reader that reports success without filling the target show up as a
    // wrong result.
    CString text(u"unchanged");
    EXPECT_TRUE(dorStrUtil::readStringBufferFromFile(text, wide(p).c_str(), codePage, scramble));
    return text.str();
}

// The same text in each form a text file can take.
struct FileForm {
    const char* name;
    // The UTF-16 forms contain NUL bytes, so their literals need the s suffix; a plain C string
    // would end at the first one.
    std::string bytes;
};

// The euro sign tells the encodings apart: it is 0x80 in 1252, 0x20AC in UTF-16 and three bytes in
// UTF-8. The umlaut alone has the same value, 0xE4, in 1252 and UTF-16.
const std::u16string kFormText = u"Aä€\r\nzwei";

// The literals are split where a hex digit follows an escape, since "\xfeA" would be read as one
// longer escape.
const FileForm kForms[] = {
    { "utf-16le",
        "\xff\xfe"
        "A\0\xe4\0\xac\x20\r\0\n\0z\0w\0e\0i\0"s },
    { "utf-16be",
        "\xfe\xff"
        "\0A\0\xe4\x20\xac\0\r\0\n\0z\0w\0e\0i"s },
    { "utf-8",
        "\xef\xbb\xbf"
        "A\xc3\xa4\xe2\x82\xac\r\nzwei" },
    { "1252", "A\xe4\x80\r\nzwei" },
};

} // namespace

class dorStrUtilTest : public ::testing::Test {
protected:
    // Process-wide state is reset on both sides, so a test neither inherits anything from an
    // earlier one nor passes its own on.
    void SetUp() override { dzt::test::resetProcessState(); }
    void TearDown() override { dzt::test::resetProcessState(); }
    std::u16string path(const char* name) const { return wide(dir / name); }
    TempDir dir;
};

// Each form reads as the same text, plain and scrambled, and a byte-order mark wins over the
// code-page argument.
TEST_F(dorStrUtilTest, ReadsEveryFormPlainAndScrambled)
{
    for (const auto& form : kForms) {
        SCOPED_TRACE(form.name);
        // The 1252 form is the one without a mark, so there the code-page argument decides. All
        // five values of the inner loop must then read it as 1252, 65001 included.
        bool hasMark = std::string(form.name) != "1252";
        for (int cp : { -1, 0, 1252, 3332, 65001 }) {
            SCOPED_TRACE(cp);
            dzt::test::writeFileBytes(dir / "plain.txt", form.bytes);
            dzt::test::writeFileBytes(dir / "scrambled.txt", scrambled(form.bytes));
            EXPECT_EQ(readText(dir / "plain.txt", cp), kFormText);
            EXPECT_EQ(readText(dir / "scrambled.txt", cp, true), kFormText);
            EXPECT_EQ(dorStrUtil::hasByteOrderMark(path("plain.txt").c_str(), false), hasMark);
            // The flag has to match the file: the mark is looked for after the scrambling has been
            // undone.
            EXPECT_EQ(dorStrUtil::hasByteOrderMark(path("scrambled.txt").c_str(), true), hasMark);
        }
        if (hasMark) {
            dzt::test::writeFileBytes(dir / "plain.txt", form.bytes);
            // Any code page, even one that cannot be used, when the mark decides.
            for (int cp : { 3331, 850, 1251, 12345 })
                EXPECT_EQ(readText(dir / "plain.txt", cp), kFormText) << cp;
        }
    }
}

TEST_F(dorStrUtilTest, ReadsFixtures)
{
    EXPECT_EQ(readText(fixture("cp1252-umlauts.txt"), -1), u"Größe;Maß\r\n€ 5\r\n");
    EXPECT_EQ(readText(fixture("utf16be-mark.txt"), -1), u"Aä\r\nb");
    // The shift of scrambled files is fixed: files written by other programs depend on it.
    EXPECT_EQ(readText(fixture("scrambled-utf8-mark.txt"), -1, true), u"Größe\r\nWärme");
    EXPECT_TRUE(dorStrUtil::hasByteOrderMark(wide(fixture("scrambled-utf8-mark.txt")).c_str(), true));
    // Without the flag the scrambled bytes are compared as they are, and the mark is not
    // recognised.
    EXPECT_FALSE(dorStrUtil::hasByteOrderMark(wide(fixture("scrambled-utf8-mark.txt")).c_str(), false));
}

TEST_F(dorStrUtilTest, CodePageArgumentsOfReaders)
{
    // ä in 850 is 0x84, in 1252 0xE4; 0x84 in 1252 is „.
    dzt::test::writeFileBytes(dir / "f.txt", "\x84\xe4");
    EXPECT_EQ(readText(dir / "f.txt", -1), u"„ä");
    EXPECT_EQ(readText(dir / "f.txt", 3332), u"„ä");
    // 3331 reads like 850 and 3332 like 1252. The byte 0xE4 separates them: it is õ in 850, ä in
    // 1252 and д in 1251.
    EXPECT_EQ(readText(dir / "f.txt", 3331), u"äõ");
    EXPECT_EQ(readText(dir / "f.txt", 850), u"äõ");
    EXPECT_EQ(readText(dir / "f.txt", 1251), u"„д");
    // A UTF-8 file without mark read with 65001 is 1252 text.
    dzt::test::writeFileBytes(dir / "u.txt",
        "Gr\xc3\xb6\xc3\x9f"
        "e");
    // The two bytes of each non-ASCII letter come out as two characters: C3 B6 as Ã¶ and C3 9F as
    // ÃŸ.
    EXPECT_EQ(readText(dir / "u.txt", 65001), u"GrÃ¶ÃŸe");
}

TEST_F(dorStrUtilTest, UnusableCodePageOfReaderFails)
{
    dzt::test::writeFileBytes(dir / "f.txt", "abc");
    // The capture must exist before the failing call, or the message would be missed.
    dzt::sys::DebugCapture capture;
    CString text(u"unchanged");
    EXPECT_FALSE(dorStrUtil::readStringBufferFromFile(text, path("f.txt").c_str(), 12345, false));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(capture.contains(u"12345"));
}

// Damaged or missing files: the readers answer without crashing and keep the target.
struct DamagedFile {
    const char* fixture;
    std::u16string text;
};

// In the odd-length file the last byte has no partner and is dropped. Text ends at the first NUL,
// so nothing behind it is returned.
const DamagedFile kDamaged[] = {
    { "truncated-utf8-mark.txt", u"" },
    { "utf16le-odd-length.txt", u"Aä" },
    { "nul-inside.txt", u"before" },
};

TEST_F(dorStrUtilTest, ReadsDamagedFiles)
{
    for (const auto& row : kDamaged) {
        SCOPED_TRACE(row.fixture);
        EXPECT_EQ(readText(fixture(row.fixture), -1), row.text);
    }
    dzt::test::writeFileBytes(dir / "empty.txt", "");
    EXPECT_EQ(readText(dir / "empty.txt", -1), u"");
    CStringList list;
    fill(list, { u"old" });
    // An empty file is a success with no lines, and it still clears the old entries.
    EXPECT_TRUE(dorStrUtil::readStringListFromFile(list, path("empty.txt").c_str(), -1));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(dorStrUtil::hasByteOrderMark(path("empty.txt").c_str(), false));
    dzt::test::writeFileBytes(dir / "ff.txt", "\xff\xfe");
    EXPECT_FALSE(dorStrUtil::hasByteOrderMark(path("ff.txt").c_str(), false)); // shorter than 3 bytes
    // The reader does take these two bytes as a UTF-16 mark; read as 1252 they would give two
    // characters.
    EXPECT_EQ(readText(dir / "ff.txt", -1), u"");
}

// Every prefix of each form reads without failure (the cut part of a character at most
// becomes U+FFFD or drops).
TEST_F(dorStrUtilTest, EveryPrefixReadsCleanly)
{
    for (const auto& form : kForms) {
        SCOPED_TRACE(form.name);
        // The range includes length 0, the empty file, and the full length, the intact one.
        for (size_t n = 0; n <= form.bytes.size(); ++n) {
            dzt::test::writeFileBytes(dir / "p.txt", form.bytes.substr(0, n));
            TCHAR* buffer = nullptr;
            // On success the caller owns the buffer, even for an empty text, and frees it with
            // delete[].
            ASSERT_TRUE(dorStrUtil::readFileToBuffer(&buffer, path("p.txt").c_str(), -1, false)) << n;
            ASSERT_NE(buffer, nullptr);
            std::u16string text(buffer);
            delete[] buffer;
            // The one extra character leaves room for a replacement character from a cut sequence.
            EXPECT_LE(text.size(), kFormText.size() + 1) << n;
            CStringList list;
            // Here plain bytes are read as if scrambled. The text is then meaningless, but reading
            // must still succeed.
            EXPECT_TRUE(dorStrUtil::readStringListFromFile(list, path("p.txt").c_str(), -1, true)) << n;
        }
    }
}

TEST_F(dorStrUtilTest, MissingFileOrFolderFailsAndKeepsTarget)
{
    // The three paths stand for a file that does not exist, a folder and an empty name.
    for (const std::u16string& p : { path("missing.txt"), wide(dir.path()), std::u16string(u"") }) {
        SCOPED_TRACE(dzt::toUtf8(p));
        CString text(u"unchanged");
        EXPECT_FALSE(dorStrUtil::readStringBufferFromFile(text, p.c_str(), -1, false));
        EXPECT_EQ(text, u"unchanged");
        TCHAR* buffer = nullptr;
        EXPECT_FALSE(dorStrUtil::readFileToBuffer(&buffer, p.c_str(), -1, false));
        EXPECT_EQ(buffer, nullptr);
        CStringList list;
        fill(list, { u"old" });
        EXPECT_FALSE(dorStrUtil::readStringListFromFile(list, p.c_str(), -1, false));
        // Unlike the string, the list does not keep its old entries: it is emptied even when
        // reading fails.
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_FALSE(dorStrUtil::hasByteOrderMark(p.c_str(), false));
    }
    CString text;
    EXPECT_FALSE(dorStrUtil::readStringBufferFromFile(text, nullptr, -1, false));
}

struct ReadErrorCase {
    const char* what;
    const char* file; // below the test folder; null: no path at all
    const char* bytes; // written to the file first; null: nothing written
    int codePage;
    const char16_t* message; // the error's text, "%s" standing for the file's path
};

// The folder row has an empty file name, meaning the test folder itself, and the last row passes a
// null pointer instead of a path.
const ReadErrorCase kReadErrors[] = {
    { "missing", "missing.txt", nullptr, -1, u"cannot open '%s': No such file or directory" },
    { "folder", "", nullptr, -1, u"not a file: '%s': Is a directory" },
    { "unusable code page", "f.txt", "abc", 12345, u"code page 12345 cannot be used to read '%s'" },
    { "no path", nullptr, nullptr, -1, u"no file name" },
};

// The readers beneath the wrappers answer why a file could not be read, naming
// the file; the wrappers write that text to the debug output.
TEST_F(dorStrUtilTest, ReadErrorsNameTheFile)
{
    for (const auto& row : kReadErrors) {
        SCOPED_TRACE(row.what);
        std::u16string p = row.file ? path(row.file) : std::u16string();
        if (row.bytes)
            dzt::test::writeFileBytes(dir / row.file, row.bytes);
        // Joining the folder with an empty name would add a trailing separator, which would then
        // turn up in the expected message.
        if (row.file && !*row.file)
            p = wide(dir.path());
        std::u16string expected = row.message;
        if (auto at = expected.find(u"%s"); at != std::u16string::npos)
            expected.replace(at, 2, dzt::sys::toFsPath(p).u16string());
        const LPCTSTR arg = row.file ? p.c_str() : nullptr;
        auto text = dzt::text::tryReadTextFile(arg, row.codePage, false);
        ASSERT_TRUE(text.isError());
        EXPECT_EQ(text.error().message(), expected);
        EXPECT_EQ(text.error().line(), 0);
        EXPECT_EQ(text.error().offset(), -1);
        auto lines = dzt::text::tryReadTextLines(arg, row.codePage, false);
        ASSERT_TRUE(lines.isError());
        EXPECT_EQ(lines.error().message(), expected);
        if (row.file) {
            dzt::sys::DebugCapture capture;
            CStringList list;
            EXPECT_FALSE(dorStrUtil::readStringListFromFile(list, arg, row.codePage, false));
            // Comparing the whole vector also checks that the failure is reported once, with the
            // wrapper's prefix before the reader's message.
            EXPECT_EQ(capture.lines(), std::vector<std::u16string> { u"dorStrUtil: " + expected });
        }
    }
}

// Regression: a FIFO without a writer hung the readers. Only regular files are
// read; a device, FIFO, socket or folder is refused at once, naming it.
TEST_F(dorStrUtilTest, SpecialFilesAreRefusedAtOnce)
{
    for (const auto& special : dzt::test::makeSpecialFiles(dir)) {
        SCOPED_TRACE(special.what);
        const std::u16string p = wide(special.path);
        auto text = dzt::text::tryReadTextFile(p.c_str(), -1, false);
        ASSERT_TRUE(text.isError());
        // A match at position 0 means the message starts with this text; the kind of file that
        // follows differs from case to case.
        EXPECT_EQ(text.error().message().view().find(u"not a file: '" + p + u"': Is a "), 0u);
        CStringList list;
        EXPECT_FALSE(dorStrUtil::readStringListFromFile(list, p.c_str(), -1, false));
        EXPECT_FALSE(dorStrUtil::hasByteOrderMark(p.c_str(), false));
    }
}

TEST_F(dorStrUtilTest, FindsFilesWhateverTheirCase)
{
    fs::create_directory(dir / "Daten");
    dzt::test::writeFileBytes(dir / "Daten" / "Liste.TXT", "eins");
    // Both the folder and the file name differ in case from those on disk.
    EXPECT_EQ(readText(dir / "daten" / "liste.txt", -1), u"eins");
    // A write replaces the existing file instead of adding one beside it.
    EXPECT_TRUE(
        dorStrUtil::writeStringBufferToFile(u"zwei", (path("DATEN") + u"\\liste.txt").c_str(), false, 0, false));
    // The write used other cases and a backslash as separator, yet the content must arrive under
    // the original name, with no second entry in the folder.
    EXPECT_EQ(dzt::test::readFileBytes(dir / "Daten" / "Liste.TXT"), "zwei");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Daten"), {}), 1);
}

struct ListCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
};

// The rows fit the rule that up to two neighbouring CR or LF characters form one line end.
// "a\n\nb" therefore has no blank line, while in "a\n\r\nb" the first two characters end a and the
// third ends an empty line. A line end at the very end adds no further entry.
const ListCase kListCases[] = {
    { "blank line between CR LF", "a\r\n\r\nb", { u"a", u"", u"b" } },
    { "blank line between LF vanishes", "a\n\nb", { u"a", u"b" } },
    { "blank line between CR vanishes", "a\r\rb", { u"a", u"b" } },
    { "line end at the end", "a\r\nb\r\n", { u"a", u"b" } },
    { "CR LF pairs at the end", "a\r\n\r\n", { u"a", u"" } },
    { "starts with a line end", "\r\na", { u"", u"a" } },
    { "starts with LF", "\na", { u"", u"a" } },
    { "mixed", "a\n\r\nb\rc", { u"a", u"", u"b", u"c" } },
    { "no line end", "one", { u"one" } },
    { "stops at NUL", "a\r\nb\0c\r\nd"s, { u"a", u"b" } },
};

TEST_F(dorStrUtilTest, ReadStringListLineEnds)
{
    for (const auto& row : kListCases) {
        SCOPED_TRACE(row.name);
        dzt::test::writeFileBytes(dir / "l.txt", row.bytes);
        CStringList list;
        // The old entry shows that reading replaces the list's content instead of adding to it.
        fill(list, { u"old" });
        ASSERT_TRUE(dorStrUtil::readStringListFromFile(list, path("l.txt").c_str(), -1, false));
        EXPECT_EQ(lines(list), row.lines);
        // The reader beneath the wrapper must split the lines in exactly the same way.
        auto tried = dzt::text::tryReadTextLines(path("l.txt").c_str(), -1, false);
        ASSERT_FALSE(tried.isError());
        std::vector<std::u16string> triedLines;
        for (const CString& line : tried.value())
            triedLines.push_back(line.str());
        EXPECT_EQ(triedLines, row.lines);
    }
}

TEST_F(dorStrUtilTest, WriteStringBufferForms)
{
    // The last character lies outside the 16-bit range. It takes a surrogate pair in UTF-16 and
    // four bytes in UTF-8, and a code page without it gets one '?' for the pair, not two.
    const std::u16string text = u"Aä€\U0001F600";
    // With unicode set, -1 selects little-endian UTF-16 and 65001 selects UTF-8, both with a mark.
    // Without it the bytes carry no mark, 0 means 1252, and 850 also loses the euro sign.
    struct Row {
        bool unicode;
        int codePage;
        std::string bytes;
    } rows[] = {
        { true, -1,
            "\xff\xfe"
            "A\0\xe4\0\xac\x20\x3d\xd8\x00\xde"s },
        { true, 65001,
            "\xef\xbb\xbf"
            "A\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80" },
        { false, 1252, "A\xe4\x80?" },
        { false, 0, "A\xe4\x80?" },
        { false, 850, "A\x84??" },
        { false, 65001, "A\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.unicode) + " " + std::to_string(row.codePage));
        ASSERT_TRUE(
            dorStrUtil::writeStringBufferToFile(text.c_str(), path("w.txt").c_str(), row.unicode, row.codePage, false));
        EXPECT_EQ(dzt::test::readFileBytes(dir / "w.txt"), row.bytes);
        ASSERT_TRUE(
            dorStrUtil::writeStringBufferToFile(text.c_str(), path("s.txt").c_str(), row.unicode, row.codePage, true));
        EXPECT_EQ(dzt::test::readFileBytes(dir / "s.txt"), scrambled(row.bytes));
        // Reading back works for these rows because the mark overrides the 1252 passed here. The
        // other rows have no mark, and most have lost characters.
        if (row.unicode) {
            EXPECT_EQ(readText(dir / "w.txt", 1252), text);
            EXPECT_EQ(readText(dir / "s.txt", 1252, true), text);
        }
    }
}

TEST_F(dorStrUtilTest, WriteComposesBeforeCodePage)
{
    // 1252 has no combining diaeresis, so a and U+0308 must first be joined into ä, or the accent
    // would be lost.
    ASSERT_TRUE(dorStrUtil::writeStringBufferToFile(u"Wa\u0308rme", path("w.txt").c_str(), false, 1252, false));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "w.txt"), "W\xe4rme");
    // Unicode forms keep the text as it is.
    ASSERT_TRUE(dorStrUtil::writeStringBufferToFile(u"a\u0308", path("w.txt").c_str(), true, 65001, false));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "w.txt"),
        "\xef\xbb\xbf"
        "a\xcc\x88");
}

// Regression: an unusable code page used to truncate the file and report success.
TEST_F(dorStrUtilTest, WriteWithUnusableCodePageLeavesFileUntouched)
{
    // Some of these numbers are valid with the other flag: 1252 and 0 are usable without unicode,
    // and -1 is usable with it. The combination decides.
    struct Row {
        bool unicode;
        int codePage;
    } rows[] = { { true, 1252 }, { true, 0 }, { true, 12345 }, { false, 12345 }, { false, -1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.unicode) + " " + std::to_string(row.codePage));
        // Restored for each row, so that a file damaged by one row cannot hide or cause a failure
        // in the next.
        dzt::test::writeFileBytes(dir / "keep.txt", "old content");
        dzt::sys::DebugCapture capture;
        EXPECT_FALSE(
            dorStrUtil::writeStringBufferToFile(u"new", path("keep.txt").c_str(), row.unicode, row.codePage, false));
        EXPECT_EQ(dzt::test::readFileBytes(dir / "keep.txt"), "old content");
        EXPECT_TRUE(capture.contains(u"keep.txt"));
        // Checks that the name is really unused before the next call, which must not leave an
        // empty file behind either.
        EXPECT_FALSE(fs::exists(dir / "new.txt"));
        EXPECT_FALSE(
            dorStrUtil::writeStringBufferToFile(u"new", path("new.txt").c_str(), row.unicode, row.codePage, false));
        EXPECT_FALSE(fs::exists(dir / "new.txt"));
    }
}

TEST_F(dorStrUtilTest, FailedWriteKeepsOldFile)
{
    dzt::test::writeFileBytes(dir / "keep.txt", "old content");
    CStringList one;
    fill(one, { u"new" });
    // Provides one failure for each of the two writes to keep.txt that follow, one through the
    // string writer and one through the list writer.
    dzt::sys::failAtomicWritesForTests(2);
    EXPECT_FALSE(dorStrUtil::writeStringBufferToFile(u"new", path("keep.txt").c_str(), true, -1, false));
    EXPECT_FALSE(dorStrUtil::writeStringListToFile(one, path("keep.txt").c_str(), 65001));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "keep.txt"), "old content");
    // A single entry means that no half-written temporary file stays beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(dorStrUtil::writeStringBufferToFile(u"x", path("no/such/folder.txt").c_str(), true, -1, false));
}

TEST_F(dorStrUtilTest, WriteStringListForms)
{
    CStringList list;
    // The empty entry in the middle must survive as a bare CR LF. Every entry, the last included,
    // is closed by one.
    fill(list, { u"Größe", u"", u"€" });
    struct Row {
        int codePage;
        std::string bytes;
    } rows[] = {
        { 65001,
            "\xef\xbb\xbfGr\xc3\xb6\xc3\x9f"
            "e\r\n\r\n\xe2\x82\xac\r\n" },
        { 0,
            "Gr\xf6\xdf"
            "e\r\n\r\n\x80\r\n" },
        { -1, "\xff\xfeG\0r\0\xf6\0\xdf\0e\0\r\0\n\0\r\0\n\0\xac\x20\r\0\n\0"s },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        ASSERT_TRUE(dorStrUtil::writeStringListToFile(list, path("l.txt").c_str(), row.codePage));
        EXPECT_EQ(dzt::test::readFileBytes(dir / "l.txt"), row.bytes);
        CStringList back;
        // One argument suits all three files: two carry a mark, and the bytes written with 0 are
        // 1252, which -1 assumes for a file without a mark.
        ASSERT_TRUE(dorStrUtil::readStringListFromFile(back, path("l.txt").c_str(), -1));
        EXPECT_EQ(lines(back), lines(list));
    }
    ASSERT_TRUE(dorStrUtil::writeStringListToFile(CStringList(), path("l.txt").c_str(), -1));
    // An empty list still produces a file, holding nothing but the mark.
    EXPECT_EQ(dzt::test::readFileBytes(dir / "l.txt"), "\xff\xfe");
}

TEST_F(dorStrUtilTest, WriteStringListRefusesOtherCodePages)
{
    dzt::test::writeFileBytes(dir / "keep.txt", "old content");
    CStringList one;
    fill(one, { u"x" });
    // 1252 is refused by its number, although 0 makes the list writer produce 1252 bytes.
    EXPECT_FALSE(dorStrUtil::writeStringListToFile(one, path("keep.txt").c_str(), 1252));
    EXPECT_FALSE(dorStrUtil::writeStringListToFile(one, path("keep.txt").c_str(), 850));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "keep.txt"), "old content");
}

TEST_F(dorStrUtilTest, LongUtf8LineIsWrittenWhole)
{
    // The encoded line is twice as long as its character count, so space reckoned in characters
    // would hold only half of it.
    std::u16string line(30000, u'ä'); // 60,000 bytes in UTF-8
    CStringList list;
    list.AddTail(CString(line));
    ASSERT_TRUE(dorStrUtil::writeStringListToFile(list, path("long.txt").c_str(), 65001));
    CStringList back;
    ASSERT_TRUE(dorStrUtil::readStringListFromFile(back, path("long.txt").c_str(), -1));
    EXPECT_EQ(lines(back), std::vector<std::u16string> { line });
}

TEST_F(dorStrUtilTest, ToNumberText)
{
    // The comma turns into a point while existing points stay, so a thousands separator leaves two
    // points in the result. Blanks and units are dropped.
    EXPECT_EQ(dorStrUtil::toNumberText(u"1.234,5 m"), u"1.234.5");
    EXPECT_EQ(dorStrUtil::toNumberText(u"-12 °C"), u"-12");
    EXPECT_EQ(dorStrUtil::toNumberText(u"abc"), u"");
    EXPECT_EQ(dorStrUtil::toNumberText(u"١٢"), u""); // digits of other scripts are dropped
    EXPECT_EQ(dorStrUtil::toNumberText(nullptr), u"");
}

struct CutCase {
    const char16_t* text;
    char16_t c;
    const char16_t* leftOfLast;
    const char16_t* leftOfFirst;
    const char16_t* rightOfLast;
    const char16_t* rightOfFirst;
};

// When the character does not occur, the left-hand cuts give an empty text but the right-hand cuts
// give the whole one. In "\\x\\" the first and last occurrence sit at the ends, so left of the
// first and right of the last are empty.
const CutCase kCuts[] = {
    { u"a\\b\\c", u'\\', u"a\\b", u"a", u"c", u"b\\c" },
    { u"abc", u'\\', u"", u"", u"abc", u"abc" },
    { u"\\x\\", u'\\', u"\\x", u"", u"", u"x\\" },
    { u"", u'.', u"", u"", u"", u"" },
};

TEST_F(dorStrUtilTest, CutAtCharacter)
{
    for (const auto& row : kCuts) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_EQ(dorStrUtil::SubStrLeftFromLastOccurence(row.text, row.c), row.leftOfLast);
        EXPECT_EQ(dorStrUtil::SubStrLeftFromFirstOccurence(row.text, row.c), row.leftOfFirst);
        EXPECT_EQ(dorStrUtil::SubStrRightFromLastOccurence(row.text, row.c), row.rightOfLast);
        EXPECT_EQ(dorStrUtil::SubStrRightFromFirstOccurence(row.text, row.c), row.rightOfFirst);
    }
}

TEST_F(dorStrUtilTest, NarrowStringKeepsLowBytes)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    narrowString(buffer, u"aä€");
    // Four bytes are compared so that the terminator is checked too. The euro sign U+20AC shrinks
    // to its low byte 0xAC, without any code-page conversion.
    EXPECT_EQ(std::string(buffer, 4), "a\xe4\xac"s + '\0');
    narrowString(buffer, nullptr);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(dorStrUtilTest, DosToAnsiUmlauts)
{
    // The last two bytes, 0x80 and z, are not in the mapping and must come out unchanged.
    std::string dos = "\x81\x84\x8e\x94\x99\x9a\x9b\x9d\xab\xac\xe1\xf1\xf8\xfd\x80z";
    std::string ansi = "\xfc\xe4\xc4\xf6\xd6\xdc\xf8\xd8\xbd\xbc\xdf\xb1\xb0\xb2\x80z";
    std::string s = dos;
    dosToAnsiUmlauts(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(s, ansi);
    s = dos;
    dosToAnsiUmlauts(s.data(), 0);
    EXPECT_EQ(s, dos);
    s = dos;
    // The length limits the work: the first two bytes are converted and the rest keeps its DOS
    // codes.
    dosToAnsiUmlauts(s.data(), 2);
    EXPECT_EQ(s, "\xfc\xe4" + dos.substr(2));
    // A NUL ends the conversion before the given length does, so the third byte stays 0x81.
    s = "\x81\0\x81"s;
    dosToAnsiUmlauts(s.data(), 3);
    EXPECT_EQ(s, "\xfc\0\x81"s);
}

TEST_F(dorStrUtilTest, ReplaceAll)
{
    // Replacing runs from left to right and does not look at inserted text again: "aaa" becomes b
    // plus the remaining a, and turning "." into ".." comes to an end. An empty or null search
    // text leaves the string alone.
    struct Row {
        const char16_t* text;
        const char16_t* what;
        const char16_t* with;
        const char16_t* expected;
    } rows[] = {
        { u"aaa", u"aa", u"b", u"ba" },
        { u"a.b.c", u".", u"..", u"a..b..c" },
        { u"abc", u"", u"x", u"abc" },
        { u"abc", u"b", u"", u"ac" },
        { u"abc", u"x", u"y", u"abc" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        CString s(row.text);
        replaceAll(s, row.what, row.with);
        EXPECT_EQ(s, row.expected);
    }
    CString s(u"abc");
    replaceAll(s, nullptr, u"x");
    EXPECT_EQ(s, u"abc");
}

// Regression guard of the text readers when memory runs out: whichever allocation
// fails, the readers answer that memory ran out, naming the file, and give back
// all they took; the wrappers answer false.
TEST_F(dorStrUtilTest, OutOfMemoryIsAnErrorAtEveryAllocation)
{
    // The test needs its own operator new to make allocations fail, so it is skipped where that is
    // not in effect.
    if (!dzt::test::kAllocationFaults)
        GTEST_SKIP() << "the sanitizers' run-time keeps its own operator new";
    for (const auto& form : kForms) {
        for (bool scramble : { false, true }) {
            SCOPED_TRACE(std::string(form.name) + (scramble ? ", scrambled" : ""));
            const std::u16string p = path("f.txt");
            dzt::test::writeFileBytes(dir / "f.txt", scramble ? scrambled(form.bytes) : form.bytes);
            const std::string name = dzt::toUtf8(p);
            // Judges one run: if no allocation was made to fail the answer must be a success,
            // otherwise an error that names both the cause and the file.
            auto expectOutOfMemory = [&](const auto& answer, bool failed) {
                if (!failed) {
                    EXPECT_FALSE(answer.isError());
                    return;
                }
                ASSERT_TRUE(answer.isError());
                EXPECT_NE(dzt::test::describeError(answer.error()).find("out of memory"), std::string::npos);
                EXPECT_NE(dzt::test::describeError(answer.error()).find(name), std::string::npos);
            };
            // One undisturbed read comes first, so that allocations made once for caches are not
            // among those that are made to fail later.
            ASSERT_FALSE(dzt::text::tryReadTextLines(p.c_str(), 1252, scramble).isError()); // fills the caches
            // A count above 0 proves that allocations really were hit; with 0 the checks would
            // pass without testing anything.
            EXPECT_GT(dzt::test::everyAllocationFailing(
                          [&] { return dzt::text::tryReadTextFile(p.c_str(), 1252, scramble); }, expectOutOfMemory),
                0u);
            EXPECT_GT(dzt::test::everyAllocationFailing(
                          [&] { return dzt::text::tryReadTextLines(p.c_str(), 1252, scramble); }, expectOutOfMemory),
                0u);
            dzt::test::everyAllocationFailing(
                [&] {
                    TCHAR* buffer = nullptr;
                    const bool read = dorStrUtil::readFileToBuffer(&buffer, p.c_str(), 1252, scramble);
                    delete[] buffer;
                    // True when the two results agree: success with a buffer, or failure with a
                    // null pointer. Deleting a null buffer is harmless.
                    return read != (buffer == nullptr);
                },
                [&](bool consistent, bool) { EXPECT_TRUE(consistent); });
            dzt::test::everyAllocationFailing(
                [&] {
                    CStringList list;
                    const bool read = dorStrUtil::readStringListFromFile(list, p.c_str(), 1252, scramble);
                    // The sample text has two lines, so a successful read leaves entries in the
                    // list and a failed one must leave none.
                    return read != list.IsEmpty();
                },
                [&](bool consistent, bool) { EXPECT_TRUE(consistent); });
            dzt::sys::DebugCapture capture;
            CStringList list;
            // With the very first allocation failing, the wrapper must still get its message out,
            // and exactly once.
            EXPECT_FALSE(dzt::test::withAllocationFailing(
                1, [&] { return dorStrUtil::readStringListFromFile(list, p.c_str(), 1252, scramble); }));
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_NE(capture.lines()[0].find(u"out of memory"), std::u16string::npos);
            EXPECT_NE(capture.lines()[0].find(p), std::u16string::npos);
        }
    }
}

// Regression: a text file whose name is not UTF-8 could be neither read nor written.
TEST_F(dorStrUtilTest, FilesWhoseNamesAreNotUtf8AreReadAndWritten)
{
    // None of these names is valid UTF-8: 0xFF does not occur in it at all, and the 0xC3 in the
    // last name lacks its second byte.
    for (const std::string name : { "a\xFF.txt", "Gr\xF6\xDF" "e.txt", "x\xC3.txt" }) {
        SCOPED_TRACE(name);
        // The wide form has to carry the odd bytes so that converting it back leads to the same
        // file.
        const std::u16string p = wide(dir.path() / name);
        ASSERT_TRUE(dorStrUtil::writeStringBufferToFile(u"eins\r\nzwei", p.c_str(), true, 65001, false));
        // Read through the original byte name, which shows that the writer created the file under
        // exactly that name.
        EXPECT_EQ(dzt::test::readFileBytes(dir.path() / name), "\xEF\xBB\xBF" "eins\r\nzwei");
        CStringList list;
        ASSERT_TRUE(dorStrUtil::readStringListFromFile(list, p.c_str(), -1, false));
        EXPECT_EQ(lines(list), (std::vector<std::u16string> { u"eins", u"zwei" }));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
        // Removed so that the count of one entry also holds for the next name.
        fs::remove(dir.path() / name);
    }
}
