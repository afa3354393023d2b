/*
 * Turns printf-style formats and typed arguments into narrow or UTF-16 text through one template,
 * Formatter, which is created afresh for each call. Its run loop copies plain text, lets parse
 * read a directive and hands that to convert, which takes the value and pads the result. parse and
 * convert advance the same argument cursor, so a `*` width, a `*` precision and the value are
 * consumed in that order. formatConversions uses the same parser without arguments to list what a
 * format would consume, so a syntax change in parse reaches both.
 */
#include "platform/core/Format.h"

#include "platform/core/Utf.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace dzt {

namespace {

// One parsed conversion. Flags may come in any order and repeat; where two compete, pad lets left
// win over zero, and integer and floating let plus win over space.
struct Directive {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: "%d" of 0 prints 0, while "%.0d"
    // of 0 prints nothing.
    int precision = -1;
    int intBits = 32; // from the length modifier
    bool wideModifier = false, narrowModifier = false;
    char conv = 0;
};

// Formats with output units of type C (char or char16_t).
template<class C>
class Formatter {
public:
    Formatter(std::span<const FormatArg> args) : m_args(args) {}

    std::basic_string<C> run(std::basic_string_view<C> fmt)
    {
        std::basic_string<C> out;
        out.reserve(fmt.size() + 16);
        size_t i = 0;
        while (i < fmt.size()) {
            C c = fmt[i];
            if (c != C('%')) {
                size_t j = i;
                while (j < fmt.size() && fmt[j] != C('%'))
                    ++j;
                out.append(fmt.substr(i, j - i));
                i = j;
                continue;
            }
            size_t start = i++;
            if (i < fmt.size() && fmt[i] == C('%')) {
                out += C('%');
                ++i;
                continue;
            }
            Directive directive;
            // On failure i stands on the character parse would not accept, and the next turn
            // handles it as ordinary input: for "%5y" this branch copies "%5" and y follows as
            // plain text. Arguments already taken by a `*` stay taken.
            if (!parse(fmt, i, directive)) {
                // An incomplete or unknown conversion is kept as text.
                out.append(fmt.substr(start, i - start));
                continue;
            }
            convert(directive, out);
        }
        return out;
    }

    // Expects i just past the percent sign and moves it over what is accepted. Returns false at
    // the end of the format or on a character that is no conversion.
    bool parse(std::basic_string_view<C> fmt, size_t& i, Directive& directive)
    {
        for (; i < fmt.size(); ++i) {
            C c = fmt[i];
            if (c == C('-')) directive.left = true;
            else if (c == C('+')) directive.plus = true;
            else if (c == C(' ')) directive.space = true;
            else if (c == C('#')) directive.alt = true;
            else if (c == C('0')) directive.zero = true;
            else break;
        }
        if (i < fmt.size() && fmt[i] == C('*')) {
            ++i;
            directive.width = static_cast<int>(nextInt());
            // A negative `*` width means left alignment: "%*d" with -5 and 42 gives 42 followed by
            // three spaces.
            if (directive.width < 0) {
                directive.left = true;
                directive.width = -directive.width;
            }
        } else {
            // The cap applies after every digit, so the sum stays within int however many digits
            // the format holds: at most 100000 * 10 + 9.
            while (i < fmt.size() && fmt[i] >= C('0') && fmt[i] <= C('9'))
                directive.width = std::min(directive.width * 10 + (fmt[i++] - C('0')), 100000);
        }
        if (i < fmt.size() && fmt[i] == C('.')) {
            ++i;
            directive.precision = 0;
            if (i < fmt.size() && fmt[i] == C('*')) {
                ++i;
                directive.precision = static_cast<int>(nextInt());
                // A negative `*` precision counts as not given, so the conversion's default
                // applies.
                if (directive.precision < 0)
                    directive.precision = -1;
            } else {
                while (i < fmt.size() && fmt[i] >= C('0') && fmt[i] <= C('9'))
                    directive.precision = std::min(directive.precision * 10 + (fmt[i++] - C('0')), 100000);
            }
        }
        // Length modifiers: h hh l ll L w I I32 I64 j z t.
        while (i < fmt.size()) {
            C c = fmt[i];
            if (c == C('h')) {
                directive.intBits = directive.intBits == 16 ? 8 : 16;
                directive.narrowModifier = true;
                ++i;
            } else if (c == C('l')) {
                // A single l keeps 32 bits, since long is 32 bits wide on Windows; the second l of
                // ll finds wideModifier set and gives 64.
                directive.intBits = directive.wideModifier ? 64 : 32;
                directive.wideModifier = true;
                ++i;
            } else if (c == C('w')) {
                directive.wideModifier = true;
                ++i;
            } else if (c == C('L') || c == C('j') || c == C('q')) {
                directive.intBits = 64;
                ++i;
            } else if (c == C('z') || c == C('t')) {
                directive.intBits = 64;
                ++i;
            } else if (c == C('I')) {
                ++i;
                if (i + 1 < fmt.size() && fmt[i] == C('6') && fmt[i + 1] == C('4')) {
                    directive.intBits = 64;
                    i += 2;
                } else if (i + 1 < fmt.size() && fmt[i] == C('3') && fmt[i + 1] == C('2')) {
                    directive.intBits = 32;
                    i += 2;
                } else {
                    directive.intBits = 64;
                }
            } else {
                break;
            }
        }
        if (i >= fmt.size())
            return false;
        C c = fmt[i];
        // The range test must come before the cast: U+0164 cut to a char would be 0x64, the letter
        // d, and pass as a conversion.
        if (c > 0x7F || !std::strchr("diouxXeEfFgGaAcCsSpn", static_cast<char>(c)))
            return false;
        directive.conv = static_cast<char>(c);
        ++i;
        return true;
    }

    // Lets a scan of a format note each `*` as the 'd' it consumes.
    void recordInto(std::u16string* record) { m_record = record; }

    // Takes the next argument as a `*` value. Doubles lose their fraction; non-finite ones, text
    // and pointers are consumed but give 0, as does a list that has run out.
    std::int64_t nextInt()
    {
        if (m_record)
            *m_record += u'd';
        const FormatArg* a = next();
        if (!a)
            return 0;
        switch (a->kind) {
        case FormatArg::Kind::Int: return a->i;
        case FormatArg::Kind::UInt: return static_cast<std::int64_t>(a->u);
        case FormatArg::Kind::Double: return std::isfinite(a->d) ? static_cast<std::int64_t>(a->d) : 0;
        default: return 0;
        }
    }

    // The only place the cursor moves. Null once the arguments are used up, which callers turn
    // into empty text or 0.
    const FormatArg* next() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

    void pad(std::basic_string<C>& out, const std::basic_string<C>& body, const Directive& directive, bool numeric)
    {
        int n = static_cast<int>(body.size());
        if (n >= directive.width) {
            out += body;
            return;
        }
        size_t fill = directive.width - n;
        if (directive.left) {
            out += body;
            out.append(fill, C(' '));
        } else if (directive.zero && numeric) {
            // Zeros go after the sign and the radix prefix.
            size_t k = 0;
            // With "%08d" and -42, k is 1 and fill is 5, giving -0000042; with "%#08x" and 31, k
            // is 2 and fill is 4, giving 0x00001f.
            if (k < body.size() && (body[k] == C('-') || body[k] == C('+') || body[k] == C(' ')))
                ++k;
            if (k + 1 < body.size() && body[k] == C('0') && (body[k + 1] == C('x') || body[k + 1] == C('X')))
                k += 2;
            out.append(body, 0, k);
            out.append(fill, C('0'));
            out.append(body, k, std::basic_string<C>::npos);
        } else {
            out.append(fill, C(' '));
            out += body;
        }
    }

    static std::basic_string<C> widen(std::string_view s)
    {
        return std::basic_string<C>(s.begin(), s.end());
    }

    void convert(const Directive& directiveIn, std::basic_string<C>& out)
    {
        Directive directive = directiveIn;
        if (directive.conv == 'n') {
            // The argument is still consumed, so that the conversions after %n get their own.
            next(); // Writing through an argument is never done.
            return;
        }
        const FormatArg* a = next();
        // A missing argument yields nothing at all, not even padding to the width.
        if (!a)
            return;
        switch (directive.conv) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
            // An explicit precision turns off zero filling: "%08.3d" with 5 gives five spaces and
            // 005.
            pad(out, widen(integer(*a, directive)), directive, directive.precision < 0);
            return;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            pad(out, widen(floating(*a, directive)), directive, true);
            return;
        case 'p': {
            char buf[32];
            auto v = a->kind == FormatArg::Kind::Ptr ? reinterpret_cast<std::uintptr_t>(a->p) : a->u;
            std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
            pad(out, widen(buf), directive, false);
            return;
        }
        case 'c': case 'C': {
            std::basic_string<C> body;
            std::uint64_t v = a->kind == FormatArg::Kind::Double ? 0 : a->u;
            bool narrow = isNarrow(directive);
            if (narrow)
                v &= 0xFF;
            else
                v &= 0xFFFF;
            if constexpr (std::is_same_v<C, char>) {
                // Narrow values go out as the raw byte; a wide one from 0x80 up must be encoded,
                // so U+00E9 becomes the two bytes C3 A9.
                if (v < 0x80 || narrow)
                    body += static_cast<char>(v);
                else
                    body = toUtf8(std::u16string(1, static_cast<char16_t>(v)));
            } else {
                body += narrow ? static_cast<char16_t>(static_cast<unsigned char>(v)) : static_cast<char16_t>(v);
            }
            pad(out, body, directive, false);
            return;
        }
        case 's': case 'S':
            pad(out, string(*a, directive), directive, false);
            return;
        default:
            return;
        }
    }

    // Whether %c/%s of this directive names narrow text in this formatter's width.
    bool isNarrow(const Directive& directive) const
    {
        if (directive.narrowModifier) return true;
        if (directive.wideModifier) return false;
        bool upper = directive.conv == 'S' || directive.conv == 'C';
        if constexpr (std::is_same_v<C, char>)
            return !upper;
        else
            return upper;
    }

    // The argument's kind, not the directive, decides how the text is read, so %s, %S, %hs and %ls
    // print a given string alike. Text is converted only when its width differs from the output's.
    std::basic_string<C> string(const FormatArg& a, const Directive& directive)
    {
        std::basic_string<C> body;
        if (a.kind == FormatArg::Kind::WStr) {
            const char16_t* s = a.ws ? a.ws : u"(null)";
            std::u16string_view v(s);
            if constexpr (std::is_same_v<C, char16_t>)
                body = v;
            else
                body = toUtf8(v);
        } else if (a.kind == FormatArg::Kind::NStr) {
            const char* s = a.ns ? a.ns : "(null)";
            if constexpr (std::is_same_v<C, char>)
                body = s;
            else
                body = fromUtf8(s);
        } else {
            // A number passed for %s: shown as a number rather than read as a pointer.
            Directive num = directive;
            // Flags such as plus still apply to the number, but the precision is cleared because
            // for %s it limits the length, which happens below: "%.2s" with 1234 gives 12.
            num.conv = a.kind == FormatArg::Kind::Double ? 'g' : 'd';
            num.precision = -1;
            num.intBits = 64;
            body = widen(a.kind == FormatArg::Kind::Double ? floating(a, num) : integer(a, num));
        }
        if (directive.precision >= 0 && static_cast<size_t>(directive.precision) < body.size())
            body.resize(directive.precision);
        return body;
    }

    static std::string integer(const FormatArg& a, const Directive& directive)
    {
        std::uint64_t raw;
        if (a.kind == FormatArg::Kind::Double)
            raw = std::isfinite(a.d) ? static_cast<std::uint64_t>(static_cast<std::int64_t>(a.d)) : 0;
        else if (a.kind == FormatArg::Kind::Ptr)
            raw = reinterpret_cast<std::uintptr_t>(a.p);
        else
            raw = a.u;
        bool isSigned = directive.conv == 'd' || directive.conv == 'i';
        bool negative = false;
        std::uint64_t mag;
        int bits = directive.intBits;
        std::uint64_t mask = bits >= 64 ? ~0ull : ((1ull << bits) - 1);
        // Cutting to the directive's size first makes the result independent of how the argument
        // was widened: -1 under %u leaves 32 set bits and prints 4294967295.
        raw &= mask;
        if (isSigned) {
            std::int64_t sv;
            // The top kept bit is the sign: "%hhd" with 200 (0xC8) has bit 7 set, so the bits
            // above it are filled with ones and the value becomes -56.
            if (bits >= 64)
                sv = static_cast<std::int64_t>(raw);
            else if (raw & (1ull << (bits - 1)))
                sv = static_cast<std::int64_t>(raw | ~mask);
            else
                sv = static_cast<std::int64_t>(raw);
            negative = sv < 0;
            // Negating as unsigned keeps the lowest 64-bit value defined; its magnitude,
            // 9223372036854775808, does not fit int64_t.
            mag = negative ? (0ull - static_cast<std::uint64_t>(sv)) : static_cast<std::uint64_t>(sv);
        } else {
            mag = raw;
        }
        int base = 10;
        if (directive.conv == 'o') base = 8;
        if (directive.conv == 'x' || directive.conv == 'X') base = 16;
        char digits[70];
        auto r = std::to_chars(digits, digits + sizeof digits, mag, base);
        std::string num(digits, r.ptr);
        if (directive.conv == 'X')
            for (auto& ch : num)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (directive.precision >= 0) {
            if (directive.precision == 0 && mag == 0)
                num.clear();
            else if (static_cast<int>(num.size()) < directive.precision)
                num.insert(0, directive.precision - num.size(), '0');
        }
        std::string prefix;
        if (negative) prefix = "-";
        else if (isSigned && directive.plus) prefix = "+";
        else if (isSigned && directive.space) prefix = " ";
        // Runs after the precision step because a zero added there already serves as the octal
        // prefix: 8 under "%#o" gives 010, and under "%#.4o" stays 0010.
        if (directive.alt && mag != 0) {
            if (directive.conv == 'x') prefix += "0x";
            else if (directive.conv == 'X') prefix += "0X";
            else if (directive.conv == 'o' && (num.empty() || num[0] != '0')) num.insert(0, "0");
        }
        return prefix + num;
    }

    static std::string floating(const FormatArg& a, const Directive& directive)
    {
        double v;
        switch (a.kind) {
        case FormatArg::Kind::Double: v = a.d; break;
        case FormatArg::Kind::Int: v = static_cast<double>(a.i); break;
        case FormatArg::Kind::UInt: v = static_cast<double>(a.u); break;
        default: v = 0; break;
        }
        bool upper = directive.conv >= 'A' && directive.conv <= 'Z';
        std::string body;
        // Read from the sign bit, since a comparison with 0 would miss negative zero. The digits
        // are made from the absolute value and the sign goes in front afterwards.
        bool negative = std::signbit(v);
        if (std::isnan(v)) {
            body = upper ? "NAN" : "nan";
        } else if (std::isinf(v)) {
            body = upper ? "INF" : "inf";
        } else {
            char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(directive.conv)));
            body = formatDouble(std::fabs(v), lower, directive.precision);
            if (directive.alt && body.find('.') == std::string::npos && lower != 'a') {
                size_t e = body.find('e');
                body.insert(e == std::string::npos ? body.size() : e, ".");
            }
            if (upper)
                for (auto& ch : body)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        if (negative) body.insert(0, "-");
        else if (directive.plus) body.insert(0, "+");
        else if (directive.space) body.insert(0, " ");
        return body;
    }

    std::span<const FormatArg> m_args;
    size_t m_next = 0;
    std::u16string* m_record = nullptr;
};

} // namespace

// A conversion letter other than f, e or a is treated as g. A negative precision means 6, except
// for a, which then writes the shortest exact form.
std::string formatDouble(double v, char conversion, int precision)
{
    char buf[400];
    std::to_chars_result r;
    if (precision > 340)
        precision = 340;
    switch (conversion) {
    case 'f':
        if (std::fabs(v) >= 1e60) {
            // to_chars needs room for every integer digit; printf writes them all.
            std::string big(400, '\0');
            int n = std::snprintf(big.data(), big.size(), "%.*f", precision < 0 ? 6 : precision, v);
            // snprintf returns the full length even when it had to cut the text, and a negative
            // number on failure, so the size is held to what the buffer contains.
            big.resize(n > 0 ? std::min<size_t>(n, big.size() - 1) : 0);
            return big;
        }
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision < 0 ? 6 : precision);
        break;
    case 'e':
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision < 0 ? 6 : precision);
        break;
    case 'a':
        r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex)
                          : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex, precision);
        break;
    default:
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general,
                          precision < 0 ? 6 : (precision == 0 ? 1 : precision));
        break;
    }
    // On an error the range is empty, so the caller gets an empty string rather than unfinished
    // buffer contents.
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

std::u16string formatW(std::u16string_view fmt, std::span<const FormatArg> args)
{
    return Formatter<char16_t>(args).run(fmt);
}

std::string formatA(std::string_view fmt, std::span<const FormatArg> args)
{
    return Formatter<char>(args).run(fmt);
}

// Walks the format as run does but has no arguments, so each `*` reads as 0 and leaves only its
// 'd'. For "%d%% of %*.*f" the result is dddf.
std::u16string formatConversions(std::u16string_view fmt)
{
    std::u16string convs;
    Formatter<char16_t> f({});
    f.recordInto(&convs);
    size_t i = 0;
    while (i < fmt.size()) {
        if (fmt[i++] != u'%')
            continue;
        if (i < fmt.size() && fmt[i] == u'%') {
            ++i;
            continue;
        }
        Directive directive;
        if (f.parse(fmt, i, directive))
            convs += static_cast<char16_t>(directive.conv);
    }
    return convs;
}

} // namespace dzt
