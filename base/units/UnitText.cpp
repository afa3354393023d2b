/*
 * Evaluates typed unit expressions and writes numbers as decimal, fraction or feet-and-inch text.
 * ExpressionReader is a recursive-descent parser that holds one token ahead, puts in the + and *
 * that people leave out, and asks the evaluator or the setting's callbacks for names. Input
 * callers take the result as a display-unit number and convert it to the base unit afterwards;
 * formatting for display converts first and then picks the layout. A failure at any depth fails
 * the whole text, so no partial number leaves the reader.
 */
#include "base/units/UnitText.h"

#include "base/units/ResultRing.h"
#include "base/units/dorUnitEvaluator.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

dorUnitEvaluator::~dorUnitEvaluator() = default;

namespace dzt::units {

namespace {

// Runs of a number and of a name are cut to these lengths; the rest of the run is consumed.
constexpr std::size_t kNumberRun = 29;
constexpr std::size_t kNameRun = 260;
// Brackets and signs nest at most this deep; deeper input is refused, not a deep recursion.
constexpr int kMaxDepth = 200;
// A hexadecimal run of more digits does not fit 32 bits.
constexpr std::size_t kMaxHexDigits = 8;

// The operator and bracket tokens have their own character codes as values, so read() can cast a
// character straight to a Token; a new single-character token needs the same.
enum Token : int {
    kNumber = 0,
    kEnd = 1,
    kError = 59,
    kFeet = '\'',
    kOpen = '(',
    kClose = ')',
    kTimes = '*',
    kPlus = '+',
    kMinus = '-',
    kDivide = '/',
    kPower = '^',
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isBlankText(const TCHAR* text)
{
    for (const TCHAR* p = text; *p; ++p)
        if (!isBlank(*p) && *p != u'\n')
            return false;
    return true;
}

// The decimal number at the start of the run (digits, one point, digits), as
// far as it forms one; 0 when none.
double leadingDecimal(std::string_view run)
{
    std::size_t end = 0;
    while (end < run.size() && run[end] >= '0' && run[end] <= '9')
        ++end;
    if (end < run.size() && run[end] == '.') {
        ++end;
        while (end < run.size() && run[end] >= '0' && run[end] <= '9')
            ++end;
    }
    double value = 0;
    std::from_chars(run.data(), run.data() + end, value, std::chars_format::fixed);
    return value;
}

// The expression language of unit input, read one token at a time.
class ExpressionReader {
public:
    ExpressionReader(const TCHAR* text, const dorUnitSetting& setting, dorUnitEvaluator* evaluator, bool convertNames)
        : m_cursor(text)
        , m_setting(setting)
        , m_evaluator(evaluator)
        , m_convertNames(convertNames)
    {
    }

    bool evaluate(double& out)
    {
        advance();
        const double value = expression();
        // The parser stops at the first token it cannot use, so anything but kEnd here means
        // unread text, as in "2 )". An overflow to infinity or a NaN from pow is refused as well,
        // and out is written only on success.
        if (m_failed || m_token != kEnd || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }

private:
    void advance()
    {
        // read() looks at the token before the one it is fetching, so m_previous may change only
        // after it returns.
        m_token = read();
        m_previous = m_token;
    }

    Token read()
    {
        for (;;) {
            while (isBlank(*m_cursor))
                ++m_cursor;
            const char16_t c = *m_cursor;
            if (c == 0)
                return kEnd;
            if (c == u'\n' || c == u';')
                return kError;
            // Two apostrophes must be tested before one, or an inch mark would be read as two foot
            // marks.
            if (c == u'\'') {
                // The inch mark is no token.
                if (m_cursor[1] == u'\'') {
                    m_cursor += 2;
                    continue;
                }
                ++m_cursor;
                return kFeet;
            }
            if (c == u'(') {
                // 2(3+4) is 2*(3+4): the bracket is read again after the "*".
                if (m_previous == kNumber)
                    return kTimes;
                ++m_cursor;
                return kOpen;
            }
            if (c == u')' || c == u'*' || c == u'+' || c == u'/' || c == u'^') {
                ++m_cursor;
                return static_cast<Token>(c);
            }
            // After the dropped separator m_previous is still kFeet, so the 3 of 5'-3 gets its
            // implied plus and the text is 5*12 + 3 = 63.
            if (c == u'-') {
                ++m_cursor;
                // The separator of 5'-3.
                if (m_previous == kFeet)
                    continue;
                return kMinus;
            }
            if (c == u',' || c == u'.') {
                if (!isDigit(m_cursor[1]))
                    return kError;
                return numberOrImpliedPlus();
            }
            if (isDigit(c))
                return numberOrImpliedPlus();
            return name();
        }
    }

    Token numberOrImpliedPlus()
    {
        // 1 1/2 is 1 + 1/2, 5'3 is 5' + 3: the number is read after the "+".
        if (m_previous == kNumber || m_previous == kFeet)
            return kPlus;
        // Commas become points, so 1,5 and 1.5 are the same and there is no grouping of thousands.
        // Collecting x as well lets 0x10 arrive as one run and give 16.
        std::string run;
        for (; isDigit(*m_cursor) || *m_cursor == u',' || *m_cursor == u'.' || *m_cursor == u'x'
             || *m_cursor == u'X';
             ++m_cursor) {
            if (run.size() < kNumberRun)
                run.push_back(*m_cursor == u',' ? '.' : static_cast<char>(*m_cursor));
        }
        if (run.size() >= 2 && run[0] == '0' && (run[1] == 'x' || run[1] == 'X')) {
            std::uint32_t value = 0;
            std::size_t digits = 0;
            for (std::size_t i = 2; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i, ++digits)
                value = value * 16 + static_cast<std::uint32_t>(run[i] - '0');
            if (digits > kMaxHexDigits)
                return kError;
            m_number = value;
            return kNumber;
        }
        m_number = leadingDecimal(run);
        return kNumber;
    }

    // Takes any character that no other token claims, plus the letters, digits and underscores
    // after it, as a name. The first character is consumed unconditionally, so the cursor moves on
    // even for a stray sign. Accepting may rewrite the text, and evaluation then gets the
    // rewritten form.
    Token name()
    {
        CString text;
        std::u16string& units = text.str();
        const TCHAR* start = m_cursor++;
        units.push_back(*start);
        for (; isLetter(*m_cursor) || isDigit(*m_cursor) || *m_cursor == u'_'; ++m_cursor) {
            if (units.size() < kNameRun)
                units.push_back(*m_cursor);
        }
        if (!m_evaluator && !m_setting.acceptCallback)
            return kError;
        double value = 0;
        if (m_evaluator && m_evaluator->accepts(text))
            value = m_evaluator->evaluate(text);
        else if (m_setting.acceptCallback && m_setting.evaluateCallback && m_setting.acceptCallback(text))
            value = m_setting.evaluateCallback(text);
        else
            return kError;
        // The plain numbers around a name are in the display unit, so the name's base value has to
        // join them there. With base m and display cm a height of 2.5 becomes 250, and adding 10
        // gives 260.
        if (m_convertNames)
            value = convertUnit(value, m_setting.baseUnit, m_setting.displayUnit);
        m_number = value;
        return kNumber;
    }

    // Failure is sticky: the 0 only unwinds the calls, the loops stop on m_failed, and evaluate()
    // discards the number.
    double fail()
    {
        m_failed = true;
        return 0;
    }

    // Lowest precedence, left to right: 5-3-1 is 1. The implied plus arrives here as an ordinary
    // one, so it binds weaker than * and 2*1 1/2 is 2.5.
    double expression()
    {
        double value = term();
        while (!m_failed && (m_token == kPlus || m_token == kMinus)) {
            const Token op = m_token;
            advance();
            const double right = term();
            value = op == kPlus ? value + right : value - right;
        }
        return value;
    }

    double term()
    {
        double value = factor();
        while (!m_failed && (m_token == kTimes || m_token == kDivide)) {
            const Token op = m_token;
            advance();
            const double right = factor();
            if (op == kDivide) {
                if (right == 0)
                    return fail();
                value /= right;
            } else {
                value *= right;
            }
        }
        return value;
    }

    // Takes one power or one foot mark after a primary, so 2^3^2 is not read to its end and
    // evaluate() refuses it. Feet become inches by the factor 12; the inches that follow are added
    // by expression().
    double factor()
    {
        double value = primary();
        if (m_failed)
            return 0;
        if (m_token == kPower) {
            advance();
            value = std::pow(value, primary());
        } else if (m_token == kFeet) {
            advance();
            value *= 12;
        }
        return value;
    }

    // Nested brackets and signs enter here again, so m_depth measures the recursion. It is counted
    // down on success only; a failure ends the evaluation, and the count no longer matters.
    double primary()
    {
        if (++m_depth > kMaxDepth)
            return fail();
        double value = 0;
        switch (m_token) {
        case kNumber:
            value = m_number;
            advance();
            break;
        case kOpen:
            advance();
            value = expression();
            if (m_failed || m_token != kClose)
                return fail();
            advance();
            break;
        case kPlus:
            advance();
            value = primary();
            break;
        case kMinus:
            advance();
            value = -primary();
            break;
        case kEnd:
            // A missing last operand counts as 1: "2+" is 3.
            value = 1;
            break;
        default:
            return fail();
        }
        --m_depth;
        return value;
    }

    const TCHAR* m_cursor;
    const dorUnitSetting& m_setting;
    dorUnitEvaluator* m_evaluator;
    bool m_convertNames;
    // Both start as kError, which is neither a number nor a foot mark, so the first token gets no
    // implied operator.
    Token m_token = kError;
    Token m_previous = kError;
    double m_number = 0;
    bool m_failed = false;
    int m_depth = 0;
};

// An integral double as "%i" writes it; empty for zero when elideZero ("%.i").
std::u16string wholeText(double whole, bool elideZero)
{
    if (whole == 0)
        return elideZero ? std::u16string() : std::u16string(u"0");
    return formatW(u"%.0f", whole);
}

// Rounds to the nearest 1/2^precision and does not reduce: 2.3 with precision 3 gives n =
// trunc(0.3*8 + 0.5) = 2, so "2 2/8". A precision outside 0..8 uses the denominator 1, which
// rounds to a whole number.
std::u16string fractionText(double value, int precision)
{
    const double d = (precision >= 0 && precision <= 8) ? static_cast<double>(1 << precision) : 1;
    const double whole = std::trunc(value);
    const double n = std::trunc((value - whole) * d + 0.5);
    // A fraction rounded up to the full denominator carries into the whole: 2.9 in quarters is 3,
    // not 2 4/4.
    if (n == d)
        return wholeText(whole + 1, true);
    // The whole part is elided at zero, so a value that rounds to 0 gives an empty text.
    if (n == 0)
        return wholeText(whole, true);
    return wholeText(whole, true) + u" " + formatW(u"%.0f/%.0f", n, d);
}

std::u16string feetInchDecimalText(double value, int precision)
{
    const double feet = std::trunc(value / 12);
    const double inches = value - feet * 12;
    return wholeText(feet, false) + u"'-" + formatW(u"%.*f''", precision, inches);
}

// 63.25 with precision 2 splits into 5 feet, 3 whole inches and n = 1 of 4, giving 5'-3 1/4''.
// Below one foot the foot part is left out, and exact feet drop the inches, so 60 is 5'; 0 still
// shows as 0''.
std::u16string feetInchFractionText(double value, int precision)
{
    const double d = (precision >= 0 && precision <= 8) ? static_cast<double>(1 << precision) : 1;
    const double feet = std::trunc(value / 12);
    const double rest = value - feet * 12;
    const double wholeInches = std::trunc(rest);
    const double n = std::trunc((rest - wholeInches) * d + 0.5);
    std::u16string inches;
    if (n == d)
        inches = wholeText(wholeInches + 1, false) + u"''";
    else if (n == 0 && wholeInches == 0 && feet != 0)
        inches.clear();
    else if (n == 0)
        inches = wholeText(wholeInches, false) + u"''";
    else
        inches = wholeText(wholeInches, false) + u" " + formatW(u"%.0f/%.0f", n, d) + u"''";
    if (feet <= 0)
        return inches;
    if (!inches.empty())
        return wholeText(feet, false) + u"'-" + inches;
    return wholeText(feet, false) + u"'";
}

std::u16string trimmed(std::u16string text)
{
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

// The sign goes in front of the whole value; a value of several parts is
// bracketed, since -1 1/4 would read as -1 + 1/4.
std::u16string negated(std::u16string body)
{
    body = trimmed(std::move(body));
    if (body.empty())
        return body;
    // -63.25 becomes -(5'-3 1/4''), while -5' needs no brackets because the reader applies the
    // sign before the foot mark multiplies by 12.
    const bool parts = body.find_first_of(u" /") != std::u16string::npos || body.find(u"'-") != std::u16string::npos;
    return parts ? u"-(" + body + u")" : u"-" + body;
}

} // namespace

void formatInDisplayUnit(CString& out, double baseValue, const dorUnitSetting& setting)
{
    formatUnitValue(out, convertUnit(baseValue, setting.baseUnit, setting.displayUnit), setting.displayFormat,
        setting.displayPrecision);
}

void formatInBaseUnit(CString& out, double baseValue, const dorUnitSetting& setting)
{
    formatUnitValue(out, baseValue, setting.baseFormat, setting.basePrecision);
}

} // namespace dzt::units

bool evaluateUnitExpression(
    double& out, const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator, bool convertNames)
{
    // Cleared first, so the refusals below and a failed evaluate(), which leaves out alone, both
    // end with 0.0.
    out = 0.0;
    // A blank text is as empty as an empty one; it does not evaluate to the missing operand's 1.
    if (!setting || !text || dzt::units::isBlankText(text))
        return false;
    dzt::units::ExpressionReader reader(text, *setting, evaluator, convertNames);
    return reader.evaluate(out);
}

bool formatUnitValue(CString& out, const double& value, enUnitFormat format, int precision)
{
    using namespace dzt::units;
    if (format < UF_DECIMAL || format > UF_FEET_INCH_FRACTION)
        return true;
    // Written into the caller's buffer, so a ring slot keeps its place.
    if (format == UF_DECIMAL || !std::isfinite(value)) {
        const std::u16string text = dzt::formatW(u"%.*f", precision, value);
        out.str().assign(text.data(), text.size());
        return true;
    }
    // The helpers split with trunc and round by adding 0.5, which suits magnitudes only; the sign
    // is put back at the end.
    const double magnitude = std::fabs(value);
    std::u16string text;
    switch (format) {
    case UF_FRACTION:
        text = fractionText(magnitude, precision);
        break;
    case UF_FEET_INCH_DECIMAL:
        text = feetInchDecimalText(magnitude, precision);
        break;
    default:
        text = feetInchFractionText(magnitude, precision);
        break;
    }
    if (value < 0)
        text = negated(std::move(text));
    out.str().assign(text.data(), text.size());
    return true;
}

bool isAcceptedUnitText(CString& text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator)
{
    if (!setting)
        return false;
    if (evaluator && evaluator->accepts(text))
        return true;
    return setting->acceptCallback && setting->acceptCallback(text);
}

// Tries the whole text as a name, on a copy because accepting may rewrite it, before reading it as
// an expression. The evaluator is not passed on, so names inside an expression go to the setting's
// callbacks alone. convertNames is false because the result is wanted in the base unit, where the
// names' values already are.
double evaluateStoredUnitText(const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator)
{
    CString copy(text ? text : u"");
    if (evaluator && evaluator->accepts(copy))
        return evaluator->evaluate(copy);
    if (setting && setting->acceptCallback && setting->evaluateCallback && setting->acceptCallback(copy))
        return setting->evaluateCallback(copy);
    if (!text || !*text)
        return 0.0;
    double value = 0;
    // Neither a name nor an expression: no partial result.
    if (!evaluateUnitExpression(value, text, setting, nullptr, false))
        return 0.0;
    return value;
}

// Evaluates in the display unit, names included, and converts once at the end: with base m and
// display cm, 250+10 is 260 and out becomes 2.6. The local value keeps out untouched on failure.
bool parseUnitSettingText(double& out, const TCHAR* text, const dorUnitSetting* setting)
{
    if (!setting)
        return false;
    double value = 0;
    if (!evaluateUnitExpression(value, text, setting, nullptr, true))
        return false;
    out = convertUnit(value, setting->displayUnit, setting->baseUnit);
    return true;
}

// An accepted name is stored as a name, anything else as a number. When an evaluator is given, the
// accept callback is not asked about the whole text, yet the reader still consults the callbacks
// for names, so a name known only to them is stored as its number.
bool convertUnitInputText(CString& out, const TCHAR* text, const dorUnitSetting* setting, dorUnitEvaluator* evaluator)
{
    if (!setting)
        return false;
    CString input(text ? text : u"");
    if (evaluator) {
        if (evaluator->accepts(input)) {
            out = input;
            return true;
        }
    } else if (setting->acceptCallback && setting->acceptCallback(input)) {
        out = input;
        return true;
    }
    double value = 0;
    if (!evaluateUnitExpression(value, text, setting, evaluator, true))
        return false;
    dzt::units::formatInBaseUnit(out, convertUnit(value, setting->displayUnit, setting->baseUnit), *setting);
    return true;
}

LPCTSTR formatStoredUnitText(
    const TCHAR* stored, const dorUnitSetting* setting, dorUnitEvaluator* evaluator, bool keepAccepted)
{
    if (!setting)
        return u"";
    // The text is copied into the slot first because accepting may rewrite it; the slot then
    // already holds the normalised name to return.
    CString& slot = dzt::units::resultRing(dzt::units::RingOf::FormatStoredText).next();
    slot = stored ? stored : u"";
    if (keepAccepted && isAcceptedUnitText(slot, setting, evaluator))
        return slot;
    double value = 0;
    if (evaluateUnitExpression(value, stored, setting, nullptr, true))
        dzt::units::formatInDisplayUnit(slot, value, *setting);
    else
        slot.Empty();
    return slot;
}

LPCTSTR formatUnitSettingValue(const double& baseValue, const dorUnitSetting* setting)
{
    if (!setting)
        return u"";
    CString& slot = dzt::units::resultRing(dzt::units::RingOf::FormatSettingValue).next();
    dzt::units::formatInDisplayUnit(slot, baseValue, *setting);
    return slot;
}
