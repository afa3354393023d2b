#include "base/text/RecordFields.h"

#include "base/text/dorSubStrUtil.h"

#include <cmath>
#include <iterator>
#include <string_view>

namespace {

template<class Sep> CString nthToken(LPCTSTR text, int n, Sep separator)
{
    if (n < 1)
        return CString();
    dorSubStrUtil::Init(text, separator);
    CString token;
    for (int i = 1; i <= n; ++i) {
        BOOL more = dorSubStrUtil::Get(token);
        if (!more && i < n)
            return CString();
    }
    return token;
}

// The field of text starting after n - 1 separators (none for n < 1), or false when there are fewer.
bool findField(std::u16string_view text, int n, char16_t separator, std::u16string_view& field)
{
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        std::size_t hit = text.find(separator, start);
        if (hit == std::u16string_view::npos)
            return false;
        start = hit + 1;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != separator && text[end] != u'\n')
        ++end;
    field = text.substr(start, end - start);
    return true;
}

} // namespace

CString getNthToken(LPCTSTR text, int n, TCHAR separator)
{
    return nthToken(text, n, separator);
}

CString getNthTokenSepString(LPCTSTR text, int n, LPCTSTR separator)
{
    return nthToken(text, n, separator);
}

void replaceNthToken(CString& record, int n, TCHAR separator, LPCTSTR newText)
{
    CDorSubStr& shared = dorSubStrUtil::instance();
    bool more = shared.Init(record, separator);
    shared.AddInit(separator);
    CString token;
    std::u16string rest;
    if (!more)
        rest = record.view(); // Empty, or starting with a line end: no field to keep.
    for (int i = 1;; ++i) {
        token.Empty();
        if (more) {
            more = shared.Get(token);
            // A line end would answer "more" for ever; what follows it is kept as it is.
            if (more && shared.AtLineEnd()) {
                rest = shared.Remainder();
                more = false;
            }
        } else if (i > n) {
            break;
        }
        shared.Add(i == n ? (newText ? newText : u"") : token.GetString());
    }
    shared.AddEnd(record);
    record.str() += rest;
}

int substr(LPCTSTR text, int n, TCHAR separator, LPTSTR out, std::size_t outSize)
{
    if (out && outSize > 0)
        *out = 0;
    std::u16string_view field;
    if (!text || !findField(text, n, separator, field))
        return 0;
    // A field that does not fit is not handed out cut.
    if (!out || field.size() + 1 > outSize)
        return 0;
    field.copy(out, field.size());
    out[field.size()] = 0;
    return 1;
}

int substr(LPCTSTR text, int n, TCHAR separator, CString& out)
{
    out.Empty();
    std::u16string_view field;
    if (!text || !findField(text, n, separator, field))
        return 0;
    out = field;
    return 1;
}

CString getNthSubString(LPCTSTR text, int n, TCHAR separator)
{
    if (!text)
        return CString();
    std::u16string_view rest(text);
    for (int i = 1; i < n; ++i) {
        std::size_t hit = rest.find(separator);
        if (hit == std::u16string_view::npos)
            return CString();
        rest.remove_prefix(hit + 1);
    }
    const char16_t stops[] = { separator, u'\r', u'\n' };
    std::size_t cut = rest.find_first_of(std::u16string_view(stops, 3));
    return CString(rest.substr(0, cut));
}

CString getNthRecord(LPCTSTR text, int n, LPCTSTR separator)
{
    if (!text || n < 1)
        return CString();
    std::u16string_view rest(text);
    std::u16string_view sep(separator ? separator : u"");
    for (int i = 1; i < n; ++i) {
        std::size_t hit = sep.empty() ? std::u16string_view::npos : rest.find(sep);
        if (hit == std::u16string_view::npos)
            return CString();
        rest.remove_prefix(hit + sep.size());
    }
    std::size_t hit = sep.empty() ? std::u16string_view::npos : rest.find(sep);
    if (hit != std::u16string_view::npos)
        return CString(rest.substr(0, hit));
    if (!rest.empty() && rest.back() == u'\n')
        rest.remove_suffix(1);
    return CString(rest);
}

double roundToDecimals(double x, int n)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    if (n < 0) {
        // Tens, hundreds: dividing by the exact power keeps 1250 to -2 at 1300.
        const double f = std::pow(10.0, -n);
        return std::round(x / f) * f;
    }
    // Powers up to 10^22 are exact doubles.
    static constexpr double kExact[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    const double scale = n < static_cast<int>(std::size(kExact)) ? kExact[n] : std::pow(10.0, n);
    const double scaled = x * scale;
    // From 2^52 on a double has no digits below that place left to round, and
    // cutting larger values to a 64-bit integer would overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return x;
    // std::round rounds half away from zero, as adding 0.5 with the sign and cutting did.
    return std::round(scaled) / scale;
}

bool narrowString(char* target, std::size_t targetSize, LPCTSTR text)
{
    if (!target || targetSize == 0)
        return !text || !*text;
    std::u16string_view source(text ? text : u"");
    std::size_t count = std::min(source.size(), targetSize - 1);
    for (std::size_t i = 0; i < count; ++i)
        target[i] = static_cast<char>(source[i] & 0xFF);
    target[count] = 0;
    return count == source.size();
}

void narrowString(CStringA& target, LPCTSTR text)
{
    std::u16string_view source(text ? text : u"");
    std::string& out = target.str();
    out.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        out[i] = static_cast<char>(source[i] & 0xFF);
}

// The host finds the buffer form by its plain name; same code, same address.
extern "C" int substrByName(LPCTSTR text, int n, TCHAR separator, LPTSTR out, std::size_t outSize) __asm__("substr")
    __attribute__((alias("_Z6substrPKDsiDsPDsm")));
