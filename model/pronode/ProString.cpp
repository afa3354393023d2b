#include "model/pronode/ProString.h"

#include "model/pronode/ProNodePool.h"

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dzt {

namespace {

// Chunks are aligned to their size, so a text finds its chunk's header by
// masking its address; a text too big for a shared chunk gets a block of its
// own, whose units start right behind the header too.
constexpr std::size_t kChunkBytes = kProTextChunkBytes;
constexpr std::size_t kOwnBlockFrom = 4 * 1024; // bytes of units from which a text gets its own block

struct ChunkHeader {
    std::uint32_t refs; // texts in the chunk, plus one while it is the current chunk
    std::uint32_t used; // bytes handed out, header included
    std::uint64_t pad;
};
static_assert(sizeof(ChunkHeader) == 16);
static_assert(offsetof(ChunkHeader, refs) == 0, "the inline release counts down the first field");

ChunkHeader* g_current = nullptr;
std::size_t g_bytesInUse = 0;
// Emptied chunks kept for the next texts (trees are made and dropped in
// bursts: loads, undo snapshots), up to a bound.
constexpr std::size_t kMaxSpareChunks = 512;
ChunkHeader* g_spare[kMaxSpareChunks];
std::size_t g_spareCount = 0;

ChunkHeader* newBlock(std::size_t bytes)
{
    void* p;
    if (bytes == kChunkBytes && g_spareCount > 0)
        p = g_spare[--g_spareCount];
    else
        p = ::operator new(bytes, std::align_val_t(kChunkBytes));
    g_bytesInUse += bytes;
    auto* h = static_cast<ChunkHeader*>(p);
    h->refs = 0;
    h->used = sizeof(ChunkHeader);
    h->pad = bytes;
    return h;
}

void dropRef(ChunkHeader* h)
{
    if (--h->refs == 0) {
        g_bytesInUse -= static_cast<std::size_t>(h->pad);
#if !DZT_PRONODE_PLAIN_HEAP
        if (h->pad == kChunkBytes && g_spareCount < kMaxSpareChunks) {
            g_spare[g_spareCount++] = h;
            return;
        }
#endif
        ::operator delete(static_cast<void*>(h), std::align_val_t(kChunkBytes));
    }
}

ChunkHeader* headerOf(const char16_t* units)
{
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(units) & ~(kChunkBytes - 1));
}

// Room for `bytes` bytes (even), counted as one more text of its chunk.
char16_t* allocateUnits(std::size_t bytes)
{
    bytes = (bytes + 1) & ~std::size_t(1);
    if (bytes >= kOwnBlockFrom) {
        ChunkHeader* h = newBlock(sizeof(ChunkHeader) + bytes);
        h->refs = 1;
        h->used = static_cast<std::uint32_t>(sizeof(ChunkHeader));
        return reinterpret_cast<char16_t*>(h + 1);
    }
    if (!g_current || g_current->used + bytes > kChunkBytes) {
        if (g_current)
            dropRef(g_current);
        g_current = newBlock(kChunkBytes);
        g_current->refs = 1;
    }
    auto* p = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(g_current) + g_current->used);
    g_current->used += static_cast<std::uint32_t>(bytes);
    ++g_current->refs;
    return p;
}

// Widens n ASCII bytes. Short texts are the rule (names, fields), so the
// copy is a few overlapping eight- or four-byte steps that read and write
// nothing outside the text.
void widenAscii(const unsigned char* b, std::size_t n, char16_t* o)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (n >= 8) {
        auto put8 = [&](std::size_t i) {
            __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_unpacklo_epi8(v, zero));
        };
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8)
            put8(i);
        if (i < n)
            put8(n - 8);
        return;
    }
    if (n >= 4) {
        auto put4 = [&](std::size_t i) {
            std::uint32_t w;
            std::memcpy(&w, b + i, 4);
            __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(w)), zero);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o + i), v);
        };
        put4(0);
        put4(n - 4);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        o[i] = b[i];
}

} // namespace

const char16_t ProString::s_empty[1] = { 0 };

ProString::ProString(const ProString& other)
    : m_data(other.m_data)
    , m_length(other.m_length)
{
    if (m_data != emptyUnits())
        ++headerOf(m_data)->refs;
}

ProString& ProString::operator=(const ProString& other)
{
    if (this != &other) {
        if (other.m_data != emptyUnits())
            ++headerOf(other.m_data)->refs;
        release();
        m_data = other.m_data;
        m_length = other.m_length;
    }
    return *this;
}

ProString& ProString::operator=(ProString&& other) noexcept
{
    if (this != &other) {
        if (other.m_borrowed)
            ++headerOf(other.m_data)->refs;
        release();
        m_data = other.m_data;
        m_length = other.m_length;
        other.m_data = emptyUnits();
        other.m_length = 0;
        other.m_borrowed = 0;
    }
    return *this;
}

void ProString::freeChunk(std::uint32_t* header)
{
    // The count is already down to nought; dropRef takes it from one.
    *header = 1;
    dropRef(reinterpret_cast<ChunkHeader*>(header));
}

void ProString::clear()
{
    release();
}

char16_t* ProString::assignUninitialized(std::size_t length)
{
    release();
    if (length == 0)
        return nullptr;
    char16_t* p = allocateUnits((length + 1) * sizeof(char16_t));
    p[length] = 0;
    m_data = p;
    m_length = static_cast<std::uint32_t>(length);
    return p;
}

void ProString::assign(std::u16string_view s)
{
    // The source may be this very text, so copy before letting go of it.
    if (s.empty()) {
        release();
        return;
    }
    char16_t* p = allocateUnits((s.size() + 1) * sizeof(char16_t));
    std::memcpy(p, s.data(), s.size() * sizeof(char16_t));
    p[s.size()] = 0;
    release();
    m_data = p;
    m_length = static_cast<std::uint32_t>(s.size());
}

void ProString::assignUtf8(const unsigned char* b, const unsigned char* e)
{
    std::size_t n = static_cast<std::size_t>(e - b);
    if (n == 0) {
        release();
        return;
    }
    // Never more units than bytes; the unused tail of a non-ASCII text stays unused.
    char16_t* p = allocateUnits((n + 1) * sizeof(char16_t));
    char16_t* end = decodeUtf8Units(b, e, p);
    *end = 0;
    release();
    m_data = p;
    m_length = static_cast<std::uint32_t>(end - p);
}

void ProString::assignAscii(const unsigned char* b, const unsigned char* e)
{
    std::size_t n = static_cast<std::size_t>(e - b);
    if (n == 0) {
        release();
        return;
    }
    char16_t* p = allocateUnits((n + 1) * sizeof(char16_t));
    widenAscii(b, n, p);
    p[n] = 0;
    release();
    m_data = p;
    m_length = static_cast<std::uint32_t>(n);
}

ProTreeArena::~ProTreeArena()
{
    for (void* c : m_chunks)
        dropRef(static_cast<ChunkHeader*>(c));
}

char16_t* ProTreeArena::allocateUnits(std::size_t units)
{
    // Whole granules of eight bytes keep the chunk's texts aligned.
    const std::size_t bytes = ((units + 1) * sizeof(char16_t) + 7) & ~std::size_t(7);
    if (static_cast<std::size_t>(m_textEnd - m_textNext) < bytes) {
        const bool own = bytes > kOwnBlockFrom;
        if (m_chunks.size() == m_chunks.capacity())
            m_chunks.reserve(m_chunks.size() * 2 + 16);
        ChunkHeader* h = newBlock(own ? sizeof(ChunkHeader) + bytes : kChunkBytes);
        h->refs = 1; // the arena's
        m_chunks.push_back(h);
        auto* first = reinterpret_cast<char*>(h + 1);
        if (own)
            return reinterpret_cast<char16_t*>(first);
        m_textNext = first;
        m_textEnd = reinterpret_cast<char*>(h) + kChunkBytes;
    }
    auto* p = reinterpret_cast<char16_t*>(m_textNext);
    m_textNext += bytes;
    return p;
}

void ProString::borrowUtf8(ProTreeArena& arena, const unsigned char* b, const unsigned char* e)
{
    release();
    const auto n = static_cast<std::size_t>(e - b);
    if (n == 0)
        return;
    char16_t* p = arena.allocateUnits(n);
    char16_t* end = decodeUtf8Units(b, e, p);
    *end = 0;
    m_data = p;
    m_length = static_cast<std::uint32_t>(end - p);
    m_borrowed = 1;
}

void ProString::borrowAscii(ProTreeArena& arena, const unsigned char* b, const unsigned char* e)
{
    release();
    const auto n = static_cast<std::size_t>(e - b);
    if (n == 0)
        return;
    char16_t* p = arena.allocateUnits(n);
    widenAscii(b, n, p);
    p[n] = 0;
    m_data = p;
    m_length = static_cast<std::uint32_t>(n);
    m_borrowed = 1;
}

void ProString::borrowShared(ProTreeArena& arena, const ProString& other)
{
    if (&other == this)
        return;
    if (other.m_borrowed) {
        release();
        m_data = other.m_data;
        m_length = other.m_length;
        m_borrowed = 1;
        return;
    }
    if (other.m_length == 0) {
        release();
        return;
    }
    char16_t* p = arena.allocateUnits(other.m_length);
    std::memcpy(p, other.m_data, other.m_length * sizeof(char16_t));
    p[other.m_length] = 0;
    release();
    m_data = p;
    m_length = other.m_length;
    m_borrowed = 1;
}

char16_t* decodeUtf8Units(const unsigned char* p, const unsigned char* end, char16_t* o)
{
    while (p < end) {
#if defined(__SSE2__)
        // Runs of ASCII, sixteen bytes at a time. A block with other bytes is widened
        // whole all the same and its ASCII head kept: the units behind it are written
        // over, and there is room, as no unit is ever written ahead of its byte.
        while (end - p >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            if (const int high = _mm_movemask_epi8(v)) {
                const int ascii = __builtin_ctz(static_cast<unsigned>(high));
                o += ascii;
                p += ascii;
                break;
            }
            o += 16;
            p += 16;
        }
#endif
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
    return o;
}

std::size_t ProString::chunkBytesInUse()
{
    return g_bytesInUse;
}

} // namespace dzt
