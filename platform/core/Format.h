#pragma once
// printf-style formatting with the MSVC meaning of the conversions.
//
// Arguments are typed (`FormatArg`), so a conversion never reads an argument
// that was not passed and never reads one as the wrong type: a missing
// argument formats as empty text. In a wide format `%s`/`%c` are wide and
// `%S`/`%C` narrow, in a narrow format the other way round; a string argument
// is shown correctly whatever its width. Numbers are written in the "C"
// locale whatever the user's locale is. Narrow text is taken as UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace dzt {

struct FormatArg {
    enum class Kind : std::uint8_t { Int, UInt, Double, WStr, NStr, Ptr };
    Kind kind = Kind::Int;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        const char16_t* ws;
        const char* ns;
        const void* p;
    };
    FormatArg() : i(0) {}
};

template<class T>
FormatArg makeFormatArg(const T& v)
{
    FormatArg a;
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        a.kind = FormatArg::Kind::Int, a.i = v ? 1 : 0;
    } else if constexpr (std::is_enum_v<D>) {
        a.kind = FormatArg::Kind::Int, a.i = static_cast<std::int64_t>(v);
    } else if constexpr (std::is_same_v<D, char16_t> || std::is_same_v<D, char>) {
        a.kind = FormatArg::Kind::UInt, a.u = static_cast<std::make_unsigned_t<D>>(v);
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        a.kind = FormatArg::Kind::Int, a.i = v;
    } else if constexpr (std::is_integral_v<D>) {
        a.kind = FormatArg::Kind::UInt, a.u = v;
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = FormatArg::Kind::Double, a.d = static_cast<double>(v);
    } else if constexpr (std::is_convertible_v<const T&, const char16_t*>) {
        a.kind = FormatArg::Kind::WStr, a.ws = static_cast<const char16_t*>(v);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = FormatArg::Kind::NStr, a.ns = static_cast<const char*>(v);
    } else if constexpr (std::is_same_v<D, std::u16string>) {
        a.kind = FormatArg::Kind::WStr, a.ws = v.c_str();
    } else if constexpr (std::is_same_v<D, std::string>) {
        a.kind = FormatArg::Kind::NStr, a.ns = v.c_str();
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        a.kind = FormatArg::Kind::Ptr, a.p = v;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be formatted");
    }
    return a;
}

std::u16string formatW(std::u16string_view fmt, std::span<const FormatArg> args);
std::string formatA(std::string_view fmt, std::span<const FormatArg> args);

// The conversion characters of a format in order ('d', 's', 'g', ...); "%%" is
// not a conversion. `*` width or precision counts as a 'd' before its conversion.
std::u16string formatConversions(std::u16string_view fmt);

template<class... Args>
std::u16string formatW(std::u16string_view fmt, const Args&... args)
{
    const FormatArg list[] = {FormatArg(), makeFormatArg(args)...};
    return formatW(fmt, std::span<const FormatArg>(list + 1, sizeof...(Args)));
}

template<class... Args>
std::string formatA(std::string_view fmt, const Args&... args)
{
    const FormatArg list[] = {FormatArg(), makeFormatArg(args)...};
    return formatA(fmt, std::span<const FormatArg>(list + 1, sizeof...(Args)));
}

// Locale-independent number text as "%.*g" / "%.*f" would write it.
std::string formatDouble(double v, char conversion, int precision);

} // namespace dzt
