/*
 * Joins fields into a separated record and splits such a text back into tokens. Building runs from
 * AddInit through the Add overloads to AddEnd: fields are escaped into a shared record buffer at
 * m_write, a separator after each, and AddEnd copies the result out. Reading runs from Init
 * through repeated Get calls, which let readToken fill the shared token buffer and then copy or
 * convert it. Positions belong to the instance but the buffers do not, so a second record must not
 * be started before AddEnd.
 */
#include "base/text/CDorSubStr.h"

#include "base/text/RecordFields.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr char16_t kEscapedColon = 0x00AE;
constexpr char16_t kApproxSign = 0x2248;

// The record and token buffers every instance shares.
struct SharedBuffers {
    std::u16string record;
    std::u16string token;
};

SharedBuffers& sharedBuffers()
{
    static SharedBuffers buffers;
    return buffers;
}

// Makes room for `needed` units in the record buffer; grows geometrically, never shrinks.
char16_t* recordRoom(std::size_t needed)
{
    auto& record = sharedBuffers().record;
    if (record.size() < needed)
        record.resize(std::max(needed, record.size() * 2));
    return record.data();
}

// Units the tokenizer must look at: line ends, escapes and the separator's first unit.
bool isSpecial(char16_t c, char16_t sepFirst)
{
    return c == u'\n' || c == u'\r' || c == u'&' || c == kEscapedColon || (c == sepFirst && sepFirst);
}

// The leading decimal number as atof reads it, a comma taken as the decimal point.
double leadingDouble(std::u16string_view s)
{
    bool negative = false;
    std::string ascii;
    for (std::size_t i = dzt::numberStart(s, negative); i < s.size() && s[i] > u' ' && s[i] < 0x7F; ++i)
        ascii += s[i] == u',' ? '.' : static_cast<char>(s[i]);
    double v = 0;
    auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: overflow gives infinity, underflow zero, as strtod does.
        std::string_view used(ascii.data(), ptr - ascii.data());
        auto e = used.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < used.size() && used[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || !std::isfinite(v)) {
        // "nan" and "inf" spelled out are no finite number: 0, as for any text that is no number.
        v = 0;
    }
    return negative ? -v : v;
}

} // namespace

CDorSubStr::CDorSubStr() = default;

void CDorSubStr::resetForTests()
{
    // Fresh strings are assigned because clear() would keep the storage. Instances keep their
    // write positions, so no record may be under construction.
    auto& b = sharedBuffers();
    b.record = std::u16string();
    b.token = std::u16string();
}

std::u16string_view CDorSubStr::separatorView() const
{
    if (m_sepChar)
        return std::u16string_view(&m_sepChar, 1);
    return m_sepText ? std::u16string_view(m_sepText, m_sepLength) : std::u16string_view();
}

// Tokenizing uses the same separator fields, so an instance halfway through a text would go on
// reading with this separator.
void CDorSubStr::AddInit(LPCTSTR separator)
{
    m_sepChar = 0;
    m_sepText = separator;
    m_sepLength = separator ? static_cast<int>(std::u16string_view(separator).size()) : 0;
    m_write = 0;
}

void CDorSubStr::AddInit(TCHAR separator)
{
    m_sepChar = separator;
    m_sepText = nullptr;
    m_sepLength = separator ? 1 : 0;
    m_write = 0;
}

void CDorSubStr::appendEscaped(std::u16string_view field)
{
    // Every unit becomes at most two.
    char16_t* out = recordRoom(m_write + 2 * field.size() + m_sepLength) + m_write;
    char16_t* const start = out;
    // Example: "a:b" and a line feed take four units in and five out, as the line feed becomes
    // "&n".
    for (char16_t c : field) {
        switch (c) {
        case u':':
            *out++ = kEscapedColon;
            break;
        case u'\r':
            *out++ = u'&', *out++ = u'r';
            break;
        case u'\n':
            *out++ = u'&', *out++ = u'n';
            break;
        default:
            *out++ = c;
            break;
        }
    }
    m_write += out - start;
}

void CDorSubStr::appendSeparator()
{
    auto sep = separatorView();
    char16_t* out = recordRoom(m_write + sep.size()) + m_write;
    std::copy(sep.begin(), sep.end(), out);
    m_write += sep.size();
}

void CDorSubStr::Add(LPCTSTR field)
{
    // Null adds no separator either, so later fields move up one place; an empty text keeps the
    // place with an empty field.
    if (!field)
        return;
    appendEscaped(field);
    appendSeparator();
}

void CDorSubStr::appendNumberText(const char* text, std::size_t length)
{
    char16_t wide[64];
    length = std::min(length, std::size(wide));
    std::copy(text, text + length, wide);
    appendEscaped(std::u16string_view(wide, length));
    appendSeparator();
}

void CDorSubStr::Add(int value)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    appendNumberText(buf, r.ptr - buf);
}

void CDorSubStr::Add(const double& value)
{
    // "%g" in the "C" locale; -0 is written as "0" too.
    char buf[64] = "0";
    std::size_t length = 1;
    // Zero skips the conversion, which would write -0 as "-0". Other values keep six significant
    // digits: 1234567 becomes "1.23457e+06".
    if (value != 0) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
        length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0;
    }
    appendNumberText(buf, length);
}

void CDorSubStr::AddEnd(CString& target)
{
    auto& record = sharedBuffers().record;
    std::size_t end = std::min(m_write, record.size());
    std::size_t sep = separatorView().size();
    // Without fields there is no separator to drop, and the unsigned subtraction would wrap. For
    // "a:b:" the end goes from 4 to 3.
    if (end >= sep)
        end -= sep;
    target.str().assign(record.data(), end);
    m_write = 0;
}

BOOL CDorSubStr::Init(LPCTSTR text, TCHAR separator)
{
    m_sepChar = separator;
    m_sepText = nullptr;
    m_sepLength = separator ? 1 : 0;
    // Cleared before the checks, so a refused text leaves nothing of the previous one to read.
    m_read = m_end = nullptr;
    if (!text || !*text || *text == u'\r' || *text == u'\n')
        return FALSE;
    m_read = text;
    m_end = text + std::u16string_view(text).size();
    return TRUE;
}

BOOL CDorSubStr::Init(LPCTSTR text, LPCTSTR separator)
{
    // This call clears m_sepText, so the separator text must be set after it. The zero character
    // makes separatorView use the text.
    BOOL ok = Init(text, TCHAR(0));
    m_sepText = separator;
    m_sepLength = separator ? static_cast<int>(std::u16string_view(separator).size()) : 0;
    return ok;
}

// Tells a line end from the end of the text, as later tokens are empty at both. A lone CR is data
// and gives false.
bool CDorSubStr::AtLineEnd() const
{
    if (!m_read || m_read >= m_end)
        return false;
    return *m_read == u'\n' || (*m_read == u'\r' && m_read + 1 < m_end && m_read[1] == u'\n');
}

std::u16string_view CDorSubStr::Remainder() const
{
    if (!m_read || m_read >= m_end)
        return {};
    return std::u16string_view(m_read, m_end - m_read);
}

BOOL CDorSubStr::Get(CString& target)
{
    BOOL more = readToken();
    target.str().assign(sharedBuffers().token);
    return more;
}

// The answer tells whether text is left, not whether a token was found. For "a:b" the first call
// gives "a" and true, the second "b" and false, so callers must use the token before they stop on
// false.
BOOL CDorSubStr::readToken()
{
    auto& token = sharedBuffers().token;
    token.clear();
    if (!m_read || m_read >= m_end)
        return FALSE;
    token.clear();
    const char16_t* p = m_read;
    const char16_t* const end = m_end;
    // One such sign at the front of a token is dropped, which lets a number behind it be read;
    // elsewhere it is kept.
    if (*p == kApproxSign)
        ++p;
    const std::u16string_view sep = separatorView();
    const char16_t sepFirst = sep.empty() ? 0 : sep.front();
    while (p < end) {
        // Copy the run of plain units in one go.
        const char16_t* run = p;
        while (p < end && !isSpecial(*p, sepFirst))
            ++p;
        token.append(run, p - run);
        if (p >= end)
            break;
        const char16_t c = *p;
        // The position stays on the line end, so further calls give empty tokens and still answer
        // true. A loop that runs on that answer must also ask AtLineEnd.
        if (c == u'\n' || (c == u'\r' && p + 1 < end && p[1] == u'\n'))
            break;
        if (!sep.empty() && c == sepFirst) {
            if (sep.size() == 1) {
                ++p;
                break;
            }
            // A partial match falls through and is copied as data: with the separator "||",
            // "a|b||c" splits into "a|b" and "c".
            if (std::u16string_view(p, end - p).starts_with(sep)) {
                p += sep.size();
                break;
            }
        }
        if (c == kEscapedColon) {
            token += u':';
        } else if (c == u'&' && p + 1 < end && (p[1] == u'r' || p[1] == u'n')) {
            token += p[1] == u'r' ? u'\r' : u'\n';
            // Skips the letter of the escape; the increment below skips the other unit.
            ++p;
        } else {
            token += c;
        }
        ++p;
    }
    m_read = p;
    return p < end;
}

BOOL CDorSubStr::Get(int& target, bool force)
{
    BOOL more = readToken();
    const std::u16string& token = sharedBuffers().token;
    // An empty field keeps the caller's value, so a default set beforehand survives.
    if (!token.empty())
        target = dzt::leadingInt(token);
    else if (force)
        target = 0;
    return more;
}

BOOL CDorSubStr::Get(double& target, bool force)
{
    BOOL more = readToken();
    const std::u16string& token = sharedBuffers().token;
    if (!token.empty())
        target = roundToDecimals(leadingDouble(token), 10);
    else if (force)
        target = 0;
    return more;
}

BOOL CDorSubStr::Get(bool& target, bool force)
{
    (void)force; // An empty token is false either way.
    BOOL more = readToken();
    const std::u16string& token = sharedBuffers().token;
    // Unlike the number reads, this writes the target even when nothing is left to read.
    target = !token.empty() && dzt::leadingInt(token) != 0;
    return more;
}
