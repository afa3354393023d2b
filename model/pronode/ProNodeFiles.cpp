/*
 * Turns ProNode trees into file bytes, UTF-16 text or clipboard data, and builds trees from these
 * again. The readers bring their input down to parseText or readBytes, run inside guarded so that
 * a failed allocation becomes an error, and hand back a tree or an error; the global wrappers pass
 * that to shown, which displays the collected messages and releases the tree to the caller.
 * readBytes picks the encoding from the first two bytes. In the other direction proNodeFileBuffer
 * walks the tree through Utf8Writer, and writeToFile and saveFile have that buffer complete before
 * they write.
 */
#include "model/pronode/ProNodeFiles.h"

#include "base/text/Scramble.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

// Added to each byte on saving and subtracted on reading, modulo 256, so every byte value survives
// the round trip.
constexpr unsigned char kScrambleShift = kScrambleAmount;

constexpr unsigned char kMark[3] = { 0xEF, 0xBB, 0xBF };

unsigned char unshift(unsigned char b)
{
    return static_cast<unsigned char>(b - kScrambleShift);
}

// Appends UTF-8 bytes as UTF-16 (ill-formed bytes as Latin-1).
void appendFromUtf8(std::u16string& out, const unsigned char* p, const unsigned char* end)
{
    // Sized for one unit per byte, the most the decoding can give: a 4-byte sequence makes two
    // units, an ill-formed byte one. The surplus is cut off below.
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(end - p));
    char16_t* o = dzt::decodeUtf8Units(p, end, out.data() + start);
    out.resize(static_cast<std::size_t>(o - out.data()));
}

// UTF-8 of the units (a lone surrogate becomes U+FFFD); `out` has room for
// three bytes per unit. Answers the end of what was written.
char* encodeUtf8(const char16_t* p, const char16_t* end, char* o)
{
    while (p < end) {
        while (end - p >= 4) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            // Four units go at once when all are below 0x80. 0x41 leaves the mask zero, but 0xE4
            // leaves 0x80, so such a group falls to the one-character path below, after which the
            // fast path is tried again.
            if (w & 0xFF80FF80FF80FF80ull)
                break;
            o[0] = static_cast<char>(p[0]);
            o[1] = static_cast<char>(p[1]);
            o[2] = static_cast<char>(p[2]);
            o[3] = static_cast<char>(p[3]);
            o += 4;
            p += 4;
        }
        if (p >= end)
            break;
        std::u16string_view rest(p, static_cast<size_t>(end - p));
        size_t used = 0;
        const char32_t c = dzt::nextUtf16Char(rest, used);
        // For a surrogate pair this steps over 2 units, and its 4 bytes fit the 6 reserved for
        // them.
        p += used;
        o += dzt::encodeUtf8Char(c, o);
    }
    return o;
}

std::u16string textOf(const CProNodeBase& tree, bool indent)
{
    // Measuring and writing must use the same depth, since the string is sized by the first and
    // filled by the second. -1 turns indentation off.
    int depth = indent ? 0 : -1;
    std::u16string text(tree.getTextLength(depth), u'\0');
    tree.writeText(text.data(), depth);
    return text;
}

// Stored paths may use "\\" and a case Windows would not care about.
std::filesystem::path pathForReading(LPCTSTR path)
{
    if (auto found = dzt::sys::findFsPath(path))
        return *found;
    return dzt::sys::toFsPath(path);
}

using Tree = std::unique_ptr<CProNodeBase>;

// What a wrapper answers: the tree, or none after showing the parser's messages.
CProNodeBase* shown(dzt::ErrorOr<Tree> tree, const std::vector<dzt::ProNodeMessage>& messages)
{
    // The messages are shown for a good tree too. release() then ends the unique_ptr's ownership,
    // so the caller has to delete the node.
    dzt::showProNodeMessages(messages);
    return tree.isError() ? nullptr : tree.releaseValue().release();
}

// The parser's error with the input's name beside its line.
dzt::Error inFile(const dzt::Error& error, std::u16string_view path)
{
    return dzt::Error(error.message(), dzt::toUtf8(path), error.line());
}

// A reader's answer when memory runs out: what it had built is freed on the way
// out, before the message naming what it read is made.
template<class Read> dzt::ErrorOr<Tree> guarded(Read read, std::u16string_view what, LPCTSTR path = nullptr)
{
    // Only std::bad_alloc is turned into an error; other exceptions pass through. Unwinding out of
    // read() destroys its locals, which gives memory back before the message needs some. With a
    // path, the message quotes it and `what` is not used.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        std::u16string message = u"out of memory reading ";
        message += path ? u"'" + std::u16string(path) + u"'" : std::u16string(what);
        return dzt::Error(CString(std::move(message)));
    }
}

constexpr std::u16string_view kText = u"the ProNode text";

} // namespace

CProNodeBase* parseProNodeText(LPCTSTR text)
{
    std::vector<dzt::ProNodeMessage> messages;
    return shown(dzt::tryParseProNodeText(text, &messages), messages);
}

namespace dzt {

namespace {

ErrorOr<Tree> parseText(LPCTSTR text, std::vector<ProNodeMessage>* messages)
{
    auto root = std::make_unique<CProNodeBase>();
    auto end = root->tryParse(text, 0, messages);
    // On error the return destroys root, and the partial tree with it.
    if (end.isError())
        return end.releaseError();
    return root;
}

// Declared ahead because tryReadProNodeBytes calls it before its definition further down.
ErrorOr<Tree> readBytes(std::string_view bytes, bool scrambled, std::vector<ProNodeMessage>* messages);

} // namespace

ErrorOr<Tree> tryParseProNodeText(LPCTSTR text, std::vector<ProNodeMessage>* messages)
{
    return guarded([&] { return parseText(text, messages); }, kText);
}

std::u16string decodeProNodeBytes(std::string_view bytes, bool scrambled)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // A missing byte counts as 0. Unshifting could turn that into part of a mark, so the tests
    // below also ask for n >= 2.
    unsigned char b0 = n > 0 ? data[0] : 0;
    unsigned char b1 = n > 1 ? data[1] : 0;
    // A scrambled input may carry its UTF-8 mark shifted or plain. EF BB as it stands is taken as
    // the mark and left alone; the bytes behind it are unshifted either way.
    if (scrambled && !(b0 == 0xEF && b1 == 0xBB)) {
        b0 = unshift(b0);
        b1 = unshift(b1);
    }
    std::u16string text;
    if (n >= 2 && b0 == 0xFF && b1 == 0xFE) {
        // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units, and the byte at index 6
        // is ignored.
        std::size_t units = (n - 2) / 2;
        text.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            unsigned char lo = data[2 + 2 * i], hi = data[3 + 2 * i];
            if (scrambled)
                lo = unshift(lo), hi = unshift(hi);
            // Low byte first: 41 00 gives 0x0041.
            text[i] = static_cast<char16_t>(lo | (hi << 8));
        }
        return text;
    }
    if (n >= 2 && b0 == 0xEF && b1 == 0xBB) {
        // Two bytes are enough to recognise the mark; the third is skipped unchecked. An input of
        // just two bytes gives an empty text.
        std::size_t from = n >= 3 ? 3 : 2;
        if (!scrambled) {
            appendFromUtf8(text, data + from, data + n);
        } else {
            std::string plain(bytes.substr(from));
            for (char& b : plain)
                b = static_cast<char>(unshift(static_cast<unsigned char>(b)));
            const auto* p = reinterpret_cast<const unsigned char*>(plain.data());
            appendFromUtf8(text, p, p + plain.size());
        }
        return text;
    }
    std::string plain(bytes);
    if (scrambled)
        for (char& b : plain)
            b = static_cast<char>(unshift(static_cast<unsigned char>(b)));
    // Without a mark the bytes are read as code page 1252. A failed decode answers an empty text,
    // not an error.
    auto decoded = dzt::sys::decode(plain, 1252);
    return decoded ? dzt::sys::composeNfc(*decoded) : std::u16string();
}

ErrorOr<Tree> tryReadProNodeBytes(std::string_view bytes, bool scrambled, std::vector<ProNodeMessage>* messages)
{
    return guarded([&] { return readBytes(bytes, scrambled, messages); }, kText);
}

namespace {

ErrorOr<Tree> readBytes(std::string_view bytes, bool scrambled, std::vector<ProNodeMessage>* messages)
{
    // UTF-8 with its mark, the form every save writes, is parsed from the
    // bytes themselves; the other forms are decoded to UTF-16 first.
    unsigned char b0 = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
    unsigned char b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    // The same test as in decodeProNodeBytes; the two have to agree, since that function decodes
    // whatever is not finished here.
    if (scrambled && !(b0 == 0xEF && b1 == 0xBB))
        b0 = unshift(b0), b1 = unshift(b1);
    if (bytes.size() >= 2 && b0 == 0xEF && b1 == 0xBB) {
        // The min keeps substr within range for a two-byte input, whose body is then empty.
        std::string_view body = bytes.substr(std::min<std::size_t>(3, bytes.size()));
        std::string copy;
        if (scrambled) {
            copy.assign(body);
            for (char& b : copy)
                b = static_cast<char>(unshift(static_cast<unsigned char>(b)));
        } else if (body.empty() || body.back() != 0) {
            copy.assign(body); // a NUL to stop at
        }
        // The parser needs a NUL to stop at. A plain body that already ends in one, as a saved
        // file does, is parsed in place; otherwise the copy is used, whose c_str() supplies the
        // NUL, also for an empty body.
        const char* text = copy.empty() && !body.empty() ? body.data() : copy.c_str();
        auto root = std::make_unique<CProNodeBase>();
        auto done = root->tryParseUtf8(text, 0, messages);
        if (done.isError())
            return done.releaseError();
        // With any other result this root is destroyed at the end of the block, and the same bytes
        // are parsed afresh as UTF-16 into a new one.
        if (done.value() == CProNodeBase::Utf8Result::Done)
            return root;
    }
    std::u16string text = decodeProNodeBytes(bytes, scrambled);
    return parseText(text.c_str(), messages);
}

} // namespace

CProNodeBase* readProNodeBytes(std::string_view bytes, bool scrambled)
{
    std::vector<ProNodeMessage> messages;
    return shown(tryReadProNodeBytes(bytes, scrambled, &messages), messages);
}

ProNodeBytes::ProNodeBytes(ProNodeBytes&& other) noexcept
    : m_data(other.m_data)
    , m_size(other.m_size)
    , m_capacity(other.m_capacity)
{
    // The source is left empty, so its destructor frees a null pointer, which does nothing, and
    // the buffer keeps one owner.
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
}

ProNodeBytes& ProNodeBytes::operator=(ProNodeBytes&& other) noexcept
{
    // Without this test a self-move would free the buffer and then keep pointing to it.
    if (this != &other) {
        std::free(m_data);
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    return *this;
}

ProNodeBytes::~ProNodeBytes()
{
    std::free(m_data);
}

char* ProNodeBytes::reserveTail(std::size_t more)
{
    // Relies on m_size never exceeding m_capacity, or the unsigned difference would wrap. With
    // capacity 65536, size 65000 and 1000 more asked for, the new capacity is max(131072, 66000,
    // 65536) = 131072. Growing may move the buffer, so pointers taken earlier become invalid;
    // m_size stays as it is until the caller sets it.
    if (m_capacity - m_size < more) {
        std::size_t cap = std::max<std::size_t>({ m_capacity * 2, m_size + more, 1 << 16 });
        auto* d = static_cast<char*>(std::realloc(m_data, cap));
        // A failed realloc leaves the old block intact and still owned by m_data, so the
        // destructor frees it.
        if (!d)
            throw std::bad_alloc();
        m_data = d;
        m_capacity = cap;
    }
    return m_data + m_size;
}

namespace {

// Writes the tree as writeText does, straight to UTF-8.
class Utf8Writer {
public:
    explicit Utf8Writer(ProNodeBytes& out)
        : m_out(out)
    {
        m_pos = m_out.data() + m_out.size();
        m_end = m_out.data() + m_out.capacity();
    }
    // The buffer's size lags behind while the writer works and is brought up to date here, so the
    // buffer must outlive the writer and is not to be appended to before the writer is gone.
    ~Utf8Writer() { m_out.setSize(static_cast<std::size_t>(m_pos - m_out.data())); }

    // Room for n more bytes; one check per line, not per piece.
    void need(std::size_t n)
    {
        if (static_cast<std::size_t>(m_end - m_pos) < n) {
            // reserveTail measures from the buffer's size and keeps the bytes up to there, so the
            // size is set first. Both pointers are then taken anew, as the buffer may have moved.
            m_out.setSize(static_cast<std::size_t>(m_pos - m_out.data()));
            m_pos = m_out.reserveTail(n);
            m_end = m_out.data() + m_out.capacity();
        }
    }
    void bytes(const char* s, std::size_t n)
    {
        // Neither this nor text and tabs checks for room; need must have been called for the line
        // before.
        std::memcpy(m_pos, s, n);
        m_pos += n;
    }
    void text(dzt::ProText t) { m_pos = encodeUtf8(t.c_str(), t.c_str() + t.size(), m_pos); }
    void tabs(int n)
    {
        // Zero and negative counts write nothing, which is how depth -1 gives lines without tabs.
        for (; n > 0; --n)
            *m_pos++ = '\t';
    }

private:
    ProNodeBytes& m_out;
    char* m_pos;
    char* m_end;
};

void writeUtf8(const CProNodeBase& root, int depth, ProNodeBytes& out)
{
    Utf8Writer w(out);
    // A single unit takes at most 3 bytes in UTF-8.
    char sep[4];
    const char16_t sep16 = attValueGetSeparator();
    std::size_t sepLength = static_cast<std::size_t>(encodeUtf8(&sep16, &sep16 + 1, sep) - sep);
    // Every negative depth becomes -1, so that d + 1 is 0 for the attribute lines and they get no
    // tabs either.
    int d = depth < 0 ? -1 : depth;
    auto indent = [&d] { return static_cast<std::size_t>(d < 0 ? 0 : d); };
    const CProNodeBase* n = &root;
    // Walks the tree with a loop instead of recursion, so deep nesting costs no stack. A root A
    // with children B and C gives [A], [B], [ENDE_B], [C], [ENDE_C], [ENDE_A].
    for (;;) {
        w.need(indent() + 3 * n->getName().size() + 3);
        w.tabs(d);
        w.bytes("[", 1);
        w.text(n->getName());
        w.bytes("]\r\n", 3);
        for (const CProAttBase* a : n->attributes()) {
            dzt::ProText name = a->getName(), value = a->getValue();
            // The worst case for the line: at depth 2, with a name of 4 units, a value of 10 and a
            // one-byte separator, 2 + 1 + 42 + 1 + 2 = 48 bytes.
            w.need(indent() + 1 + 3 * (name.size() + value.size()) + sepLength + 2);
            w.tabs(d + 1);
            w.text(name);
            w.bytes(sep, sepLength);
            w.text(value);
            w.bytes("\r\n", 2);
        }
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            d = d < 0 ? -1 : d + 1;
            continue;
        }
        // Closes n and then each ancestor whose last child has just been closed, until a sibling
        // is found to open or the root is closed.
        for (;;) {
            // The 9 covers "[ENDE_" with 6 bytes and the closing bracket and line end with 3.
            w.need(indent() + 3 * n->getName().size() + 9);
            w.tabs(d);
            w.bytes("[ENDE_", 6);
            w.text(n->getName());
            w.bytes("]\r\n", 3);
            // Tested before the sibling, so writing a subtree stops at its own end line and does
            // not run on into the root's siblings.
            if (n == &root)
                return;
            if (n->getNextSibling()) {
                n = n->getNextSibling();
                break;
            }
            n = n->getParent();
            d = d < 0 ? -1 : d - 1;
        }
    }
}

} // namespace

ProNodeBytes proNodeFileBuffer(const CProNodeBase& tree, bool scrambled, bool indent)
{
    ProNodeBytes out;
    char* o = out.reserveTail(3);
    std::memcpy(o, kMark, 3);
    out.setSize(3);
    // The writer is destroyed when this returns, which sets the size the next lines build on.
    writeUtf8(tree, indent ? 0 : -1, out);
    *out.reserveTail(1) = 0; // the text's NUL
    // The NUL counts as part of the file; readBytes can parse an unscrambled file without a copy
    // because of it.
    out.setSize(out.size() + 1);
    // Done last, so the mark and the NUL are shifted as well.
    if (scrambled) {
        char* d = out.data();
        for (std::size_t i = 0; i < out.size(); ++i)
            d[i] = static_cast<char>(static_cast<unsigned char>(d[i]) + kScrambleShift);
    }
    return out;
}

std::string proNodeFileBytes(const CProNodeBase& tree, bool scrambled, bool indent)
{
    return std::string(proNodeFileBuffer(tree, scrambled, indent).view());
}

} // namespace dzt

namespace dzt {

namespace {

// Appends the rest of the file; false, with the reason, when it is no regular file, grows
// beyond the readers' limit or a read fails.
bool readRest(std::FILE* file, std::string& bytes, CString& why)
{
    struct stat st { };
    // Reading starts at the file's current position. If fstat itself fails, the read is still
    // tried and left to report its own error.
    if (::fstat(::fileno(file), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = CString(sys::notARegularFile(st.st_mode).c_str());
        return false;
    }
    char chunk[65536];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // Checked before appending, so the string never grows past the limit.
        if (bytes.size() + got > sys::kMaxWholeFileBytes) {
            why = CString(u"file too large");
            return false;
        }
        bytes.append(chunk, got);
        if (got < sizeof chunk)
            break;
    }
    // A short read means the end of the file or a failure; ferror tells which.
    if (!std::ferror(file))
        return true;
    why = CString(std::strerror(errno));
    return false;
}

} // namespace

ErrorOr<Tree> tryReadProNodeFromFile(std::FILE* file, bool scrambled, std::vector<ProNodeMessage>* messages)
{
    if (!file)
        return Error(CString(u"no file to read from"));
    return guarded(
        [&]() -> ErrorOr<Tree> {
            std::string bytes;
            CString why;
            if (!readRest(file, bytes, why))
                return Error(u"cannot read the file: " + why);
            return readBytes(bytes, scrambled, messages);
        },
        u"the file");
}

ErrorOr<Tree> tryReadProNodeFile(LPCTSTR path, bool scrambled, std::vector<ProNodeMessage>* messages)
{
    if (!path || !*path)
        return Error(CString(u"no file name"));
    return guarded(
        [&]() -> ErrorOr<Tree> {
            // Regular files only, whole: a device or FIFO is refused before it is opened.
            auto read = sys::readWholeFile(pathForReading(path));
            if (!read)
                return Error(CString(sys::fromFsName(read.error))); // the path in it is bytes
            auto tree = readBytes(read.bytes, scrambled, messages);
            // The parser's error knows the line but not the file, so the path is added here.
            if (tree.isError())
                return inFile(tree.error(), path);
            return tree;
        },
        {}, path);
}

} // namespace dzt

CProNodeBase* readProNodeFromFile(std::FILE* file, bool scrambled)
{
    std::vector<dzt::ProNodeMessage> messages;
    return shown(dzt::tryReadProNodeFromFile(file, scrambled, &messages), messages);
}

CProNodeBase* readProNodeFile(LPCTSTR path, bool scrambled)
{
    std::vector<dzt::ProNodeMessage> messages;
    return shown(dzt::tryReadProNodeFile(path, scrambled, &messages), messages);
}

bool CProNodeBase::toText(LPTSTR* out, bool, bool indent) const
{
    // The bool without a name has no effect. On success the caller owns an array made with new[];
    // when the allocation fails, *out is null.
    if (!out)
        return false;
    int depth = indent ? 0 : -1;
    std::size_t length = getTextLength(depth);
    auto* buffer = new (std::nothrow) char16_t[length + 1];
    *out = buffer;
    if (!buffer)
        return false;
    writeText(buffer, depth);
    return true;
}

bool CProNodeBase::writeToFile(std::FILE* file, bool scrambled, bool indent) const
{
    if (!file)
        return false;
    try {
        // The whole form is built first, so running out of memory leaves the file untouched. The
        // flush brings out write errors that buffering would hide; the file stays open.
        auto bytes = dzt::proNodeFileBuffer(*this, scrambled, indent);
        return std::fwrite(bytes.view().data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CProNodeBase::saveFile(LPCTSTR path, bool scrambled, bool indent) const
{
    if (!path || !*path)
        return false;
    std::filesystem::path p = dzt::sys::pathForWriting(path);
    try {
        // The buffer is a temporary that lives until the end of this statement, so the view stays
        // valid during the write.
        return dzt::sys::writeFileAtomic(p, dzt::proNodeFileBuffer(*this, scrambled, indent).view()).ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CProNodeBase::copyToClipboard(bool textFormat, bool indent) const
{
    if (!OpenClipboard(nullptr))
        return false;
    // The data is made before the clipboard is emptied, so a failure leaves
    // what the clipboard held. The text format gets the same UTF-16 text, so
    // no character is lost to a code page.
    std::u16string text = textOf(*this, indent);
    // The extra unit, zeroed by GMEM_ZEROINIT, is the text's NUL, which the memcpy does not write.
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (text.size() + 1) * sizeof(char16_t));
    if (void* p = GlobalLock(mem)) {
        std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
        GlobalUnlock(mem);
    }
    const UINT format = textFormat ? CF_TEXT : RegisterClipboardFormat(u"PRONODE");
    bool put = false;
    if (mem) {
        EmptyClipboard();
        put = SetClipboardData(format, mem) != nullptr;
        // After a successful SetClipboardData the memory belongs to the system and must not be
        // freed here; after a failed one it is still ours.
        if (!put)
            GlobalFree(mem);
    }
    CloseClipboard();
    return put;
}

namespace dzt {

ErrorOr<Tree> tryReadProNodeClipboard(std::vector<ProNodeMessage>* messages)
{
    if (!OpenClipboard(nullptr))
        return Error(CString(u"the clipboard cannot be opened"));
    // Kept outside the lambda so that the block is unlocked even when an allocation inside it
    // throws.
    HGLOBAL locked = nullptr;
    auto tree = guarded(
        [&]() -> ErrorOr<Tree> {
            HANDLE data = nullptr;
            for (const char16_t* name : { u"PRONODE", u"UPRONODE" }) {
                if ((data = GetClipboardData(RegisterClipboardFormat(name))))
                    break;
            }
            if (!data)
                data = GetClipboardData(CF_TEXT);
            auto mem = static_cast<HGLOBAL>(data);
            if (!mem)
                return Error(CString(u"the clipboard holds no ProNode text"));
            const void* p = GlobalLock(mem);
            if (!p)
                return Error(CString(u"the clipboard's data cannot be read"));
            locked = mem;
            // The text ends at its NUL or at the end of the block, whichever comes first.
            std::size_t size = GlobalSize(mem);
            const auto* units = static_cast<const char16_t*>(p);
            std::size_t n = 0;
            // An odd byte at the end is ignored: a block of 7 bytes is searched for 3 units at
            // most. The copy made below is NUL-terminated even if the block is not.
            while (n < size / 2 && units[n])
                ++n;
            std::u16string text(units, n);
            return parseText(text.c_str(), messages);
        },
        u"the clipboard");
    // The handle remains the clipboard's, so it is unlocked but not freed, and that before the
    // clipboard is closed.
    if (locked)
        GlobalUnlock(locked);
    CloseClipboard();
    return tree;
}

} // namespace dzt

CProNodeBase* readProNodeClipboard()
{
    std::vector<dzt::ProNodeMessage> messages;
    return shown(dzt::tryReadProNodeClipboard(&messages), messages);
}
