/*
 * Reads and writes text files with code-page conversion and optional scrambling, and adds small
 * string helpers. A read goes from the file's bytes through descrambling and the byte-order mark
 * to UTF-16 text and, where wanted, on to lines. The functions in dzt::text return errors as
 * values, which the dorStrUtil readers turn into false and a debug-output line. Writing encodes
 * the whole text in memory before the file is touched, so a refused code page leaves the old file
 * in place.
 */
#include "base/text/dorStrUtil.h"

#include "base/text/Scramble.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Codes that callers pass as the code page; readerCodePage translates all four before a
// conversion.
constexpr int kCodePageUnicode = -1;
constexpr int kCodePageOem = 3331;
constexpr int kCodePageAnsi = 3332;
constexpr int kCodePageUtf8 = 65001;

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16LeMark[] = "\xFF\xFE";

// The code page a reader converts a file without byte-order mark from.
unsigned readerCodePage(int codePage)
{
    // Files with a byte-order mark are decoded before this is asked. A caller who names UTF-8 or
    // Unicode therefore gets an unmarked file read as 1252.
    switch (codePage) {
    case kCodePageUnicode:
    case kCodePageAnsi:
    case kCodePageUtf8:
        return 1252;
    case kCodePageOem:
        return GetOEMCP();
    default:
        return static_cast<unsigned>(codePage);
    }
}

// The file's bytes; the error is the file layer's, which names the file.
dzt::ErrorOr<std::string> tryReadBytes(LPCTSTR path)
{
    if (!path)
        return dzt::Error(CString(u"no file name"));
    // If the lookup finds nothing, the plainly converted path is read all the same, so that a
    // failure is reported by the read itself.
    auto found = dzt::sys::findFsPath(path);
    auto result = dzt::sys::readWholeFile(found ? *found : dzt::sys::toFsPath(path));
    if (!result)
        return dzt::Error(CString(dzt::sys::fromFsName(result.error))); // the path in it is bytes
    return std::move(result.bytes);
}

bool startsWithUtf8Mark(const std::string& bytes)
{
    // Fewer than three bytes compare unequal, and position 0 is valid even in an empty string, so
    // nothing throws.
    return bytes.compare(0, 3, kUtf8Mark) == 0;
}

std::u16string utf16Units(std::string_view bytes, bool bigEndian)
{
    // A last odd byte is not part of a unit.
    std::u16string text(bytes.size() / 2, u'\0');
    // Unsigned bytes keep a value above 127 from spreading its sign into the other half of the
    // unit. The bytes 41 00 give 0x0041 in little-endian and 0x4100 in big-endian order.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned a = p[2 * i], b = p[2 * i + 1];
        text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return text;
}

// The text of a file's bytes: by byte-order mark, else in the code page with letters composed.
dzt::ErrorOr<std::u16string> decodeFileBytes(std::string& bytes, int codePage, bool scrambled, LPCTSTR path)
{
    if (scrambled) {
        // A plain UTF-8 mark stays as it is; the rest is descrambled.
        size_t from = startsWithUtf8Mark(bytes) ? 3 : 0;
        std::for_each(
            bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), [](char& b) { b = descrambleByte(b); });
    }
    // Marks are tested after descrambling because a scrambled file's mark is normally scrambled
    // too: EF BB BF is stored as 1A E6 EA. Past the end the helper answers 0, which is in no mark,
    // so short files need no size check.
    auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    std::string_view all(bytes);
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        return utf16Units(all.substr(2), false);
    if (byte(0) == 0xFE && byte(1) == 0xFF)
        return utf16Units(all.substr(2), true);
    // A file of just EF BB also matches; limiting the start to the size keeps substr from throwing
    // there.
    if (byte(0) == 0xEF && byte(1) == 0xBB) // the third mark byte is not examined
        return *dzt::sys::decode(all.substr(std::min<size_t>(3, all.size())), dzt::sys::CP_UTF8);
    unsigned cp = readerCodePage(codePage);
    auto text = dzt::sys::decode(all, cp);
    if (!text)
        return dzt::Error(CString(u"code page " + dzt::fromUtf8(std::to_string(codePage)) + u" cannot be used to read '"
            + std::u16string(path) + u"'"));
    // Only text converted from a code page is composed. Text from a marked file was returned above
    // with its units as stored.
    if (!dzt::sys::isNfc(*text))
        *text = dzt::sys::composeNfc(*text);
    return std::move(*text);
}

// Hands each line of the text to `add`: CR LF, LF and CR end a line; an empty
// line survives only between two CR LF.
template<class Add> void splitLines(std::u16string_view t, Add add)
{
    // "a", CR LF, CR LF, "b" gives three lines, the middle one empty; with single LFs it gives
    // two. A line end at the very start gives an empty first line, and one at the very end adds no
    // line after it.
    const size_t n = t.size();
    auto isEnd = [](char16_t c) { return c == u'\n' || c == u'\r'; };
    auto crLfAt = [&](size_t i) { return i + 1 < n && t[i] == u'\r' && t[i + 1] == u'\n'; };
    size_t i = 0;
    while (i < n) {
        size_t start = i;
        while (i < n && !isEnd(t[i]))
            ++i;
        add(t.substr(start, i - start));
        // This CR LF ends the line just added and must not count as an empty one. A single LF or
        // CR is left to the loop below, which drops it.
        if (crLfAt(i))
            i += 2;
        // Further line ends: a CR LF pair is an empty line, a single LF or CR is none.
        while (i < n && isEnd(t[i])) {
            if (crLfAt(i)) {
                add(std::u16string_view());
                i += 2;
            } else {
                ++i;
            }
        }
    }
}

// The text as a reader of terminated text sees it: up to the first NUL.
std::u16string_view untilNul(const std::u16string& text)
{
    // Without a NUL, find answers npos and the minimum is the full size. The view points into the
    // given string, which has to outlive it.
    std::u16string_view v(text);
    return v.substr(0, std::min(v.size(), v.find(u'\0')));
}

bool writeBytes(LPCTSTR path, std::string& bytes, bool scrambled)
{
    // Scrambles the caller's buffer in place, mark included, so the bytes are no longer plain text
    // after the call.
    if (scrambled)
        scrambleBytes(bytes);
    auto result = dzt::sys::writeFileAtomic(dzt::sys::pathForWriting(path), bytes);
    if (!result) {
        dzt::sys::debugOutput("dorStrUtil: " + result.error);
        return false;
    }
    return true;
}

bool refuseCodePage(int codePage, LPCTSTR path)
{
    // Has to be called before anything is written, or the message would not be true. The answer is
    // false so that a writer can return it directly.
    dzt::sys::debugOutput(u"dorStrUtil: code page " + dzt::fromUtf8(std::to_string(codePage))
        + u" cannot be used to write '" + std::u16string(path) + u"'; the file is left as it was");
    return false;
}

void appendUtf16Le(std::string& out, std::u16string_view text)
{
    auto bytes = dzt::sys::encode(text, dzt::sys::CP_UTF16LE);
    out += *bytes;
}

dzt::Error outOfMemory(LPCTSTR path)
{
    return dzt::Error(CString(u"out of memory reading '" + std::u16string(path) + u"'"));
}

// A reader's answer when memory runs out: what it had built is freed on the way out.
template<class Read> auto guarded(LPCTSTR path, Read read) -> decltype(read())
{
    // The type that read answers must be able to hold an error, because the handler returns one
    // through the same type.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return outOfMemory(path);
    }
}

dzt::ErrorOr<std::u16string> readTextFile(LPCTSTR path, int codePage, bool scrambled)
{
    // The bytes are a local copy, so descrambling them in place does not touch the file.
    std::string bytes = DZT_TRY(tryReadBytes(path));
    return decodeFileBytes(bytes, codePage, scrambled, path);
}

} // namespace

namespace dzt::text {

ErrorOr<std::u16string> tryReadTextFile(LPCTSTR path, int codePage, bool scrambled)
{
    if (!path)
        return Error(CString(u"no file name"));
    return guarded(path, [&] { return readTextFile(path, codePage, scrambled); });
}

ErrorOr<std::vector<CString>> tryReadTextLines(LPCTSTR path, int codePage, bool scrambled)
{
    if (!path)
        return Error(CString(u"no file name"));
    // The return type is written out because the last return alone would deduce a plain vector,
    // leaving guarded no way to answer an error.
    return guarded(path, [&]() -> ErrorOr<std::vector<CString>> {
        std::u16string text = DZT_TRY(readTextFile(path, codePage, scrambled));
        std::vector<CString> lines;
        // The text is cut at the first NUL before it is split, so lines after a NUL are not
        // delivered.
        splitLines(untilNul(text), [&lines](std::u16string_view line) { lines.emplace_back(line); });
        return lines;
    });
}

void reportReadFailure(const Error& error)
{
    try {
        dzt::sys::debugOutput(u"dorStrUtil: " + error.message().str());
    } catch (const std::bad_alloc&) {
        // Out of memory even for the line: the reader's false answer stands alone.
    }
}

} // namespace dzt::text

// The wrappers answer false for a null path without a debug-output line.

bool dorStrUtil::hasByteOrderMark(LPCTSTR path, bool scrambled)
{
    if (!path)
        return false;
    auto bytes = tryReadBytes(path);
    if (bytes.isError()) {
        dzt::text::reportReadFailure(bytes.error());
        return false;
    }
    // Three bytes are required, so a file holding nothing but FF FE answers false.
    if (bytes.value().size() < 3)
        return false;
    std::string head = bytes.value().substr(0, 3);
    // Follows the rule of decodeFileBytes: a plain UTF-8 mark is taken as it stands, and anything
    // else is descrambled first. Only the copied head is changed.
    if (scrambled && !startsWithUtf8Mark(head))
        descrambleBytes(head);
    auto b0 = static_cast<unsigned char>(head[0]), b1 = static_cast<unsigned char>(head[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xEF && b1 == 0xBB);
}

// On success the caller owns the buffer and frees it with delete[]. On failure *out keeps its old
// value. NULs inside the text are copied too, and no length is handed back, so a reader of
// terminated text stops at the first one.
bool dorStrUtil::readFileToBuffer(TCHAR** out, LPCTSTR path, int codePage, bool scrambled)
{
    if (!out || !path)
        return false;
    auto text = dzt::text::tryReadTextFile(path, codePage, scrambled);
    if (text.isError()) {
        dzt::text::reportReadFailure(text.error());
        return false;
    }
    const std::u16string& t = text.value();
    // This allocation lies outside guarded; the nothrow form lets lack of memory end in false
    // instead of an exception.
    auto* buffer = new (std::nothrow) TCHAR[t.size() + 1];
    if (!buffer) {
        dzt::text::reportReadFailure(outOfMemory(path));
        return false;
    }
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = 0;
    *out = buffer;
    return true;
}

// The target changes only on success, unlike the list reader, which empties its list first.
bool dorStrUtil::readStringBufferFromFile(CString& target, LPCTSTR path, int codePage, bool scrambled)
{
    if (!path)
        return false;
    auto text = dzt::text::tryReadTextFile(path, codePage, scrambled);
    if (text.isError()) {
        dzt::text::reportReadFailure(text.error());
        return false;
    }
    std::u16string t = text.releaseValue();
    if (t.find(u'\0') != std::u16string::npos)
        t.resize(untilNul(t).size());
    target = CString(std::move(t));
    return true;
}

bool dorStrUtil::readStringListFromFile(CStringList& list, LPCTSTR path, int codePage, bool scrambled)
{
    // Emptied before any check, so a failed read never leaves the old entries behind.
    list.RemoveAll();
    if (!path)
        return false;
    // Split straight into the list, as tryReadTextLines splits.
    auto text = dzt::text::tryReadTextFile(path, codePage, scrambled);
    if (text.isError()) {
        dzt::text::reportReadFailure(text.error());
        return false;
    }
    try {
        splitLines(untilNul(text.value()), [&list](std::u16string_view line) { list.AddTail(CString(line)); });
    } catch (const std::bad_alloc&) {
        // Drops the lines added so far, then the file's text, which frees memory before the error
        // message is built. The caller sees an empty list, not half a file.
        list.RemoveAll();
        text = dzt::ErrorOr<std::u16string>(std::u16string());
        dzt::text::reportReadFailure(outOfMemory(path));
        return false;
    }
    return true;
}

bool dorStrUtil::readStringListFromFile(CStringList& list, LPCTSTR path, int codePage)
{
    return readStringListFromFile(list, path, codePage, false);
}

bool dorStrUtil::writeStringBufferToFile(LPCTSTR text, LPCTSTR path, bool unicode, int codePage, bool scrambled)
{
    if (!path)
        return false;
    std::u16string_view t(text ? text : u"");
    std::string bytes;
    // The flag decides whether a mark is written, and with it only UTF-8 and UTF-16 are accepted.
    // The readers here take unmarked bytes as a code page, so only the marked form of UTF-8 is
    // read back as UTF-8.
    if (unicode) {
        if (codePage == kCodePageUtf8) {
            bytes = kUtf8Mark;
            bytes += *dzt::sys::encode(t, dzt::sys::CP_UTF8);
        } else if (codePage == kCodePageUnicode) {
            bytes = kUtf16LeMark;
            appendUtf16Le(bytes, t);
        } else {
            return refuseCodePage(codePage, path);
        }
    } else if (codePage == kCodePageUtf8) {
        bytes = *dzt::sys::encode(t, dzt::sys::CP_UTF8);
    } else {
        // Characters the code page lacks are written as "?", unreported.
        auto encoded = dzt::sys::encode(dzt::sys::composeNfc(t), static_cast<unsigned>(codePage));
        // Letters were composed before encoding because a code page may hold only the single
        // character: "u" with a combining diaeresis becomes one character, byte 252 in 1252.
        if (!encoded)
            return refuseCodePage(codePage, path);
        bytes = std::move(*encoded);
    }
    return writeBytes(path, bytes, scrambled);
}

bool dorStrUtil::writeStringListToFile(const CStringList& list, LPCTSTR path, int codePage)
{
    if (!path)
        return false;
    // Checked before the entries are joined. Unlike writeStringBufferToFile, only three codes are
    // allowed: UTF-8, Unicode and 0.
    if (codePage != kCodePageUtf8 && codePage != 0 && codePage != kCodePageUnicode)
        return refuseCodePage(codePage, path);
    std::u16string joined;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        joined += list.GetNext(pos).view();
        // The last entry gets a line end as well. Together with splitLines this preserves empty
        // entries: "a" and an empty one are written as "a" and two CR LF, and read back as two
        // lines.
        joined += u"\r\n";
    }
    std::string bytes;
    if (codePage == kCodePageUtf8) {
        bytes = kUtf8Mark;
        bytes += *dzt::sys::encode(joined, dzt::sys::CP_UTF8);
    } else if (codePage == kCodePageUnicode) {
        bytes = kUtf16LeMark;
        appendUtf16Le(bytes, joined);
    } else {
        // Only code page 0 is left here, and it means the thread's ANSI code page. This form has
        // no mark.
        bytes = *dzt::sys::encode(dzt::sys::composeNfc(joined), dzt::sys::CP_THREAD_ACP);
    }
    return writeBytes(path, bytes, false);
}

CString dorStrUtil::toNumberText(LPCTSTR text)
{
    CString out;
    // Null gives an empty text. "-12,5 mm" becomes "-12.5"; grouping points are kept, so "1.234,5"
    // becomes "1.234.5".
    for (const TCHAR* p = text; p && *p; ++p) {
        if ((*p >= u'0' && *p <= u'9') || *p == u'.' || *p == u'-')
            out += *p;
        else if (*p == u',')
            out += u'.';
    }
    return out;
}

// "a.b.c" at the point gives "a.b". A missing character gives an empty text, whereas the two
// functions for the right side then answer the whole text.
CString dorStrUtil::SubStrLeftFromLastOccurence(LPCTSTR text, TCHAR c)
{
    std::u16string_view t(text ? text : u"");
    size_t at = t.rfind(c);
    return at == t.npos ? CString() : CString(t.substr(0, at));
}

CString dorStrUtil::SubStrLeftFromFirstOccurence(LPCTSTR text, TCHAR c)
{
    std::u16string_view t(text ? text : u"");
    size_t at = t.find(c);
    // For "a.b.c" this is "a", as the search runs from the front.
    return at == t.npos ? CString() : CString(t.substr(0, at));
}

CString dorStrUtil::SubStrRightFromLastOccurence(LPCTSTR text, TCHAR c)
{
    std::u16string_view t(text ? text : u"");
    size_t at = t.rfind(c);
    // "a.b.c" gives "c". If the character is the last unit, at + 1 equals the size, which substr
    // accepts, and the result is empty.
    return at == t.npos ? CString(t) : CString(t.substr(at + 1));
}

CString dorStrUtil::SubStrRightFromFirstOccurence(LPCTSTR text, TCHAR c)
{
    std::u16string_view t(text ? text : u"");
    size_t at = t.find(c);
    // "a.b.c" gives "b.c": everything after the first point, later points included.
    return at == t.npos ? CString(t) : CString(t.substr(at + 1));
}

// The target must have room for one byte per unit of the text and the terminator, since no size is
// passed; the overload with a size cuts instead. Only the low byte is kept, so 0x20AC becomes
// 0xAC. A null text gives an empty string.
void narrowString(char* target, LPCTSTR text)
{
    if (!target)
        return;
    size_t n = 0;
    for (const TCHAR* p = text; p && *p; ++p)
        target[n++] = static_cast<char>(*p & 0xFF);
    target[n] = '\0';
}

void dosToAnsiUmlauts(char* buffer, int count)
{
    // Each row holds the byte to find and the byte that takes its place. Some results are
    // themselves searched bytes, so a buffer may be converted only once: 155 becomes 248, and a
    // second run would turn that into 176.
    static constexpr unsigned char kMap[][2] = {
        { 129, 252 },
        { 132, 228 },
        { 142, 196 },
        { 148, 246 },
        { 153, 214 },
        { 154, 220 },
        { 155, 248 },
        { 157, 216 },
        { 171, 189 },
        { 172, 188 },
        { 225, 223 },
        { 241, 177 },
        { 248, 176 },
        { 253, 178 },
    };
    if (!buffer)
        return;
    // Ends at count or at the first NUL, whichever comes first, so the buffer needs no terminator
    // if count is its true length.
    for (int i = 0; i < count && buffer[i] != '\0'; ++i) {
        auto b = static_cast<unsigned char>(buffer[i]);
        for (const auto& row : kMap) {
            if (row[0] == b) {
                buffer[i] = static_cast<char>(row[1]);
                break;
            }
        }
    }
}

void replaceAll(CString& s, LPCTSTR what, LPCTSTR with)
{
    // An empty search text has no occurrence to replace and leaves the string as it is. Null as
    // the replacement deletes every occurrence.
    if (!what || !*what)
        return;
    s.Replace(what, with ? with : u"");
}
