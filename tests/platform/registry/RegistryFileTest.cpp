/*
 * Checks the text form of a registry hive: single values are formatted, whole hives are read,
 * written and read again, and the results are compared as bytes or text. Tables of rows drive most
 * of the tests, with one fresh hive per row so that nothing carries over. Lines that cannot be
 * read come back as problems with a line number and stay in the hive for the next write. The last
 * tests cover refusal of a whole text, the limits on key depth and name length, and failing
 * memory.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/registry/Registry.h"
#include "tests/testkit/AllocationFaults.h"
#include "tests/testkit/ErrorOrMatchers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dzt::registry::RegistryHive;

namespace {

// Takes ints so that the rows can list values such as 0xff without a cast; each is cut to its low
// byte.
std::vector<BYTE> bytes(std::initializer_list<int> list)
{
    std::vector<BYTE> out;
    for (int b : list)
        out.push_back(static_cast<BYTE>(b));
    return out;
}

// Lays text out as registry data: low byte first, then the high byte, with a zero unit at the end
// unless told otherwise. "a" becomes 61,00,00,00.
std::vector<BYTE> utf16(std::u16string_view s, bool terminator = true)
{
    std::vector<BYTE> out;
    for (char16_t c : s) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminator) {
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// A value's type and raw data beside the one text form expected for them, used in both directions.
struct FormRow {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    const char* text;
};

// The readable forms are for data of exactly the regular shape: text with one terminator at its
// end, a dword of four bytes. Anything else falls back to hex with the type number in hex digits,
// so no byte is lost. The rows with inner zeros give a length because a plain literal would stop
// at the first zero. For the list, the helper's terminator supplies the closing zero unit after
// "two". Numbers are stored low byte first, so 0,0,0,0,1,0,0,80 reads as 8000000100000000.
const FormRow kForms[] = {
    { "text", REG_SZ, utf16(u"Kälte AG"), "sz:\"Kälte AG\"" },
    { "empty text", REG_SZ, utf16(u""), "sz:\"\"" },
    { "escapes", REG_SZ, utf16(u"a\\b\"c\nd\re\tf\x01g"), "sz:\"a\\\\b\\\"c\\nd\\re\\tf\\u0001g\"" },
    { "surrogate pair", REG_SZ, utf16(u"\U0001F600"), "sz:\"\xF0\x9F\x98\x80\"" },
    { "lone surrogate", REG_SZ, utf16(u"x\xD800y"), "sz:\"x\\ud800y\"" },
    { "expandable", REG_EXPAND_SZ, utf16(u"%TEMP%\\x"), "expand:\"%TEMP%\\\\x\"" },
    { "text without terminator", REG_SZ, utf16(u"ab", false), "hex(1):61,00,62,00" },
    { "text with inner terminator", REG_SZ, utf16(std::u16string(u"a\0b", 3)), "hex(1):61,00,00,00,62,00,00,00" },
    { "text of odd length", REG_SZ, bytes({ 0x41 }), "hex(1):41" },
    { "no data", REG_SZ, {}, "hex(1):" },
    { "list", REG_MULTI_SZ, utf16(std::u16string(u"one\0two\0", 8)), "multi:\"one\",\"two\"" },
    { "empty list", REG_MULTI_SZ, utf16(u""), "multi:" },
    { "list without final terminator", REG_MULTI_SZ, utf16(u"one"), "hex(7):6f,00,6e,00,65,00,00,00" },
    { "dword", REG_DWORD, bytes({ 42, 0, 0, 0 }), "dword:0000002a" },
    { "dword of three bytes", REG_DWORD, bytes({ 1, 2, 3 }), "hex(4):01,02,03" },
    { "qword", REG_QWORD, bytes({ 0, 0, 0, 0, 1, 0, 0, 0x80 }), "qword:8000000100000000" },
    { "binary", REG_BINARY, bytes({ 0, 0xff, 0x20 }), "hex:00,ff,20" },
    { "empty binary", REG_BINARY, {}, "hex:" },
    { "other type", 0x1234, bytes({ 7 }), "hex(1234):07" },
    { "none", REG_NONE, {}, "hex(0):" },
};

} // namespace

// Every value has one text form, and that text reads back to the same bytes.
TEST(RegistryFileTest, EveryValueFormReadsBackByteForByte)
{
    // Formatting is compared with the row first, then the row's own text is read back, so a
    // mistake made alike in writer and reader cannot hide.
    for (const auto& row : kForms) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(dzt::registry::formatValueData(row.type, row.data), row.text);
        RegistryHive hive;
        std::string text = std::string("[K]\n\"v\"=") + row.text + "\n";
        auto problems = dzt::registry::readHiveText(text, hive);
        EXPECT_TRUE(problems.empty());
        // The key was written as K and the value as v. Looking them up in the other case checks
        // that names match regardless of case.
        auto* key = hive.root.findSubkey(u"k");
        ASSERT_NE(key, nullptr);
        const auto* value = key->findValue(u"V");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, row.type);
        EXPECT_EQ(value->data, row.data);
    }
}

TEST(RegistryFileTest, WrittenHiveReadsBackTheSame)
{
    RegistryHive hive;
    // Making the path adds the keys in between too, and they get sections of their own in the text
    // although they hold no values.
    auto* env = hive.root.addSubkey(u"Software")->addSubkey(u"Dorvan GmbH")->addSubkey(u"Env");
    env->setValue(u"", REG_SZ, utf16(u"default"));
    env->setValue(u"Lang", REG_SZ, utf16(u"de"));
    // A value really named @ must stay apart from the default value, whose name is empty: the
    // first is written in quotes, the second as a bare @.
    env->setValue(u"@", REG_DWORD, bytes({ 1, 0, 0, 0 }));
    hive.root.addSubkey(u"Empty");
    hive.root.setValue(u"atRoot", REG_BINARY, bytes({ 9 }));
    std::string text = dzt::registry::writeHiveText(hive, u"HKEY_CURRENT_USER");
    // Empty was added after Software but stands before it in the text, so the order of the keys
    // does not follow the order of adding. Values keep their order here: "Lang" comes before "@".
    EXPECT_EQ(text,
        "; dztbase registry hive HKEY_CURRENT_USER\n"
        "\n[]\n\"atRoot\"=hex:09\n"
        "\n[Empty]\n"
        "\n[Software]\n"
        "\n[Software\\Dorvan GmbH]\n"
        "\n[Software\\Dorvan GmbH\\Env]\n@=sz:\"default\"\n\"Lang\"=sz:\"de\"\n\"@\"=dword:00000001\n");
    RegistryHive again;
    EXPECT_TRUE(dzt::registry::readHiveText(text, again).empty());
    EXPECT_EQ(dzt::registry::writeHiveText(again, u"HKEY_CURRENT_USER"), text);
}

// A line the reader cannot take and the exact message it must give.
struct BrokenRow {
    const char* line;
    const char* message;
};

// Most rows break one rule of the line's grammar. The dword has nine hex digits where 32 bits hold
// eight, and hex bytes need two digits each, so 1,2 fails. An empty list entry is refused because
// in the stored data it would read as the end of the list.
const BrokenRow kBroken[] = {
    { "\"a\"=sz:\"open", "text without closing quote" },
    { "\"a\"=sz:x", "text value without quotes" },
    { "\"a\"=sz:\"x\" y", "characters after the text" },
    { "\"a\"=dword:123456789", "bad dword number" },
    { "\"a\"=qword:", "bad qword number" },
    { "\"a\"=hex:1,2", "bad hex bytes" },
    { "\"a\"=hex(zz):00", "bad type number" },
    { "\"a\"=multi:\"x\" \"y\"", "list entries not separated by ','" },
    { "\"a\"=multi:\"\"", "empty list entry" },
    { "\"a\"=float:1", "unknown value type 'float'" },
    { "\"a\" sz:\"x\"", "'=' missing after the value name" },
    { "\"a\"=\"x\"", "value without type" },
    { "\"a\\q\"=sz:\"x\"", "bad value name: unknown escape \\q" },
    { "\"a\"=sz:\"\\u12\"", "bad \\u escape" },
    { "a=sz:\"x\"", "neither a section nor a value" },
    { "[Open", "section without closing ']'" },
};

// Each unreadable line is reported with its number and kept for the next write.
TEST(RegistryFileTest, UnreadableLinesAreReportedAndKept)
{
    for (const auto& row : kBroken) {
        SCOPED_TRACE(row.line);
        RegistryHive hive;
        std::string text = std::string("[K]\n\"ok\"=dword:00000001\n") + row.line + "\r\n";
        auto problems = dzt::registry::readHiveText(text, hive);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, 3);
        EXPECT_EQ(problems[0].message, row.message);
        auto* key = hive.root.findSubkey(u"K");
        ASSERT_NE(key, nullptr);
        // One bad line must not cost the good value before it.
        EXPECT_NE(key->findValue(u"ok"), nullptr);
        // The search includes the line feeds on both sides, so the line has to come back whole,
        // and with a plain LF in place of its CR LF.
        EXPECT_NE(
            dzt::registry::writeHiveText(hive, u"H").find(std::string("\n") + row.line + "\n"), std::string::npos);
    }
}

// The line reader beneath gives up on each of those lines with the line's number.
TEST(RegistryFileTest, LineReaderErrorsNameTheLine)
{
    for (const auto& row : kBroken) {
        SCOPED_TRACE(row.line);
        // The line reader sees a single line and cannot know its place, so the caller passes the
        // number, here 7, and it must turn up in the error.
        auto line = dzt::registry::tryReadHiveLine(row.line, 7);
        ASSERT_TRUE(line.isError());
        EXPECT_EQ(line.error().message(), CString(row.message));
        EXPECT_EQ(line.error().line(), 7);
        EXPECT_EQ(line.error().toString(), u"line 7: " + dzt::fromUtf8(row.message));
    }
    // Blanks outside the brackets are dropped, but the blank inside the second key name belongs to
    // it. The path comes back already split at the backslash.
    auto section = dzt::registry::tryReadHiveLine(" [Software\\Dorvan GmbH] ", 1);
    ASSERT_FALSE(section.isError());
    EXPECT_TRUE(section.value().isSection);
    EXPECT_EQ(section.value().keyPath, (std::vector<std::u16string> { u"Software", u"Dorvan GmbH" }));
    // Blanks around '=' are allowed, and a dword may have fewer than eight digits: 2a is 42,
    // stored as 2a,00,00,00.
    auto value = dzt::registry::tryReadHiveLine("\"n\" = dword:2a", 2);
    ASSERT_FALSE(value.isError());
    EXPECT_FALSE(value.value().isSection);
    EXPECT_EQ(value.value().name, u"n");
    EXPECT_EQ(value.value().type, REG_DWORD);
    EXPECT_EQ(value.value().data, bytes({ 42, 0, 0, 0 }));
}

// A line end and the name under which a failure reports it.
struct LineEndRow {
    const char* what;
    const char* end;
};

// LF comes first because the first row's output becomes the measure for the others.
const LineEndRow kLineEnds[] = {
    { "LF", "\n" },
    { "CR LF", "\r\n" },
    { "CR", "\r" },
    { "CR CR LF", "\r\r\n" },
};

// Regression: a hive whose lines end in CR alone read as one comment line, and
// the next write kept only the new key. Every line end gives the same hive.
TEST(RegistryFileTest, EveryLineEndEndsALine)
{
    std::string expected;
    for (const auto& row : kLineEnds) {
        SCOPED_TRACE(row.what);
        const std::string e = row.end;
        // The lines are comment, section, value, broken, blank, section, value. The final value
        // has no line end, so the end of the text must close a line too.
        const std::string text = "; dztbase registry hive H" + e + "[Software\\A]" + e + "\"v\"=dword:00000001" + e
            + "broken" + e + e + "[B]" + e + "@=sz:\"x\"";
        RegistryHive hive;
        auto problems = dzt::registry::readHiveText(text, hive);
        ASSERT_EQ(problems.size(), 1u);
        // The broken line is the fourth. If CR CR LF counted as two line ends it would be the
        // seventh.
        EXPECT_EQ(problems[0].line, 4);
        auto* software = hive.root.findSubkey(u"Software");
        auto* a = software ? software->findSubkey(u"A") : nullptr;
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->findValue(u"v"), nullptr);
        // The kept line must not hold a leftover carriage return, or the written texts would
        // differ between the rows.
        EXPECT_EQ(a->keptLines(), std::vector<std::string> { "broken" });
        auto* b = hive.root.findSubkey(u"B");
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->findValue(u""), nullptr);
        const std::string written = dzt::registry::writeHiveText(hive, u"H");
        if (expected.empty())
            expected = written;
        // The writer uses one kind of line end whatever was read, so the four texts must be
        // identical.
        EXPECT_EQ(written, expected);
    }
}

// A whole text with one mistake in it, and the line where that mistake must be reported.
struct PlaceRow {
    const char* text;
    const char* message;
    int line;
};

// Line numbers count every line, blank lines and comments included; CR CR LF is one line end.
const PlaceRow kPlaces[] = {
    { "; hive\n\n[K]\n\"a\"=dword:1\n\"b\"=sz:x\n", "text value without quotes", 5 },
    { "\"a\"=dword:1\n[K]\n", "value before the first section", 1 },
    { "[K]\r\r\n\r\n# note\n@=hex:zz\r\n", "bad hex bytes", 4 },
    { "[K]\n\"a\"=dword:1\n[L\n", "section without closing ']'", 3 },
};

TEST(RegistryFileTest, ProblemsStandAtTheirLine)
{
    for (const auto& row : kPlaces) {
        SCOPED_TRACE(row.text);
        RegistryHive hive;
        auto problems = dzt::registry::readHiveText(row.text, hive);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].message, row.message);
        EXPECT_EQ(problems[0].line, row.line);
    }
}

// Regression guard for the reader: no prefix of a valid file may crash it or lose the lines before the cut.
TEST(RegistryFileTest, EveryPrefixOfAValidFileReadsCleanly)
{
    // The text holds an escaped quote, a list, a number and hex bytes, so that cuts fall inside
    // each of these forms.
    const std::string text
        = "[A\\B]\n@=sz:\"x\\\"y\"\n\"n\"=multi:\"p\",\"q\"\n\"d\"=dword:0000002a\n[C]\n\"h\"=hex:01,02\n";
    // The loop runs from the empty text up to and including the full one.
    for (size_t n = 0; n <= text.size(); ++n) {
        RegistryHive hive;
        // Problems are not checked, because a cut in the middle of a line may leave it broken. It
        // may also leave a shorter line that is still valid, since dwords with few digits are
        // accepted.
        dzt::registry::readHiveText(text.substr(0, n), hive);
        std::string written = dzt::registry::writeHiveText(hive, u"H");
        RegistryHive again;
        dzt::registry::readHiveText(written, again);
        // Whatever the first read made of the cut line, a value or a kept line, the second pass
        // has to write the same text again.
        EXPECT_EQ(dzt::registry::writeHiveText(again, u"H"), written) << "prefix of " << n;
    }
}

// The file reader refuses a text of which nothing could be taken, naming the
// file; a text without lines, or with only the writer's first line, is an empty hive.
TEST(RegistryFileTest, TextWithNothingReadableIsRefused)
{
    struct Row {
        const char* text;
        bool refused;
    };
    // Comments alone lead to refusal, but a single section or even one unreadable line is enough
    // to be accepted. The first row uses CR alone, so its two comments must be seen as two lines.
    const Row rows[] = {
        { "; a\r; b\r", true },
        { "# only\n", true },
        { "", false },
        { " \r\n", false },
        { "; dztbase registry hive HKEY_CURRENT_USER\n", false },
        { "; a\n[K]\n", false },
        { "; a\ngarbage\n", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RegistryHive hive;
        // The hive starts with an old key, which must be gone afterwards whether the text was
        // accepted or refused: reading replaces the contents and does not merge.
        hive.root.addSubkey(u"Stale");
        // Starts at the other reason, so the check below passes only if the call really set it.
        auto refusal = dzt::registry::HiveRefusal::OutOfMemory;
        auto read = dzt::registry::tryReadHiveText(row.text, "/x/H.reg", hive, &refusal);
        EXPECT_EQ(read.isError(), row.refused);
        EXPECT_EQ(hive.root.findSubkey(u"Stale"), nullptr);
        if (row.refused) {
            EXPECT_EQ(refusal, dzt::registry::HiveRefusal::NothingReadable);
            EXPECT_THAT(read, dzt::test::IsErrorAtLine("'/x/H.reg' holds no key, value", 0));
            EXPECT_TRUE(hive.root.subkeys().empty());
        }
    }
}

namespace {

// Joins the given number of equal names with backslashes: 3 levels of length 1 give k\k\k, and 0
// levels give an empty path.
std::string deepPath(std::size_t levels, std::size_t nameLength = 1)
{
    std::string path;
    for (std::size_t i = 0; i < levels; ++i) {
        // The separator goes before each name but the first, so the path neither starts nor ends
        // with one.
        if (i)
            path += '\\';
        path += std::string(nameLength, 'k');
    }
    return path;
}

} // namespace

// Regression: a section 20,000 keys deep became a file of 400 MB on the next
// write, every key above it written as a full path. A section beyond the
// registry's limits stays one broken line.
TEST(RegistryFileTest, SectionsBeyondTheLimitsAreKeptAsTheyAre)
{
    struct Row {
        const char* what;
        std::string path;
        const char* message; // null: read
    };
    // Both limits are tested on either side: 512 levels are read and 513 are not, a name of 255
    // characters is read and one of 256 is not. The 20,000 levels show that the size of the output
    // stays in hand.
    const Row rows[] = {
        { "512 levels", deepPath(512), nullptr },
        { "513 levels", deepPath(513), "key path deeper than 512 levels" },
        { "20,000 levels", deepPath(20000), "key path deeper than 512 levels" },
        { "a name of 255 characters", deepPath(2, 255), nullptr },
        { "a name of 256 characters", "a\\" + std::string(256, 'n'), "key name longer than 255 characters" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string section = "[" + row.path + "]";
        // The refused section stands between a good section and a value, to show where that value
        // goes.
        const std::string text = "[K]\n" + section + "\n\"v\"=dword:00000001\n";
        RegistryHive hive;
        auto problems = dzt::registry::readHiveText(text, hive);
        const std::string written = dzt::registry::writeHiveText(hive, u"H");
        if (!row.message) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        ASSERT_EQ(problems.size(), 2u);
        EXPECT_EQ(problems[0].line, 2);
        EXPECT_EQ(problems[0].message, row.message);
        // The output may grow just in proportion to the input. With 20,000 levels the text has
        // 40,025 bytes, so the bound is 80,150.
        EXPECT_LT(written.size(), 2 * text.size() + 100);
        // Section and value must stay next to each other in the output. Apart, the value would
        // land under another key at the next read.
        EXPECT_NE(written.find(section + "\n\"v\"=dword:00000001\n"), std::string::npos);
    }
}

// Regression guard of the hive reader when memory runs out: whichever
// allocation fails, it answers that memory ran out, naming the file, with the
// hive empty and all it took given back.
TEST(RegistryFileTest, OutOfMemoryIsAnErrorAtEveryAllocation)
{
    if (!dzt::test::kAllocationFaults)
        GTEST_SKIP() << "the sanitizers' run-time keeps its own operator new";
    // The text mixes a comment, a value before the first section, a list, a broken line and nested
    // keys, so that memory is taken in many different places of the reader.
    const std::string text = "; note\n\"orphan\"=dword:1\n[Software\\A]\n@=sz:\"x\"\n\"n\"=multi:\"p\",\"q\"\nbroken\n"
                             "[Software\\B\\C]\n\"h\"=hex:01,02\n";
    const std::string file = "/x/HKEY_CURRENT_USER.reg";
    // Carries the results out of the run by value. The hive is gone when the action returns, so
    // everything it held has been given back before the answer is checked.
    struct Answer {
        bool error;
        std::string message;
        dzt::registry::HiveRefusal refusal;
        bool empty;
    };
    const std::size_t made = dzt::test::everyAllocationFailing(
        [&] {
            RegistryHive hive;
            // Starts at the reason not expected here, so a failure that forgets to set it is
            // noticed.
            auto refusal = dzt::registry::HiveRefusal::NothingReadable;
            auto read = dzt::registry::tryReadHiveText(text, file, hive, &refusal);
            // The hive is examined right after the call, while it still exists. Both the keys and
            // the preamble must be empty, because a half-read hive written back would lose data.
            return Answer { read.isError(), read.isError() ? dzt::test::describeError(read.error()) : "", refusal,
                hive.root.subkeys().empty() && hive.preamble.empty() };
        },
        [&](const Answer& answer, bool failed) {
            // A run with no failing allocation must succeed, although the text has an orphan value
            // and a broken line: those are problems of single lines and not an error of the read.
            EXPECT_EQ(answer.error, failed) << answer.message;
            if (!failed)
                return;
            EXPECT_EQ(answer.message, "out of memory reading '" + file + "'");
            EXPECT_EQ(answer.refusal, dzt::registry::HiveRefusal::OutOfMemory);
            EXPECT_TRUE(answer.empty);
        });
    // Guards the test itself: a low count would mean that hardly any allocation was made to fail.
    EXPECT_GT(made, 10u);
}
