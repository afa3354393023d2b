/*
 * Turns a text with numbered placeholders into the finished message. Formatting scans the text
 * from left to right, stores the source text and the replacement of the k-th placeholder in slot k
 * of the array that also holds the arguments, and then replaces them one by one in a copy of the
 * text. When the scan finds no placeholder, the text is tried as a printf format for the first
 * argument or shown literally. Arguments have to be set before formatting, and the characters of a
 * text argument must stay alive until then, because only their pointer is stored.
 */
#include "base/text/CPositionalMessage.h"

#include "platform/core/Format.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Copies the leading bytes instead of casting the pointer, so alignment and aliasing rules are
// kept. T must be trivially copyable and no wider than the 8 bytes of the value field.
template<class T> T valueAs(const CMessageArg& a)
{
    T v;
    std::memcpy(&v, a.value, sizeof v);
    return v;
}

MessageArgType typeOf(const CMessageArg& a)
{
    return static_cast<MessageArgType>(a.type);
}

// The test for zero is needed because strchr also finds the terminator of its list, so a NUL unit
// would count as a conversion.
bool isConversion(char16_t c)
{
    return c < 0x80 && c && std::strchr("cCdfgisSuxX", static_cast<char>(c));
}

// The argument formatted for one placeholder's directive; empty when the
// conversion does not take the argument's type or the argument was not passed.
std::u16string formatPlaceholder(const CMessageArg& a, std::u16string_view directive, char16_t conversion)
{
    const MessageArgType type = typeOf(a);
    if (type == MessageArgType::None)
        return {};
    switch (conversion) {
    case u'c':
    case u'C': {
        // Takes the first byte whatever the number's type is: on a little-endian machine an I4 of
        // 65 gives "A".
        const auto ch = valueAs<std::int8_t>(a);
        // A zero byte gives no character rather than a terminator inside the text.
        return ch ? dzt::formatW(directive, ch) : std::u16string();
    }
    case u's':
    case u'S':
        return type == MessageArgType::WideText ? dzt::formatW(directive, a.text) : std::u16string();
    case u'd':
    case u'i':
    case u'u':
        // Width and sign follow the type: the bytes FF FF are passed as -1 for I2 and as 65535 for
        // UI2.
        switch (type) {
        case MessageArgType::I2:
            return dzt::formatW(directive, valueAs<std::int16_t>(a));
        case MessageArgType::UI2:
            return dzt::formatW(directive, valueAs<std::uint16_t>(a));
        case MessageArgType::I4:
        case MessageArgType::Int:
            return dzt::formatW(directive, valueAs<std::int32_t>(a));
        case MessageArgType::UI4:
        case MessageArgType::UInt:
            return dzt::formatW(directive, valueAs<std::uint32_t>(a));
        default:
            return {};
        }
    case u'x':
    case u'X':
        // Four bytes are read for every type, so an I2 of -1 whose other bytes are zero shows as
        // ffff, not ffffffff.
        return dzt::formatW(directive, valueAs<std::uint32_t>(a));
    case u'f':
    case u'g':
        if (type == MessageArgType::R4)
            return dzt::formatW(directive, static_cast<double>(valueAs<float>(a)));
        if (type == MessageArgType::R8)
            return dzt::formatW(directive, valueAs<double>(a));
        return {};
    default:
        return {};
    }
}

enum class ArgKind { Integer, Floating, Text };

// Keeps the kind beside the argument, so that format can compare it with the conversion letter
// before anything is formatted.
struct WholeTextArg {
    dzt::FormatArg arg;
    ArgKind kind;
};

// The first argument as the whole text's format takes it; none for an unlisted type.
std::optional<WholeTextArg> wholeTextArg(const CMessageArg& a)
{
    switch (typeOf(a)) {
    case MessageArgType::I1:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::int8_t>(a)), ArgKind::Integer };
    case MessageArgType::UI1:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::uint8_t>(a)), ArgKind::Integer };
    case MessageArgType::I2:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::int16_t>(a)), ArgKind::Integer };
    case MessageArgType::UI2:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::uint16_t>(a)), ArgKind::Integer };
    case MessageArgType::I4:
    case MessageArgType::Int:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::int32_t>(a)), ArgKind::Integer };
    case MessageArgType::UI4:
    case MessageArgType::UInt:
        return WholeTextArg { dzt::makeFormatArg(valueAs<std::uint32_t>(a)), ArgKind::Integer };
    case MessageArgType::R4:
        return WholeTextArg { dzt::makeFormatArg(static_cast<double>(valueAs<float>(a))), ArgKind::Floating };
    case MessageArgType::R8:
        return WholeTextArg { dzt::makeFormatArg(valueAs<double>(a)), ArgKind::Floating };
    case MessageArgType::WideText:
        return WholeTextArg { dzt::makeFormatArg(a.text), ArgKind::Text };
    default:
        return std::nullopt;
    }
}

// Accepts more letters than a placeholder does, "o" and "e" for example, since the text is a
// complete printf format here. A floating argument with "%d" does not fit, and the text is then
// shown literally.
bool fits(char16_t conversion, ArgKind kind)
{
    const char* accepted = kind == ArgKind::Integer ? "diouxXcC" : kind == ArgKind::Floating ? "eEfFgGaA" : "sS";
    return conversion < 0x80 && std::strchr(accepted, static_cast<char>(conversion));
}

// The text as it stands, with "%%" shown as one percent sign.
std::u16string literalText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second sign of a pair after the first was copied: "5%%" becomes "5%", and
        // "%%%" becomes "%%".
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%')
            ++i;
    }
    return out;
}

} // namespace

CPositionalMessage::CPositionalMessage(LPCTSTR text)
    : m_text(text)
{
}

void CPositionalMessage::setArg(int slot, const CMessageArg& arg)
{
    if (slot >= 0 && slot < kSlots)
        m_args[slot] = arg;
}

CString CPositionalMessage::format()
{
    const std::u16string_view text = m_text.view();
    int parsed = 0;
    std::size_t from = 0;
    // Every slot may hold a placeholder, whichever arguments were passed.
    for (int slot = 0; slot < kSlots; ++slot) {
        // The search finds "!%" and looks back one unit for the digit, so in "12!%d" the argument
        // is 2 and the "1" stays ordinary text.
        const std::size_t hit = text.find(u"!%", from);
        if (hit == std::u16string_view::npos || hit == 0)
            break;
        const char16_t digit = text[hit - 1];
        if (digit < u'1' || digit > u'8')
            break;
        std::size_t end = hit + 2;
        while (end < text.size() && ((text[end] >= u'0' && text[end] <= u'9') || text[end] == u'.'))
            ++end;
        if (end >= text.size() || !isConversion(text[end]))
            break;
        // The slot counts placeholders in the order found, while the digit selects the argument.
        // Both can use the same element, because formatting reads its type, value and text and
        // this step writes the other two fields.
        CMessageArg& target = m_args[slot];
        // For "2!%5.2f" hit is 1 and end is 6: the placeholder is all 7 units, and the directive
        // is the 5 units "%5.2f".
        target.placeholder = text.substr(hit - 1, end - hit + 2);
        target.formatted.str() = formatPlaceholder(m_args[digit - u'1'], text.substr(hit + 1, end - hit), text[end]);
        from = end + 1;
        ++parsed;
    }

    if (parsed == 0) {
        // A first argument of type None or of an unlisted type gives an empty result, even when
        // the text is not empty.
        auto first = wholeTextArg(m_args[0]);
        if (!first)
            return CString();
        // Only a text with exactly one conversion taking this argument is a format;
        // anything else would read arguments that were not passed.
        const std::u16string conversions = dzt::formatConversions(text);
        if (conversions.size() == 1 && fits(conversions[0], first->kind))
            return CString(dzt::formatW(text, std::span<const dzt::FormatArg>(&first->arg, 1)));
        return CString(literalText(text));
    }

    CString result(m_text);
    // Replace works on every occurrence, so when "1!%s" stands in the text twice, the first round
    // already fills both.
    for (int slot = 0; slot < parsed; ++slot)
        result.Replace(m_args[slot].placeholder, m_args[slot].formatted);
    return result;
}

// out is assigned only after the message is complete, so text and the argument's text may point
// into out itself.
CString& formatPositionalMessage(CString& out, LPCTSTR text, CMessageArg arg)
{
    CPositionalMessage message(text);
    message.setArg(0, arg);
    out = message.format();
    return out;
}
