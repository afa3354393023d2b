/*
 * Checks, splits, trims and formats short texts, writing results into strings the caller owns.
 * Option lists separated by "|" and texts split at a given separator go through the same splitter,
 * which counts parts from 0, so an index found by findOptionToken can be passed to getOptionToken
 * on the same list. No state is kept between calls.
 */
#include "model/formula/FormulaText.h"

#include "platform/core/Format.h"

#include <new>
#include <string_view>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Case folding of the option lists: units above U+00FF by their low eight bits.
char16_t folded(char16_t c)
{
    if (c > 0xFF)
        c = static_cast<char16_t>(c & 0xFF);
    // 0xD7 lies among the Latin-1 capitals but is the multiplication sign, so it has no lower
    // case. Through the low eight bits U+0141 becomes 0x41 and compares equal to "a".
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

bool equalFolded(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

// The n-th part split at the separator; false when there are fewer parts.
bool partOf(std::u16string_view text, TCHAR separator, int n, std::u16string_view& part)
{
    if (n < 0)
        return false;
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::u16string_view::npos)
            return false;
        start = at + 1;
    }
    // Empty parts count: "a||b" has an empty part 1, and an empty text has one empty part 0. The
    // part is a view into the text and is valid only as long as that text.
    const std::size_t end = text.find(separator, start);
    part = text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    return true;
}

} // namespace

// Checks characters, not the value: after leading spaces and one "-", digits, commas and points
// may come in any number and order, so "1,2.3" passes while a trailing space fails.
bool isNumberText(const CString& text)
{
    const std::u16string_view t = text.view();
    if (t.empty())
        return false;
    std::size_t i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    if (i < t.size() && t[i] == u'-')
        ++i;
    for (; i < t.size(); ++i)
        if (!isDigit(t[i]) && t[i] != u',' && t[i] != u'.')
            return false;
    return true;
}

int findOptionToken(const CString& options, const CString& text)
{
    const std::u16string_view t = text.view();
    if (t.empty())
        return -1;
    std::u16string_view token;
    for (int i = 0; partOf(options.view(), u'|', i, token); ++i) {
        if (equalFolded(t, token))
            return i;
        // An entry also matches when a digit follows it in the text, so "Typ12" finds "Typ". The
        // first match in list order wins: in "H|H1" the text "H1" gives 0, not 1. An empty entry
        // matches a text that begins with a digit.
        if (t.size() > token.size() && isDigit(t[token.size()]) && equalFolded(t.substr(0, token.size()), token))
            return i;
    }
    return -1;
}

// When the list has no n-th entry, out keeps its old content.
bool getOptionToken(const CString& options, CString& out, int n)
{
    std::u16string_view token;
    if (!partOf(options.view(), u'|', n, token))
        return false;
    out = CString(token);
    return true;
}

void getColonField(const CString& text, CString& out, int n)
{
    getFieldBySeparator(text, out, n, u':');
}

// Unlike getOptionToken, a missing field empties out, so the caller can't tell it from an empty
// one.
void getFieldBySeparator(const CString& text, CString& out, int n, TCHAR separator)
{
    std::u16string_view field;
    out = partOf(text.view(), separator, n, field) ? CString(field) : CString();
}

void formatDecimals(CString& out, double value, int decimals)
{
    out = CString(dzt::formatW(u"%.*f", decimals, value));
}

void formatTwoDecimals(CString& out, float value)
{
    // The cast selects the double overload; without it this function would call itself endlessly.
    formatTwoDecimals(out, static_cast<double>(value));
}

void formatTwoDecimals(CString& out, double value)
{
    out = CString(dzt::formatW(u"%.2f", value));
    out.Trim(u' ');
}

void formatInt(CString& out, int value)
{
    out = CString(dzt::formatW(u"%d", value));
    out.Trim(u' ');
}

// The two ends differ: control characters such as tabs go at the front, but only spaces at the
// back, so a closing line break stays. A null text gives an empty string.
void assignTrimmed(CString& target, LPCTSTR text)
{
    std::u16string_view t(text ? text : u"");
    std::size_t first = 0;
    while (first < t.size() && t[first] <= u' ')
        ++first;
    std::size_t last = t.size();
    while (last > first && t[last - 1] == u' ')
        --last;
    target = CString(t.substr(first, last - first));
}

void assignTrimmedCopy(CString& target, const CString& text)
{
    CString copy(text);
    copy.Trim();
    target = copy;
}

// Constructs in raw memory, which must be large and aligned enough for a CString. A string already
// living there is not destroyed first, and the destructor call is left to the caller.
void initEmptyString(void* storage)
{
    if (storage)
        new (storage) CString();
}
