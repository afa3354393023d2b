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
//   DIALOG <name> X Y CX CY [options] { controls }     RT_DIALOG as DLGTEMPLATE
//   DIALOGEX <name> X Y CX CY [options] { controls }   RT_DIALOG as DLGTEMPLATEEX
//     options: STYLE <flags>  EXSTYLE <flags>  CAPTION "text"  CLASS <name>|"name"  MENU <name>|"name"
//              HELPID n (DIALOGEX)  FONT <points> "face" (DIALOGEX: FONT <points> "face" <weight> <italic> <charset>)
//     control: CONTROL "text"|<ordinal> <id> <class> <flags> X Y CX CY [EXSTYLE <flags>] [HELPID n]
//     flags: numbers and style names joined by | (WS_CHILD|BS_PUSHBUTTON|0x10); FONT sets DS_SETFONT;
//     class: Button, Edit, Static, ListBox, ScrollBar, ComboBox (ordinals) or a quoted class name;
//     numbers may be negative (-1) or hexadecimal (0x...); sizes are in dialog units.
//   MENU <name> { items }             RT_MENU in the system's menu-template layout
//     item: MENUITEM "text" <id> [GRAYED] [INACTIVE] [CHECKED] [MENUBREAK] [MENUBARBREAK]
//           MENUITEM SEPARATOR
//           POPUP "text" [same options] { items }        (at most 32 levels deep)
// Files lie beside the script, found whatever their case; names are numbers or words.
// Strings take the escapes \n \r \t \\ \" \0 and \uXXXX. Errors name the
// script, the line and what was expected; the output is then left as it was.

#include "platform/controls/DialogTemplate.h"
#include "platform/core/Utf.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/ImageFile.h"
#include "platform/module/ResourceFile.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"
#include "platform/win/WinUser.h"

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

// Compiles a resource script in one pass: Lexer cuts the text into tokens, compile() picks a
// function by the leading keyword, and that function consumes its statement and adds finished
// bytes to a ResourceFileWriter. Pictures loads and checks the image files and hands out image ids
// that run through the whole script. Errors are thrown as ScriptError with the script name and
// line, and main catches them. The output file is written after the whole script has compiled, so
// a failed run never reaches that step.
struct Token {
    enum Kind { Word, String, Open, Close, End } kind;
    std::string text;
    int line;
};

// Thrown by Lexer::error and caught in main. The message already starts with the script name and
// line, so main adds only the program name.
struct ScriptError {
    std::string message;
};

// Hands out tokens one at a time with room for one token of lookahead. A parser that has read one
// token too far gives it back with pushBack.
class Lexer {
public:
    Lexer(std::string text, std::string origin)
        : m_text(std::move(text))
        , m_origin(std::move(origin))
    {
    }

    // The next token is this one again.
    void pushBack(Token t) { m_pushed = std::move(t); }

    // A pushed-back token comes first, before more text is read. At the end of the text the
    // position no longer moves, so repeated calls keep returning End; loops waiting for a '}' must
    // test for End themselves.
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
        // A word runs until white space, a brace or a quote. The '|' belongs to it, so a list of
        // flags is one word and may contain no spaces. A '#' or "//" inside a word starts no
        // comment, because comments are looked for only between tokens.
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && !isspace(static_cast<unsigned char>(m_text[m_pos])) && m_text[m_pos] != '{'
            && m_text[m_pos] != '}' && m_text[m_pos] != '"')
            ++m_pos;
        return { Token::Word, m_text.substr(start, m_pos - start), m_line };
    }

    // Never returns, so the parsers can carry on after a check as if the value were good.
    [[noreturn]] void error(int line, const std::string& what) const
    {
        throw ScriptError { m_origin + ":" + std::to_string(line) + ": " + what };
    }

private:
    // Line breaks between tokens are counted here. No other place needs to count them, because
    // words stop at white space and strings may not contain a line break.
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
                // Stops in front of the line break, so that the outer loop counts it.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    // Reads a string with its escapes resolved, as UTF-8. The token carries the line of the
    // opening quote, and the text leaves out the quotes.
    Token quoted()
    {
        int line = m_line;
        ++m_pos;
        std::string out;
        while (true) {
            // A raw line break ends the search for the closing quote, so a forgotten quote is
            // reported on its own line and does not swallow the next ones.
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
                // The zero becomes part of the text, since std::string keeps its length
                // separately.
                out += '\0';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'u': {
                // Checked before the loop, so that the four reads below stay inside the text.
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
    // Holds a single token; pushing back a second one before next() would replace the first.
    std::optional<Token> m_pushed;
};

// Accepts decimal digits only, with no sign and no 0x; parseSigned handles those. The limit is
// checked before the cast to unsigned can cut anything off.
unsigned parseNumber(Lexer& lex, const Token& t, unsigned max)
{
    if (t.kind != Token::Word || t.text.empty() || t.text.find_first_not_of("0123456789") != std::string::npos)
        lex.error(t.line, "expected a number, found '" + t.text + "'");
    unsigned long v = std::stoul(t.text);
    if (v > max)
        lex.error(t.line, "number " + t.text + " is too large");
    return static_cast<unsigned>(v);
}

// Digits alone make a numeric id up to 65535, and other words a name: "10" is the id 10, "10a" a
// name. A quoted string is refused. Types and names both go through here.
ResourceKey parseKey(Lexer& lex, const Token& t)
{
    if (t.kind != Token::Word)
        lex.error(t.line, "expected a resource type or name");
    if (t.text.find_first_not_of("0123456789") == std::string::npos)
        return ResourceKey::fromId(static_cast<WORD>(parseNumber(lex, t, 0xFFFF)));
    return ResourceKey::fromName(dzt::fromUtf8(t.text));
}

// The text in what completes the message "expected ..., found ...", so it names the missing thing
// as the script's author would.
void expect(Lexer& lex, const Token& t, Token::Kind kind, const char* what)
{
    if (t.kind != kind)
        lex.error(t.line, std::string("expected ") + what + ", found '" + t.text + "'");
}

// Writes the low byte first and closes with a two-byte zero: "A" becomes 41 00 00 00, and an empty
// text just 00 00. The menu and dictionary layouts use that zero to find the end of a text.
void appendUtf16(std::string& out, std::u16string_view s)
{
    for (char16_t c : s) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    out += std::string(2, '\0');
}

// Appends the low 16 bits, low byte first, whatever the byte order of the machine running the
// tool. Higher bits are dropped, so callers keep values in range.
void putU16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// The low half goes first: 0x00010203 becomes 03 02 01 00.
void putU32(std::string& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

bool isPng(std::string_view b)
{
    // The length 8 is given explicitly, and the size test comes first, so a shorter file is simply
    // no PNG.
    return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// Pictures named by a script: read beside it, checked with the platform's readers.
class Pictures {
public:
    explicit Pictures(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Returns the file's bytes and remembers its path, which origin() then supplies to the
    // decoders for their messages. Therefore read() must come before any use of origin() for that
    // picture.
    std::string read(Lexer& lex, const Token& name)
    {
        expect(lex, name, Token::String, "a file name");
        const std::string path = m_folder.empty() ? name.text : m_folder + "/" + name.text;
        const auto found = dzt::sys::findFsPath(dzt::fromUtf8(path));
        // A file that was not found takes the same path as one that failed to read, and the reason
        // is added only when there is one.
        auto r = found ? dzt::sys::readWholeFile(*found) : dzt::sys::ReadResult {};
        if (!r)
            lex.error(name.line, "'" + path + "' cannot be read" + (r.error.empty() ? "" : ": " + r.error));
        m_origin = path;
        return std::move(r.bytes);
    }

    // Unwraps a decoder's result. A failure becomes a script error at the line that names the
    // picture.
    template<class T> T check(Lexer& lex, int line, dzt::ErrorOr<T> r)
    {
        if (r.isError())
            lex.error(line, dzt::toUtf8(r.error().toString().view()));
        return r.releaseValue();
    }

    const std::string& origin() const { return m_origin; }
    // Image ids are counted over the whole script and not per icon, so the images of two ICON
    // statements never share one. Icons and cursors are counted apart because their images are
    // separate resource types.
    WORD nextIconId() { return m_iconId++; }
    WORD nextCursorId() { return m_cursorId++; }

private:
    std::string m_folder;
    std::string m_origin;
    WORD m_iconId = 1;
    WORD m_cursorId = 1;
};

// Stores a BMP file's own bytes after checking them, but rebuilds a PNG from its decoded pixels,
// since this resource type holds a bitmap.
void compileBitmap(Lexer& lex, ResourceFileWriter& w, Pictures& pictures)
{
    ResourceKey name = parseKey(lex, lex.next());
    Token file = lex.next();
    std::string bytes = pictures.read(lex, file);
    if (isPng(bytes)) {
        auto image = pictures.check(lex, file.line, dzt::gdi::tryDecodeImageBytes(bytes, pictures.origin()));
        bytes = dzt::gdi::encodeDib32(*image.color);
    } else {
        // Decoded only as a check: the picture is thrown away, and the original bytes are stored
        // with their colour depth unchanged.
        pictures.check(lex, file.line, dzt::gdi::tryDecodeBmpFile(bytes, pictures.origin()));
        bytes.erase(0, 14); // the resource holds the bitmap without its file header
    }
    // Type 2 is RT_BITMAP.
    w.addResource(ResourceKey::fromId(2), name, std::move(bytes));
}

// ICON and CURSOR: each image becomes a resource of its own, the group lists them.
void compileIcon(Lexer& lex, ResourceFileWriter& w, Pictures& pictures, bool cursor)
{
    ResourceKey name = parseKey(lex, lex.next());
    Token file = lex.next();
    const std::string bytes = pictures.read(lex, file);
    // Stays empty for icons and for cursors without coordinates; the hot spot from the image's own
    // entry is used then.
    std::optional<POINT> hotSpot;
    if (cursor) {
        Token x = lex.next();
        // The coordinates are optional, so one token is read to find out. A number must be X,
        // because a new statement starts with a keyword, and Y is then required. Any other token
        // goes back for compile() to read.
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
    // A PNG is one image and is stored unchanged; it is decoded to check it and to learn its size
    // for the group entry.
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
            // Cuts one image out of the file by its directory entry. It is decoded once here, so
            // that a damaged image stops the compile.
            std::string image = bytes.substr(e.offset, e.size);
            pictures.check(lex, file.line, dzt::gdi::tryDecodeIconImage(image, pictures.origin()));
            images.push_back({ e, std::move(image) });
        }
    }
    std::string group;
    // The group starts with a reserved zero, the kind (1 for icons, 2 for cursors) and the number
    // of entries that follow.
    putU16(group, 0);
    putU16(group, cursor ? 2 : 1);
    putU16(group, static_cast<unsigned>(images.size()));
    for (auto& image : images) {
        const auto& e = image.entry;
        // The same id goes into the group entry and onto the image resource. It is the only link
        // between them, as the system finds an image through its group.
        const WORD id = cursor ? pictures.nextCursorId() : pictures.nextIconId();
        if (cursor) {
            const POINT hot = hotSpot ? *hotSpot : e.hotSpot;
            std::string data;
            // A cursor image starts with its hot spot, four bytes ahead of the picture. The size
            // written to the group is taken from data and so includes them.
            putU16(data, static_cast<unsigned>(hot.x));
            putU16(data, static_cast<unsigned>(hot.y));
            data += image.bytes;
            putU16(group, static_cast<unsigned>(e.width));
            // The height covers the picture and its mask, one above the other: a cursor of 32 by
            // 32 is entered as 32 and 64.
            putU16(group, static_cast<unsigned>(e.height * 2));
            putU16(group, 1);
            putU16(group, static_cast<unsigned>(e.bitCount));
            // The size has to be read before data is moved into the writer below.
            putU32(group, static_cast<std::uint32_t>(data.size()));
            putU16(group, id);
            w.addResource(ResourceKey::fromId(1), ResourceKey::fromId(id), std::move(data));
        } else {
            // Width and height have one byte each in an icon entry, and 0 stands for 256. A width
            // of 48 is written as 48, one of 256 as 0.
            group += char(e.width >= 256 ? 0 : e.width);
            group += char(e.height >= 256 ? 0 : e.height);
            group += char(e.colorCount);
            group += char(0);
            putU16(group, 1);
            putU16(group, static_cast<unsigned>(e.bitCount));
            // Read before the bytes are moved away two lines further down.
            putU32(group, static_cast<std::uint32_t>(image.bytes.size()));
            putU16(group, id);
            w.addResource(ResourceKey::fromId(3), ResourceKey::fromId(id), std::move(image.bytes));
        }
    }
    // Comes last, because the ids and sizes are known only after the images have been handled. The
    // script's name goes to the group, type 12 for cursors and 14 for icons, while the images have
    // types 1 and 3.
    w.addResource(ResourceKey::fromId(cursor ? 12 : 14), name, std::move(group));
}

// A signed or hexadecimal number within [min, max].
long long parseSigned(Lexer& lex, const Token& t, long long min, long long max)
{
    const std::string& x = t.text;
    long long v = 0;
    bool ok = t.kind == Token::Word && !x.empty();
    std::size_t i = 0;
    const bool negative = ok && x[0] == '-';
    if (negative)
        ++i;
    // At least one character must follow the 0x. A bare "0x" is therefore read as decimal and
    // fails at the x. In "-0x10" the sign moves i to 1 and the prefix to 3, the digits give 16,
    // and the result is -16.
    const bool hex = ok && x.size() > i + 2 && x[i] == '0' && (x[i + 1] == 'x' || x[i + 1] == 'X');
    if (hex)
        i += 2;
    // Catches a lone "-", which has no digits.
    ok = ok && i < x.size();
    for (; ok && i < x.size(); ++i) {
        const char c = x[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        ok = digit >= 0;
        v = v * (hex ? 16 : 10) + digit;
        // Tested after every digit, so a number of any length stops here before long long could
        // overflow. The bound of 2^33 lies above the largest limit that callers pass, 0xFFFFFFFF.
        if (v > (1LL << 33))
            lex.error(t.line, "number " + x + " is too large");
    }
    if (!ok)
        lex.error(t.line, "expected a number, found '" + x + "'");
    if (negative)
        v = -v;
    // The sign has been applied by now, so min and max are compared with the final value.
    if (v < min || v > max)
        lex.error(t.line, "number " + x + " is out of range");
    return v;
}

// Looks the name up in its exact spelling and otherwise reads it as a number from 0 to 0xFFFFFFFF.
// A misspelt style name therefore ends in the message that a number was expected.
DWORD styleBit(Lexer& lex, const Token& t, const std::string& name)
{
    static const std::pair<const char*, DWORD> kNames[] = {
        { "WS_OVERLAPPED", WS_OVERLAPPED }, { "WS_POPUP", WS_POPUP }, { "WS_CHILD", WS_CHILD },
        { "WS_MINIMIZE", WS_MINIMIZE }, { "WS_VISIBLE", WS_VISIBLE }, { "WS_DISABLED", WS_DISABLED },
        { "WS_CLIPSIBLINGS", WS_CLIPSIBLINGS }, { "WS_CLIPCHILDREN", WS_CLIPCHILDREN },
        { "WS_MAXIMIZE", WS_MAXIMIZE }, { "WS_CAPTION", WS_CAPTION }, { "WS_BORDER", WS_BORDER },
        { "WS_DLGFRAME", WS_DLGFRAME }, { "WS_VSCROLL", WS_VSCROLL }, { "WS_HSCROLL", WS_HSCROLL },
        { "WS_SYSMENU", WS_SYSMENU }, { "WS_THICKFRAME", WS_THICKFRAME }, { "WS_GROUP", WS_GROUP },
        { "WS_TABSTOP", WS_TABSTOP }, { "WS_MINIMIZEBOX", WS_MINIMIZEBOX }, { "WS_MAXIMIZEBOX", WS_MAXIMIZEBOX },
        { "WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW }, { "WS_POPUPWINDOW", WS_POPUPWINDOW },
        { "WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME }, { "WS_EX_TOPMOST", WS_EX_TOPMOST },
        { "WS_EX_TRANSPARENT", WS_EX_TRANSPARENT }, { "WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW },
        { "WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE }, { "WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE },
        { "WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT }, { "WS_EX_STATICEDGE", WS_EX_STATICEDGE },
        { "WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY },
        { "DS_ABSALIGN", DS_ABSALIGN }, { "DS_SYSMODAL", DS_SYSMODAL }, { "DS_3DLOOK", DS_3DLOOK },
        { "DS_FIXEDSYS", DS_FIXEDSYS }, { "DS_NOFAILCREATE", DS_NOFAILCREATE }, { "DS_SETFONT", DS_SETFONT },
        { "DS_MODALFRAME", DS_MODALFRAME }, { "DS_NOIDLEMSG", DS_NOIDLEMSG }, { "DS_SETFOREGROUND", DS_SETFOREGROUND },
        { "DS_CONTROL", DS_CONTROL }, { "DS_CENTER", DS_CENTER }, { "DS_CENTERMOUSE", DS_CENTERMOUSE },
        { "DS_CONTEXTHELP", DS_CONTEXTHELP }, { "DS_SHELLFONT", DS_SHELLFONT },
        { "BS_PUSHBUTTON", BS_PUSHBUTTON }, { "BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON }, { "BS_CHECKBOX", BS_CHECKBOX },
        { "BS_AUTOCHECKBOX", BS_AUTOCHECKBOX }, { "BS_RADIOBUTTON", BS_RADIOBUTTON }, { "BS_3STATE", BS_3STATE },
        { "BS_AUTO3STATE", BS_AUTO3STATE }, { "BS_GROUPBOX", BS_GROUPBOX },
        { "BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON }, { "BS_OWNERDRAW", BS_OWNERDRAW },
        { "BS_LEFTTEXT", BS_LEFTTEXT }, { "BS_ICON", BS_ICON }, { "BS_BITMAP", BS_BITMAP },
        { "BS_MULTILINE", BS_MULTILINE }, { "BS_NOTIFY", BS_NOTIFY }, { "BS_FLAT", BS_FLAT },
        { "BS_PUSHLIKE", BS_PUSHLIKE },
        { "SS_LEFT", SS_LEFT }, { "SS_CENTER", SS_CENTER }, { "SS_RIGHT", SS_RIGHT }, { "SS_ICON", SS_ICON },
        { "SS_BLACKRECT", SS_BLACKRECT }, { "SS_GRAYRECT", SS_GRAYRECT }, { "SS_WHITERECT", SS_WHITERECT },
        { "SS_BLACKFRAME", SS_BLACKFRAME }, { "SS_GRAYFRAME", SS_GRAYFRAME }, { "SS_WHITEFRAME", SS_WHITEFRAME },
        { "SS_SIMPLE", SS_SIMPLE }, { "SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP }, { "SS_OWNERDRAW", SS_OWNERDRAW },
        { "SS_BITMAP", SS_BITMAP }, { "SS_ETCHEDHORZ", SS_ETCHEDHORZ }, { "SS_ETCHEDVERT", SS_ETCHEDVERT },
        { "SS_ETCHEDFRAME", SS_ETCHEDFRAME }, { "SS_NOPREFIX", SS_NOPREFIX }, { "SS_NOTIFY", SS_NOTIFY },
        { "SS_CENTERIMAGE", SS_CENTERIMAGE }, { "SS_ENDELLIPSIS", SS_ENDELLIPSIS },
        { "ES_LEFT", ES_LEFT }, { "ES_CENTER", ES_CENTER }, { "ES_RIGHT", ES_RIGHT }, { "ES_MULTILINE", ES_MULTILINE },
        { "ES_UPPERCASE", ES_UPPERCASE }, { "ES_LOWERCASE", ES_LOWERCASE }, { "ES_PASSWORD", ES_PASSWORD },
        { "ES_AUTOVSCROLL", ES_AUTOVSCROLL }, { "ES_AUTOHSCROLL", ES_AUTOHSCROLL }, { "ES_NOHIDESEL", ES_NOHIDESEL },
        { "ES_READONLY", ES_READONLY }, { "ES_WANTRETURN", ES_WANTRETURN }, { "ES_NUMBER", ES_NUMBER },
        { "LBS_NOTIFY", LBS_NOTIFY }, { "LBS_SORT", LBS_SORT }, { "LBS_MULTIPLESEL", LBS_MULTIPLESEL },
        { "LBS_HASSTRINGS", LBS_HASSTRINGS }, { "LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT },
        { "LBS_EXTENDEDSEL", LBS_EXTENDEDSEL }, { "LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED },
        { "CBS_SIMPLE", CBS_SIMPLE }, { "CBS_DROPDOWN", CBS_DROPDOWN }, { "CBS_DROPDOWNLIST", CBS_DROPDOWNLIST },
        { "CBS_AUTOHSCROLL", CBS_AUTOHSCROLL }, { "CBS_SORT", CBS_SORT }, { "CBS_HASSTRINGS", CBS_HASSTRINGS },
        { "SBS_HORZ", SBS_HORZ }, { "SBS_VERT", SBS_VERT },
    };
    for (const auto& [n, v] : kNames)
        if (name == n)
            return v;
    // A token is made from this one part of the flag word, so that the message quotes the part and
    // not the whole list.
    return static_cast<DWORD>(parseSigned(lex, Token { Token::Word, name, t.line }, 0, 0xFFFFFFFFLL));
}

// Splits the word at each '|' and combines the parts with or: WS_CHILD|0x10 gives 0x40000000 |
// 0x10 = 0x40000010.
DWORD parseFlags(Lexer& lex, const Token& t)
{
    if (t.kind != Token::Word || t.text.empty())
        lex.error(t.line, "expected style flags, found '" + t.text + "'");
    DWORD flags = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text, so that a trailing '|' leads to one more, empty
    // part and is reported. For "1|" the second round starts at 2, which is also the length.
    while (start <= t.text.size()) {
        const std::size_t bar = t.text.find('|', start);
        const std::string part = t.text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (part.empty())
            lex.error(t.line, "an empty flag in '" + t.text + "'");
        flags |= styleBit(lex, t, part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return flags;
}

// Positions and sizes are signed 16-bit values in both dialog layouts, so the range is checked
// before the cast.
short parseUnits(Lexer& lex, const Token& t)
{
    return static_cast<short>(parseSigned(lex, t, -32768, 32767));
}

// Used for a control's text: a quoted string is the text itself, while a number from 0 to 65535
// refers to a resource such as an icon.
dzt::controls::TemplateName parseTemplateName(Lexer& lex, const Token& t)
{
    if (t.kind == Token::String)
        return dzt::controls::TemplateName::ofText(dzt::fromUtf8(t.text));
    return dzt::controls::TemplateName::ofOrdinal(static_cast<WORD>(parseSigned(lex, t, 0, 0xFFFF)));
}

// Reads the name and the four numbers, then options up to '{', then controls up to '}', and only
// then writes the template. Both layouts share this code; extended turns on the help ids, the
// longer FONT option and the 32-bit control ids.
void compileDialog(Lexer& lex, ResourceFileWriter& w, bool extended)
{
    using dzt::controls::TemplateName;
    dzt::controls::DialogTemplate d;
    d.extended = extended;
    ResourceKey name = parseKey(lex, lex.next());
    d.x = parseUnits(lex, lex.next());
    d.y = parseUnits(lex, lex.next());
    d.cx = parseUnits(lex, lex.next());
    d.cy = parseUnits(lex, lex.next());
    bool font = false;
    // Options may come in any order. One given twice replaces the earlier value, so a second STYLE
    // is not merged with the first.
    for (Token t = lex.next();; t = lex.next()) {
        if (t.kind == Token::Open)
            break;
        if (t.kind != Token::Word)
            lex.error(t.line, "expected a dialog option or '{', found '" + t.text + "'");
        if (t.text == "STYLE") {
            d.style = parseFlags(lex, lex.next());
        } else if (t.text == "EXSTYLE") {
            d.exStyle = parseFlags(lex, lex.next());
        } else if (t.text == "CAPTION") {
            Token c = lex.next();
            expect(lex, c, Token::String, "a caption string");
            d.title = dzt::fromUtf8(c.text);
        } else if (t.text == "CLASS" || t.text == "MENU") {
            Token n = lex.next();
            // Quotes force a text, so "12" in quotes is a name while a bare 12 is an ordinal.
            // Other bare words are names too.
            TemplateName value = n.kind == Token::String ? TemplateName::ofText(dzt::fromUtf8(n.text))
                : n.text.find_first_not_of("0123456789") == std::string::npos
                ? TemplateName::ofOrdinal(static_cast<WORD>(parseNumber(lex, n, 0xFFFF)))
                : TemplateName::ofText(dzt::fromUtf8(n.text));
            if (value.empty())
                lex.error(n.line, "an empty name");
            (t.text == "CLASS" ? d.windowClass : d.menu) = value;
        } else if (t.text == "HELPID" && extended) {
            d.helpId = static_cast<DWORD>(parseSigned(lex, lex.next(), 0, 0xFFFFFFFFLL));
        } else if (t.text == "FONT") {
            font = true;
            d.pointSize = static_cast<WORD>(parseSigned(lex, lex.next(), 0, 0xFFFF));
            Token face = lex.next();
            expect(lex, face, Token::String, "a face name");
            d.face = dzt::fromUtf8(face.text);
            // DIALOGEX requires all three extra numbers; leaving one out makes the next token fail
            // as a number.
            if (extended) {
                d.weight = static_cast<WORD>(parseSigned(lex, lex.next(), 0, 0xFFFF));
                d.italic = static_cast<BYTE>(parseSigned(lex, lex.next(), 0, 255));
                d.charSet = static_cast<BYTE>(parseSigned(lex, lex.next(), 0, 255));
            }
        } else {
            lex.error(t.line, "expected a dialog option or '{', found '" + t.text + "'");
        }
    }
    // Done after the options because a STYLE following FONT would overwrite the bit. DS_SETFONT
    // tells the reader of the template that font data follow, so the bit without a FONT is
    // refused. DS_SHELLFONT contains the bit and needs a FONT as well.
    if (font)
        d.style |= DS_SETFONT;
    else if (d.style & DS_SETFONT)
        lex.error(lex.next().line, "DS_SETFONT without FONT");
    for (Token t = lex.next(); t.kind != Token::Close; t = lex.next()) {
        if (t.kind == Token::End)
            lex.error(t.line, "dialog not closed");
        if (t.kind != Token::Word || t.text != "CONTROL")
            lex.error(t.line, "expected CONTROL or '}', found '" + t.text + "'");
        dzt::controls::DialogItemTemplate item;
        item.title = parseTemplateName(lex, lex.next());
        // Negative ids are kept as their bit pattern in the width of the layout: -1 becomes 0xFFFF
        // in a DIALOG and 0xFFFFFFFF in a DIALOGEX.
        item.id = static_cast<DWORD>(parseSigned(lex, lex.next(), extended ? -0x80000000LL : -32768,
                      extended ? 0xFFFFFFFFLL : 0xFFFF))
            & (extended ? 0xFFFFFFFFu : 0xFFFFu);
        Token cls = lex.next();
        // The numbers are the system's fixed ordinals for its built-in control classes.
        static const std::pair<const char*, WORD> kClasses[]
            = { { "Button", 0x80 }, { "Edit", 0x81 }, { "Static", 0x82 }, { "ListBox", 0x83 }, { "ScrollBar", 0x84 },
                  { "ComboBox", 0x85 } };
        if (cls.kind == Token::String) {
            if (cls.text.empty())
                lex.error(cls.line, "an empty class name");
            item.windowClass = TemplateName::ofText(dzt::fromUtf8(cls.text));
        } else {
            for (const auto& [n, v] : kClasses)
                if (cls.text == n)
                    item.windowClass = TemplateName::ofOrdinal(v);
            // Still empty if no name in the table matched. The comparison is exact, so "button" is
            // refused unless it is quoted.
            if (item.windowClass.empty())
                lex.error(cls.line, "expected a control class, found '" + cls.text + "'");
        }
        item.style = parseFlags(lex, lex.next());
        item.x = parseUnits(lex, lex.next());
        item.y = parseUnits(lex, lex.next());
        item.cx = parseUnits(lex, lex.next());
        item.cy = parseUnits(lex, lex.next());
        // Reads options until a token is neither. That token is the next CONTROL or the closing
        // '}', so it goes back for the outer loop.
        for (Token o = lex.next();; o = lex.next()) {
            if (o.kind == Token::Word && o.text == "EXSTYLE") {
                item.exStyle = parseFlags(lex, lex.next());
            } else if (o.kind == Token::Word && o.text == "HELPID" && extended) {
                item.helpId = static_cast<DWORD>(parseSigned(lex, lex.next(), 0, 0xFFFFFFFFLL));
            } else {
                lex.pushBack(o);
                break;
            }
        }
        // The template counts its controls in 16 bits, so 65535 is the most it can hold.
        if (d.items.size() == 0xFFFF)
            lex.error(t.line, "too many controls");
        d.items.push_back(std::move(item));
    }
    // Type 5 is RT_DIALOG for both layouts; the template itself tells them apart.
    w.addResource(ResourceKey::fromId(5), name, dzt::controls::writeDialogTemplate(d));
}

// One MENUITEM or POPUP with its items.
struct MenuNode {
    unsigned flags = 0;
    // Stays 0 for a separator and for a POPUP; writeMenuItems leaves it out for the latter.
    unsigned id = 0;
    std::u16string text;
    std::vector<MenuNode> items;
};

// The items up to the closing '}'; POPUP nests at most 32 levels, as the readers take them.
std::vector<MenuNode> parseMenuItems(Lexer& lex, int depth)
{
    // A level reads both of its own braces, so callers must leave the '{' in place.
    expect(lex, lex.next(), Token::Open, "'{'");
    std::vector<MenuNode> items;
    // Remembered for the error about an empty level, which is raised after the loop when the token
    // is gone.
    int closeLine = 0;
    for (Token t = lex.next();; t = lex.next()) {
        if (t.kind == Token::Close) {
            closeLine = t.line;
            break;
        }
        if (t.kind == Token::End)
            lex.error(t.line, "MENU not closed");
        if (t.kind != Token::Word || (t.text != "MENUITEM" && t.text != "POPUP"))
            lex.error(t.line, "expected MENUITEM or POPUP, found '" + t.text + "'");
        MenuNode item;
        const bool popup = t.text == "POPUP";
        Token text = lex.next();
        // Only the bare word makes a separator; in quotes it is an ordinary item text. The
        // untouched node, with no flags, id 0 and an empty text, is how the template represents a
        // separator.
        if (!popup && text.kind == Token::Word && text.text == "SEPARATOR") {
            items.push_back(std::move(item));
            continue;
        }
        expect(lex, text, Token::String, "an item text");
        item.text = dzt::fromUtf8(text.text);
        if (popup)
            item.flags |= 0x0010;
        else
            item.id = parseNumber(lex, lex.next(), 0xFFFF);
        // These are the menu flags of the system's template, so they can be stored as they are.
        // Several may be given, in any order.
        static const std::pair<const char*, unsigned> kOptions[] = { { "GRAYED", 0x0001 }, { "INACTIVE", 0x0002 },
            { "CHECKED", 0x0008 }, { "MENUBARBREAK", 0x0020 }, { "MENUBREAK", 0x0040 } };
        for (Token o = lex.next();; o = lex.next()) {
            bool known = false;
            for (const auto& [name, flag] : kOptions) {
                if (o.kind == Token::Word && o.text == name) {
                    item.flags |= flag;
                    known = true;
                }
            }
            // The first token that is no option belongs to what follows: the '{' of a POPUP, the
            // next item or the closing '}'.
            if (!known) {
                lex.pushBack(std::move(o));
                break;
            }
        }
        if (popup) {
            // The top level has depth 0, so a POPUP at depth 31 is the 32nd in a chain and still
            // allowed, while one found at depth 32 is refused. This also bounds the recursion here
            // and in writeMenuItems.
            if (depth >= 32)
                lex.error(t.line, "POPUP nested deeper than 32 levels");
            item.items = parseMenuItems(lex, depth + 1);
        }
        items.push_back(std::move(item));
    }
    // The end of a level is marked on its last item, so a level without items could not be
    // written.
    if (items.empty())
        lex.error(closeLine, "a menu level needs at least one item");
    return items;
}

// Writes a level in order, each popup followed at once by its own items. A menu with the single
// item "A" and id 5 gives 80 00, 05 00, 41 00 00 00.
void writeMenuItems(std::string& out, const std::vector<MenuNode>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuNode& item = items[i];
        // 0x0080 marks the last item of a level. It is set here and not while parsing, because
        // only the finished list shows which item is last.
        putU16(out, item.flags | (i + 1 == items.size() ? 0x0080u : 0u));
        // A popup has no id field. A reader decides by the 0x0010 flag whether to expect one, so
        // writing it would shift everything after it.
        if (!(item.flags & 0x0010))
            putU16(out, item.id);
        appendUtf16(out, item.text);
        if (item.flags & 0x0010)
            writeMenuItems(out, item.items);
    }
}

void compileMenu(Lexer& lex, ResourceFileWriter& w)
{
    ResourceKey name = parseKey(lex, lex.next());
    const std::vector<MenuNode> items = parseMenuItems(lex, 0);
    std::string bytes;
    putU16(bytes, 0); // version
    putU16(bytes, 0); // header size
    writeMenuItems(bytes, items);
    // Type 4 is RT_MENU.
    w.addResource(ResourceKey::fromId(4), name, std::move(bytes));
}

// Runs through the statements to the end of the script. Keywords are matched exactly, in capitals.
// Results only collect in the writer; nothing reaches the disk from here.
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
        if (t.kind == Token::Word && t.text == "MENU") {
            compileMenu(lex, w);
            continue;
        }
        if (t.kind == Token::Word && (t.text == "DIALOG" || t.text == "DIALOGEX")) {
            compileDialog(lex, w, t.text == "DIALOGEX");
            continue;
        }
        if (t.kind == Token::Word && t.text == "STRINGTABLE") {
            expect(lex, lex.next(), Token::Open, "'{'");
            for (Token id = lex.next(); id.kind != Token::Close; id = lex.next()) {
                if (id.kind == Token::End)
                    lex.error(id.line, "STRINGTABLE not closed");
                // Checked as a number before the text is read, so a stray word is reported as a
                // wrong id.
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
            // The digits after CP are read as a number, so CP1252 gives 1252, and a bare CP fails
            // as an empty number.
            if (layout.kind == Token::Word && layout.text.rfind("CP", 0) == 0)
                codePage = parseNumber(lex, Token { Token::Word, layout.text.substr(2), layout.line }, 65535);
            else if (layout.kind != Token::Word || layout.text != "UTF16")
                lex.error(layout.line, "expected UTF16 or CP<number>, found '" + layout.text + "'");
            // Tested before any entry is read, so an unusable code page is reported once, at the
            // line that names it.
            if (codePage && !dzt::sys::isCodePageAvailable(*codePage))
                lex.error(layout.line, "code page " + std::to_string(*codePage) + " cannot be used");
            expect(lex, lex.next(), Token::Open, "'{'");
            // The UTF-16 layout opens with the byte order mark FF FE; the 8-bit layout starts
            // directly with the first key.
            std::string bytes = codePage ? std::string() : std::string("\xFF\xFE", 2);
            for (Token key = lex.next(); key.kind != Token::Close; key = lex.next()) {
                if (key.kind == Token::End)
                    lex.error(key.line, "DICTIONARY not closed");
                expect(lex, key, Token::String, "a key string");
                Token value = lex.next();
                expect(lex, value, Token::String, "a translation string");
                if (key.text.empty())
                    lex.error(key.line, "an empty key would end the dictionary");
                // Key and translation follow each other, each with its own closing zero, and no
                // count or length is stored.
                if (!codePage) {
                    appendUtf16(bytes, dzt::fromUtf8(key.text));
                    appendUtf16(bytes, dzt::fromUtf8(value.text));
                    continue;
                }
                bool lossy = false;
                auto k = dzt::sys::encode(dzt::fromUtf8(key.text), dzt::sys::kAnsiCodePage, &lossy);
                auto v = dzt::sys::encode(dzt::fromUtf8(value.text), *codePage, &lossy);
                // Text that the encoding cannot hold exactly is refused, so no replacement
                // characters get into the dictionary.
                if (!k || !v || lossy)
                    lex.error(key.line, "text cannot be written in code page " + std::to_string(*codePage));
                bytes += *k + '\0' + *v + '\0';
            }
            // An empty key and an empty translation close the list: two zero bytes in the 8-bit
            // layout, four in UTF-16. A UTF-16 dictionary without entries is thus FF FE 00 00 00
            // 00.
            bytes += codePage ? std::string(2, '\0') : std::string(4, '\0');
            w.addResource(type, name, std::move(bytes));
        } else {
            lex.error(t.line, "expected STRINGTABLE, DICTIONARY, BITMAP, ICON, CURSOR, DIALOG, DIALOGEX or MENU, found '" + t.text + "'");
        }
    }
}

} // namespace

// Returns 2 for wrong arguments, 1 for a script or file error and 0 on success, so a build can
// tell them apart.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dztrescomp SCRIPT OUTPUT\n");
        return 2;
    }
    // Opened as binary, so the bytes arrive unchanged on every platform.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dztrescomp: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A byte order mark is no white space to the lexer and would become part of the first keyword.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    // Checked once for the whole script, so the later conversions to UTF-16 start from valid text.
    if (!dzt::isValidUtf8(text)) {
        std::fprintf(stderr, "dztrescomp: %s: not UTF-8 text\n", argv[1]);
        return 1;
    }
    // Declared outside the try block, because its bytes are needed after the compile has
    // succeeded.
    ResourceFileWriter writer;
    try {
        Lexer lex(text, argv[1]);
        const std::string script = argv[1];
        // Picture files are looked for in the script's folder, "res/app.txt" giving "res". Without
        // a slash the folder stays empty and the file names are used as they are.
        const std::size_t slash = script.find_last_of('/');
        Pictures pictures(slash == std::string::npos ? std::string() : script.substr(0, slash));
        compile(lex, writer, pictures);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "dztrescomp: %s\n", e.message.c_str());
        return 1;
    }
    // Reached only when no error was thrown. The atomic write replaces the output as a whole, so a
    // failure here does not leave a half-written module.
    if (auto r = dzt::sys::writeFileAtomic(argv[2], writer.bytes()); !r) {
        std::fprintf(stderr, "dztrescomp: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}
