/*
 * Moves numbers and formulas between edit controls and members, in the direction that
 * m_bSaveAndValidate gives. Saving reads the control's whole text, has it checked by
 * parseExchangeNumber or checkVariableFormula, and assigns the member last, so a refused text must
 * leave through Fail before that line. Loading writes the member to the control, numbers with six
 * significant digits. The functions share no state of their own.
 */
#include "model/formula/FormulaExchange.h"

#include "model/formula/FormulaEvaluator.h"
#include "platform/afx/DataExchange.h"
#include "platform/core/Utf.h"
#include "platform/win/WindowState.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dzt::formula {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

CString withoutLeadingBlanks(const CString& text)
{
    int i = 0;
    while (i < text.GetLength() && isBlank(text[i]))
        ++i;
    return text.Mid(i);
}

} // namespace

bool parseExchangeNumber(const CString& text, double& out)
{
    const CString rest = withoutLeadingBlanks(text);
    // A character outside ASCII becomes bytes that the character check below refuses.
    const std::string s = toUtf8(std::u16string_view(rest.GetString(), static_cast<std::size_t>(rest.GetLength())));
    std::size_t end = s.find_last_not_of(" \t");
    const std::string number = end == std::string::npos ? std::string() : s.substr(0, end + 1);
    if (number == ".") {
        out = 0;
        return true;
    }
    // Only what the standard conversion reads as a decimal number; no "inf" or "nan".
    if (number.empty() || number.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // from_chars takes a leading "-" but no "+", so the plus is stepped over here.
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [stop, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // The stop check refuses a valid start with a rest behind it: "1.5-2" is read up to "1.5" and
    // fails.
    if (ec != std::errc() || stop != last || !std::isfinite(value))
        return false;
    // A signed zero such as "-0" ends here, as its first character is the sign; out is still
    // untouched.
    if (value == 0 && number[0] != '0' && number[0] != '.')
        return false;
    out = value;
    return true;
}

void setTextKeepingSelection(HWND edit, LPCTSTR text)
{
    // The selection has to be read before SetWindowText, which resets it.
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SetWindowText(edit, text);
    ::SendMessage(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
}

namespace {

// The control's whole text with its first "," read as "."; the control shows the corrected text.
CString readNumberText(HWND h)
{
    CString text = afx::windowText(h);
    const int comma = text.Find(u',');
    // Only the first comma is replaced: "1,2,3" becomes "1.2,3", which the parser then refuses.
    // The length stays the same, so the restored selection covers the same characters.
    if (comma >= 0) {
        text.SetAt(comma, u'.');
        setTextKeepingSelection(h, text);
    }
    return text;
}

CString sixDigits(double value)
{
    CString text;
    text.Format(u"%.*g", 6, value);
    return text;
}

} // namespace

} // namespace dzt::formula

void DDX_FormulaText(CDataExchange* pDX, int nIDC, CString& value, TCHAR allowedLetter)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    const CString shown = dzt::formula::withoutLeadingBlanks(dzt::afx::windowText(h));
    if (!pDX->m_bSaveAndValidate) {
        // Leading blanks in the control don't count as a difference, so a control showing " H01"
        // for the member "H01" is left alone.
        if (value != shown)
            dzt::formula::setTextKeepingSelection(h, value);
        return;
    }
    CString formula = shown;
    if (!checkVariableFormula(formula, allowedLetter))
        pDX->Fail();
    value = formula;
}

void DDX_FloatText(CDataExchange* pDX, int nIDC, float& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(h, dzt::formula::sixDigits(value));
        return;
    }
    const CString text = dzt::formula::readNumberText(h);
    double number = 0;
    // The range is checked before narrowing, because converting a double such as 1e39 to float is
    // undefined.
    if (!dzt::formula::parseExchangeNumber(text, number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION | MB_OK);
        pDX->Fail();
    }
    const float stored = static_cast<float>(number);
    // The member keeps the float itself while the control shows six digits: 1234567 is stored but
    // shown as "1.23457e+06".
    const CString shown = dzt::formula::sixDigits(stored);
    if (shown != text)
        dzt::formula::setTextKeepingSelection(h, shown);
    value = stored;
}

void DDX_DoubleEnabled(CDataExchange* pDX, int nIDC, double& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(h, dzt::formula::sixDigits(value));
        return;
    }
    if (!::IsWindowEnabled(h))
        return;
    const CString text = dzt::formula::readNumberText(h);
    // Caught before the parser, which refuses an empty text; a text of blanks alone is not empty
    // and is refused there.
    if (text.IsEmpty()) {
        value = 0;
        return;
    }
    double number = 0;
    if (!dzt::formula::parseExchangeNumber(text, number)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION | MB_OK);
        pDX->Fail();
    }
    value = number;
}
