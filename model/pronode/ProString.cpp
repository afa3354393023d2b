#include "model/pronode/ProString.h"

#include <cstring>
#include <new>

namespace dzt {

namespace {

// Chunks are aligned to their size, so a text finds its chunk's header by
// masking its address; a text too big for a shared chunk gets a block of its
// own, whose units start right behind the header too.
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr std::size_t kOwnBlockFrom = 4 * 1024; // bytes of units from which a text gets its own block

struct ChunkHeader {
    std::uint32_t refs; // texts in the chunk, plus one while it is the current chunk
    std::uint32_t used; // bytes handed out, header included
    std::uint64_t pad;
};
static_assert(sizeof(ChunkHeader) == 16);

ChunkHeader* g_current = nullptr;
std::size_t g_bytesInUse = 0;

ChunkHeader* newBlock(std::size_t bytes)
{
    void* p = ::operator new(bytes, std::align_val_t(kChunkBytes));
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
        release();
        m_data = other.m_data;
        m_length = other.m_length;
        other.m_data = emptyUnits();
        other.m_length = 0;
    }
    return *this;
}

void ProString::release()
{
    if (m_data != emptyUnits())
        dropRef(headerOf(m_data));
    m_data = emptyUnits();
    m_length = 0;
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

std::size_t ProString::chunkBytesInUse()
{
    return g_bytesInUse;
}

} // namespace dzt
