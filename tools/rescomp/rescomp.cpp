// dztrescomp: compiles a resource script (UTF-8 text) into a resource module.
//
//   dztrescomp SCRIPT OUTPUT
//
// Script:
//   # comment (also //)
//   STRINGTABLE { 128 "text" ... }
//   DICTIONARY <type> <id> UTF16  { "key" "translation" ... }   dictionary, UTF-16 layout
//   DICTIONARY <type> <id> CP1252 { "key" "translation" ... }   dictionary, 8-bit layout
//   BITMAP <name> "file.bmp"          RT_BITMAP as stored (a PNG becomes a 32-bit bitmap)
//   ICON <name> "file.ico"            RT_GROUP_ICON and one RT_ICON per image (a PNG is one image)
//   CURSOR <name> "file.cur" [X Y]    RT_GROUP_CURSOR and RT_CURSOR images; X Y set the hot spot
// Files lie beside the script, found whatever their case; names are numbers or words.
// Strings take the escapes \n \r \t \\ \" \0 and \uXXXX. Errors name the
// script, the line and what was expected; the output is then left as it was.

#include "platform/core/Utf.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/ImageFile.h"
#include "platform/module/ResourceFile.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using dzt::module::ResourceFileWriter;
using dzt::module::ResourceKey;

namespace {

struct Token {
    enum Kind { Word, String, Open, Close, End } kind;
    std::string text;
    int line;
};

struct ScriptError {
    std::string message;
};

class Lexer {
public:
    Lexer(std::string text, std::string origin)
        : m_text(std::move(text))
        , m_origin(std::move(origin))
    {
    }

    // The next token is this one again.
    void pushBack(Token t) { m_pushed = std::move(t); }

    Token next()
    {
        if (m_pushed) {
            Token t = std::move(*m_pushed);
            m_pushed.reset();
            return t;
        }
        skipSpaceAndComments();
        if (m_pos >= m_text.size())
            return { Token::End, "", m_line };
        char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            return { Token::Open, "{", m_line };
        }
        if (c == '}') {
            ++m_pos;
            return { Token::Close, "}", m_line };
        }
        if (c == '"')
            return quoted();
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && !isspace(static_cast<unsigned char>(m_text[m_pos])) && m_text[m_pos] != '{'
            && m_text[m_pos] != '}' && m_text[m_pos] != '"')
            ++m_pos;
        return { Token::Word, m_text.substr(start, m_pos - start), m_line };
    }

    [[noreturn]] void error(int line, const std::string& what) const
    {
        throw ScriptError { m_origin + ":" + std::to_string(line) + ": " + what };
    }

private:
    void skipSpaceAndComments()
    {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '#' || (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')) {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    Token quoted()
    {
        int line = m_line;
        ++m_pos;
        std::string out;
        while (true) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                error(line, "string not closed");
            char c = m_text[m_pos++];
            if (c == '"')
                break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                error(line, "string not closed");
            char e = m_text[m_pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                out += '\0';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'u': {
                if (m_pos + 4 > m_text.size())
                    error(line, "\\u needs four hex digits");
                unsigned v = 0;
                for (int i = 0; i < 4; ++i) {
                    char h = m_text[m_pos++];
                    int d = isdigit(static_cast<unsigned char>(h)) ? h - '0'
                        : (h >= 'a' && h <= 'f')                   ? h - 'a' + 10
                        : (h >= 'A' && h <= 'F')                   ? h - 'A' + 10
                                                                   : -1;
                    if (d < 0)
                        error(line, "\\u needs four hex digits");
                    v = v * 16 + d;
                }
                out += dzt::toUtf8(std::u16string(1, static_cast<char16_t>(v)));
                break;
            }
            default:
                error(line, std::string("unknown escape \\") + e);
            }
        }
        return { Token::String, out, line };
    }

    std::string m_text;
    std::string m_origin;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::optional<Token> m_pushed;
};

unsigned parseNumber(Lexer& lex, const Token& t, unsigned max)
{
    if (t.kind != Token::Word || t.text.empty() || t.text.find_first_not_of("0123456789") != std::string::npos)
        lex.error(t.line, "expected a number, found '" + t.text + "'");
    unsigned long v = std::stoul(t.text);
    if (v > max)
        lex.error(t.line, "number " + t.text + " is too large");
    return static_cast<unsigned>(v);
}

ResourceKey parseKey(Lexer& lex, const Token& t)
{
    if (t.kind != Token::Word)
        lex.error(t.line, "expected a resource type or name");
    if (t.text.find_first_not_of("0123456789") == std::string::npos)
        return ResourceKey::fromId(static_cast<WORD>(parseNumber(lex, t, 0xFFFF)));
    return ResourceKey::fromName(dzt::fromUtf8(t.text));
}

void expect(Lexer& lex, const Token& t, Token::Kind kind, const char* what)
{
    if (t.kind != kind)
        lex.error(t.line, std::string("expected ") + what + ", found '" + t.text + "'");
}

void appendUtf16(std::string& out, std::u16string_view s)
{
    for (char16_t c : s) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    out += std::string(2, '\0');
}

void putU16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void putU32(std::string& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

bool isPng(std::string_view b)
{
    return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// Pictures named by a script: read beside it, checked with the platform's readers.
class Pictures {
public:
    explicit Pictures(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    std::string read(Lexer& lex, const Token& name)
    {
        expect(lex, name, Token::String, "a file name");
        const std::string path = m_folder.empty() ? name.text : m_folder + "/" + name.text;
        const auto found = dzt::sys::findFsPath(dzt::fromUtf8(path));
        auto r = found ? dzt::sys::readWholeFile(*found) : dzt::sys::ReadResult {};
        if (!r)
            lex.error(name.line, "'" + path + "' cannot be read" + (r.error.empty() ? "" : ": " + r.error));
        m_origin = path;
        return std::move(r.bytes);
    }

    template<class T> T check(Lexer& lex, int line, dzt::ErrorOr<T> r)
    {
        if (r.isError())
            lex.error(line, dzt::toUtf8(r.error().toString().view()));
        return r.releaseValue();
    }

    const std::string& origin() const { return m_origin; }
    WORD nextIconId() { return m_iconId++; }
    WORD nextCursorId() { return m_cursorId++; }

private:
    std::string m_folder;
    std::string m_origin;
    WORD m_iconId = 1;
    WORD m_cursorId = 1;
};

void compileBitmap(Lexer& lex, ResourceFileWriter& w, Pictures& pictures)
{
    ResourceKey name = parseKey(lex, lex.next());
    Token file = lex.next();
    std::string bytes = pictures.read(lex, file);
    if (isPng(bytes)) {
        auto image = pictures.check(lex, file.line, dzt::gdi::tryDecodeImageBytes(bytes, pictures.origin()));
        bytes = dzt::gdi::encodeDib32(*image.color);
    } else {
        pictures.check(lex, file.line, dzt::gdi::tryDecodeBmpFile(bytes, pictures.origin()));
        bytes.erase(0, 14); // the resource holds the bitmap without its file header
    }
    w.addResource(ResourceKey::fromId(2), name, std::move(bytes));
}

// ICON and CURSOR: each image becomes a resource of its own, the group lists them.
void compileIcon(Lexer& lex, ResourceFileWriter& w, Pictures& pictures, bool cursor)
{
    ResourceKey name = parseKey(lex, lex.next());
    Token file = lex.next();
    const std::string bytes = pictures.read(lex, file);
    std::optional<POINT> hotSpot;
    if (cursor) {
        Token x = lex.next();
        if (x.kind == Token::Word && !x.text.empty() && x.text.find_first_not_of("0123456789") == std::string::npos) {
            const LONG hx = static_cast<LONG>(parseNumber(lex, x, 0xFFFF));
            hotSpot = POINT { hx, static_cast<LONG>(parseNumber(lex, lex.next(), 0xFFFF)) };
        } else {
            lex.pushBack(x);
        }
    }
    struct Image {
        dzt::gdi::IconEntry entry;
        std::string bytes;
    };
    std::vector<Image> images;
    if (isPng(bytes)) {
        auto decoded = pictures.check(lex, file.line, dzt::gdi::tryDecodeImageBytes(bytes, pictures.origin()));
        dzt::gdi::IconEntry e;
        e.width = decoded.color->width();
        e.height = decoded.color->height();
        e.bitCount = 32;
        images.push_back({ e, bytes });
    } else {
        auto dir = pictures.check(lex, file.line, dzt::gdi::tryReadIconFile(bytes, pictures.origin()));
        if (dir.entries.empty())
            lex.error(file.line, "'" + pictures.origin() + "' holds no image");
        for (const auto& e : dir.entries) {
            std::string image = bytes.substr(e.offset, e.size);
            pictures.check(lex, file.line, dzt::gdi::tryDecodeIconImage(image, pictures.origin()));
            images.push_back({ e, std::move(image) });
        }
    }
    std::string group;
    putU16(group, 0);
    putU16(group, cursor ? 2 : 1);
    putU16(group, static_cast<unsigned>(images.size()));
    for (auto& image : images) {
        const auto& e = image.entry;
        const WORD id = cursor ? pictures.nextCursorId() : pictures.nextIconId();
        if (cursor) {
            const POINT hot = hotSpot ? *hotSpot : e.hotSpot;
            std::string data;
            putU16(data, static_cast<unsigned>(hot.x));
            putU16(data, static_cast<unsigned>(hot.y));
            data += image.bytes;
            putU16(group, static_cast<unsigned>(e.width));
            putU16(group, static_cast<unsigned>(e.height * 2));
            putU16(group, 1);
            putU16(group, static_cast<unsigned>(e.bitCount));
            putU32(group, static_cast<std::uint32_t>(data.size()));
            putU16(group, id);
            w.addResource(ResourceKey::fromId(1), ResourceKey::fromId(id), std::move(data));
        } else {
            group += char(e.width >= 256 ? 0 : e.width);
            group += char(e.height >= 256 ? 0 : e.height);
            group += char(e.colorCount);
            group += char(0);
            putU16(group, 1);
            putU16(group, static_cast<unsigned>(e.bitCount));
            putU32(group, static_cast<std::uint32_t>(image.bytes.size()));
            putU16(group, id);
            w.addResource(ResourceKey::fromId(3), ResourceKey::fromId(id), std::move(image.bytes));
        }
    }
    w.addResource(ResourceKey::fromId(cursor ? 12 : 14), name, std::move(group));
}

void compile(Lexer& lex, ResourceFileWriter& w, Pictures& pictures)
{
    for (Token t = lex.next(); t.kind != Token::End; t = lex.next()) {
        if (t.kind == Token::Word && t.text == "BITMAP") {
            compileBitmap(lex, w, pictures);
            continue;
        }
        if (t.kind == Token::Word && (t.text == "ICON" || t.text == "CURSOR")) {
            compileIcon(lex, w, pictures, t.text == "CURSOR");
            continue;
        }
        if (t.kind == Token::Word && t.text == "STRINGTABLE") {
            expect(lex, lex.next(), Token::Open, "'{'");
            for (Token id = lex.next(); id.kind != Token::Close; id = lex.next()) {
                if (id.kind == Token::End)
                    lex.error(id.line, "STRINGTABLE not closed");
                unsigned n = parseNumber(lex, id, 0xFFFFFFFFu);
                Token text = lex.next();
                expect(lex, text, Token::String, "a string");
                w.addString(n, dzt::fromUtf8(text.text));
            }
        } else if (t.kind == Token::Word && t.text == "DICTIONARY") {
            ResourceKey type = parseKey(lex, lex.next());
            ResourceKey name = parseKey(lex, lex.next());
            Token layout = lex.next();
            std::optional<unsigned> codePage;
            if (layout.kind == Token::Word && layout.text.rfind("CP", 0) == 0)
                codePage = parseNumber(lex, Token { Token::Word, layout.text.substr(2), layout.line }, 65535);
            else if (layout.kind != Token::Word || layout.text != "UTF16")
                lex.error(layout.line, "expected UTF16 or CP<number>, found '" + layout.text + "'");
            if (codePage && !dzt::sys::isCodePageAvailable(*codePage))
                lex.error(layout.line, "code page " + std::to_string(*codePage) + " cannot be used");
            expect(lex, lex.next(), Token::Open, "'{'");
            std::string bytes = codePage ? std::string() : std::string("\xFF\xFE", 2);
            for (Token key = lex.next(); key.kind != Token::Close; key = lex.next()) {
                if (key.kind == Token::End)
                    lex.error(key.line, "DICTIONARY not closed");
                expect(lex, key, Token::String, "a key string");
                Token value = lex.next();
                expect(lex, value, Token::String, "a translation string");
                if (key.text.empty())
                    lex.error(key.line, "an empty key would end the dictionary");
                if (!codePage) {
                    appendUtf16(bytes, dzt::fromUtf8(key.text));
                    appendUtf16(bytes, dzt::fromUtf8(value.text));
                    continue;
                }
                bool lossy = false;
                auto k = dzt::sys::encode(dzt::fromUtf8(key.text), dzt::sys::kAnsiCodePage, &lossy);
                auto v = dzt::sys::encode(dzt::fromUtf8(value.text), *codePage, &lossy);
                if (!k || !v || lossy)
                    lex.error(key.line, "text cannot be written in code page " + std::to_string(*codePage));
                bytes += *k + '\0' + *v + '\0';
            }
            bytes += codePage ? std::string(2, '\0') : std::string(4, '\0');
            w.addResource(type, name, std::move(bytes));
        } else {
            lex.error(t.line, "expected STRINGTABLE, DICTIONARY, BITMAP, ICON or CURSOR, found '" + t.text + "'");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dztrescomp SCRIPT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dztrescomp: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    if (!dzt::isValidUtf8(text)) {
        std::fprintf(stderr, "dztrescomp: %s: not UTF-8 text\n", argv[1]);
        return 1;
    }
    ResourceFileWriter writer;
    try {
        Lexer lex(text, argv[1]);
        const std::string script = argv[1];
        const std::size_t slash = script.find_last_of('/');
        Pictures pictures(slash == std::string::npos ? std::string() : script.substr(0, slash));
        compile(lex, writer, pictures);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "dztrescomp: %s\n", e.message.c_str());
        return 1;
    }
    if (auto r = dzt::sys::writeFileAtomic(argv[2], writer.bytes()); !r) {
        std::fprintf(stderr, "dztrescomp: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}
