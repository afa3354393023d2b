/*
 * Lets a temperature, height or thickness carry a variable's code in place of a number. The
 * acceptText methods share one parser that differs only by letter, and the getValue methods share
 * one lookup that runs on each call, so no copy of the variable's value is kept here.
 */
#include "model/project/CztVariableValues.h"

#include "model/project/VariableRegistry.h"

#include <climits>

namespace {

// Blanks, the letter in either case, then 1..999 in digits; the text is
// rewritten as the letter and at least two digits before the project is asked.
bool acceptVariableText(CString& text, char16_t letter)
{
    std::u16string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i >= s.size() || (s[i] != letter && s[i] != letter + (u'a' - u'A')))
        return false;
    ++i;
    long number = 0;
    std::size_t digits = 0;
    // Growth stops above 1000, so a long run of digits cannot overflow: 12345 stays at 1234, which
    // the range test below refuses.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digits)
        number = number > 1000 ? number : number * 10 + (s[i] - u'0');
    if (digits == 0 || number < 1 || number > 999)
        return false;
    // Turns " t7" into "T07", while 123 keeps its three digits. The view s points into text, so it
    // must not be read after this rewrite.
    text.Format(u"%c%02d", letter, static_cast<int>(number));
    double value = 0;
    return getVariableByCode(value, text);
}

double variableValue(const CEinheiten& value)
{
    if (!value.isText())
        return 0;
    double number = 0;
    return getVariableByCode(number, value.getText()) ? number : 0.0;
}

} // namespace

CztTemperatur::CztTemperatur(unsigned char celsius)
    : CTemperatur(static_cast<double>(celsius))
{
}

CztTemperatur::~CztTemperatur() = default;

bool CztTemperatur::acceptText(CString& text) const
{
    return acceptVariableText(text, u'T');
}

double CztTemperatur::getValue() const
{
    return variableValue(*this);
}

CztHoehe::CztHoehe(int) { }

CztHoehe::~CztHoehe() = default;

double CztHoehe::operator=(const CEinheiten& other)
{
    CEinheiten::operator=(other);
    return static_cast<double>(*this);
}

bool CztHoehe::acceptText(CString& text) const
{
    return acceptVariableText(text, u'H');
}

double CztHoehe::getValue() const
{
    return variableValue(*this);
}

void CztHoehe::formatPlain(CString& out) const
{
    format(out, 0);
}

// The argument is ignored: 20 gives the same start as 0.
CztDeDicke::CztDeDicke(int) { }

CztDeDicke::~CztDeDicke() = default;

bool CztDeDicke::isValid() const
{
    if (!isText())
        return CMFtFt::isValid();
    // The lookup's success is the answer, not the number. This tells an unknown code from a
    // variable whose value is 0, which getValue reports alike.
    double value = 0;
    return getVariableByCode(value, getText());
}

bool CztDeDicke::acceptText(CString& text) const
{
    return acceptVariableText(text, u'D');
}

double CztDeDicke::getValue() const
{
    return variableValue(*this);
}

void CztDeDicke::formatPlain(CString& out) const
{
    format(out, 0);
}
