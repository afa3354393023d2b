/*
 * Checks message texts whose placeholders, such as 1!%s, name an argument by number and give its
 * printf conversion. An argument carries a type beside its raw value or text, and the type decides
 * which conversions fit. CPositionalMessage parses the text, takes its arguments through setArg
 * and joins everything in format; formatPositionalMessage does the work for one argument. A text
 * without placeholders is then used as a whole as the format of that argument.
 */
#include "base/text/CPositionalMessage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The value's bytes are copied to the start of the 8-byte store, and only the type tells how to
// read them back. T must therefore match the type: R4 needs a float such as 0.5f, R8 a double.
template<class T> CMessageArg arg(MessageArgType type, T value)
{
    static_assert(sizeof(T) <= 8);
    CMessageArg a;
    a.type = static_cast<WORD>(type);
    std::memcpy(a.value, &value, sizeof value);
    return a;
}

CMessageArg textArg(LPCTSTR text)
{
    CMessageArg a;
    a.type = static_cast<WORD>(MessageArgType::WideText);
    a.text = text;
    return a;
}

// A default-constructed argument stands for one that was not passed.
CMessageArg none()
{
    return CMessageArg();
}

std::string show(const CString& s)
{
    return s.toUtf8();
}

struct OneArgCase {
    const char* name;
    const char16_t* text;
    CMessageArg arg;
    const char16_t* expected;
};

// Values are brought to the width of the conversion: 4000000000 under %d wraps to 4000000000 -
// 4294967296 = -294967296, and %x of the double 1.0 shows its low 32 bits, which are all zero.
// When parsing ends early, placeholders parsed before are still replaced wherever their exact text
// occurs, so the second 1!%d behind the flag is filled while 3!%d stays.
const OneArgCase kPlaceholderCases[] = {
    { "text", u"Datei 1!%s fehlt", textArg(u"a.pro"), u"Datei a.pro fehlt" },
    { "narrow conversion of a wide text", u"<1!%S>", textArg(u"\u00E4"), u"<\u00E4>" },
    { "width and precision", u"[1!%5.2f]", arg(MessageArgType::R8, 3.14159), u"[ 3.14]" },
    { "float widened", u"1!%g", arg(MessageArgType::R4, 0.5f), u"0.5" },
    { "int", u"1!%d Fehler", arg(MessageArgType::I4, -7), u"-7 Fehler" },
    { "int with i", u"1!%i", arg(MessageArgType::Int, 12), u"12" },
    { "short widened", u"1!%d", arg(MessageArgType::I2, std::int16_t(-5)), u"-5" },
    { "unsigned short widened", u"1!%d", arg(MessageArgType::UI2, std::uint16_t(65535)), u"65535" },
    { "unsigned as u", u"1!%u", arg(MessageArgType::UI4, 4000000000u), u"4000000000" },
    { "unsigned as d", u"1!%d", arg(MessageArgType::UInt, 4000000000u), u"-294967296" },
    { "hex of an int", u"1!%x/1!%X", arg(MessageArgType::I4, 255), u"ff/FF" },
    { "hex of a double's low bits", u"1!%x", arg(MessageArgType::R8, 1.0), u"0" },
    { "char of an int", u"1!%c", arg(MessageArgType::I4, 0x41), u"A" },
    { "placeholder twice", u"1!%s und 1!%s", textArg(u"x"), u"x und x" },
    // A conversion that does not take the type gives empty text.
    { "8-bit for d", u"<1!%d>", arg(MessageArgType::I1, std::int8_t(3)), u"<>" },
    { "number for s", u"<1!%s>", arg(MessageArgType::I4, 3), u"<>" },
    { "int for f", u"<1!%f>", arg(MessageArgType::I4, 3), u"<>" },
    { "double for d", u"<1!%d>", arg(MessageArgType::R8, 3.0), u"<>" },
    // Only argument 1 passes the export: every other number becomes empty text.
    { "second argument missing", u"1!%s hat 2!%d Fehler", textArg(u"Raum"), u"Raum hat  Fehler" },
    { "first argument missing", u"<2!%s|1!%d>", arg(MessageArgType::I4, 4), u"<|4>" },
    { "no argument at all", u"a 1!%d b", none(), u"a  b" },
    // A flag ends the parsing; the rest keeps its placeholders, bar repeats of parsed ones.
    { "flag ends parsing", u"1!%d, 2!%-5d, 3!%d, 1!%d", arg(MessageArgType::I4, 1), u"1, 2!%-5d, 3!%d, 1" },
    { "number 9 ends parsing", u"1!%d 9!%d", arg(MessageArgType::I4, 1), u"1 9!%d" },
    { "number 0 ends parsing", u"1!%d 0!%d", arg(MessageArgType::I4, 1), u"1 0!%d" },
    { "unfinished placeholder", u"1!%d 2!%5.", arg(MessageArgType::I4, 1), u"1 2!%5." },
};

TEST(CPositionalMessageTest, FillsPlaceholdersByConversionAndType)
{
    for (const auto& row : kPlaceholderCases) {
        SCOPED_TRACE(row.name);
        CString out(u"stale");
        CString& answer = formatPositionalMessage(out, row.text, row.arg);
        // The returned reference is the output string itself, so a caller can use the call
        // directly as an expression.
        EXPECT_EQ(&answer, &out);
        EXPECT_EQ(show(out), show(CString(row.expected)));
    }
}

// Here 8-bit types fit %d, %u, %x and %c, although 8-bit for %d gives empty text in a placeholder.
// A signed byte is widened with its sign, so -1 in hex gives ffffffff. Two conversions, or a star
// width, would read an argument that was not passed, so such a text is shown unchanged.
const OneArgCase kWholeTextCases[] = {
    { "64-bit float", u"Wert: %.2f m", arg(MessageArgType::R8, 3.14159), u"Wert: 3.14 m" },
    { "32-bit float", u"Wert %f", arg(MessageArgType::R4, 2.5f), u"Wert 2.500000" },
    { "int with a percent sign", u"%d%%", arg(MessageArgType::I4, 5), u"5%" },
    { "signed byte", u"%d", arg(MessageArgType::I1, std::int8_t(-3)), u"-3" },
    { "unsigned byte", u"%u", arg(MessageArgType::UI1, std::uint8_t(200)), u"200" },
    { "signed byte in hex", u"%x", arg(MessageArgType::I1, std::int8_t(-1)), u"ffffffff" },
    { "char", u"[%c]", arg(MessageArgType::UI1, std::uint8_t('A')), u"[A]" },
    { "text", u"Datei %s", textArg(u"b.pro"), u"Datei b.pro" },
    // Anything but one fitting conversion is shown as it stands.
    { "no conversion", u"100%% sicher", arg(MessageArgType::I4, 1), u"100% sicher" },
    { "two conversions", u"%d von %d", arg(MessageArgType::I4, 1), u"%d von %d" },
    { "text conversion for a number", u"%s!", arg(MessageArgType::I4, 1), u"%s!" },
    { "number conversion for a text", u"%d", textArg(u"x"), u"%d" },
    { "star width reads a second argument", u"%*d", arg(MessageArgType::I4, 1), u"%*d" },
    { "pointer", u"%p", arg(MessageArgType::I4, 1), u"%p" },
    { "plain text", u"Fertig", arg(MessageArgType::I4, 1), u"Fertig" },
    // No argument or one of an unlisted type gives empty text.
    { "no argument", u"Fertig", none(), u"" },
    { "unlisted type", u"%d", arg(MessageArgType(7), 1.0), u"" },
};

TEST(CPositionalMessageTest, TextWithoutPlaceholdersIsTheFormatOfTheFirstArgument)
{
    for (const auto& row : kWholeTextCases) {
        SCOPED_TRACE(row.name);
        CString out(u"stale");
        formatPositionalMessage(out, row.text, row.arg);
        EXPECT_EQ(show(out), show(CString(row.expected)));
    }
}

TEST(CPositionalMessageTest, ArgumentsFollowTheirNumbersWhateverTheOrder)
{
    // Numbers in the text start at 1 and setArg indexes at 0, so index 1 fills 2!%s. The value
    // 12.25 lies exactly between two results and goes to the even digit, 12.2; width 5 adds the
    // second blank.
    CPositionalMessage message(u"2!%s: 1!%d von 3!%5.1f");
    message.setArg(0, arg(MessageArgType::I4, 5));
    message.setArg(1, textArg(u"Heizung"));
    message.setArg(2, arg(MessageArgType::R8, 12.25));
    EXPECT_EQ(show(message.format()), "Heizung: 5 von  12.2");
    // After formatting, arg(0) describes the first placeholder in the text, not argument 1. It
    // therefore holds 2!%s and the text that was set at index 1.
    EXPECT_EQ(show(message.arg(0).placeholder), "2!%s");
    EXPECT_EQ(show(message.arg(0).formatted), "Heizung");
}

TEST(CPositionalMessageTest, ParsesEightPlaceholdersAndNoMore)
{
    // The eight slots are used up at 8!%d. What follows has other conversions, so it is no repeat
    // of a parsed placeholder and stays as written.
    CPositionalMessage message(u"1!%d2!%d3!%d4!%d5!%d6!%d7!%d8!%d|8!%x|1!%u");
    for (int i = 0; i < 8; ++i)
        message.setArg(i, arg(MessageArgType::I4, i + 1));
    // Indexes outside 0 to 7 are ignored; the value 99 must not turn up in the result.
    message.setArg(-1, arg(MessageArgType::I4, 99));
    message.setArg(8, arg(MessageArgType::I4, 99));
    EXPECT_EQ(show(message.format()), "12345678|8!%x|1!%u");
}

TEST(CPositionalMessageTest, MissingSlotsBetweenPassedOnesBecomeEmpty)
{
    CPositionalMessage message(u"[1!%d][2!%d][3!%d]");
    // Index 1 is skipped on purpose: its placeholder becomes empty text, and the argument behind
    // it still reaches its own number.
    message.setArg(0, arg(MessageArgType::I4, 1));
    message.setArg(2, arg(MessageArgType::I4, 3));
    EXPECT_EQ(show(message.format()), "[1][][3]");
}

TEST(CPositionalMessageTest, NumbersIgnoreTheUserLocale)
{
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    CString placeholder, whole;
    // Both ways of formatting are covered, the placeholder and the whole text as format, since
    // each must write a point where the German locale has a comma.
    formatPositionalMessage(placeholder, u"1!%5.2f m", arg(MessageArgType::R8, 3.14159));
    formatPositionalMessage(whole, u"%g m", arg(MessageArgType::R4, 2.5f));
    // The locale is put back before the checks so that a failure does not leave it changed for
    // later tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(show(placeholder), " 3.14 m");
    EXPECT_EQ(show(whole), "2.5 m");
}

} // namespace
