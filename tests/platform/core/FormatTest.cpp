/*
 * Checks the printf-style formatter behind formatW, formatA and CString::Format. Tables cover
 * integer and floating conversions; separate tests cover infinities, locale, string arguments, and
 * format strings that do not match their arguments. Expected texts are exact, including padding
 * and sign.
 */
#include "platform/core/CString.h"
#include "platform/core/Format.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using dzt::formatW;

struct IntRow {
    const char16_t* fmt;
    // Passed as 64 bits in each row, so the size prefix alone decides how much is read. With %hd,
    // 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
    long long value;
    const char16_t* expected;
};

const IntRow intRows[] = {
    {u"%d", 42, u"42"},
    {u"%5d|", -42, u"  -42|"},
    {u"%-5d|", 42, u"42   |"},
    {u"%05d", -42, u"-0042"},
    {u"%+d", 7, u"+7"},
    {u"% d", 7, u" 7"},
    {u"%x", 255, u"ff"},
    {u"%#X", 255, u"0XFF"},
    {u"%08X", 0xBF000000ll, u"BF000000"},
    {u"%o", 8, u"10"},
    {u"%u", -1, u"4294967295"},
    {u"%d", 0x100000005ll, u"5"}, // %d reads 32 bits
    {u"%I64d", 0x100000005ll, u"4294967301"},
    {u"%lld", -5000000000ll, u"-5000000000"},
    {u"%.3d", 5, u"005"},
    {u"%hd", 70000, u"4464"},
};

TEST(FormatTest, IntegerConversionsTable)
{
    for (const auto& row : intRows) {
        SCOPED_TRACE(dzt::toUtf8(row.fmt));
        EXPECT_EQ(formatW(row.fmt, row.value), row.expected);
    }
}

struct DoubleRow {
    const char16_t* fmt;
    double value;
    const char16_t* expected;
};

// Exact ties go to the even digit, so 2.5 with no decimals gives 2. %g turns to exponent form
// below an exponent of -4 or from the precision upwards: 0.0001 stays plain, 1e-5 does not, and
// 123456789 has exponent 8 against the default precision of 6.
const DoubleRow doubleRows[] = {
    {u"%f", 1.5, u"1.500000"},
    {u"%.2f", 2.345, u"2.35"},  // 2.345 is stored just above
    {u"%.0f", 2.5, u"2"},
    {u"%8.3f|", -3.14159, u"  -3.142|"},
    {u"%e", 12345.678, u"1.234568e+04"},
    {u"%g", 0.0001, u"0.0001"},
    {u"%g", 1e-5, u"1e-05"},
    {u"%g", 1e20, u"1e+20"},
    {u"%g", 123456789.0, u"1.23457e+08"},
    {u"%.10g", 0.1, u"0.1"},
    {u"%G", 1e-10, u"1E-10"},
    {u"%g", -0.0, u"-0"},
    {u"%#.0f", 3.0, u"3."},
    {u"%010.2f", -1.5, u"-000001.50"},
};

TEST(FormatTest, FloatingConversionsTable)
{
    for (const auto& row : doubleRows) {
        SCOPED_TRACE(dzt::toUtf8(row.fmt));
        EXPECT_EQ(formatW(row.fmt, row.value), row.expected);
    }
}

TEST(FormatTest, InfinityAndNan)
{
    EXPECT_EQ(formatW(u"%g", -std::numeric_limits<double>::infinity()), u"-inf");
    EXPECT_EQ(formatW(u"%F", std::numeric_limits<double>::infinity()), u"INF");
    EXPECT_EQ(formatW(u"%f", std::numeric_limits<double>::quiet_NaN()), u"nan");
}

// Numbers do not follow the user's locale.
TEST(FormatTest, DecimalPointUnderCommaLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    // A setlocale call that fails leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(formatW(u"%.2f %g", 1.25, 0.5), u"1.25 0.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// MSVC wide printf: %s is wide, %S narrow, %c a wide unit.
TEST(FormatTest, MsvcStringMeaning)
{
    CString name(u"Wand");
    EXPECT_EQ(formatW(u"FEHLER (%s) in", name), u"FEHLER (Wand) in");
    EXPECT_EQ(formatW(u"%S|%c|%C", "Raum", u'ß', 'x'), u"Raum|ß|x");
    // Precision cuts before width pads: xyz becomes xy, then four spaces fill it up to six.
    EXPECT_EQ(formatW(u"[%-6s][%6.2s]", u"ab", u"xyz"), u"[ab    ][    xy]");
    EXPECT_EQ(formatW(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
    // In the narrow formatter the two letters swap roles: %s is narrow and %S wide.
    EXPECT_EQ(dzt::formatA("%s and %S", "narrow", u"wide"), "narrow and wide");
}

// A conversion without its argument formats as nothing and reads nothing.
TEST(FormatTest, MissingArgumentsAndOddConversions)
{
    EXPECT_EQ(formatW(u"a%db%sc"), u"abc");
    EXPECT_EQ(formatW(u"100%% %d%", 5), u"100% 5%");
    // Each star takes its width from the arguments ahead of the value: 4 and 1 print a
    // right-aligned 1, 3 and 2 a left-aligned 2.
    EXPECT_EQ(formatW(u"%*d|%-*d|", 4, 1, 3, 2), u"   1|2  |");
    EXPECT_EQ(formatW(u"%.*f", 1, 2.25), u"2.2");
    // %n prints nothing but uses up its argument; otherwise %d would receive the null pointer
    // instead of 3.
    EXPECT_EQ(formatW(u"%n%d", nullptr, 3), u"3");
    // An unknown conversion is copied as it stands and takes no argument, so the 3 is left for %d.
    EXPECT_EQ(formatW(u"%y%d", 3), u"%y3");
}

TEST(FormatTest, ConversionScan)
{
    // A star counts as an int argument of its own, so %*.*f yields d, d and f, while %% yields
    // nothing.
    EXPECT_EQ(dzt::formatConversions(u"%d of %s, 100%% %*.*f"), u"dsdd" u"f");
    EXPECT_EQ(dzt::formatConversions(u"no conversions %%"), u"");
}

TEST(FormatTest, CStringFormatAndAppend)
{
    CString s;
    s.Format(u"%s%08X.a$pro", u"proj", 0x1Fu);
    EXPECT_EQ(s, u"proj0000001F.a$pro");
    s.AppendFormat(u" %d", 2);
    EXPECT_EQ(s, u"proj0000001F.a$pro 2");
}
