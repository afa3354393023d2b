/*
 * Checks conversion between byte strings in a numbered code page and UTF-16 text, through encode
 * and decode and through the Win32-shaped calls MultiByteToWideChar and WideCharToMultiByte. Most
 * tests walk tables of code page, text and bytes. Mappable text must match exactly in both
 * directions, characters a code page lacks must turn into a substitute and set the lossy flag, and
 * malformed bytes must turn into U+FFFD and set the invalid flag. An unusable code page gives
 * nullopt or a count of 0, not substitutes. The last test runs conversions on eight threads at
 * once.
 */
#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

// One text that every code page below can hold, in each of them.
const std::u16string kCommonText = u"A§°±µ«»©¬¶";

// The UTF-16 rows hold a NUL byte in each unit, so they are written with the s suffix. From a
// plain literal the string would end at the first NUL: after one byte in the little-endian row,
// and empty in the big-endian one.
struct Encoded {
    unsigned codePage;
    std::string bytes;
};

// In the Windows code pages listed here the ten characters have bytes equal to their Unicode
// values, § being U+00A7 and byte A7. Code page 850 puts them elsewhere (§ is F5), and UTF-8 needs
// two bytes for each but the A (§ is C2 A7), so a conversion that copies bytes through fails
// against those rows.
const Encoded kCommon[] = {
    { 1250, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 1251, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 1252, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 1253, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 1254, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 1257, "\x41\xa7\xb0\xb1\xb5\xab\xbb\xa9\xac\xb6" },
    { 850, "\x41\xf5\xf8\xf1\xe6\xae\xaf\xb8\xaa\xf4" },
    { dzt::sys::CP_UTF8, "A\xc2\xa7\xc2\xb0\xc2\xb1\xc2\xb5\xc2\xab\xc2\xbb\xc2\xa9\xc2\xac\xc2\xb6" },
    { dzt::sys::CP_UTF16LE, "A\0\xa7\0\xb0\0\xb1\0\xb5\0\xab\0\xbb\0\xa9\0\xac\0\xb6\0"s },
    { dzt::sys::CP_UTF16BE, "\0A\0\xa7\0\xb0\0\xb1\0\xb5\0\xab\0\xbb\0\xa9\0\xac\0\xb6"s },
};

// A hex escape swallows any hex digits that follow it, so a d or e after one is written as \x64 or
// \x65. The CP_ACP and CP_OEMCP rows show what these aliases stand for: ö is F6 through the first,
// as in 1252, and 94 through the second, as in 850.
struct Specific {
    unsigned codePage;
    std::u16string text;
    std::string bytes;
};

// Letters only that code page has.
const Specific kSpecific[] = {
    { 1250, u"Łódź Šč", "\xa3\xf3\x64\x9f\x20\x8a\xe8" },
    { 1251, u"Привет", "\xcf\xf0\xe8\xe2\xe5\xf2" },
    { 1252, u"Größe €‰", "\x47\x72\xf6\xdf\x65\x20\x80\x89" },
    { 1253, u"Ωμέγα", "\xd9\xec\xdd\xe3\xe1" },
    { 1254, u"İğş", "\xdd\xf0\xfe" },
    { 1257, u"Ąž ā", "\xc0\xfe\x20\xe2" },
    { 850, u"Größe ½", "\x47\x72\x94\xe1\x65\x20\xab" },
    { dzt::sys::CP_ACP, u"Größe €", "\x47\x72\xf6\xdf\x65\x20\x80" },
    { dzt::sys::CP_OEMCP, u"Größe", "\x47\x72\x94\xe1\x65" },
};

} // namespace

// Every encoding converted to every other gives exactly the other's bytes.
TEST(CodePageTest, EveryEncodingToEveryOther)
{
    // Ten rows give 100 conversions, each with UTF-16 in the middle: byte F5 of 850 decodes to
    // U+00A7, which then encodes to A7 for 1252 and to C2 A7 for UTF-8.
    for (const auto& from : kCommon) {
        auto text = dzt::sys::decode(from.bytes, from.codePage);
        ASSERT_TRUE(text) << from.codePage;
        EXPECT_EQ(*text, kCommonText) << from.codePage;
        for (const auto& to : kCommon) {
            SCOPED_TRACE(std::to_string(from.codePage) + " -> " + std::to_string(to.codePage));
            // Starts as true, so encode has to write false itself; a flag it left alone would fail
            // the check below.
            bool lossy = true;
            auto bytes = dzt::sys::encode(*text, to.codePage, &lossy);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(*bytes, to.bytes);
            EXPECT_FALSE(lossy);
        }
    }
}

TEST(CodePageTest, LettersOfEachCodePage)
{
    for (const auto& row : kSpecific) {
        SCOPED_TRACE(row.codePage);
        // Each direction is held against the table on its own. A plain round trip would miss a
        // decoding error that an equal encoding error cancels out.
        EXPECT_EQ(dzt::sys::decode(row.bytes, row.codePage), row.text);
        EXPECT_EQ(dzt::sys::encode(row.text, row.codePage), row.bytes);
        // A detour through UTF-8 must keep the letters, so encoding them again gives the row's own
        // bytes.
        auto utf8 = dzt::sys::encode(row.text, dzt::sys::CP_UTF8);
        ASSERT_TRUE(utf8);
        auto back = dzt::sys::decode(*utf8, dzt::sys::CP_UTF8);
        ASSERT_TRUE(back);
        EXPECT_EQ(dzt::sys::encode(*back, row.codePage), row.bytes);
    }
}

// Every defined byte of a single-byte code page survives decoding and encoding again.
TEST(CodePageTest, EveryByteRoundTrips)
{
    for (unsigned cp : { 1250u, 1251u, 1252u, 1253u, 1254u, 1257u, 850u }) {
        SCOPED_TRACE(cp);
        // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would
        // not end. Byte 0 is left out.
        for (int b = 1; b < 256; ++b) {
            std::string in(1, static_cast<char>(b));
            bool invalid = false;
            auto text = dzt::sys::decode(in, cp, &invalid);
            ASSERT_TRUE(text);
            // One byte gives one unit, whether it is defined or replaced. The check has to stop
            // the test on failure, since the first unit is read below.
            ASSERT_EQ(text->size(), 1u) << b;
            // An undefined byte such as AA in 1253 decodes to U+FFFD. That no longer tells which
            // byte it was, so there is nothing to encode back.
            if (invalid) {
                EXPECT_EQ((*text)[0], u'\xFFFD') << b;
                continue;
            }
            EXPECT_EQ(dzt::sys::encode(*text, cp), in) << b;
        }
    }
}

TEST(CodePageTest, UndefinedControlBytesOfWindowsCodePagesRoundTrip)
{
    // 0x81 has no letter in 1252; Windows reads it as U+0081 and writes it back.
    bool invalid = true;
    // The flag goes in as true and must come out false. The 1253 call below reuses it and must set
    // it again, so both directions of the flag are covered.
    EXPECT_EQ(dzt::sys::decode("\x81\x8d", 1252, &invalid), u"\x0081\x008d");
    EXPECT_FALSE(invalid);
    EXPECT_EQ(dzt::sys::encode(u"\x0081", 1252), "\x81");
    // A byte outside that range without a letter is invalid.
    EXPECT_EQ(dzt::sys::decode("a\xaa", 1253, &invalid), u"a\xFFFD");
    EXPECT_TRUE(invalid);
}

TEST(CodePageTest, SurrogatePairThroughUnicodeForms)
{
    // U+1F600 lies above U+FFFF and takes two units, D83D and DE00, which makes four with x and y.
    // The little-endian row stores them as 3D D8 00 DE, the big-endian row as D8 3D DE 00.
    const std::u16string text = u"x\U0001F600y";
    ASSERT_EQ(text.size(), 4u);
    const Encoded forms[] = {
        { dzt::sys::CP_UTF8, "x\xf0\x9f\x98\x80y" },
        { dzt::sys::CP_UTF16LE, "x\0\x3d\xd8\x00\xdey\0"s },
        { dzt::sys::CP_UTF16BE, "\0x\xd8\x3d\xde\x00\0y"s },
    };
    for (const auto& from : forms) {
        EXPECT_EQ(dzt::sys::decode(from.bytes, from.codePage), text) << from.codePage;
        for (const auto& to : forms) {
            SCOPED_TRACE(std::to_string(from.codePage) + " -> " + std::to_string(to.codePage));
            auto mid = dzt::sys::decode(from.bytes, from.codePage);
            ASSERT_TRUE(mid);
            EXPECT_EQ(dzt::sys::encode(*mid, to.codePage), to.bytes);
        }
    }
    // An 8-bit code page gives one "?" for the whole character.
    bool lossy = false;
    EXPECT_EQ(dzt::sys::encode(text, 1252, &lossy), "x?y");
    EXPECT_TRUE(lossy);
}

// The substitute in bytes depends on the code page: "?" in the 8-bit and multi-byte ones, and EF
// BF BD, which is U+FFFD in UTF-8, for CP_UTF8.
struct Unmappable {
    unsigned codePage;
    std::u16string text;
    std::string bytes;
};

// A row mixes characters that map with ones that don't, to show that the neighbours survive: in
// 1251 ä becomes "?" while П still gives CF. The D800 literal is split because the b after it
// would be read as another hex digit.
const Unmappable kUnmappable[] = {
    { 1252, u"Łx", "?x" },
    { 1251, u"äП", "?\xcf" },
    { 850, u"€5", "?5" },
    { 1252,
        u"a\xD800"
        u"b",
        "a?b" }, // lone surrogate
    { dzt::sys::CP_UTF8, u"a\xDC00", "a\xef\xbf\xbd" }, // lone surrogate in UTF-8
    { 932, u"日本€", "\x93\xfa\x96\x7b?" }, // a multi-byte code page through iconv
    { 932, u"Łx", "?x" },
};

TEST(CodePageTest, UnmappableCharactersBecomeSubstitute)
{
    for (const auto& row : kUnmappable) {
        SCOPED_TRACE(row.codePage);
        // A row whose code page is not available on this system is passed over and does not fail
        // the test.
        if (!dzt::sys::isCodePageAvailable(row.codePage))
            continue;
        bool lossy = false;
        EXPECT_EQ(dzt::sys::encode(row.text, row.codePage, &lossy), row.bytes);
        // The expected flag is read off the bytes. This works because no row has a "?" or U+FFFD
        // in its source text; a row with a genuine one would need its own expected value.
        bool expectLossy
            = row.bytes.find('?') != std::string::npos || row.bytes.find("\xef\xbf\xbd") != std::string::npos;
        EXPECT_EQ(lossy, expectLossy);
    }
}

struct Invalid {
    unsigned codePage;
    std::string bytes;
    std::u16string text;
};

// The number of U+FFFD follows from how far a sequence was valid. E2 82 is a good beginning that
// breaks off, so it counts once. In C0 AF, ED A0 80 and F4 90 80 80 the second byte cannot follow
// the first, so each byte counts by itself, giving two, three and four.
const Invalid kInvalid[] = {
    { dzt::sys::CP_UTF8,
        "a\xff"
        "b",
        u"a\xFFFD"
        "b" },
    { dzt::sys::CP_UTF8, "a\xc3", u"a\xFFFD" }, // cut at the end
    { dzt::sys::CP_UTF8,
        "\xe2\x82"
        "x",
        u"\xFFFD"
        "x" }, // one U+FFFD for the cut sequence
    { dzt::sys::CP_UTF8, "\xc0\xaf", u"\xFFFD\xFFFD" }, // overlong
    { dzt::sys::CP_UTF8, "\xed\xa0\x80", u"\xFFFD\xFFFD\xFFFD" }, // encoded surrogate
    { dzt::sys::CP_UTF8, "\xf4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD" }, // above U+10FFFF
    { dzt::sys::CP_UTF16LE, "a\0b"s, u"a\xFFFD" }, // half a unit
    { 932, "\x93\xfa\x93", u"日\xFFFD" }, // multi-byte cut at the end
    { 932, "\x80x", u"\xFFFDx" },
};

TEST(CodePageTest, InvalidBytesBecomeReplacementCharacter)
{
    for (const auto& row : kInvalid) {
        SCOPED_TRACE(row.codePage);
        if (!dzt::sys::isCodePageAvailable(row.codePage))
            continue;
        bool invalid = false;
        EXPECT_EQ(dzt::sys::decode(row.bytes, row.codePage, &invalid), row.text);
        // No row encodes a real U+FFFD, so one in the expected text means that bytes were replaced
        // and the flag must be set.
        EXPECT_EQ(invalid, row.text.find(u'\xFFFD') != std::u16string::npos);
    }
}

TEST(CodePageTest, UnknownCodePageIsUnusable)
{
    for (unsigned cp : { 12345u, 2u, 1u << 30 }) {
        SCOPED_TRACE(cp);
        EXPECT_FALSE(dzt::sys::isCodePageAvailable(cp));
        // nullopt keeps an unusable code page apart from a conversion with an empty result. The
        // Win32 calls below answer 0 although their buffers have room for the single character, so
        // size is not the cause.
        EXPECT_EQ(dzt::sys::encode(u"a", cp), std::nullopt);
        EXPECT_EQ(dzt::sys::decode("a", cp), std::nullopt);
        char16_t w[4];
        char a[4];
        EXPECT_EQ(MultiByteToWideChar(cp, 0, "a", 1, w, 4), 0);
        EXPECT_EQ(WideCharToMultiByte(cp, 0, u"a", 1, a, 4, nullptr, nullptr), 0);
    }
    EXPECT_TRUE(dzt::sys::isCodePageAvailable(CP_ACP));
    EXPECT_TRUE(dzt::sys::isCodePageAvailable(CP_UTF8));
    // Both numbers are fixed expectations, and the CP_ACP and CP_OEMCP rows of kSpecific rest on
    // them.
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 850u);
}

TEST(CodePageTest, ComposeNfc)
{
    EXPECT_EQ(dzt::sys::composeNfc(u"Gro\u0308\u00dfe"), u"Größe");
    EXPECT_EQ(dzt::sys::composeNfc(u"A\u030a"), u"Å");
    EXPECT_EQ(dzt::sys::composeNfc(u"plain"), u"plain");
    EXPECT_EQ(dzt::sys::composeNfc(u""), u"");
    // A mark that composes with nothing stays.
    EXPECT_EQ(dzt::sys::composeNfc(u"q\u0308"), u"q\u0308");
    EXPECT_EQ(dzt::sys::composeNfc(u"\u212B"), u"Å"); // a singleton: the Angstrom sign
    // Composing can lengthen a text: this character is two units going in and four coming out, so
    // the result's size can't be bounded by the input's.
    EXPECT_EQ(dzt::sys::composeNfc(u"\U0001D15E"), u"\U0001D157\U0001D165"); // excluded from composition
    EXPECT_TRUE(dzt::sys::isNfc(u"Größe € ΑΩ"));
    // A combining mark alone does not make a text fail. With q it has nothing to compose into,
    // whereas o with the same mark below has ö.
    EXPECT_TRUE(dzt::sys::isNfc(u"q\u0308"));
    EXPECT_FALSE(dzt::sys::isNfc(u"o\u0308"));
    EXPECT_FALSE(dzt::sys::isNfc(u"\u212B"));
}

// The Win32 entry points follow the Win32 size and terminator conventions.
TEST(CodePageTest, MultiByteToWideCharConventions)
{
    // The literal is split so that the e is not taken as a third digit of \xdf. The text is five
    // bytes in 1252.
    const char* text = "Gr\xf6\xdf"
                       "e";
    // A null buffer of size 0 asks for the size needed. Length -1 reads up to the NUL and counts
    // it, giving 6; an explicit length of 5 counts just those bytes.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, text, -1, nullptr, 0), 6); // with the terminator
    EXPECT_EQ(MultiByteToWideChar(1252, 0, text, 5, nullptr, 0), 5);
    char16_t buf[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, buf, 8), 6);
    EXPECT_EQ(std::u16string(buf), u"Größe");
    // Five units would hold the letters but not the terminator, and the call then fails with 0
    // instead of cutting the text short. A null source and a length of 0 fail the same way below.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, text, -1, buf, 5), 0); // too small
    EXPECT_EQ(MultiByteToWideChar(1252, 0, nullptr, 3, buf, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, text, 0, buf, 8), 0);
    // The same two bytes fail as a whole under MB_ERR_INVALID_CHARS and give "a" plus U+FFFD
    // without it.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xff", 2, buf, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xff", 2, buf, 8), 2);
    EXPECT_EQ(buf[1], u'\xFFFD');
    // Composition of a decomposed UTF-8 text.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "o\xcc\x88", 3, buf, 8), 1);
    // The three bytes decode to two units, o and U+0308 (CC 88), and composing them leaves one.
    EXPECT_EQ(buf[0], u'ö');
}

TEST(CodePageTest, WideCharToMultiByteConventions)
{
    char buf[16] = {};
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"Größe", -1, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"Größe", -1, buf, 16, nullptr, nullptr), 6);
    EXPECT_EQ(std::string(buf),
        "Gr\xf6\xdf"
        "e");
    // An explicit length adds no terminator, so five bytes are needed here and four are too few.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"Größe", 5, buf, 4, nullptr, nullptr), 0);
    // Decomposed letters are composed before an 8-bit code page sees them.
    EXPECT_EQ(WideCharToMultiByte(1252, WC_COMPOSITECHECK, u"o\u0308", 2, buf, 16, nullptr, nullptr), 1);
    // Compared with a char literal because char may be signed: F6 is then -10 and would not equal
    // the int 0xf6.
    EXPECT_EQ(buf[0], '\xf6');
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"aŁ", 2, buf, 16, "#", &used), 2);
    EXPECT_EQ(std::string(buf, 2), "a#");
    EXPECT_TRUE(used);
    // used is still TRUE from the call before, so this one has to clear it.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"ab", 2, buf, 16, nullptr, &used), 2);
    EXPECT_FALSE(used);
    // UTF-8 takes no default character.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buf, 16, nullptr, &used), 0);
    // The flag makes a lone surrogate fail the call, where encode puts EF BF BD in its place.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xD800", 2, buf, 16, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"ä", 1, buf, 16, nullptr, nullptr), 2);
}

// Conversions share cached tables and per-thread iconv descriptors: threads converting at once
// all get their own exact results.
TEST(CodePageTest, ConvertsOnManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Atomic because every thread may add to it; it is read once all of them have been joined.
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 8; ++t) {
        // t is captured by value, as the loop changes its own t while the thread may still be
        // starting. wrong can be taken by reference because the joins come before its scope ends.
        threads.emplace_back([t, &wrong] {
            struct Job {
                unsigned codePage;
                std::u16string text;
            };
            // The table needs one job for each t from 0 to 7. Raising the thread count without
            // adding a job would index past its end.
            const Job jobs[] = { { 1250, kCommonText }, { 1251, kCommonText }, { 1253, kCommonText },
                { 1257, kCommonText }, { 850, kCommonText }, { 932, u"日本語のテキスト" }, { 936, u"中文文本" },
                { CP_UTF8, u"x\U0001F600" } };
            const Job& job = jobs[t];
            if (!dzt::sys::isCodePageAvailable(job.codePage))
                return;
            for (int i = 0; i < 200; ++i) {
                auto bytes = dzt::sys::encode(job.text, job.codePage);
                // A failed encode becomes nullopt, which does not equal the job's text, so it is
                // counted as wrong along with a failed decode.
                auto text = bytes ? dzt::sys::decode(*bytes, job.codePage) : std::nullopt;
                if (text != job.text)
                    ++wrong;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}
