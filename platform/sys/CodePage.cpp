/*
 * Converts text between UTF-16 and code pages and builds the Win32 conversion calls on that.
 * Pseudo code pages are resolved to real ones first; UTF-8 and UTF-16 then take hand-written
 * loops, single-byte pages take tables filled once from iconv, and the rest are streamed through
 * iconv. Converters are shared under a mutex, while iconv descriptors, which carry state, are
 * cached per thread. Losses are reported through optional flags, and the Win32 functions decide
 * whether a loss fails the call. Composition to NFC is left to ICU behind a quick check.
 */
#include "platform/sys/CodePage.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unordered_map>
#include <vector>

namespace dzt::sys {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kSubstitute = '?';
// Names the byte order, because plain "UTF-16" makes iconv write a byte order mark and the output
// is used directly as char16_t.
constexpr const char* kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// glibc's name of a Windows code page; empty when we know none.
std::string iconvName(unsigned cp)
{
    if ((cp >= 1250 && cp <= 1258) || cp == 874 || cp == 932 || cp == 936 || cp == 949 || cp == 950)
        return "CP" + std::to_string(cp);
    if (cp == 437 || cp == 737 || cp == 775 || cp == 850 || cp == 852 || cp == 855 || cp == 857
        || (cp >= 860 && cp <= 866) || cp == 869)
        return "IBM" + std::to_string(cp);
    // The part number is the distance from 28590: 28592 gives ISO-8859-2, and 28605 below gives
    // ISO-8859-15.
    if (cp >= 28591 && cp <= 28599)
        return "ISO-8859-" + std::to_string(cp - 28590);
    if (cp == 28603 || cp == 28605)
        return "ISO-8859-" + std::to_string(cp - 28590);
    switch (cp) {
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 54936:
        return "GB18030";
    default:
        return {};
    }
}

// A code page of one byte per character, as tables built once from iconv.
struct SingleByteTable {
    std::array<char16_t, 256> toWide {};
    // False for a byte without a character; it decodes to U+FFFD and gets no entry in fromWide.
    std::array<bool, 256> valid {};
    // Indexed by UTF-16 unit; -1 marks a unit the code page lacks, which is why the bytes 0 to 255
    // are held in 16 bits.
    std::vector<std::int16_t> fromWide = std::vector<std::int16_t>(0x10000, -1);
};

// What we know of one code page: a table, or a name for streaming through iconv.
struct Converter {
    // Null when the code page has to be streamed; the name is set in both cases.
    std::unique_ptr<SingleByteTable> table;
    std::string name;
};

// Builds the table of a single-byte code page; null when the code page has multi-byte
// sequences or a state.
std::unique_ptr<SingleByteTable> buildTable(unsigned cp, const std::string& name)
{
    if (cp == 1258)
        return nullptr; // composes and decomposes Vietnamese letters: stream it
    iconv_t cd = iconv_open(kNativeUtf16, name.c_str());
    if (cd == kNoIconv)
        return nullptr;
    auto t = std::make_unique<SingleByteTable>();
    bool single = true;
    for (int b = 0; b < 256 && single; ++b) {
        // Back to the initial state, so that a byte that failed or left something pending cannot
        // affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(b);
        char16_t out[4] {};
        char* ip = &in;
        char* op = reinterpret_cast<char*>(out);
        size_t il = 1, ol = sizeof out;
        size_t r = iconv(cd, &ip, &il, &op, &ol);
        // EINVAL means incomplete input: the byte only begins a character, so the page is not
        // single-byte.
        if (r == static_cast<size_t>(-1) && errno == EINVAL) {
            single = false; // a lead byte
            break;
        }
        bool ok = r != static_cast<size_t>(-1);
        // Some converters hold a character back in case a combining one follows; the flush brings
        // it out so that it is counted here.
        if (ok)
            iconv(cd, nullptr, nullptr, &op, &ol);
        size_t units = (sizeof out - ol) / 2;
        // A table slot holds exactly one unit, so a byte that gives none or several rules the
        // table out and the page is streamed.
        if (ok && units != 1) {
            single = false;
            break;
        }
        if (ok) {
            t->toWide[b] = out[0];
            t->valid[b] = true;
        } else if (cp >= 1250 && cp <= 1258 && b >= 0x80 && b <= 0x9F) {
            // Holes at 0x80 to 0x9F in the Windows pages become the control of the same value, as
            // on Windows. Byte 0x81 of 1252 gives U+0081, is not reported as invalid, and encodes
            // back to 0x81.
            t->toWide[b] = static_cast<char16_t>(b);
            t->valid[b] = true;
        } else {
            t->toWide[b] = kReplacement;
        }
    }
    iconv_close(cd);
    if (!single)
        return nullptr;
    // Runs downwards so that the lowest byte is stored last and wins where several bytes decode to
    // the same unit.
    for (int b = 255; b >= 0; --b)
        if (t->valid[b])
            t->fromWide[t->toWide[b]] = static_cast<std::int16_t>(b);
    return t;
}

std::mutex g_mutex;
std::map<unsigned, std::shared_ptr<const Converter>> g_converters; // null: unusable

// The converter of a real code page (not UTF-8 or UTF-16); null when unusable.
std::shared_ptr<const Converter> converterFor(unsigned cp)
{
    // Held while a table is built, so threads that ask for the same page at once do not build it
    // twice; later calls pay only for the lookup.
    std::lock_guard lock(g_mutex);
    auto it = g_converters.find(cp);
    if (it != g_converters.end())
        return it->second;
    std::shared_ptr<Converter> c;
    std::string name = iconvName(cp);
    if (!name.empty()) {
        // Both directions must open before the page counts as usable. These two descriptors are
        // only a probe; conversions use the table or the thread's own descriptors.
        iconv_t a = iconv_open(kNativeUtf16, name.c_str());
        iconv_t b = iconv_open(name.c_str(), kNativeUtf16);
        if (a != kNoIconv && b != kNoIconv) {
            c = std::make_shared<Converter>();
            c->name = name;
            c->table = buildTable(cp, name);
        }
        if (a != kNoIconv)
            iconv_close(a);
        if (b != kNoIconv)
            iconv_close(b);
    }
    // A null result is stored too, so an unusable page is tried only once. Entries are not
    // replaced or removed afterwards.
    g_converters[cp] = c;
    return c;
}

// iconv descriptors are not safe to share between threads: each thread keeps its own.
class IconvCache {
public:
    ~IconvCache()
    {
        for (auto& [key, cd] : m_open)
            iconv_close(cd);
    }
    iconv_t get(const std::string& to, const std::string& from)
    {
        // The line break keeps the two names apart; no name used here contains one.
        auto key = to + '\n' + from;
        auto it = m_open.find(key);
        if (it != m_open.end()) {
            // The last conversion may have stopped inside a character or returned early, so its
            // state is cleared before reuse.
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        // Only descriptors that opened are kept, since the destructor closes each entry; a failed
        // open is tried again on the next call.
        if (cd != kNoIconv)
            m_open.emplace(key, cd);
        return cd;
    }

private:
    std::unordered_map<std::string, iconv_t> m_open;
};

IconvCache& iconvCache()
{
    thread_local IconvCache cache;
    return cache;
}

std::optional<std::u16string> streamDecode(std::string_view bytes, const std::string& name, bool* invalid)
{
    iconv_t cd = iconvCache().get(kNativeUtf16, name);
    if (cd == kNoIconv)
        return std::nullopt;
    // One unit per byte plus some slack is a first guess; the loop enlarges the buffer when it is
    // too small.
    std::u16string out(bytes.size() + 16, u'\0');
    char* ip = const_cast<char*>(bytes.data());
    size_t il = bytes.size();
    size_t used = 0;
    bool bad = false;
    bool flushing = false; // all input taken: emit what the converter still holds
    for (;;) {
        // Computed anew each round, because a resize may have moved the buffer.
        char* op = reinterpret_cast<char*>(out.data() + used);
        size_t ol = (out.size() - used) * 2;
        size_t r = flushing ? iconv(cd, nullptr, nullptr, &op, &ol) : iconv(cd, &ip, &il, &op, &ol);
        // Saved at once, before another call can change errno.
        int err = errno;
        // ol is the free space in bytes. With 20 units (40 bytes) and three units written, ol is
        // 34 and used becomes 20 - 17 = 3.
        used = out.size() - ol / 2;
        if (r != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            // The next round calls iconv without input, which writes out a character still held
            // back, such as a last letter of 1258 that waits for a tone mark.
            flushing = true;
            continue;
        }
        // Growing also when fewer than two units are free leaves room for the U+FFFD stored below.
        // iconv has already moved ip and il past what it converted, so the retry repeats nothing.
        if (err == E2BIG || out.size() - used < 2) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        // An error while flushing ends the loop and keeps what was decoded so far.
        if (flushing)
            break;
        if (err == EILSEQ) {
            // The byte cannot start a character here.
            out[used++] = kReplacement;
            bad = true;
            // Only one byte is skipped and the state is reset, so a valid character right after a
            // bad byte is still decoded.
            ++ip;
            --il;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (err == EINVAL) {
            // The input ends inside a character.
            out[used++] = kReplacement;
            bad = true;
            // Dropping the partial character lets the next call succeed on empty input, which
            // leads to the flush. However many bytes it had, it gives one U+FFFD.
            il = 0;
        } else {
            return std::nullopt;
        }
    }
    out.resize(used);
    if (invalid)
        *invalid = bad;
    return out;
}

std::optional<std::string> streamEncode(std::u16string_view text, const std::string& name, char substitute, bool* lossy)
{
    iconv_t cd = iconvCache().get(name, kNativeUtf16);
    if (cd == kNoIconv)
        return std::nullopt;
    std::string out(text.size() + 16, '\0');
    char* ip = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    // In bytes, as iconv counts; ip and il therefore move by two for each UTF-16 unit.
    size_t il = text.size() * 2;
    size_t used = 0;
    bool lost = false;
    bool flushing = false;
    for (;;) {
        char* op = out.data() + used;
        size_t ol = out.size() - used;
        size_t r = flushing ? iconv(cd, nullptr, nullptr, &op, &ol) : iconv(cd, &ip, &il, &op, &ol);
        int err = errno;
        used = out.size() - ol;
        if (r != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        // A full buffer is enlarged even for another error, so there is a byte free for the
        // substitute; the retry then meets the same error again.
        if (err == E2BIG || used == out.size()) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        if (flushing)
            break;
        // EILSEQ stands for a character without a code, EINVAL for a high surrogate that ends the
        // text. Both are replaced, and the loop goes on behind them.
        if (err == EILSEQ || err == EINVAL) {
            // A character the code page lacks, or a lone surrogate.
            out[used++] = substitute;
            lost = true;
            auto* u = reinterpret_cast<const char16_t*>(ip);
            // A surrogate pair is skipped as a whole, four bytes, so U+1F600 gives one substitute
            // and not two; a lone surrogate or another unit takes two bytes.
            size_t step = (il >= 4 && isHighSurrogate(u[0]) && isLowSurrogate(u[1])) ? 4 : 2;
            step = std::min(step, il);
            ip += step;
            il -= step;
        } else {
            return std::nullopt;
        }
    }
    out.resize(used);
    if (lossy)
        *lossy = lost;
    return out;
}

std::u16string decodeUtf8(std::string_view s, bool& bad)
{
    // Never more units than bytes: write into a buffer of that size and cut it at the end.
    std::u16string out(s.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            // The mask picks the top bit of each byte, so one test finds any non-ASCII byte among
            // the eight, whatever the byte order of the machine.
            if (w & 0x8080808080808080ull)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = p[i + k];
            o += 8;
            i += 8;
        }
        // The fast loop may have taken the last bytes, and p[i] must not be read then.
        if (i >= n)
            break;
        unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        // An ill-formed sequence gives one U+FFFD per maximal subpart.
        const Utf8Char u = decodeUtf8Char(s, i);
        // Length 0 marks an ill-formed sequence; subpart then says how many bytes the single
        // U+FFFD stands for.
        if (u.length == 0) {
            *o++ = kReplacement;
            bad = true;
            i += u.subpart;
            continue;
        }
        // A sequence of two or three bytes gives one unit and one of four bytes gives two, so the
        // buffer sized by bytes is large enough.
        o += encodeUtf16Char(u.cp, o);
        i += u.length;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

std::string encodeUtf8(std::u16string_view s, bool& lost)
{
    std::string out;
    // Only an estimate: a unit can need three bytes, and the string grows by itself when the text
    // is mostly such units.
    out.reserve(s.size() + s.size() / 2);
    char buf[4];
    for (size_t i = 0; i < s.size();) {
        if (s[i] < 0x80) {
            out += static_cast<char>(s[i++]);
            continue;
        }
        // nextUtf16Char moves i past the unit or pair it reads and is handed lost to report an
        // unpaired surrogate.
        out.append(buf, encodeUtf8Char(nextUtf16Char(s, i, &lost), buf));
    }
    return out;
}

std::u16string decodeUtf16(std::string_view s, bool bigEndian, bool& bad)
{
    // The division leaves out an odd last byte, which is handled after the loop. Surrogates are
    // copied without checking their pairing, so only an odd length sets bad.
    std::u16string out(s.size() / 2, u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < out.size(); ++i) {
        // Put together from single bytes, so the input needs no alignment and the machine's byte
        // order does not matter: 0x41 0x00 gives U+0041 in little-endian order.
        unsigned a = p[2 * i], b = p[2 * i + 1];
        out[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    if (s.size() % 2) {
        out += kReplacement; // half a unit at the end
        bad = true;
    }
    return out;
}

std::string encodeUtf16(std::u16string_view s, bool bigEndian)
{
    // Each unit becomes two bytes, unpaired surrogates included, so nothing can be lost and there
    // is no flag to set.
    std::string out(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        char lo = static_cast<char>(s[i] & 0xFF), hi = static_cast<char>(s[i] >> 8);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

const UNormalizer2* nfcInstance()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // Null when ICU cannot supply the normalizer; isNfc then answers true and composeNfc returns
    // the text unchanged.
    return U_SUCCESS(status) ? nfc : nullptr;
}

// Units that composition may change or join to what precedes them: marks, singletons, jamo,
// surrogates (left to ICU). Text without any of them is NFC already.
const std::vector<std::uint8_t>& unitsNfcMayChange()
{
    // Filled on first use; the language makes other threads wait until the static is initialized,
    // and it is only read afterwards.
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(0x10000, 0);
        const UNormalizer2* nfc = nfcInstance();
        // Text below U+0300 is NFC already. surelyNfc skips the table for those units, so the two
        // limits have to agree.
        for (UChar32 c = 0x300; c < 0x10000; ++c) {
            bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            // Without a normalizer each unit from here on is marked, which sends the callers on to
            // their own null check.
            t[c] = surrogate || !nfc || !unorm2_hasBoundaryBefore(nfc, c)
                || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) != UNORM_YES;
        }
        return t;
    }();
    return table;
}

} // namespace

unsigned resolveCodePage(unsigned codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
        return kAnsiCodePage;
    case CP_OEMCP:
        return kOemCodePage;
    default:
        // Numbers that are not known pass through as well; they are turned down later, when
        // converterFor finds no iconv name for them.
        return codePage;
    }
}

bool isCodePageAvailable(unsigned codePage)
{
    unsigned cp = resolveCodePage(codePage);
    if (cp == CP_UTF8 || cp == CP_UTF16LE || cp == CP_UTF16BE)
        return true;
    // The first question about a page builds and caches its converter, so it costs as much as the
    // first conversion.
    return converterFor(cp) != nullptr;
}

namespace {

// Returns nullopt when the page is unusable and leaves *lossy untouched then. The substitute
// matters only outside UTF-8 and UTF-16, whose encoders do not take it.
std::optional<std::string> encodeWith(std::u16string_view text, unsigned codePage, char substitute, bool* lossy)
{
    unsigned cp = resolveCodePage(codePage);
    bool lost = false;
    std::optional<std::string> out;
    if (cp == CP_UTF8) {
        out = encodeUtf8(text, lost);
    } else if (cp == CP_UTF16LE || cp == CP_UTF16BE) {
        out = encodeUtf16(text, cp == CP_UTF16BE);
    } else {
        auto conv = converterFor(cp);
        if (!conv)
            return std::nullopt;
        // streamEncode fills in lossy itself, so nothing is left to do after it.
        if (!conv->table)
            return streamEncode(text, conv->name, substitute, lossy);
        const auto& table = conv->table->fromWide;
        // One byte per unit is the most this path writes. "a", U+1F600, "b" are four units but
        // give the three bytes "a?b", hence the cut to n afterwards.
        std::string s(text.size(), '\0');
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            std::int16_t b = table[text[i]];
            if (b < 0) {
                lost = true;
                b = static_cast<unsigned char>(substitute);
                if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
                    ++i; // one "?" for the whole character
            }
            s[n++] = static_cast<char>(b);
        }
        s.resize(n);
        out = std::move(s);
    }
    if (lossy)
        *lossy = lost;
    return out;
}

} // namespace

std::optional<std::string> encode(std::u16string_view text, unsigned codePage, bool* lossy)
{
    return encodeWith(text, codePage, kSubstitute, lossy);
}

std::optional<std::u16string> decode(std::string_view bytes, unsigned codePage, bool* invalid)
{
    unsigned cp = resolveCodePage(codePage);
    bool bad = false;
    std::optional<std::u16string> out;
    if (cp == CP_UTF8) {
        out = decodeUtf8(bytes, bad);
    } else if (cp == CP_UTF16LE || cp == CP_UTF16BE) {
        out = decodeUtf16(bytes, cp == CP_UTF16BE, bad);
    } else {
        auto conv = converterFor(cp);
        if (!conv)
            return std::nullopt;
        if (!conv->table)
            return streamDecode(bytes, conv->name, invalid);
        const SingleByteTable& t = *conv->table;
        // The table has an entry for each of the 256 byte values, so the loop needs no branch;
        // invalid bytes are looked for afterwards, and only when the caller asked.
        std::u16string s(bytes.size(), u'\0');
        const char16_t* toWide = t.toWide.data();
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        char16_t* o = s.data();
        for (size_t i = 0, n = bytes.size(); i < n; ++i)
            o[i] = toWide[in[i]];
        // Only invalid bytes give U+FFFD.
        if (invalid)
            bad = s.find(kReplacement) != std::u16string::npos;
        out = std::move(s);
    }
    if (invalid)
        *invalid = bad;
    return out;
}

namespace {

// True is certain, false only means that ICU has to decide: a marked unit may still be in its
// normal form where it stands.
bool surelyNfc(std::u16string_view text)
{
    const auto& mayChange = unitsNfcMayChange();
    // Most text lies below U+0100: four units at a time pass when none has a high byte.
    const char16_t* p = text.data();
    size_t n = text.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        // The mask covers the high byte of each of the four units. A group that fails is looked at
        // unit by unit, where those below U+0300 still pass without the table.
        if ((w & 0xFF00FF00FF00FF00ull) == 0)
            continue;
        for (size_t k = i; k < i + 4; ++k)
            if (p[k] >= 0x300 && mayChange[p[k]])
                return false;
    }
    // The last one to three units, which do not fill a group of four.
    for (; i < n; ++i)
        if (p[i] >= 0x300 && mayChange[p[i]])
            return false;
    return true;
}

} // namespace

bool isNfc(std::u16string_view text)
{
    if (surelyNfc(text))
        return true;
    const UNormalizer2* nfc = nfcInstance();
    // ICU takes 32-bit lengths. Text that cannot be checked counts as normalized, in line with
    // composeNfc, which hands such text back unchanged.
    if (!nfc || text.size() > static_cast<size_t>(INT32_MAX / 2))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    UBool yes = unorm2_isNormalized(nfc, text.data(), static_cast<int32_t>(text.size()), &status);
    // An ICU error counts as yes too.
    return U_FAILURE(status) || yes;
}

std::u16string composeNfc(std::u16string_view text)
{
    if (surelyNfc(text))
        return std::u16string(text);
    const UNormalizer2* nfc = nfcInstance();
    if (!nfc || text.size() > static_cast<size_t>(INT32_MAX / 2))
        return std::u16string(text);
    auto len = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    // Composition never lengthens a text by more than a small factor; retry once with the
    // size ICU asks for.
    std::u16string out(text.size() + 16, u'\0');
    int32_t n = unorm2_normalize(nfc, text.data(), len, out.data(), static_cast<int32_t>(out.size()), &status);
    // On overflow n holds the length needed. The second buffer has exactly that size; ICU then
    // only warns that there was no room for a terminator, which U_FAILURE does not count as an
    // error.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<size_t>(n), u'\0');
        n = unorm2_normalize(nfc, text.data(), len, out.data(), n, &status);
    }
    // On failure the caller gets the text as it was, so there is no error to handle.
    if (U_FAILURE(status))
        return std::u16string(text);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace dzt::sys

namespace {

// The Win32 answer for converted text: its length for a size query (capacity 0), 0 when it
// does not fit the buffer, else the count of units copied.
template<class Unit> int copyConverted(std::basic_string_view<Unit> text, Unit* out, int capacity)
{
    if (text.size() > static_cast<size_t>(INT32_MAX))
        return 0;
    const int need = static_cast<int>(text.size());
    // Tested before the fit, as a size query may come with a null buffer.
    if (capacity == 0)
        return need;
    // Nothing is written when the buffer is too small: a text of 5 units returns 5 for capacity 0,
    // 0 for capacity 4 and 5 for capacity 5.
    if (need > capacity)
        return 0;
    std::memcpy(out, text.data(), text.size() * sizeof(Unit));
    return need;
}

} // namespace

UINT GetACP()
{
    return dzt::sys::kAnsiCodePage;
}

UINT GetOEMCP()
{
    return dzt::sys::kOemCodePage;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wideChar, int cchWideChar)
{
    // -1 is the only negative length accepted and means terminated text; a null output is accepted
    // only with capacity 0.
    if (!multiByte || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !wideChar))
        return 0;
    if ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE))
        return 0;
    // With -1 the terminator is converted and counted too, so "abc" gives 4. With an explicit
    // length no terminator is added.
    size_t n = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(cbMultiByte);
    bool invalid = false;
    auto text = dzt::sys::decode(std::string_view(multiByte, n), codePage, &invalid);
    // Without MB_ERR_INVALID_CHARS invalid input is no failure; the text then carries U+FFFD in
    // those places.
    if (!text || ((flags & MB_ERR_INVALID_CHARS) && invalid))
        return 0;
    // Composed before the length is taken, so a size query and the conversion after it agree.
    if (flags & MB_PRECOMPOSED)
        *text = dzt::sys::composeNfc(*text);
    return copyConverted<char16_t>(*text, wideChar, cchWideChar);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar, LPSTR multiByte, int cbMultiByte,
    LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (!wideChar || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !multiByte))
        return 0;
    unsigned cp = dzt::sys::resolveCodePage(codePage);
    bool unicode = cp == dzt::sys::CP_UTF8 || cp == dzt::sys::CP_UTF16LE || cp == dzt::sys::CP_UTF16BE;
    // The Unicode encodings use no default character, so a call that passes one or asks about it
    // fails.
    if (unicode && (defaultChar || usedDefaultChar))
        return 0;
    size_t n = cchWideChar == -1 ? std::char_traits<char16_t>::length(wideChar) + 1 : static_cast<size_t>(cchWideChar);
    std::u16string_view in(wideChar, n);
    // Declared outside the block because in may refer to it until the encoding is done.
    std::u16string composed;
    // Composing first lets "e" followed by U+0301 become U+00E9, which 1252 has as byte 0xE9,
    // where the mark alone would turn into the default character.
    if ((flags & WC_COMPOSITECHECK) && !unicode) {
        composed = dzt::sys::composeNfc(in);
        in = composed;
    }
    bool lossy = false;
    // Only the first byte of defaultChar is used.
    auto bytes = dzt::sys::encodeWith(in, codePage, defaultChar ? *defaultChar : dzt::sys::kSubstitute, &lossy);
    if (!bytes)
        return 0;
    if (cp == dzt::sys::CP_UTF8 && (flags & WC_ERR_INVALID_CHARS) && lossy)
        return 0;
    // Set before the size check, so a size query or a buffer that is too small still tells the
    // caller whether characters were replaced.
    if (usedDefaultChar)
        *usedDefaultChar = lossy ? TRUE : FALSE;
    return copyConverted<char>(*bytes, multiByte, cbMultiByte);
}
