/*
 * Moves values between dialog controls and variables and checks them, with the message texts and
 * number parsing this needs. m_bSaveAndValidate gives the direction: false fills the control from
 * the variable, true reads the control back. Reading a number goes from the window text through a
 * strict parser and a range test for the target type before the variable is written. A refused
 * input shows a message and then calls Fail. The DDV checks work on the value an earlier DDX call
 * has stored, so they belong directly after the DDX call for the same control.
 */
#include "platform/afx/DataExchange.h"

#include "platform/afx/CWinApp.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowState.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// A missing string is only logged; the box still appears. A help id of -1 stands for none given,
// and the prompt's own id then serves as the help context.
int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString prompt;
    if (!prompt.LoadString(nIDPrompt))
        dzt::sys::debugOutput("AfxMessageBox: no string resource " + std::to_string(nIDPrompt));
    return AfxMessageBox(prompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

namespace {

CString loadPrompt(UINT id)
{
    CString text;
    if (!text.LoadString(id))
        dzt::sys::debugOutput("data exchange: no string resource " + std::to_string(id));
    return text;
}

// "%1".."%9" become the arguments (an empty text for a missing one); "%%" stays.
CString substitute(const CString& pattern, std::initializer_list<LPCTSTR> args)
{
    std::u16string out;
    const std::u16string_view p(pattern.GetString(), static_cast<std::size_t>(pattern.GetLength()));
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == u'%' && i + 1 < p.size() && p[i + 1] >= u'1' && p[i + 1] <= u'9') {
            const std::size_t n = static_cast<std::size_t>(p[i + 1] - u'1');
            // A null argument counts as an empty text, as a missing one does.
            if (n < args.size() && args.begin()[n])
                out += args.begin()[n];
            ++i;
            continue;
        }
        out += p[i];
    }
    return CString(out.c_str());
}

} // namespace

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    // The result is complete before the assignment, so lpsz1 may point into rString itself.
    rString = substitute(loadPrompt(nIDS), { lpsz1 });
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    rString = substitute(loadPrompt(nIDS), { lpsz1, lpsz2 });
}

namespace dzt::afx {

CString windowText(HWND h)
{
    const int length = ::GetWindowTextLength(h);
    std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
    // The length asked for beforehand can be larger than the text really copied, so the buffer is
    // cut to the count GetWindowText returns. A failed call returns 0 and gives an empty text.
    buffer.resize(static_cast<std::size_t>(::GetWindowText(h, buffer.data(), length + 1)));
    return CString(buffer.c_str());
}

namespace {

// The text without the blanks and tabs around it and without one leading "+"; empty for none.
std::string trimmedNumber(const CString& text)
{
    std::string s = toUtf8(std::u16string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())));
    const std::size_t first = s.find_first_not_of(" \t"), last = s.find_last_not_of(" \t");
    if (first == std::string::npos)
        return {};
    s = s.substr(first, last - first + 1);
    // from_chars takes a leading "-" but no "+", so the plus has to go first: " +42 " becomes
    // "42". A lone "+" becomes empty, which the callers refuse.
    if (s[0] == '+') {
        s.erase(0, 1);
        // "+-1" and "++1" are no numbers.
        if (!s.empty() && (s[0] == '+' || s[0] == '-'))
            return {};
    }
    return s;
}

// Accepts the text only when the number uses all of it: "12a" stops at the "a" and fails, and so
// does a value too large for T. For an unsigned T from_chars knows no minus sign, so "-1" is
// refused instead of wrapping round. On failure out keeps its old value.
template<typename T> bool parseWith(const CString& text, T& out)
{
    const std::string s = trimmedNumber(text);
    if (s.empty())
        return false;
    T value {};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = value;
    return true;
}

} // namespace

bool parseNumberText(const CString& text, long long& out)
{
    return parseWith(text, out);
}
bool parseNumberText(const CString& text, unsigned long long& out)
{
    return parseWith(text, out);
}

// The decimal sign is "." whatever the user's locale, as from_chars ignores it: "1.5e3" gives 1500
// and "1,5" is refused. On failure out is untouched.
bool parseNumberText(const CString& text, double& out)
{
    const std::string s = trimmedNumber(text);
    // from_chars reads "inf" and "nan"; they are no number a user types.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace dzt::afx

namespace {

void failWith(CDataExchange* pDX, const CString& prompt)
{
    AfxMessageBox(prompt, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

// Integers of each width share this path by going through a 64-bit type. Parsing into the wide
// type first lets the range test see the real number: 300 for a BYTE is compared with 255 and
// refused, where a direct cast would store 44.
template<typename T> void exchangeInteger(CDataExchange* pDX, int nIDC, T& value, UINT prompt)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        if constexpr (std::is_unsigned_v<T>)
            text.Format(u"%u", static_cast<unsigned long long>(value));
        else
            text.Format(u"%d", static_cast<long long>(value));
        ::SetWindowText(h, text);
        return;
    }
    using Wide = std::conditional_t<std::is_unsigned_v<T>, unsigned long long, long long>;
    Wide wide = 0;
    if (!dzt::afx::parseNumberText(dzt::afx::windowText(h), wide)
        || wide < static_cast<Wide>(std::numeric_limits<T>::min())
        || wide > static_cast<Wide>(std::numeric_limits<T>::max())) {
        AfxMessageBox(prompt, MB_ICONEXCLAMATION | MB_OK);
        // The code relies on Fail not returning, as in MFC where it throws; otherwise the cast
        // below would store the refused number.
        pDX->Fail();
    }
    value = static_cast<T>(wide);
}

// digits is the count of significant digits shown. A float 0.1 widened to double is about
// 0.10000000149, and 6 digits bring it back to "0.1"; a double gets 15.
template<typename T> void exchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format(u"%.*g", digits, static_cast<double>(value));
        ::SetWindowText(h, text);
        return;
    }
    double d = 0;
    const bool ok = dzt::afx::parseNumberText(dzt::afx::windowText(h), d);
    // A double beyond the float's range is no float.
    if (!ok || (sizeof(T) < sizeof(double) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION | MB_OK);
        pDX->Fail();
    }
    value = static_cast<T>(d);
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    exchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    exchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    exchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    exchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    exchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    exchangeReal(pDX, nIDC, value, 6);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    exchangeReal(pDX, nIDC, value, 15);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // When filling the control, the limit is handed to the edit box so the user can't type past
    // it. It goes to the last prepared control, so another DDX call in between would send it to
    // the wrong one.
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // EM_LIMITTEXT restrains typing, not text set by the program, so the length is checked here
    // again. It counts UTF-16 units: a character outside the basic plane counts as two.
    if (value.GetLength() <= nChars)
        return;
    CString count, prompt;
    count.Format(u"%d", nChars);
    AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
    failWith(pDX, prompt);
}

namespace {

// Both bounds are allowed values, and nothing is checked while the controls are being filled. With
// bounds 1 and 10, 11 is refused and the prompt receives "1" and "10". The variable already holds
// the refused value by then, since the DDX call stored it.
template<typename T> void checkRange(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString low, high, prompt;
    UINT id = AFX_IDP_PARSE_INT_RANGE;
    if constexpr (std::is_floating_point_v<T>) {
        // The same digit counts as in DDX_Text, so the bounds read like the numbers in the edit
        // box.
        const int digits = sizeof(T) < sizeof(double) ? 6 : 15;
        low.Format(u"%.*g", digits, static_cast<double>(minVal));
        high.Format(u"%.*g", digits, static_cast<double>(maxVal));
        id = AFX_IDP_PARSE_REAL_RANGE;
    } else if constexpr (std::is_unsigned_v<T>) {
        low.Format(u"%u", static_cast<unsigned long long>(minVal));
        high.Format(u"%u", static_cast<unsigned long long>(maxVal));
    } else {
        low.Format(u"%d", static_cast<long long>(minVal));
        high.Format(u"%d", static_cast<long long>(maxVal));
    }
    AfxFormatString2(prompt, id, low, high);
    failWith(pDX, prompt);
}

} // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    checkRange(pDX, value, minVal, maxVal);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
        return;
    }
    // A value that is no check state, such as 5, shows as unchecked and is logged; the variable
    // itself is not corrected.
    const int state = value == BST_CHECKED || value == BST_INDETERMINATE ? value : BST_UNCHECKED;
    if (state != value)
        dzt::sys::debugOutput(
            "DDX_Check: " + std::to_string(value) + " is no check state of control " + std::to_string(nIDC));
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

// Maps a group of radio buttons to the zero-based index of the checked one, with -1 for none. nIDC
// must name the first button, and that button must carry WS_GROUP; this is demanded in both
// directions.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND first = pDX->PrepareCtrl(nIDC);
    const auto isRadio = [](HWND h) { return (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; };
    if (!isRadio(first) || !(::GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
        dzt::sys::debugOutput("DDX_Radio: control " + std::to_string(nIDC) + " is no first radio button of a group");
        pDX->Fail();
    }
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // Walks the siblings in z-order until the next WS_GROUP control, which starts another group.
    // Other controls in between are passed over without being counted: in radio, radio, label,
    // radio, the last button has index 2.
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        if (!isRadio(h))
            continue;
        if (pDX->m_bSaveAndValidate) {
            // The test for -1 keeps the first checked button should several be checked.
            if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED && value == -1)
                value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// CB_GETCURSEL gives -1 when nothing is selected, and sending -1 back clears the selection, so
// "none" survives both directions.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

bool hasEdit(HWND combo)
{
    // The style is a number in the low two bits, not a set of flags: simple is 1, drop-down 2,
    // drop-down list 3. Testing for a nonzero result would match all three, hence the comparison
    // with the whole value.
    return (::GetWindowLongPtr(combo, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

// A combo box with an edit field yields whatever was typed, listed or not. A drop-down list yields
// its selected item, or an empty text when none is selected.
void saveComboText(HWND h, CString& value)
{
    if (hasEdit(h)) {
        value = dzt::afx::windowText(h);
        return;
    }
    const LRESULT index = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (index < 0) {
        value.Empty();
        return;
    }
    const LRESULT length = ::SendMessage(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // The reported length leaves out the terminator, so one unit is added. An error (-1) counts as
    // length 0 and keeps the buffer from getting a huge size.
    std::u16string buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, u'\0');
    ::SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    value = buffer.c_str();
}

// The caller's message decides the match: CB_FINDSTRING takes the first item beginning with the
// text, so "Re" selects "Red", while CB_FINDSTRINGEXACT wants the whole item. Both ignore case,
// and -1 starts the search at the top.
void loadComboText(HWND h, const CString& value, UINT findMessage)
{
    const LRESULT index
        = ::SendMessage(h, findMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
    // This must follow CB_SETCURSEL, because selecting -1 also empties the edit field and would
    // wipe the text.
    if (index < 0 && hasEdit(h))
        ::SetWindowText(h, value);
}

} // namespace

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        saveComboText(h, value);
    else
        loadComboText(h, value, CB_FINDSTRING);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        saveComboText(h, value);
    else
        loadComboText(h, value, CB_FINDSTRINGEXACT);
}

// Meant for single-selection lists, the kind LB_SETCURSEL works on; -1 stands for no selection
// both ways.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Filling selects the first item that begins with the text, ignoring case, or clears the selection
// when none does. Reading returns the full item, so "Re" can come back as "Red".
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        const LRESULT index
            = ::SendMessage(h, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
        return;
    }
    const LRESULT index = ::SendMessage(h, LB_GETCURSEL, 0, 0);
    if (index < 0) {
        value.Empty();
        return;
    }
    const LRESULT length = ::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::u16string buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, u'\0');
    ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    value = buffer.c_str();
}
