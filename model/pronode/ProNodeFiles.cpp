#include "model/pronode/ProNodeFiles.h"

#include "base/text/Scramble.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr unsigned char kScrambleShift = kScrambleAmount;

constexpr unsigned char kMark[3] = { 0xEF, 0xBB, 0xBF };

unsigned char unshift(unsigned char b)
{
    return static_cast<unsigned char>(b - kScrambleShift);
}

// Appends UTF-8 bytes as UTF-16. Ill-formed bytes are taken as Latin-1, as
// everywhere in the program, so no byte is lost.
void appendFromUtf8(std::u16string& out, const unsigned char* p, const unsigned char* end)
{
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(end - p));
    char16_t* o = out.data() + start;
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            for (int i = 0; i < 8; ++i)
                o[i] = p[i];
            o += 8;
            p += 8;
        }
        if (p >= end)
            break;
        unsigned char c = *p;
        if (c < 0x80) {
            *o++ = c;
            ++p;
            continue;
        }
        std::size_t left = static_cast<std::size_t>(end - p);
        if (c >= 0xC2 && c <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
            *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if ((c & 0xF0) == 0xE0 && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            char32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                *o++ = static_cast<char16_t>(cp);
                p += 3;
                continue;
            }
        }
        if ((c & 0xF8) == 0xF0 && left >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
            && (p[3] & 0xC0) == 0x80) {
            char32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
                *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
                p += 4;
                continue;
            }
        }
        *o++ = c;
        ++p;
    }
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
        char32_t c = *p++;
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

std::string fileBytesOf(const char16_t* text, std::size_t length, bool scrambled)
{
    // The text's NUL is converted with it.
    std::string bytes;
    bytes.resize(3 + 3 * (length + 1));
    std::memcpy(bytes.data(), kMark, 3);
    char* end = encodeUtf8(text, text + length + 1, bytes.data() + 3);
    bytes.resize(static_cast<std::size_t>(end - bytes.data()));
    if (scrambled)
        for (char& b : bytes)
            b = static_cast<char>(static_cast<unsigned char>(b) + kScrambleShift);
    return bytes;
}

std::u16string textOf(const CProNodeBase& tree, bool indent)
{
    int depth = indent ? 0 : -1;
    std::u16string text(tree.getTextLength(depth), u'\0');
    tree.writeText(text.data(), depth);
    return text;
}

std::string pathBytes(LPCTSTR path)
{
    return path ? dzt::toUtf8(path) : std::string();
}

} // namespace

CProNodeBase* parseProNodeText(LPCTSTR text)
{
    auto root = std::make_unique<CProNodeBase>();
    if (!root->parse(text, 0))
        return nullptr;
    return root.release();
}

namespace dzt {

std::u16string decodeProNodeBytes(std::string_view bytes, bool scrambled)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    unsigned char b0 = n > 0 ? data[0] : 0;
    unsigned char b1 = n > 1 ? data[1] : 0;
    if (scrambled && !(b0 == 0xEF && b1 == 0xBB)) {
        b0 = unshift(b0);
        b1 = unshift(b1);
    }
    std::u16string text;
    if (n >= 2 && b0 == 0xFF && b1 == 0xFE) {
        std::size_t units = (n - 2) / 2;
        text.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            unsigned char lo = data[2 + 2 * i], hi = data[3 + 2 * i];
            if (scrambled)
                lo = unshift(lo), hi = unshift(hi);
            text[i] = static_cast<char16_t>(lo | (hi << 8));
        }
        return text;
    }
    if (n >= 2 && b0 == 0xEF && b1 == 0xBB) {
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
    auto decoded = dzt::sys::decode(plain, 1252);
    return decoded ? dzt::sys::composeNfc(*decoded) : std::u16string();
}

CProNodeBase* readProNodeBytes(std::string_view bytes, bool scrambled)
{
    std::u16string text = decodeProNodeBytes(bytes, scrambled);
    return parseProNodeText(text.c_str());
}

std::string proNodeFileBytes(const CProNodeBase& tree, bool scrambled, bool indent)
{
    std::u16string text = textOf(tree, indent);
    return fileBytesOf(text.data(), text.size(), scrambled);
}

} // namespace dzt

CProNodeBase* readProNodeFromFile(std::FILE* file, bool scrambled)
{
    if (!file)
        return nullptr;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.append(chunk, got);
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(file))
        return nullptr;
    return dzt::readProNodeBytes(bytes, scrambled);
}

CProNodeBase* readProNodeFile(LPCTSTR path, bool scrambled)
{
    std::string p = pathBytes(path);
    if (p.empty())
        return nullptr;
    std::FILE* file = std::fopen(p.c_str(), "rb");
    if (!file)
        return nullptr;
    CProNodeBase* tree = readProNodeFromFile(file, scrambled);
    std::fclose(file);
    return tree;
}

bool CProNodeBase::toText(LPTSTR* out, bool, bool indent) const
{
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
    std::string bytes = dzt::proNodeFileBytes(*this, scrambled, indent);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

bool CProNodeBase::saveFile(LPCTSTR path, bool scrambled, bool indent) const
{
    std::string p = pathBytes(path);
    if (p.empty())
        return false;
    return dzt::sys::writeFileAtomic(p, dzt::proNodeFileBytes(*this, scrambled, indent)).ok;
}

bool CProNodeBase::copyToClipboard(bool textFormat, bool indent) const
{
    if (!OpenClipboard(nullptr))
        return false;
    // The data is made before the clipboard is emptied, so a failure leaves
    // what the clipboard held.
    std::u16string text = textOf(*this, indent);
    HGLOBAL mem = nullptr;
    UINT format = 0;
    if (textFormat) {
        auto bytes = dzt::sys::encode(text, 1252);
        if (bytes) {
            mem = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes->size() + 1);
            if (void* p = GlobalLock(mem)) {
                std::memcpy(p, bytes->data(), bytes->size());
                GlobalUnlock(mem);
            }
        }
        format = CF_TEXT;
    } else {
        mem = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (text.size() + 1) * sizeof(char16_t));
        if (void* p = GlobalLock(mem)) {
            std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
            GlobalUnlock(mem);
        }
        format = RegisterClipboardFormat(u"PRONODE");
    }
    bool put = false;
    if (mem) {
        EmptyClipboard();
        put = SetClipboardData(format, mem) != nullptr;
        if (!put)
            GlobalFree(mem);
    }
    CloseClipboard();
    return put;
}

CProNodeBase* readProNodeClipboard()
{
    if (!OpenClipboard(nullptr))
        return nullptr;
    CProNodeBase* tree = nullptr;
    HANDLE data = nullptr;
    bool wide = true;
    for (const char16_t* name : { u"PRONODE", u"UPRONODE" }) {
        if ((data = GetClipboardData(RegisterClipboardFormat(name))))
            break;
    }
    if (!data) {
        data = GetClipboardData(CF_TEXT);
        wide = false;
    }
    auto mem = static_cast<HGLOBAL>(data);
    if (const void* p = mem ? GlobalLock(mem) : nullptr) {
        // The text ends at its NUL or at the end of the block, whichever comes first.
        std::size_t size = GlobalSize(mem);
        std::u16string text;
        if (wide) {
            const auto* units = static_cast<const char16_t*>(p);
            std::size_t n = 0;
            while (n < size / 2 && units[n])
                ++n;
            text.assign(units, n);
        } else {
            const auto* bytes = static_cast<const char*>(p);
            std::size_t n = 0;
            while (n < size && bytes[n])
                ++n;
            text = dzt::sys::decode(std::string_view(bytes, n), 1252).value_or(std::u16string());
        }
        tree = parseProNodeText(text.c_str());
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return tree;
}
