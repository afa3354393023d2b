/*
 * Holds quantities that are either a number or a text and shows them in the unit system chosen for
 * the whole process. The quantity classes store numbers in metric units whatever the system; they
 * convert on the way out in format and on the way in through setDisplayValue, which parse calls.
 * Plain assignment stores a number unconverted. Changing the system therefore changes the display
 * but no stored value. An empty value is the number minus infinity, which isValid reports as
 * invalid. Each value also carries six precisions, and assignment leaves those alone.
 */
#include "base/units/CEinheiten.h"

#include "base/locale/Translate.h"
#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/text/RecordFields.h"
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

int g_unitSystem = 0;

void resetUnitSystem()
{
    g_unitSystem = 0;
}

// Lies below every finite number and fails isfinite, so an empty value is invalid and stays
// distinct from 0.
constexpr double kEmpty = -std::numeric_limits<double>::infinity();
// All six precisions 2.
constexpr std::uint32_t kPrecisionsTwo = 0x222222;

// Imperial is system 1 and 2; any other system shows metric.
bool imperial()
{
    return g_unitSystem == 1 || g_unitSystem == 2;
}

// The precision index of the current system (0 for metric).
int systemIndex()
{
    return imperial() ? g_unitSystem : 0;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks, an optional "-", digits, a point and digits, as far as they form a number; 0 for none.
double decimalValue(LPCTSTR text)
{
    std::string narrow;
    const TCHAR* p = text;
    while (*p == u' ')
        ++p;
    if (*p == u'-')
        narrow.push_back(*p++);
    const std::size_t digitsStart = narrow.size();
    while (isDigit(*p))
        narrow.push_back(static_cast<char>(*p++));
    if (*p == u'.') {
        narrow.push_back('.');
        ++p;
        while (isDigit(*p))
            narrow.push_back(static_cast<char>(*p++));
    }
    if (narrow.size() == digitsStart || narrow.substr(digitsStart) == ".")
        return 0;
    double value = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. If the number is
    // out of range, value keeps its 0.
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, std::chars_format::fixed);
    return value;
}

// x rounded at p decimals as floor(x * 10^p + 0.5) / 10^p.
double floorRounded(double x, unsigned p)
{
    const double scale = std::pow(10.0, static_cast<double>(p));
    // Halves go up, for negative numbers too: at 0 decimals 2.5 gives 3 and -2.5 gives -2.
    // Infinity stays infinity.
    return std::floor(x * scale + 0.5) / scale;
}

// Truncates toward zero; false when the value is not finite.
bool truncatedEqual(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    // Beyond 64 bits both truncations are the doubles themselves.
    constexpr double kLimit = 9.2e18;
    if (std::fabs(a) >= kLimit || std::fabs(b) >= kLimit)
        return std::trunc(a) == std::trunc(b);
    return static_cast<std::int64_t>(a) == static_cast<std::int64_t>(b);
}

} // namespace

int setUnitSystem(int system)
{
    g_unitSystem = system;
    return g_unitSystem;
}

int getUnitSystem()
{
    return g_unitSystem;
}

// --- CEinheiten ---

CEinheiten::CEinheiten()
    : m_number(kEmpty)
    , m_precisions(kPrecisionsTwo)
{
}

CEinheiten::CEinheiten(double number)
    : m_number(number)
    , m_precisions(kPrecisionsTwo)
{
}

CEinheiten::CEinheiten(const CEinheiten& other)
    : m_text(other.m_text)
    , m_number(other.m_number)
    , m_isText(other.m_isText)
    , m_precisions(other.m_precisions)
{
}

CEinheiten::~CEinheiten() = default;

// A text is valid even when it is blank; a number must be finite, which rules out the empty value.
bool CEinheiten::isValid() const
{
    return m_isText || std::isfinite(m_number);
}

bool CEinheiten::isValidNonZero() const
{
    return isValid() && (m_isText || m_number != 0);
}

bool CEinheiten::acceptText(CString&) const
{
    return false;
}

double CEinheiten::getValue() const
{
    return m_isText ? 0.0 : m_number;
}

void CEinheiten::format(CString& out, int width) const
{
    if (!isValid())
        out.Empty();
    else if (m_isText)
        out = m_text;
    else
        out = CString(dzt::formatW(u"%5.2f", m_number));
    padTo(out, width);
}

// Sorts the input into a formula, other text or a plain number. A leading "-" is passed over
// first, so "-5" is a number and "3-5" a formula. On false the value is unchanged, but commas in
// the caller's buffer have already become points. An empty input counts as the number 0 and does
// not make the value empty.
bool CEinheiten::parse(LPTSTR text)
{
    if (!text)
        return false;
    TCHAR* rest = text;
    while (*rest == u' ')
        ++rest;
    if (*rest == u'-')
        ++rest;
    bool numeric = true;
    bool arithmetic = false;
    for (TCHAR* p = rest; *p; ++p) {
        const TCHAR c = *p;
        if (isDigit(c) || c == u'.')
            continue;
        if (c == u',') {
            *p = u'.';
            continue;
        }
        numeric = false;
        if (c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'\\')
            arithmetic = true;
    }
    if (arithmetic) {
        CString formula(text);
        formula.Trim();
        // The value comes from the formula as written; the check's normalised
        // text carries its numbers at two decimals only.
        CString checked(formula);
        if (!dzt::formulaServices().checkVariableFormula(checked, 0))
            return false;
        setDisplayValue(dzt::formulaServices().formulaToDouble(formula));
        return true;
    }
    if (!numeric) {
        // acceptText can rewrite the candidate, and the rewritten text is what gets stored. The
        // base version rejects all text, so a class must redefine it to take any.
        CString candidate(text);
        if (!acceptText(candidate))
            return false;
        holdText(candidate);
        return true;
    }
    setDisplayValue(decimalValue(text));
    return true;
}

void CEinheiten::setDisplayValue(double number)
{
    storeNumber(number);
}

void CEinheiten::getUnitName(CString&) const { }

// Packs four bits per index: setting index 1 to 3 turns 0x222222 into 0x222232. Values above 15
// lose their upper bits, and an index outside 0 to 5 is ignored.
void CEinheiten::setPrecision(int index, unsigned value)
{
    if (index < 0 || index > 5)
        return;
    const unsigned shift = static_cast<unsigned>(index) * 4;
    m_precisions = (m_precisions & ~(0xFu << shift)) | ((value & 0xFu) << shift);
}

unsigned CEinheiten::getPrecision(int index) const
{
    if (index < 0 || index > 5)
        return 2;
    return (m_precisions >> (static_cast<unsigned>(index) * 4)) & 0xFu;
}

void CEinheiten::setEmpty()
{
    storeNumber(kEmpty);
}

void CEinheiten::copyFrom(const CEinheiten& other)
{
    if (this == &other)
        return;
    *this = other;
    m_precisions = other.m_precisions;
}

// Null is held as an empty text, which still counts as valid, unlike the state after setEmpty.
void CEinheiten::holdText(LPCTSTR text)
{
    m_text = text ? text : u"";
    m_isText = true;
    m_number = 0;
}

double CEinheiten::operator=(double number)
{
    storeNumber(number);
    return number;
}

// Stores a number only if the text is digits and points with blanks around them: "12 " gives 12,
// while "12 m" stays text. The number is stored directly, without the conversion from the display
// unit that parse applies. A null or empty text gives 0.
double CEinheiten::operator=(LPCTSTR text)
{
    const TCHAR* p = text ? text : u"";
    while (*p == u' ')
        ++p;
    const TCHAR* q = p;
    while (isDigit(*q) || *q == u'.')
        ++q;
    const TCHAR* tail = q;
    while (*tail == u' ')
        ++tail;
    // A sign or a comma keeps the text as text.
    if (*q == 0 || (*q == u' ' && *tail == 0))
        storeNumber(decimalValue(p));
    else
        holdText(text);
    return getValue();
}

CEinheiten& CEinheiten::operator=(const CEinheiten& other)
{
    // The target keeps its own precisions; the copy constructor and copyFrom take them along.
    if (this != &other) {
        m_text = other.m_text;
        m_number = other.m_number;
        m_isText = other.m_isText;
    }
    return *this;
}

CEinheiten::operator double() const
{
    if (m_isText)
        return getValue();
    if (m_number == kEmpty)
        return 0.0;
    return m_number;
}

// Leaves minus infinity in place, where operator double gives 0, so a calculation with an empty
// value never has a finite result. Text takes part as 0.
double CEinheiten::operand() const
{
    return m_isText ? getValue() : m_number;
}

double CEinheiten::operator+(double d) const
{
    return operand() + d;
}

double CEinheiten::operator-(double d) const
{
    return operand() - d;
}

double CEinheiten::operator*(double d) const
{
    return operand() * d;
}

double CEinheiten::operator/(double d) const
{
    return operand() / d;
}

double CEinheiten::operator/(int d) const
{
    return operand() / d;
}

bool CEinheiten::operator>(double d) const
{
    return (m_isText ? static_cast<double>(*this) : m_number) > d;
}

bool CEinheiten::operator<(double d) const
{
    return (m_isText ? static_cast<double>(*this) : m_number) < d;
}

bool CEinheiten::operator>(int d) const
{
    return *this > static_cast<double>(d);
}

// Compares exactly, without rounding. A text never equals a number, and two empty values are
// equal.
bool CEinheiten::operator==(const CEinheiten& other) const
{
    if (m_isText != other.m_isText)
        return false;
    if (m_isText)
        return m_text == other.m_text;
    return m_number == other.m_number;
}

bool CEinheiten::operator!=(const CEinheiten& other) const
{
    return !(*this == other);
}

// Rounds both sides at precision index 0 and compares the integers. With two decimals 1.234 and
// 1.2349 both give 123, while 1.236 gives 124. The sign of this value decides the direction of the
// half for both. An invalid value equals 0 and any number that is not finite.
bool CEinheiten::equalsRounded(double d) const
{
    const double v = m_isText ? getValue() : m_number;
    if (!isValid())
        return d == 0 || !std::isfinite(d);
    const double p = std::pow(10.0, static_cast<double>(getPrecision(0)));
    const double half = v >= 0 ? 0.5 : -0.5;
    return truncatedEqual(v * p + half, d * p + half);
}

bool CEinheiten::differsRounded(double d) const
{
    return !equalsRounded(d);
}

// Each side is rounded at its own precision, on copies, so the originals stay as they are. At 0
// decimals -2.5 becomes -2 here, where equalsRounded takes it to -3.
bool CEinheiten::equalsRoundedValue(const CEinheiten& other) const
{
    CEinheiten a(*this);
    CEinheiten b(other);
    if (!a.m_isText)
        a.m_number = floorRounded(a.m_number, a.getPrecision(0));
    if (!b.m_isText)
        b.m_number = floorRounded(b.m_number, b.getPrecision(0));
    return a == b;
}

bool CEinheiten::equalsRoundedDouble(const double& d) const
{
    // The temporary has the default two decimals, so d is rounded at those, whatever the precision
    // of this value.
    return equalsRoundedValue(CEinheiten(d));
}

void CEinheiten::storeNumber(double number)
{
    m_text.Empty();
    m_isText = false;
    m_number = number;
}

void CEinheiten::formatNumber(CString& out, double number, unsigned precision)
{
    out = CString(dzt::formatW(u"%.*f", static_cast<int>(precision), number));
}

void CEinheiten::padTo(CString& out, int width)
{
    if (width > 0 && out.GetLength() < width)
        out = CString(std::u16string(static_cast<std::size_t>(width - out.GetLength()), u' ') + out.str());
}

// --- the quantities ---

namespace {

// The shared part of the display classes: invalid and text values, padded or not.
bool formatSpecial(const CEinheiten& value, CString& out)
{
    if (!value.isValid()) {
        out.Empty();
        return true;
    }
    if (value.isText()) {
        out = value.getText();
        return true;
    }
    return false;
}

} // namespace

CTemperatur::CTemperatur()
{
    setPrecision(0, 0);
    setPrecision(1, 0);
    setPrecision(2, 0);
}

CTemperatur::CTemperatur(double celsius)
    : CEinheiten(celsius)
{
    setPrecision(0, 0);
    setPrecision(1, 0);
    setPrecision(2, 0);
}

CTemperatur::~CTemperatur() = default;

void CTemperatur::format(CString& out, int width) const
{
    if (!formatSpecial(*this, out)) {
        const double v = getNumber();
        // In an imperial system 20 °C shows as 68, from 20 * 1.8 + 32.
        formatNumber(out, imperial() ? v * 1.8 + 32 : v, getPrecision(systemIndex()));
    }
    padTo(out, width);
}

void CTemperatur::setDisplayValue(double number)
{
    storeNumber(imperial() ? (number - 32) / 1.8 : number);
}

void CTemperatur::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@Temperatur@°F" : "@Temperatur@°C");
}

CMFtFt::CMFtFt() = default;

CMFtFt::CMFtFt(double metres)
    : CEinheiten(metres)
{
}

CMFtFt::~CMFtFt() = default;

void CMFtFt::format(CString& out, int width) const
{
    // Empty and text values leave here without padding, unlike in CTemperatur.
    if (formatSpecial(*this, out))
        return;
    const double v = getNumber();
    formatNumber(out, imperial() ? v * 3.2808 : v, getPrecision(systemIndex()));
    padTo(out, width);
}

void CMFtFt::setDisplayValue(double number)
{
    // The stored metres are rounded, not the feet entered: 10 ft gives 3.048 and is stored as 3.05
    // at two decimals. Index 1 serves both imperial systems here, while format uses the index of
    // the current system.
    if (imperial())
        storeNumber(roundToDecimals(number / 3.2808, static_cast<int>(getPrecision(1))));
    else
        storeNumber(roundToDecimals(number, static_cast<int>(getPrecision(0))));
}

void CMFtFt::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@feet@ft" : "@Meter@m");
}

CM2Ft2Ft2::CM2Ft2Ft2() = default;

CM2Ft2Ft2::CM2Ft2Ft2(double squareMetres)
    : CEinheiten(squareMetres)
{
}

CM2Ft2Ft2::~CM2Ft2Ft2() = default;

void CM2Ft2Ft2::format(CString& out, int width) const
{
    if (formatSpecial(*this, out))
        return;
    const double v = getNumber();
    formatNumber(out, imperial() ? v * 10.764 : v, getPrecision(systemIndex()));
    padTo(out, width);
}

void CM2Ft2Ft2::setDisplayValue(double number)
{
    // Stored without the rounding that CMFtFt applies.
    storeNumber(imperial() ? number / 10.764 : number);
}

void CM2Ft2Ft2::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@SquareFeet@ft²" : "@Quadratmeter@m²");
}

CM3Ft3Ft3::CM3Ft3Ft3() = default;

CM3Ft3Ft3::CM3Ft3Ft3(double cubicMetres)
    : CEinheiten(cubicMetres)
{
}

CM3Ft3Ft3::~CM3Ft3Ft3() = default;

void CM3Ft3Ft3::format(CString& out, int width) const
{
    if (formatSpecial(*this, out))
        return;
    const double v = getNumber();
    formatNumber(out, imperial() ? v * 35.31 : v, getPrecision(systemIndex()));
    padTo(out, width);
}

void CM3Ft3Ft3::setDisplayValue(double number)
{
    storeNumber(imperial() ? number / 35.31 : number);
}

void CM3Ft3Ft3::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@CubicFeet@ft³" : "@Kubikmeter@m³");
}

CWBtuhBtuh::CWBtuhBtuh()
{
    setPrecision(0, 0);
    setPrecision(1, 0);
    setPrecision(2, 0);
}

CWBtuhBtuh::~CWBtuhBtuh() = default;

void CWBtuhBtuh::format(CString& out, int width) const
{
    if (!formatSpecial(*this, out)) {
        const double v = getNumber();
        // Both imperial systems use precision index 1, so index 2 has no effect here. 1000 W shows
        // as 3412.
        formatNumber(out, imperial() ? v * 3.412 : v, getPrecision(imperial() ? 1 : 0));
    }
    padTo(out, width);
}

void CWBtuhBtuh::setDisplayValue(double number)
{
    storeNumber(imperial() ? number / 3.412 : number);
}

void CWBtuhBtuh::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@BritischThermalUnits@Btuh" : "@Watt@W");
}

CWaermestromdichte::CWaermestromdichte()
{
    setPrecision(0, 0);
    setPrecision(1, 1);
    setPrecision(2, 1);
}

CWaermestromdichte::~CWaermestromdichte() = default;

void CWaermestromdichte::format(CString& out, int width) const
{
    if (!formatSpecial(*this, out)) {
        const double v = getNumber();
        formatNumber(out, imperial() ? v * 0.317 : v, getPrecision(imperial() ? 1 : 0));
    }
    padTo(out, width);
}

void CWaermestromdichte::setDisplayValue(double number)
{
    storeNumber(imperial() ? number / 0.317 : number);
}

void CWaermestromdichte::getUnitName(CString& out) const
{
    out = translateText(imperial() ? "@BritischThermalUnits/Feets@Btuh/ft²" : "@Watt@W/m²");
}

// constinit sets this up before any dynamic initialisation, so start-up code elsewhere can
// register it. A reset goes back to metric.
constinit const dzt::StateRegistration kUnitSystemState { "unit system", nullptr, nullptr, &resetUnitSystem };

// The limits are in the stored unit. This value is overwritten for each limit and put back at the
// end; its precisions stay in force because assignment does not touch them.
void CEinheiten::formatLimits(double min, double max, CString& low, CString& high)
{
    // Stored in this value, so the limits appear in its own display unit and precision.
    const CEinheiten saved(*this);
    *this = min;
    format(low, 0);
    *this = max;
    format(high, 0);
    *this = saved;
}

// The message comes in as a pattern for the lower limit, the upper limit and the unit name, and
// goes out filled in; within the range it is untouched. Both limits are themselves allowed. For a
// CTemperatur and limits 0 and 100, an imperial system shows 32 and 212.
bool CEinheiten::checkRange(double min, double max, CString& message)
{
    // Empty and text values count as 0 here, so they pass only if 0 lies in the range.
    const double value = static_cast<double>(*this);
    if (!(value < min || value > max))
        return true;
    CString low, high, name;
    formatLimits(min, max, low, high);
    getUnitName(name);
    // A copy, since Format writes its result into message, which holds the pattern.
    const CString pattern = message;
    message.Format(pattern, low.GetString(), high.GetString(), name.GetString());
    return false;
}
