/*
 * Turns the bytes of a dialog template into a DialogTemplate and back. Reading runs one Reader, a
 * cursor that moves forward over the bytes, through the header, the optional font block and then
 * the items; each step starts where the last one stopped, so the order of the reads is the layout
 * itself. Writing appends the same fields in the same order to a string. The two directions mirror
 * each other, so a change to a field's order, width or alignment must be made in both.
 */
#include "platform/controls/DialogTemplate.h"

#include <cstring>

namespace dzt::controls {

namespace {

// Keeps a view of the bytes and a reference to the origin string, so both must outlive it. The
// position moves only once a read has been checked to fit.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& origin)
        : m_bytes(bytes)
        , m_origin(origin)
    {
    }

    std::size_t offset() const { return m_at; }

    // The offset reported is where the piece that did not fit begins, since a failed read leaves
    // the position alone. For a text that is the missing character, not the start of the text.
    dzt::Error pastEnd(const char* what) const
    {
        return dzt::Error::atOffset(CString(u"the dialog template ends inside ") + CString(what), m_at, m_origin);
    }

    dzt::Error fail(const char16_t* what, std::size_t at) const { return dzt::Error::atOffset(what, at, m_origin); }

    // Subtracts rather than testing m_at + n, which could wrap for a huge n; the first test keeps
    // the subtraction from going below zero.
    bool has(std::size_t n) const { return n <= m_bytes.size() && m_at <= m_bytes.size() - n; }

    dzt::ErrorOr<WORD> u16(const char* what)
    {
        if (!has(2))
            return pastEnd(what);
        // Read as unsigned bytes, low byte first, whatever the host's byte order or alignment: 34
        // 12 gives 0x1234. With signed chars a byte from 0x80 up would spread ones over the high
        // bits.
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
        m_at += 2;
        return static_cast<WORD>(p[0] | (p[1] << 8));
    }
    dzt::ErrorOr<DWORD> u32(const char* what)
    {
        if (!has(4))
            return pastEnd(what);
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
        m_at += 4;
        // The top byte is widened to DWORD before the shift, as a promoted int would have its sign
        // bit shifted into.
        return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
    }
    dzt::ErrorOr<BYTE> u8(const char* what)
    {
        if (!has(1))
            return pastEnd(what);
        return static_cast<BYTE>(m_bytes[m_at++]);
    }
    dzt::ErrorOr<std::u16string> text(const char* what)
    {
        std::u16string out;
        for (;;) {
            const WORD c = DZT_TRY(u16(what));
            if (c == 0)
                return out;
            out += static_cast<char16_t>(c);
        }
    }
    // The first word decides the form: 0 is an empty name, 0xFFFF announces an ordinal in the next
    // word, and anything else is already the first character of a text.
    dzt::ErrorOr<TemplateName> name(const char* what)
    {
        const WORD first = DZT_TRY(u16(what));
        if (first == 0)
            return TemplateName {};
        if (first == 0xFFFF)
            return TemplateName::ofOrdinal(DZT_TRY(u16(what)));
        std::u16string rest = DZT_TRY(text(what));
        // The first character was consumed by the test above, so it is put back in front of the
        // rest.
        return TemplateName::ofText(char16_t(first) + rest);
    }
    dzt::ErrorOr<std::string> bytes(std::size_t n, const char* what)
    {
        if (!has(n))
            return pastEnd(what);
        std::string out(m_bytes.substr(m_at, n));
        m_at += n;
        return out;
    }
    // Rounds up to a multiple of four counted from the start of the template, not from a memory
    // address: 21 becomes 24, and 24 stays. Padding that would run past the end is an error.
    dzt::ErrorOr<void> align(const char* what)
    {
        const std::size_t to = (m_at + 3) & ~std::size_t(3);
        if (to > m_bytes.size())
            return pastEnd(what);
        m_at = to;
        return {};
    }

private:
    std::string_view m_bytes;
    const std::string& m_origin;
    std::size_t m_at = 0;
};

// Reads one item, beginning with the padding before it. The extended form puts the help id first
// and swaps the two style words, and its id is 32 bits wide.
dzt::ErrorOr<DialogItemTemplate> readItem(Reader& r, bool extended)
{
    DialogItemTemplate item;
    DZT_TRY(r.align("an item"));
    if (extended) {
        item.helpId = DZT_TRY(r.u32("an item's help id"));
        item.exStyle = DZT_TRY(r.u32("an item's extended style"));
        item.style = DZT_TRY(r.u32("an item's style"));
    } else {
        item.style = DZT_TRY(r.u32("an item's style"));
        item.exStyle = DZT_TRY(r.u32("an item's extended style"));
    }
    // The words are signed, so 0xFFFF reads as -1 and an item may lie left of or above the origin.
    item.x = static_cast<short>(DZT_TRY(r.u16("an item's rectangle")));
    item.y = static_cast<short>(DZT_TRY(r.u16("an item's rectangle")));
    item.cx = static_cast<short>(DZT_TRY(r.u16("an item's rectangle")));
    item.cy = static_cast<short>(DZT_TRY(r.u16("an item's rectangle")));
    item.id = extended ? DZT_TRY(r.u32("an item's id")) : DZT_TRY(r.u16("an item's id"));
    item.windowClass = DZT_TRY(r.name("an item's class"));
    item.title = DZT_TRY(r.name("an item's title"));
    const WORD size = DZT_TRY(r.u16("an item's creation data"));
    // The plain form's size counts its own word, the extended form's only the data.
    std::size_t data = size;
    if (!extended && size > 0) {
        // A plain size of 1 cannot even cover its own word, and subtracting 2 from it would wrap
        // to a huge length. The error points back at the size word, which has just been read.
        if (size < 2)
            return r.fail(u"an item's creation data is shorter than its size word", r.offset() - 2);
        data = size - 2;
    }
    item.creationData = DZT_TRY(r.bytes(data, "an item's creation data"));
    return item;
}

void put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, DWORD v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putText(std::string& out, const std::u16string& t)
{
    for (char16_t c : t)
        put16(out, c);
    put16(out, 0);
}

// An empty name goes through putText as a single zero word, which is what Reader::name takes for
// empty.
void putName(std::string& out, const TemplateName& n)
{
    if (n.isOrdinal) {
        put16(out, 0xFFFF);
        put16(out, n.ordinal);
    } else {
        putText(out, n.text);
    }
}

} // namespace

std::u16string systemClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080:
        return u"Button";
    case 0x0081:
        return u"Edit";
    case 0x0082:
        return u"Static";
    case 0x0083:
        return u"ListBox";
    case 0x0084:
        return u"ScrollBar";
    case 0x0085:
        return u"ComboBox";
    default:
        return {};
    }
}

dzt::ErrorOr<DialogTemplate> tryReadDialogTemplate(std::string_view bytes, const std::string& origin)
{
    Reader r(bytes, origin);
    DialogTemplate t;
    WORD count = 0;
    // The extended form is known by the words 1 and 0xFFFF where a plain template has its style.
    // The length is tested first so that the four bytes may be indexed.
    if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[2]) == 0xFF && static_cast<unsigned char>(bytes[3]) == 0xFF
        && bytes[0] == 1 && bytes[1] == 0) {
        // The test only peeked at the signature; reading it here moves the position on to the help
        // id.
        t.extended = true;
        (void)DZT_TRY(r.u32("the signature"));
        t.helpId = DZT_TRY(r.u32("the help id"));
        t.exStyle = DZT_TRY(r.u32("the extended style"));
        t.style = DZT_TRY(r.u32("the style"));
    } else {
        t.style = DZT_TRY(r.u32("the style"));
        t.exStyle = DZT_TRY(r.u32("the extended style"));
    }
    count = DZT_TRY(r.u16("the item count"));
    t.x = static_cast<short>(DZT_TRY(r.u16("the rectangle")));
    t.y = static_cast<short>(DZT_TRY(r.u16("the rectangle")));
    t.cx = static_cast<short>(DZT_TRY(r.u16("the rectangle")));
    t.cy = static_cast<short>(DZT_TRY(r.u16("the rectangle")));
    t.menu = DZT_TRY(r.name("the menu"));
    t.windowClass = DZT_TRY(r.name("the class"));
    t.title = DZT_TRY(r.text("the title"));
    // Without DS_SETFONT there is no font block at all and the items follow the title, so reading
    // it regardless would take item bytes for a font.
    if (t.style & DS_SETFONT) {
        t.pointSize = DZT_TRY(r.u16("the point size"));
        if (t.extended) {
            t.weight = DZT_TRY(r.u16("the font weight"));
            t.italic = DZT_TRY(r.u8("the italic flag"));
            t.charSet = DZT_TRY(r.u8("the character set"));
        }
        t.face = DZT_TRY(r.text("the face name"));
    }
    // The count comes from the input, so the reservation is capped by what the bytes could hold:
    // an item's fixed part up to its id takes at least 18 bytes. A count of 65535 in 100 bytes
    // reserves room for 6 items.
    t.items.reserve(std::min<std::size_t>(count, bytes.size() / 18 + 1));
    for (WORD i = 0; i < count; ++i)
        t.items.push_back(DZT_TRY(readItem(r, t.extended)));
    return t;
}

std::string writeDialogTemplate(const DialogTemplate& t)
{
    std::string out;
    if (t.extended) {
        put16(out, 1);
        put16(out, 0xFFFF);
        put32(out, t.helpId);
        put32(out, t.exStyle);
        put32(out, t.style);
    } else {
        put32(out, t.style);
        put32(out, t.exStyle);
    }
    put16(out, static_cast<unsigned>(t.items.size()));
    for (short v : { t.x, t.y, t.cx, t.cy })
        put16(out, static_cast<WORD>(v));
    putName(out, t.menu);
    putName(out, t.windowClass);
    putText(out, t.title);
    if (t.style & DS_SETFONT) {
        put16(out, t.pointSize);
        if (t.extended) {
            put16(out, t.weight);
            out += static_cast<char>(t.italic);
            out += static_cast<char>(t.charSet);
        }
        putText(out, t.face);
    }
    for (const auto& item : t.items) {
        // Pads with zeros to the boundary Reader::align skips to, before each item and not after
        // the last.
        out.resize((out.size() + 3) & ~std::size_t(3), '\0');
        if (t.extended) {
            put32(out, item.helpId);
            put32(out, item.exStyle);
            put32(out, item.style);
        } else {
            put32(out, item.style);
            put32(out, item.exStyle);
        }
        for (short v : { item.x, item.y, item.cx, item.cy })
            put16(out, static_cast<WORD>(v));
        if (t.extended)
            put32(out, item.id);
        else
            put16(out, item.id & 0xFFFF);
        putName(out, item.windowClass);
        putName(out, item.title);
        const std::size_t data = item.creationData.size();
        // The reverse of readItem's size rule: 5 bytes of data are written as size 5 in the
        // extended form and 7 in the plain one. Empty data is 0 in both, so a plain size of 2,
        // which reads as empty, comes back as 0.
        if (t.extended)
            put16(out, static_cast<unsigned>(data));
        else
            put16(out, data ? static_cast<unsigned>(data + 2) : 0);
        out += item.creationData;
    }
    return out;
}

} // namespace dzt::controls
