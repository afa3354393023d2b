/*
 * Converts a registry hive to and from a line-based UTF-8 text. Reading splits the text into
 * lines, parses each with tryReadHiveLine and adds its key or value to the tree; a line that fails
 * is stored as text and reported, so that the next write puts it back. Writing walks the tree,
 * parents first, and picks for each value the most readable form that restores exactly the same
 * bytes, with plain hex as the fallback. The parsers and formatters therefore come in pairs, and a
 * change to one needs the matching change in the other.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/core/Utf.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

namespace dzt::registry {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// There is no "0x" prefix, and empty input is refused. Callers pass at most 16 digits, which just
// fills 64 bits. "1f" gives 1 * 16 + 15 = 31.
std::optional<ULONGLONG> parseHexNumber(std::string_view s, size_t maxDigits)
{
    s = trim(s);
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    ULONGLONG v = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<ULONGLONG>(d);
    }
    return v;
}

// Nothing at all is a valid empty list, which is how an empty binary value is written. Otherwise
// each part needs exactly two digits: "0a, ff" gives two bytes, while "a" or a trailing comma is
// refused.
std::optional<std::vector<BYTE>> parseHexBytes(std::string_view s)
{
    std::vector<BYTE> out;
    s = trim(s);
    if (s.empty())
        return out;
    size_t i = 0;
    while (true) {
        size_t comma = s.find(',', i);
        std::string_view part = trim(s.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
        auto v = parseHexNumber(part, 2);
        if (!v || part.size() != 2)
            return std::nullopt;
        out.push_back(static_cast<BYTE>(*v));
        if (comma == std::string_view::npos)
            return out;
        i = comma + 1;
    }
}

// Reads a quoted text at s[pos] (which is '"'); pos moves past the closing quote.
bool parseQuoted(std::string_view s, size_t& pos, std::u16string& out, std::string& error)
{
    out.clear();
    // Plain bytes are gathered and converted together, because a UTF-8 character may span several
    // of them and can't be converted byte by byte.
    std::string run;
    auto flush = [&] {
        out += fromUtf8(run);
        run.clear();
    };
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            flush();
            pos = i + 1;
            return true;
        }
        if (c != '\\') {
            run += c;
            continue;
        }
        // A backslash at the very end escapes nothing, so the text counts as unclosed.
        if (++i >= s.size())
            break;
        switch (s[i]) {
        case '\\':
            run += '\\';
            break;
        case '"':
            run += '"';
            break;
        case 'n':
            run += '\n';
            break;
        case 'r':
            run += '\r';
            break;
        case 't':
            run += '\t';
            break;
        case 'u': {
            auto v = i + 4 < s.size() ? parseHexNumber(s.substr(i + 1, 4), 4) : std::nullopt;
            if (!v) {
                error = "bad \\u escape";
                return false;
            }
            flush();
            out += static_cast<char16_t>(*v);
            i += 4;
            break;
        }
        default:
            error = std::string("unknown escape \\") + s[i];
            return false;
        }
    }
    error = "text without closing quote";
    return false;
}

std::vector<char16_t> unitsOf(const std::vector<BYTE>& data)
{
    // An odd last byte would be dropped, so the callers test for an even size first.
    std::vector<char16_t> units(data.size() / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return units;
}

void appendUnits(std::vector<BYTE>& out, std::u16string_view text)
{
    for (char16_t c : text) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
}

std::vector<BYTE> textData(std::u16string_view text)
{
    std::vector<BYTE> out;
    appendUnits(out, text);
    // The explicit length of 1 is needed: without it the view would end at the NUL and add
    // nothing. "A" becomes 41 00 00 00.
    appendUnits(out, std::u16string_view(u"\0", 1));
    return out;
}

// Each entry ends with a NUL and one more ends the list, so {"a", "b"} becomes 61 00 00 00 62 00
// 00 00 00 00. An empty list is 00 00.
std::vector<BYTE> multiData(const std::vector<std::u16string>& list)
{
    std::vector<BYTE> out;
    for (const auto& s : list) {
        appendUnits(out, s);
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::string hexBytes(const std::vector<BYTE>& data)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", data[i]);
        if (i)
            out += ',';
        out += buf;
    }
    return out;
}

// Gives the text only if textData would rebuild the same bytes: an even size, a NUL at the end and
// none before it. The bytes 41 00 alone have no terminator, so they are written as hex.
std::optional<std::u16string> wellFormedText(const std::vector<BYTE>& data)
{
    if (data.size() < 2 || data.size() % 2)
        return std::nullopt;
    auto units = unitsOf(data);
    if (units.back() != 0)
        return std::nullopt;
    std::u16string text(units.begin(), units.end() - 1);
    if (text.find(u'\0') != std::u16string::npos)
        return std::nullopt;
    return text;
}

std::optional<std::vector<std::u16string>> wellFormedMulti(const std::vector<BYTE>& data)
{
    if (data.size() < 2 || data.size() % 2)
        return std::nullopt;
    auto units = unitsOf(data);
    std::vector<std::u16string> list;
    std::u16string cur;
    // The last unit is left out because it should be the NUL that ends the list; the comparison
    // below checks that it is.
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        if (units[i] == 0) {
            list.push_back(cur);
            cur.clear();
        } else {
            cur += units[i];
        }
    }
    // Leftover text means a NUL is missing. For 61 00 00 00 the list is {"a"}, but multiData makes
    // 6 bytes of it, not 4, so the data falls back to hex.
    if (!cur.empty())
        list.push_back(cur);
    // An empty entry has no text form ("" is refused when read): such data is written as hex.
    if (multiData(list) != data || std::find(list.begin(), list.end(), std::u16string()) != list.end())
        return std::nullopt;
    return list;
}

std::optional<std::vector<BYTE>> parseData(
    std::string_view type, std::string_view rest, DWORD& regType, std::string& error)
{
    // Turns the part after the colon into the bytes to store and sets regType. On failure, error
    // says why and regType may already have changed.
    rest = trim(rest);
    if (type == "sz" || type == "expand") {
        regType = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        size_t pos = 0;
        std::u16string text;
        if (rest.empty() || rest[0] != '"') {
            error = "text value without quotes";
            return std::nullopt;
        }
        if (!parseQuoted(rest, pos, text, error))
            return std::nullopt;
        // pos is now behind the closing quote, where only blanks may follow.
        if (!trim(rest.substr(pos)).empty()) {
            error = "characters after the text";
            return std::nullopt;
        }
        return textData(text);
    }
    if (type == "multi") {
        regType = REG_MULTI_SZ;
        std::vector<std::u16string> list;
        size_t pos = 0;
        // An empty rest skips the loop and gives an empty list, which is what formatValueData
        // writes for one.
        while (pos < rest.size()) {
            std::u16string text;
            if (rest[pos] != '"') {
                error = "list entry without quotes";
                return std::nullopt;
            }
            if (!parseQuoted(rest, pos, text, error))
                return std::nullopt;
            if (text.empty()) {
                error = "empty list entry";
                return std::nullopt;
            }
            list.push_back(std::move(text));
            while (pos < rest.size() && isSpace(rest[pos]))
                ++pos;
            if (pos < rest.size()) {
                if (rest[pos] != ',') {
                    error = "list entries not separated by ','";
                    return std::nullopt;
                }
                ++pos;
                while (pos < rest.size() && isSpace(rest[pos]))
                    ++pos;
            }
        }
        return multiData(list);
    }
    if (type == "dword" || type == "qword") {
        bool dword = type == "dword";
        regType = dword ? REG_DWORD : REG_QWORD;
        // Fewer digits are accepted too: "dword:10" is 16 and is stored as 10 00 00 00, lowest
        // byte first.
        auto v = parseHexNumber(rest, dword ? 8 : 16);
        if (!v) {
            error = std::string("bad ") + std::string(type) + " number";
            return std::nullopt;
        }
        std::vector<BYTE> out;
        for (int i = 0; i < (dword ? 4 : 8); ++i)
            out.push_back(static_cast<BYTE>(*v >> (8 * i)));
        return out;
    }
    // "hex(" and ")" take 5 characters, so a longer type has something between them. For "hex(7)"
    // that is substr(4, 1), "7". Eight digits at most keep the number within a DWORD.
    if (type == "hex" || (type.size() > 5 && type.substr(0, 4) == "hex(" && type.back() == ')')) {
        regType = REG_BINARY;
        if (type != "hex") {
            auto t = parseHexNumber(type.substr(4, type.size() - 5), 8);
            if (!t) {
                error = "bad type number";
                return std::nullopt;
            }
            regType = static_cast<DWORD>(*t);
        }
        auto bytes = parseHexBytes(rest);
        if (!bytes)
            error = "bad hex bytes";
        return bytes;
    }
    error = "unknown value type '" + std::string(type) + "'";
    return std::nullopt;
}

void writeKey(std::string& out, const RegistryKey& key, bool isRoot)
{
    // An empty root gets no section, but other keys get one even when empty, since they would
    // otherwise be lost on the next read.
    if (!isRoot || !key.values().empty() || !key.keptLines().empty()) {
        out += "\n[";
        out += toUtf8(key.path());
        out += "]\n";
        for (const auto& v : key.values()) {
            out += v.name.empty() ? std::string("@") : quoteText(v.name);
            out += '=';
            out += formatValueData(v.type, v.data);
            out += '\n';
        }
        // Kept lines must follow the values. One of them may be an unreadable section line, and
        // readHive would keep any value after it as text instead of setting it.
        for (const auto& line : key.keptLines()) {
            out += line;
            out += '\n';
        }
    }
    for (const auto& sub : key.subkeys())
        writeKey(out, *sub, false);
}

} // namespace

// The result fits on one line whatever the text holds, and parseQuoted turns it back into the same
// units. For example, a"b becomes "a\"b".
std::string quoteText(std::u16string_view text)
{
    std::string out = "\"";
    std::u16string run;
    auto flush = [&] {
        out += toUtf8(run);
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        const char* esc = nullptr;
        switch (c) {
        case u'\\':
            esc = "\\\\";
            break;
        case u'"':
            esc = "\\\"";
            break;
        case u'\n':
            esc = "\\n";
            break;
        case u'\r':
            esc = "\\r";
            break;
        case u'\t':
            esc = "\\t";
            break;
        default:
            break;
        }
        if (esc) {
            flush();
            out += esc;
            continue;
        }
        bool high = isHighSurrogate(c);
        bool low = isLowSurrogate(c);
        // A complete pair has a UTF-8 form and is written as it is; a lone half is escaped below.
        if (high && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            run += c;
            run += text[++i];
            continue;
        }
        if (c < 0x20 || c == 0x7F || high || low) {
            flush();
            char buf[8];
            // The longest output is a backslash, "u" and four digits, 7 bytes with the terminator.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
            continue;
        }
        run += c;
    }
    flush();
    out += '"';
    return out;
}

// A value whose bytes don't suit its type leaves the switch and is written with its type number. A
// REG_DWORD of only 3 bytes becomes hex(4):01,02,03, which reads back with the same type and
// bytes.
std::string formatValueData(DWORD type, const std::vector<BYTE>& data)
{
    char buf[32];
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        if (auto text = wellFormedText(data))
            return (type == REG_SZ ? "sz:" : "expand:") + quoteText(*text);
        break;
    case REG_MULTI_SZ:
        if (auto list = wellFormedMulti(data)) {
            std::string out = "multi:";
            for (size_t i = 0; i < list->size(); ++i) {
                if (i)
                    out += ',';
                out += quoteText((*list)[i]);
            }
            return out;
        }
        break;
    case REG_DWORD:
        if (data.size() == 4) {
            // The first byte is the lowest, so 40 01 00 00 is written as dword:00000140.
            DWORD v = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
            std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(v));
            return buf;
        }
        break;
    case REG_QWORD:
        if (data.size() == 8) {
            ULONGLONG v = 0;
            for (int i = 7; i >= 0; --i)
                v = (v << 8) | data[i];
            std::snprintf(buf, sizeof buf, "qword:%016llx", static_cast<unsigned long long>(v));
            return buf;
        }
        break;
    case REG_BINARY:
        return "hex:" + hexBytes(data);
    default:
        break;
    }
    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(type));
    return buf + hexBytes(data);
}

// Parses one section or value line without touching a hive. "Width"=dword:00000140 gives the name
// Width, type REG_DWORD and the bytes 40 01 00 00.
ErrorOr<HiveLine> tryReadHiveLine(std::string_view line, int lineNo)
{
    auto fail = [lineNo](const std::string& message) { return Error(CString(fromUtf8(message)), {}, lineNo); };
    std::string_view t = trim(line);
    HiveLine out;
    if (!t.empty() && t[0] == '[') {
        if (t.back() != ']')
            return fail("section without closing ']'");
        out.isSection = true;
        out.keyPath = splitKeyPath(fromUtf8(t.substr(1, t.size() - 2)));
        // Beyond the registry's limits a line stays as it is: the writer would
        // repeat a deep path once for every key above it.
        if (out.keyPath.size() > kMaxKeyDepth)
            return fail("key path deeper than " + std::to_string(kMaxKeyDepth) + " levels");
        for (const auto& part : out.keyPath)
            if (part.size() > kMaxKeyNameLength)
                return fail("key name longer than " + std::to_string(kMaxKeyNameLength) + " characters");
        return out;
    }
    size_t pos = 0;
    std::string error;
    if (!t.empty() && t[0] == '@') {
        // The name stays empty, which stands for the key's default value.
        pos = 1;
    } else if (!t.empty() && t[0] == '"') {
        if (!parseQuoted(t, pos, out.name, error))
            return fail("bad value name: " + error);
    } else {
        return fail("neither a section nor a value");
    }
    while (pos < t.size() && isSpace(t[pos]))
        ++pos;
    // The search starts behind the closing quote, so a name may itself contain '='.
    if (pos >= t.size() || t[pos] != '=')
        return fail("'=' missing after the value name");
    std::string_view rest = trim(t.substr(pos + 1));
    // The first colon ends the type; later ones belong to the data, as in sz:"a:b".
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return fail("value without type");
    auto data = parseData(trim(rest.substr(0, colon)), rest.substr(colon + 1), out.type, error);
    if (!data)
        return fail(error);
    out.data = std::move(*data);
    return out;
}

namespace {

// writeHiveText spells out the same words, and readHive recognises its first line by them, so both
// must change together.
constexpr std::string_view kHeader = "; dztbase registry hive ";

// What a read took from a text.
struct HiveYield {
    std::vector<HiveProblem> problems;
    bool anyTaken = false; // a section or value read, or a line kept
    bool anyLine = false; // a line that is neither blank nor the writer's own first line
};

HiveYield readHive(std::string_view text, RegistryHive& hive)
{
    HiveYield yield;
    std::vector<HiveProblem>& problems = yield.problems;
    // The old content goes first, so the hive ends up with just what the text holds.
    hive.root.clear();
    hive.preamble.clear();
    RegistryKey* current = nullptr;
    // Set while the lines of an unreadable section pass by. Without it their values would land in
    // the section before.
    bool brokenSection = false;
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // CR, LF and CR LF each end a line. The CRs of a run that ends in LF
        // are one line end with it (CR CR LF comes from a second conversion).
        if (end < text.size() && text[end] == '\r') {
            // For CR CR LF the search finds the LF and the next line starts behind it. For CR CR
            // and a letter, the second CR ends an empty line of its own.
            size_t crs = text.find_first_not_of('\r', end);
            if (crs != std::string_view::npos && text[crs] == '\n')
                start = crs + 1;
        }
        std::string_view t = trim(raw);
        // A comment elsewhere counts as a line but is not kept. A text of nothing but such
        // comments is therefore refused by tryReadHiveText, while one with just the writer's first
        // line is a valid empty hive.
        if (!t.empty() && !(lineNo == 1 && t.substr(0, kHeader.size()) == kHeader))
            yield.anyLine = true;
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        yield.anyTaken = true;
        // A line that cannot be read is kept under the key it appeared under.
        auto keep = [&](std::string message) {
            problems.push_back({ lineNo, std::move(message) });
            (current ? current->keptLines() : hive.preamble).emplace_back(raw);
        };
        const bool section = t[0] == '[';
        if (!section && brokenSection) {
            keep("line of an unreadable section");
            continue;
        }
        if (!section && !current) {
            keep("value before the first section");
            continue;
        }
        auto line = tryReadHiveLine(t, lineNo);
        if (line.isError()) {
            // A bad section line affects all lines up to the next readable section; a bad value
            // affects only itself.
            brokenSection = section;
            keep(toUtf8(line.error().message().view()));
            continue;
        }
        HiveLine& read = line.value();
        if (read.isSection) {
            brokenSection = false;
            // Section paths start at the root, not at the section before.
            current = &hive.root;
            for (const auto& part : read.keyPath)
                current = current->addSubkey(part);
            continue;
        }
        current->setValue(read.name, read.type, std::move(read.data));
    }
    return yield;
}

} // namespace

std::vector<HiveProblem> readHiveText(std::string_view text, RegistryHive& hive)
{
    // Bad lines are reported without failing the read, and running out of memory is left to the
    // caller.
    return readHive(text, hive).problems;
}

ErrorOr<std::vector<HiveProblem>> tryReadHiveText(
    std::string_view text, const std::string& file, RegistryHive& hive, HiveRefusal* refusal)
{
    HiveYield yield;
    try {
        yield = readHive(text, hive);
    } catch (const std::bad_alloc&) {
        // What was read is freed before the message is made.
        hive.root.clear();
        // Swapping with a temporary gives the vector's memory back, whereas clear() would keep its
        // capacity.
        std::vector<std::string>().swap(hive.preamble);
        if (refusal)
            *refusal = HiveRefusal::OutOfMemory;
        return Error(CString(fromUtf8("out of memory reading '" + file + "'")));
    }
    // Refusing here stops a text that was not understood at all from passing for an empty hive. An
    // empty text has no such line and succeeds.
    if (yield.anyLine && !yield.anyTaken) {
        if (refusal)
            *refusal = HiveRefusal::NothingReadable;
        hive.root.clear();
        hive.preamble.clear();
        return Error(CString(fromUtf8("'" + file + "' holds no key, value or other readable line")));
    }
    return std::move(yield.problems);
}

std::string writeHiveText(const RegistryHive& hive, std::u16string_view hiveName)
{
    std::string out = "; dztbase registry hive " + toUtf8(hiveName) + "\n";
    // These lines come before the first section, so the next read finds no current key and puts
    // them back into the preamble.
    for (const auto& line : hive.preamble) {
        out += line;
        out += '\n';
    }
    writeKey(out, hive.root, true);
    return out;
}

} // namespace dzt::registry
