#pragma once
// Texts of the ProNode tree. A project file holds millions of names and
// values; giving each its own heap block would dominate loading, so the units
// live in shared, reference-counted chunks: a new text is appended to the
// current chunk, a copy shares the units, and a chunk is freed when its last
// text goes. Texts are immutable once made; setting one makes a new one.
// Not thread-safe: trees are used from one thread, as the library is.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dzt {

class ProTreeArena;

// A view of a NUL-terminated text held by a tree: valid while its owner
// (node or attribute) lives and keeps that text. Compares by content.
class ProText {
public:
    constexpr ProText() = default;
    constexpr ProText(const char16_t* data, std::size_t length)
        : m_data(data)
        , m_length(length)
    {
    }

    operator LPCTSTR() const { return m_data; }
    LPCTSTR c_str() const { return m_data; }
    std::u16string_view view() const { return { m_data, m_length }; }
    std::size_t size() const { return m_length; }
    int GetLength() const { return static_cast<int>(m_length); }
    bool empty() const { return m_length == 0; }
    bool IsEmpty() const { return m_length == 0; }
    char16_t operator[](std::size_t i) const { return i < m_length ? m_data[i] : char16_t(0); }
    CString toCString() const { return CString(view()); }
    std::u16string str() const { return std::u16string(view()); }

    friend bool operator==(const ProText& a, const ProText& b) { return a.view() == b.view(); }
    friend bool operator==(const ProText& a, const char16_t* b) { return a.view() == std::u16string_view(b ? b : u""); }
    friend bool operator==(const ProText& a, std::u16string_view b) { return a.view() == b; }
    friend bool operator==(const ProText& a, const std::u16string& b) { return a.view() == std::u16string_view(b); }
    friend bool operator==(const ProText& a, const CString& b) { return a.view() == b.view(); }

private:
    const char16_t* m_data = u"";
    std::size_t m_length = 0;
};

// Size and alignment of the shared chunks of texts.
inline constexpr std::size_t kProTextChunkBytes = 32 * 1024;

// An owned text in the shared chunks (see above). 16 bytes, no allocation of
// its own; copying shares the units.
class ProString {
public:
    ProString() = default;
    explicit ProString(std::u16string_view s) { assign(s); }
    ProString(const ProString& other);
    ProString(ProString&& other) noexcept
        : m_data(other.m_data)
        , m_length(other.m_length)
    {
        // A borrowed text moved out of its tree counts in its chunk from now on.
        if (other.m_borrowed)
            ++*chunkRefs(m_data);
        other.m_data = emptyUnits();
        other.m_length = 0;
        other.m_borrowed = 0;
    }
    ProString& operator=(const ProString& other);
    ProString& operator=(ProString&& other) noexcept;
    ~ProString() { release(); }

    void assign(std::u16string_view s);
    // The UTF-8 bytes [b, e) as UTF-16; ill-formed bytes are taken as Latin-1.
    void assignUtf8(const unsigned char* b, const unsigned char* e);
    // The bytes [b, e), all known to be ASCII, widened.
    void assignAscii(const unsigned char* b, const unsigned char* e);
    // Room for `length` units (plus the NUL, which is set); the caller fills
    // them before anyone reads the text.
    char16_t* assignUninitialized(std::size_t length);
    void clear();

    // Texts of a parsed tree, in its arena's chunks and not counted there.
    void borrowUtf8(ProTreeArena& arena, const unsigned char* b, const unsigned char* e);
    void borrowAscii(ProTreeArena& arena, const unsigned char* b, const unsigned char* e);
    // The other text for a node of the same tree: shared when it is borrowed
    // from the arena, else copied into it.
    void borrowShared(ProTreeArena& arena, const ProString& other);
    bool borrowed() const { return m_borrowed != 0; }
    // A borrowed text becomes one of its own (counted), for a node leaving its tree.
    void own()
    {
        if (m_borrowed)
            assign(view());
    }

    ProText text() const { return { m_data, m_length }; }
    std::u16string_view view() const { return { m_data, m_length }; }
    LPCTSTR c_str() const { return m_data; }
    std::size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }

    // Bytes held by chunks now, for tests and benchmarks.
    static std::size_t chunkBytesInUse();

private:
    static const char16_t* emptyUnits() { return s_empty; }
    // Inline, as trees drop millions of texts at once: one count down in the
    // chunk's header (its first field), aligned to the chunk's size.
    static void freeChunk(std::uint32_t* header);
    static std::uint32_t* chunkRefs(const char16_t* units)
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uintptr_t>(units) & ~(kProTextChunkBytes - 1));
    }
    void release()
    {
        if (m_data != emptyUnits() && !m_borrowed) {
            auto* refs = chunkRefs(m_data);
            if (--*refs == 0)
                freeChunk(refs);
        }
        m_data = emptyUnits();
        m_length = 0;
        m_borrowed = 0;
    }

    static const char16_t s_empty[1];

    const char16_t* m_data = emptyUnits();
    std::uint32_t m_length = 0;
    std::uint32_t m_borrowed = 0; // units in a tree's arena, not counted
};
static_assert(sizeof(ProString) == 16);

// Decodes UTF-8 bytes [b, e) into out, which has room for e - b units; ill-formed
// bytes are taken as Latin-1 (as dzt::fromUtf8 does). Answers the end of the units.
char16_t* decodeUtf8Units(const unsigned char* b, const unsigned char* e, char16_t* out);

} // namespace dzt
