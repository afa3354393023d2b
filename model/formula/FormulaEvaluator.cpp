/*
 * Evaluates formula texts by recursive descent: the lexer turns the text at the cursor into one
 * token at a time, and expression, term and primary call each other to apply precedence and
 * brackets. They share one static state, whose non-null cursor marks a running evaluation and
 * keeps a second one out. Errors are counted in that state, and an evaluation fails when the count
 * has moved. A text that is one plain number takes a shortcut past the lexer. The check functions
 * also have the lexer build a normalised text, which then replaces the caller's text.
 */
#include "model/formula/FormulaEvaluator.h"

#include "base/host/OutputPane.h"
#include "base/locale/Translate.h"
#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/text/RecordFields.h"
#include "platform/core/Format.h"
#include "platform/core/NumberText.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace dzt::formula {

namespace {

// Identifiers and numbers longer than these are refused, never cut.
constexpr std::size_t kMaxIdentifier = 259;
constexpr std::size_t kMaxNumber = 29;
// Brackets and signs nest at most this deep; deeper input is a syntax error, not a deep recursion.
constexpr int kMaxDepth = 200;
constexpr int kSavedDecimals = 5;
// Stands in for an operand after an error so that parsing can go on. The raised error count marks
// the failure, not this number, which is also a possible result.
constexpr double kErrorValue = 59;

// Brackets and operators carry their character's code, so the lexer can return the character it
// read. The other values must stay clear of those codes.
enum Token : int {
    kNumber = 0,
    kEnd = 1,
    kError = 59,
    kOpen = '(',
    kClose = ')',
    kTimes = '*',
    kPlus = '+',
    kMinus = '-',
    kDivide = '/',
};

// Read as negative infinity, the one infinite result that evaluateFormula accepts, and only when
// this text stands alone.
constexpr std::u16string_view kEmptyMarker = u"-1.#INF";

// Indexed by the error kind in reportFormulaErrorCode, so the order of the texts must follow the
// kind constants.
const char16_t* const kErrorTexts[] = {
    u"Syntaxfehler",
    u"Ungültiges Zeichen",
    u"Klammer nicht geschlossen",
    u"Division durch 0",
    u"Variablen dürfen nicht gemischt verwendet werden.",
    u"U-Wert Variable nicht vorhanden.",
    u"R-Wert Variable nicht vorhanden.",
    u"Temperaturvariable ist nicht vorhanden.",
    u"Variable ist nicht vorhanden.",
    u"Deckedickevariable ist nicht vorhanden.",
    u"Höhenvariable ist nicht vorhanden.",
    u"Zusatzlastvariable ist nicht vorhanden.",
};

// One instance serves all evaluations, so the value, letter and normalised text of the last one
// stay readable until the next one starts.
struct FormulaState {
    // Not null while an evaluation runs (the busy mark).
    TCHAR* cursor = nullptr;
    // The bounds against which a cursor moved by the resolver is checked.
    TCHAR* textStart = nullptr;
    TCHAR* textEnd = nullptr;
    int token = kEnd;
    double value = 0;
    // Upper-case letter of the last project variable read, 0 when there was none. Names answered
    // by the resolver do not set it.
    char16_t variableLetter = 0;
    bool normalise = false;
    CString normalised;
    int decimals = 2;
    // A fixed stack with the newest entry at index 0.
    std::array<int, kSavedDecimals> savedDecimals { 2, 2, 2, 2, 2 };
    // Grows across evaluations until it is taken, and includes errors whose output is suppressed.
    int errorCount = 0;
    int suppression = 0;
    FormulaVariableResolver resolver = nullptr;
};

FormulaState& state()
{
    static FormulaState s;
    return s;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(char16_t c)
{
    // From 0xC0 on, all units count as letters except the multiplication and division signs, 0xD7
    // and 0xF7.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

char16_t upper(char16_t c)
{
    // In the range 0xE0 to 0xFE the capital lies 0x20 lower. The sharp s at 0xDF and the unit 0xFF
    // stay as they are.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

bool isWhiteSpace(char16_t c)
{
    // The line feed is left out on purpose of this test: lex answers it with an error token.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

void reportFormatted(LPCTSTR key, auto... args)
{
    reportFormulaError(CString(dzt::formatW(translateTextW(key), args...)));
}

// One unit in the last place up, unless the low half of the pattern is all zeros or all ones.
double bumped(double value)
{
    // Tips a decimal tie that is stored slightly too low: 1.005 is held as 1.00499999999999989,
    // and one step up makes it print as 1.01 instead of 1.00 with two decimals. Whole numbers
    // below 2^21 have an all-zero low half and stay exact, and so does infinity.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t low = bits & 0xFFFFFFFFu;
    if (low != 0 && low != 0xFFFFFFFFu)
        ++bits;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// The standard conversion of the collected text: its longest leading number.
double leadingNumber(std::string_view text)
{
    // Conversion stops at the first character that does not fit, so "1.2.3" gives 1.2.
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // On a range error from_chars leaves the value unchanged, so the sign of the exponent decides:
    // "1e-400" gives 0, and "1e+400" gives infinity, which evaluateFormula refuses later.
    if (r.ec == std::errc::result_out_of_range) {
        const std::size_t e = text.find('e');
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        return tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return r.ec == std::errc() ? value : 0.0;
}

// Parses with one token of look-ahead. Each parsing method expects its first token in the state
// already and, when it succeeds, leaves the token behind its part there, so next has to run once
// before expression.
class Evaluation {
public:
    explicit Evaluation(FormulaState& s)
        : m_s(s)
    {
    }

    int next()
    {
        m_s.token = lex();
        return m_s.token;
    }

    double expression()
    {
        // The loop groups from the left: 8-3-2 gives 3, not 7.
        double value = term();
        while (m_s.token == kPlus || m_s.token == kMinus) {
            const int op = m_s.token;
            next();
            // Refuses 2+-3, so a sign can stand only at the start of the text or of a bracket.
            if (isOperator(m_s.token)) {
                reportFormulaErrorCode(kSyntaxError);
                return kErrorValue;
            }
            const double right = term();
            value = op == kPlus ? value + right : value - right;
        }
        return value;
    }

private:
    static bool isOperator(int token)
    {
        return token == kPlus || token == kMinus || token == kTimes || token == kDivide;
    }

    double term()
    {
        double value = primary();
        while (m_s.token == kTimes || m_s.token == kDivide) {
            const int op = m_s.token;
            next();
            // An operator right after another: 2*-3 is refused, not read as 2-3.
            if (isOperator(m_s.token)) {
                reportFormulaErrorCode(kSyntaxError);
                return kErrorValue;
            }
            const double right = primary();
            if (op == kDivide) {
                if (right == 0) {
                    reportFormulaErrorCode(kDivisionByZero);
                    return kErrorValue;
                }
                value /= right;
            } else {
                value *= right;
            }
        }
        return value;
    }

    double primary()
    {
        // All recursion passes through here, so this one counter bounds it. An open bracket or a
        // sign holds its level until its operand has been read.
        if (m_depth >= kMaxDepth) {
            reportFormulaErrorCode(kSyntaxError);
            return kErrorValue;
        }
        ++m_depth;
        const double value = primaryAtDepth();
        --m_depth;
        return value;
    }

    double primaryAtDepth()
    {
        switch (m_s.token) {
        case kNumber: {
            const double value = m_s.value;
            next();
            return value;
        }
        case kOpen: {
            next();
            const double value = expression();
            // The inner expression stops at the first token it cannot use, which must be the
            // closing bracket.
            if (m_s.token != kClose) {
                reportFormulaErrorCode(kBracketNotClosed);
                return kErrorValue;
            }
            next();
            return value;
        }
        case kMinus:
        case kPlus: {
            const bool negate = m_s.token == kMinus;
            next();
            // Without this check a lone "-" would give -1, because a missing operand counts as 1
            // below.
            if (m_s.token != kNumber && m_s.token != kOpen)
                reportFormulaErrorCode(kSyntaxError);
            const double value = primary();
            return negate ? -value : value;
        }
        // So "5+" gives 6 and "5*" gives 5.
        case kEnd:
            // A missing last operand counts as 1.
            return 1;
        default:
            // A name or number refused for its length has said so already.
            if (!(m_s.token == kError && m_refused))
                reportFormulaErrorCode(kSyntaxError);
            m_refused = false;
            return kErrorValue;
        }
    }

    // The mark keeps primary from reporting the same refusal a second time.
    int refuseLength()
    {
        reportFormulaErrorCode(kSyntaxError);
        m_refused = true;
        return kError;
    }

    int lex()
    {
        // A reference, so that each step moves the shared cursor.
        TCHAR*& p = m_s.cursor;
        while (isWhiteSpace(*p))
            ++p;
        // Tested before the operators; otherwise the leading minus would be taken as a sign and
        // the "#" behind the number as an invalid character.
        if (std::u16string_view(p, static_cast<std::size_t>(m_s.textEnd - p)).starts_with(kEmptyMarker)) {
            p += kEmptyMarker.size();
            m_s.value = -std::numeric_limits<double>::infinity();
            if (m_s.normalise)
                m_s.normalised += CString(kEmptyMarker);
            return kNumber;
        }
        const char16_t c = *p;
        if (c == 0)
            return kEnd;
        if (isLetter(c))
            return identifier();
        if (c == u'(' || c == u')') {
            ++p;
            if (m_s.normalise)
                m_s.normalised += c;
            return c;
        }
        if (c == u'*' || c == u'+' || c == u'-' || c == u'/') {
            ++p;
            if (m_s.normalise) {
                // The spaces surround signs as well, so "-5" is normalised to " - 5.00" and needs
                // the later trim.
                m_s.normalised += u' ';
                m_s.normalised += c;
                m_s.normalised += u' ';
            }
            return c;
        }
        // A separator starts a number only in front of a digit: ",5" is 0.5, while a lone comma is
        // an invalid character. Looking one unit ahead stays inside the text, as *p is not the
        // terminator.
        if (isDigit(c) || ((c == u',' || c == u'.') && isDigit(p[1])))
            return number();
        // Nothing is reported and the cursor stays put. The parser counts the error when it meets
        // the token where it needs an operand, a closing bracket or the end.
        if (c == u'\n' || c == u';')
            return kError;
        ++p;
        reportFormulaErrorCode(kInvalidCharacter);
        return kError;
    }

    int identifier()
    {
        TCHAR*& p = m_s.cursor;
        CString name;
        std::u16string& units = name.str();
        // Names are raised to upper case here, so variables are found without regard to case.
        while (isLetter(*p) || isDigit(*p))
            units.push_back(upper(*p++));
        if (units.size() > kMaxIdentifier)
            return refuseLength();
        // The resolver is asked before the project's tables and may read on past the name by
        // moving the cursor. When it declines, the cursor returns to the end of the name.
        if (m_s.resolver) {
            TCHAR* const after = p;
            double value = 0;
            if (m_s.resolver(name, &p, &value)) {
                // A cursor the resolver moved off the text goes back behind the name.
                if (!p || p < m_s.textStart || p > m_s.textEnd)
                    p = after;
                // The name stays in a normalised text, which would lose it otherwise.
                if (m_s.normalise)
                    m_s.normalised += name;
                m_s.value = value;
                return kNumber;
            }
            p = after;
        }
        FormulaServices& project = formulaServices();
        // A project variable is a letter that picks the table, followed by a number, so a single
        // unit cannot name one.
        if (!project.hasVariableFolder() || units.size() < 2) {
            reportFormulaErrorCode(kInvalidCharacter);
            return kError;
        }
        const char16_t letter = units[0];
        const int number = dzt::leadingInt(std::u16string_view(units).substr(1));
        FormulaVariableTable* table = project.findVariableTable(letter);
        if (!table) {
            reportFormatted(u"Variable <%s%02d> ist nicht vorhanden", CString(letter), number);
            return kError;
        }
        // Parsing continues after this error with the new letter. The evaluation fails through the
        // error count.
        if (m_s.variableLetter != 0 && m_s.variableLetter != letter)
            reportFormulaErrorCode(kMixedVariables);
        m_s.variableLetter = letter;
        double value = 0;
        if (!table->getVariableValue(value, number)) {
            reportFormulaErrorCode(kVariableMissing);
            value = 0;
        }
        // Pads the number to two digits: letter U with number 5 is written "U05".
        if (m_s.normalise)
            m_s.normalised += CString(dzt::formatW(u"%c%02d", letter, number));
        m_s.value = value;
        return kNumber;
    }

    int number()
    {
        TCHAR*& p = m_s.cursor;
        std::string collected;
        std::size_t length = 0;
        for (;;) {
            const char16_t c = *p;
            // The comma is replaced in the evaluated text itself, so "1,5" is left behind as
            // "1.5". An "e" without a sign ends the number: in "5e3" only the 5 is taken and "e3"
            // is read as a name.
            if (isDigit(c) || c == u'.' || c == u',') {
                if (c == u',')
                    *p = u'.';
                collected.push_back(static_cast<char>(*p));
                ++p;
                ++length;
                // The exponent the codec writes: "e+06", "e-05".
                if (p[0] == u'e' && (p[1] == u'+' || p[1] == u'-')) {
                    collected.push_back('e');
                    collected.push_back(static_cast<char>(p[1]));
                    p += 2;
                    length += 2;
                }
                continue;
            }
            break;
        }
        if (length > kMaxNumber)
            return refuseLength();
        double value = leadingNumber(collected);
        // The bumped value is also the operand, so a check calculates with the value it writes
        // out.
        if (m_s.normalise) {
            value = bumped(value);
            m_s.normalised += CString(dzt::formatW(u"%.*f", m_s.decimals, value));
        }
        m_s.value = value;
        return kNumber;
    }

    FormulaState& m_s;
    int m_depth = 0;
    bool m_refused = false;
};

// The text as a buffer the evaluator may change.
std::u16string bufferOf(std::u16string_view text)
{
    return std::u16string(text);
}

// Up to fifteen digits with at most one point and no exponent: the digits as a
// whole number and the power of ten are both exact in a double, so their
// quotient is the correctly rounded value, the one the conversion answers.
bool shortDecimal(const char* digits, std::size_t length, double& out)
{
    constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15 };
    std::uint64_t whole = 0;
    std::size_t count = 0;
    std::size_t fraction = 0;
    bool point = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = digits[i];
        if (c == '.') {
            if (point)
                return false;
            point = true;
            continue;
        }
        // The limit of fifteen digits also keeps the fraction count within kPowers, whose last
        // index is 15.
        if (c < '0' || c > '9' || ++count > 15)
            return false;
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        if (point)
            ++fraction;
    }
    // For "12.5" the whole number is 125 with one fraction digit, and 125 / 10 gives 12.5.
    out = static_cast<double>(whole) / kPowers[fraction];
    return true;
}

// A text that is one plain number, an optional sign before it and white space
// around it, read as the evaluator reads it: the same characters collected,
// the same conversion, the same sign. Anything else, and a number the
// evaluator would refuse (too long, not finite), is left to the evaluator.
// Most fields of a project are such numbers, and the evaluator copies and
// tokenises each.
bool plainNumber(std::u16string_view text, double& out)
{
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    // Reads 0 past the end, because a view need not be terminated. A 0 inside the text ends it as
    // well, just as it does in the evaluator.
    auto at = [&](const char16_t* q) { return q < end ? *q : char16_t(0); };
    while (isWhiteSpace(at(p)))
        ++p;
    bool negate = false;
    if (at(p) == u'-' || at(p) == u'+')
        negate = *p++ == u'-';
    const char16_t c0 = at(p);
    if (!(isDigit(c0) || ((c0 == u',' || c0 == u'.') && isDigit(at(p + 1)))))
        return false;
    char collected[kMaxNumber + 1];
    std::size_t length = 0;
    for (;;) {
        const char16_t c = at(p);
        if (!(isDigit(c) || c == u'.' || c == u','))
            break;
        // The limit matches the lexer's, so a number that is too long goes to the evaluator, which
        // reports it.
        if (length >= kMaxNumber)
            return false;
        collected[length++] = c == u',' ? '.' : static_cast<char>(c);
        ++p;
        if (at(p) == u'e' && (at(p + 1) == u'+' || at(p + 1) == u'-')) {
            if (length + 2 > kMaxNumber)
                return false;
            collected[length++] = 'e';
            collected[length++] = static_cast<char>(p[1]);
            p += 2;
        }
    }
    while (isWhiteSpace(at(p)))
        ++p;
    if (at(p) != 0)
        return false;
    double value;
    // An exponent, a second point or more than fifteen digits needs the full conversion.
    if (!shortDecimal(collected, length, value))
        value = leadingNumber(std::string_view(collected, length));
    if (!std::isfinite(value))
        return false;
    out = negate ? -value : value;
    return true;
}

// What evaluateFormula leaves behind for a plain number's value.
bool takePlainNumber(std::u16string_view text)
{
    FormulaState& s = state();
    double value;
    // During an evaluation the shortcut would overwrite the running value and token, and while
    // normalising only the lexer can build the normalised text.
    if (s.cursor || s.normalise || !plainNumber(text, value))
        return false;
    s.normalised.Empty();
    s.variableLetter = 0;
    s.token = kEnd;
    s.value = value;
    return true;
}

bool evaluateCopy(std::u16string_view text)
{
    if (takePlainNumber(text))
        return true;
    // The evaluator writes into its text and relies on a terminator, and a view allows neither.
    std::u16string buffer = bufferOf(text);
    return evaluateFormula(buffer.data());
}

void assignTrimmedText(CString& target, const CString& text)
{
    CString copy(text);
    copy.Trim();
    target = copy;
}

// A value the int range does not hold fails; the bounds are reported.
bool intOf(double value, int& out)
{
    // Written as a negated range test so that NaN fails too. Truncation comes first, so 2.9 gives
    // 2, -2.9 gives -2, and 2147483647.5 still fits.
    const double truncated = std::trunc(value);
    if (!(truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX))) {
        reportFormatted(u"Bitte Zahl in Bereich <%d...%d> eingeben.", INT_MIN, INT_MAX);
        return false;
    }
    out = static_cast<int>(truncated);
    return true;
}

// Evaluates with normalising on, then checks the letter; normalising is off on every path.
bool evaluateNormalised(const CString& text, TCHAR allowedLetter)
{
    FormulaState& s = state();
    s.normalise = true;
    const bool ok = evaluateCopy(text.view());
    // Switched off before the result is looked at; left on, it would make later evaluations bump
    // their numbers and skip the shortcut.
    s.normalise = false;
    if (!ok)
        return false;
    // With 0 as the allowed letter, a formula that uses a project variable fails without a
    // message.
    const char16_t allowed = upper(allowedLetter);
    if (s.variableLetter != 0 && s.variableLetter != allowed) {
        if (allowed != 0)
            reportFormatted(u"Hier sind nur Variablen %cxx erlaubt.", allowed);
        return false;
    }
    return true;
}

} // namespace

double formulaValue()
{
    return state().value;
}

double formulaViewToDouble(std::u16string_view text)
{
    return evaluateCopy(text) ? state().value : 0;
}

bool formulaBusy()
{
    return state().cursor != nullptr;
}

void resetFormulaState()
{
    // Also drops the resolver, the decimals and the suppression. It must not run during an
    // evaluation, whose lexer would then read through a null cursor.
    state() = FormulaState {};
}

} // namespace dzt::formula

using dzt::formula::state;

// Works in place, so the text must be writable and terminated. True means that the whole text gave
// a finite number, or was the empty marker alone, without a new error. An empty or blank text sets
// the value to 0 and answers false without counting an error.
bool evaluateFormula(LPTSTR text)
{
    auto& s = state();
    // One evaluation at a time (a resolver that evaluates is refused).
    if (s.cursor)
        return false;
    // Compared later instead of testing for 0, since errors of earlier evaluations stay counted
    // until they are taken.
    const int errorsBefore = s.errorCount;
    static TCHAR empty[] = { 0 };
    TCHAR* start = text ? text : empty;
    s.cursor = start;
    s.textStart = start;
    s.textEnd = start + std::char_traits<char16_t>::length(start);
    s.normalised.Empty();
    s.variableLetter = 0;
    dzt::formula::Evaluation evaluation(s);
    bool ok = false;
    if (evaluation.next() == dzt::formula::kEnd) {
        s.value = 0;
    } else {
        s.value = evaluation.expression();
        // Checked first, so a formula that has already reported an error does not get a syntax
        // error on top.
        if (s.errorCount != errorsBefore) {
            ok = false;
        } else if (s.token != dzt::formula::kEnd) {
            // Text is left over: "2 3" and "2)" both stop after the 2.
            reportFormulaErrorCode(dzt::formula::kSyntaxError);
        } else if (!std::isfinite(s.value)
            && !(s.value < 0 && CString(start).Trim() == CString(dzt::formula::kEmptyMarker))) {
            // 10^400 or the like: no number to answer.
            reportFormulaErrorCode(dzt::formula::kSyntaxError);
        } else {
            ok = true;
        }
    }
    // Clears the busy mark. If it stayed set, later evaluations would be refused.
    s.cursor = nullptr;
    s.textStart = nullptr;
    s.textEnd = nullptr;
    return ok;
}

double formulaToDouble(const CString& text)
{
    if (text.IsEmpty() || !dzt::formula::evaluateCopy(text.view()))
        return 0;
    return state().value;
}

double formulaTextToDouble(LPCTSTR text)
{
    if (!dzt::formula::evaluateCopy(text ? text : u""))
        return 0;
    return state().value;
}

float formulaToFloat(const CString& text)
{
    return static_cast<float>(formulaToDouble(text));
}

// Cuts off the fraction. A failed evaluation and a value outside the int range both give 0.
int formulaToInt(const CString& text)
{
    if (!dzt::formula::evaluateCopy(text.view()))
        return 0;
    int value = 0;
    return dzt::formula::intOf(state().value, value) ? value : 0;
}

bool checkVariableFormula(CString& text, TCHAR allowedLetter)
{
    if (text.IsEmpty())
        return true;
    if (!dzt::formula::evaluateNormalised(text, allowedLetter))
        return false;
    const CString& normalised = state().normalised;
    if (normalised == u"0.00")
        text.Empty();
    else
        dzt::formula::assignTrimmedText(text, normalised);
    return true;
}

// Unlike checkVariableFormula, this refuses an empty text. Without a project variable the result
// itself replaces the formula, so "7/2" becomes "3"; with one, the normalised formula is kept.
bool checkVariableIntFormula(CString& text, TCHAR allowedLetter)
{
    if (text.IsEmpty())
        return false;
    if (!dzt::formula::evaluateNormalised(text, allowedLetter))
        return false;
    auto& s = state();
    if (s.variableLetter == 0) {
        int value = 0;
        if (!dzt::formula::intOf(s.value, value))
            return false;
        text.Format(u"%d", value);
    } else if (s.normalised == u"0.00") {
        text.Empty();
    } else {
        dzt::formula::assignTrimmedText(text, s.normalised);
    }
    return true;
}

bool checkFormulaRange(CString& text, TCHAR allowedLetter, float minimum, float maximum)
{
    if (!checkVariableFormula(text, allowedLetter))
        return false;
    // Evaluates the text as the check rewrote it, so an emptied text counts as 0. Rounding evens
    // out the float bounds: 0.1f widens to 0.10000000149, and an entered 0.1 would otherwise fall
    // below that minimum.
    const double value = roundToDecimals(formulaToDouble(text), 6);
    const double low = roundToDecimals(minimum, 6);
    const double high = roundToDecimals(maximum, 6);
    if (low <= value && value <= high)
        return true;
    dzt::formula::reportFormatted(
        u"Bitte Zahl in Bereich <%5.2f...%5.2f> eingeben.", static_cast<double>(minimum), static_cast<double>(maximum));
    return false;
}

bool checkIntFormulaRange(CString& text, TCHAR allowedLetter, int minimum, int maximum)
{
    if (!checkVariableIntFormula(text, allowedLetter))
        return false;
    // The text has been rewritten by now, and it keeps that form even if the range test fails.
    const int value = formulaToInt(text);
    if (minimum <= value && value <= maximum)
        return true;
    dzt::formula::reportFormatted(u"Bitte Zahl in Bereich <%d...%d> eingeben.", minimum, maximum);
    return false;
}

void suppressFormulaErrors(bool suppress)
{
    auto& s = state();
    // Calls nest, so output returns only after as many releases as suppressions; a surplus release
    // does nothing.
    if (suppress)
        ++s.suppression;
    else if (s.suppression > 0)
        --s.suppression;
}

// Taking the count also clears it, so a second call in a row gives 0.
int takeFormulaErrorCount()
{
    auto& s = state();
    const int count = s.errorCount;
    s.errorCount = 0;
    return count;
}

void pushFormulaDecimals(int decimals)
{
    auto& s = state();
    // Moves from the far end so that no entry is overwritten before it is copied. A sixth push
    // without a pop drops the oldest entry.
    for (int i = dzt::formula::kSavedDecimals - 1; i > 0; --i)
        s.savedDecimals[static_cast<std::size_t>(i)] = s.savedDecimals[static_cast<std::size_t>(i - 1)];
    s.savedDecimals[0] = s.decimals;
    s.decimals = decimals;
}

void popFormulaDecimals()
{
    auto& s = state();
    s.decimals = s.savedDecimals[0];
    // The last slot keeps its value, so surplus pops go on restoring the oldest entry.
    for (int i = 0; i + 1 < dzt::formula::kSavedDecimals; ++i)
        s.savedDecimals[static_cast<std::size_t>(i)] = s.savedDecimals[static_cast<std::size_t>(i + 1)];
}

void setFormulaVariableResolver(FormulaVariableResolver resolver)
{
    state().resolver = resolver;
}

void reportFormulaError(LPCTSTR text)
{
    auto& s = state();
    if (s.suppression == 0)
        addOutputErrorText(text ? text : u"");
    // Counted even while output is suppressed, because evaluateFormula recognises a failure by
    // this count.
    ++s.errorCount;
}

void reportFormulaErrorCode(int kind)
{
    // An unknown kind still counts as an error, only with an empty text.
    if (kind < 0 || kind >= static_cast<int>(std::size(dzt::formula::kErrorTexts))) {
        reportFormulaError(u"");
        return;
    }
    reportFormulaError(translateTextW(dzt::formula::kErrorTexts[kind]));
}

constinit const dzt::StateRegistration kFormulaTextState { "formula text", +[] { (void)state(); },
    &dzt::formula::resetFormulaState, &dzt::formula::resetFormulaState };
