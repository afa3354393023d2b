/*
 * Maps key texts to translations through a hash table whose slots point into blocks of characters.
 * Storing an entry copies both texts into the blocks; the two ways to look one up hash the key
 * differently but must reach the same value, as they share one probe routine. Loading parses a
 * resource and stores its pairs one by one. Blocks stay where they are until the dictionary is
 * cleared, so slots can hold raw pointers and be copied freely when the table grows.
 */
#include "base/locale/CTranslationDictionary.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/DebugOutput.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlockUnits = 32 * 1024;

void reportCut(const std::string& origin, std::size_t offset)
{
    dzt::sys::debugOutput(std::string_view(
        origin + ": dictionary pair at byte " + std::to_string(offset) + " cut off by the end of the data; skipped"));
}

void reportNoEnd(const std::string& origin, std::size_t offset)
{
    dzt::sys::debugOutput(
        std::string_view(origin + ": dictionary ends at byte " + std::to_string(offset) + " without its end mark"));
}

char16_t unitAt(std::string_view bytes, std::size_t at)
{
    return static_cast<char16_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The NUL-terminated UTF-16LE text from `at`; false when the end comes first.
bool readUnits(std::string_view bytes, std::size_t& at, std::u16string& out)
{
    out.clear();
    // A unit needs two whole bytes, so an odd last byte is not read and the text counts as cut
    // off.
    while (at + 1 < bytes.size()) {
        char16_t c = unitAt(bytes, at);
        at += 2;
        if (c == 0)
            return true;
        out += c;
    }
    return false;
}

bool readBytes(std::string_view bytes, std::size_t& at, std::string_view& out)
{
    std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos)
        return false;
    // The result is a view into the resource bytes, not a copy, and the position moves on only
    // when a NUL was found.
    out = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

// --- hashing: four units at a time, the same for a NUL-terminated key and a view ---

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

inline std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * kMix;
    return h ^ (h >> 29);
}

inline std::uint64_t finish(std::uint64_t h, std::size_t length)
{
    // The length tells apart texts whose zero-padded words are equal, such as a view of one unit
    // and the same view with a NUL unit behind it.
    h = (h ^ length) * kMix;
    return h ^ (h >> 32);
}

// Units packed little-endian into a word, the rest zero.
inline std::uint64_t pack(const char16_t* p, std::size_t n)
{
    // The units 0x61 and 0x62 give 0x00620061, just what an eight-byte little-endian load holds
    // once the units behind them are masked off. hashUntilNul relies on this to agree with
    // hashUnits.
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
        w |= std::uint64_t(p[i]) << (16 * i);
    return w;
}

std::uint64_t hashUnits(std::u16string_view text)
{
    std::uint64_t h = 0;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4)
        h = mix(h, pack(text.data() + i, 4));
    if (i < text.size())
        h = mix(h, pack(text.data() + i, text.size() - i));
    return finish(h, text.size());
}

// Address-sanitized builds (the tests' and the fuzzers') read by units.
#if defined(DZT_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define DZT_WORD_SCAN 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZT_WORD_SCAN 0
#endif
#endif
#ifndef DZT_WORD_SCAN
#define DZT_WORD_SCAN 1
#endif

// The hash of a NUL-terminated text and its length, in one pass. A word may be read
// past the NUL but never past the page that holds it; sanitized builds read by units.
std::uint64_t hashUntilNul(const char16_t* text, std::size_t& length)
{
    std::uint64_t h = 0;
    const char16_t* p = text;
    for (;;) {
#if DZT_WORD_SCAN
        // Eight bytes from page offset 4088 or lower stay inside the page. From offset 4090 they
        // would not, so the unit loop below takes these four units and the word reads resume at
        // offset 2 of the next page.
        if ((reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            // Sets the top bit of each unit that is zero. The subtraction's borrow can also mark a
            // unit above the first zero but none below it, so the lowest set bit is exact.
            const std::uint64_t zero = (w - 0x0001000100010001ull) & ~w & 0x8000800080008000ull;
            if (!zero) {
                h = mix(h, w);
                p += 4;
                continue;
            }
            // For a word that holds "ab" and a NUL the lowest mark is bit 47, and 47 / 16 gives 2
            // units before the NUL. The result is at most 3, which keeps the shift below under 64.
            const std::size_t n = static_cast<std::size_t>(__builtin_ctzll(zero)) / 16;
            // A NUL at the start of a word mixes in nothing, as hashUnits does when the length is
            // a multiple of four.
            if (n)
                h = mix(h, w & ((std::uint64_t(1) << (16 * n)) - 1));
            length = static_cast<std::size_t>(p - text) + n;
            return finish(h, length);
        }
#endif
        std::size_t n = 0;
        while (n < 4 && p[n])
            ++n;
        if (n < 4) {
            if (n)
                h = mix(h, pack(p, n));
            length = static_cast<std::size_t>(p - text) + n;
            return finish(h, length);
        }
        h = mix(h, pack(p, 4));
        p += 4;
    }
}

} // namespace

CTranslationDictionary::CTranslationDictionary()
    : m_slots(kInitialSlots)
{
}

CTranslationDictionary::~CTranslationDictionary() = default;

void CTranslationDictionary::clear()
{
    // The table goes back to its initial size however far it had grown. Both block counters must
    // be 0 as well: they make the next store open a block instead of reaching for the last of an
    // empty list.
    m_slots.assign(kInitialSlots, Slot {});
    m_count = 0;
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
}

const char16_t* CTranslationDictionary::store(std::u16string_view text)
{
    // One unit more for the NUL. A text that does not fit opens a new block and leaves the rest of
    // the old one unused; a text larger than the usual block gets one of its own size.
    std::size_t need = text.size() + 1;
    if (m_blockSize - m_blockUsed < need) {
        std::size_t size = std::max(kBlockUnits, need);
        m_blocks.push_back(std::make_unique<char16_t[]>(size));
        m_blockSize = size;
        m_blockUsed = 0;
    }
    char16_t* p = m_blocks.back().get() + m_blockUsed;
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    m_blockUsed += need;
    return p;
}

const CTranslationDictionary::Slot* CTranslationDictionary::lookup(
    std::uint64_t hash, const char16_t* key, std::size_t length) const
{
    // The slot count is a power of two, 128 doubled by each growth, so the mask replaces a
    // division. The loop ends only at a match or an empty slot, hence the table must never fill
    // up.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        // On a miss the answer is the free slot where the key belongs: set fills it, while find
        // and findText read its null value.
        if (!slot.key)
            return &slot;
        if (slot.hash == hash && slot.keyLength == length
            && std::memcmp(slot.key, key, length * sizeof(char16_t)) == 0)
            return &slot;
    }
}

void CTranslationDictionary::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    // The keys are already distinct and their hashes stored, so each slot only needs the next free
    // place, without comparing texts.
    for (const Slot& slot : old) {
        if (!slot.key)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].key)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void CTranslationDictionary::set(std::u16string_view key, std::u16string_view translation)
{
    // When the key exists already, its slot is pointed at this new copy; the former translation
    // stays in its block until clear, so pointers handed out earlier remain readable.
    const Text value { store(translation), translation.size() };
    const std::uint64_t hash = hashUnits(key);
    auto* slot = const_cast<Slot*>(lookup(hash, key.data(), key.size()));
    if (slot->key) {
        slot->value = value;
        return;
    }
    *slot = Slot { hash, store(key), key.size(), value };
    // Half full at most, so a probe ends soon.
    if (++m_count * 2 > m_slots.size())
        grow();
}

const char16_t* CTranslationDictionary::find(std::u16string_view key) const
{
    return lookup(hashUnits(key), key.data(), key.size())->value.units;
}

CTranslationDictionary::Text CTranslationDictionary::findText(const char16_t* key) const
{
    std::size_t length = 0;
    const std::uint64_t hash = hashUntilNul(key, length);
    return lookup(hash, key, length)->value;
}

std::size_t CTranslationDictionary::loadTexte(
    std::string_view bytes, int translationCodePage, const std::string& origin)
{
    // Counts pairs, not distinct keys: a repeated key raises this number again but not size().
    std::size_t stored = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string key, translation;
        std::size_t at = 2;
        while (true) {
            // The end mark is two zero units, tested before a pair is read. A single zero unit at
            // the very end is taken as an empty key without a translation and reported as cut off.
            if (at + 3 < bytes.size() && unitAt(bytes, at) == 0 && unitAt(bytes, at + 2) == 0)
                return stored;
            if (at >= bytes.size()) {
                reportNoEnd(origin, at);
                return stored;
            }
            std::size_t pairAt = at;
            if (!readUnits(bytes, at, key) || !readUnits(bytes, at, translation)) {
                reportCut(origin, pairAt);
                return stored;
            }
            if (translation.empty())
                continue;
            set(key, translation);
            ++stored;
        }
    }

    unsigned codePage = translationCodePage < 0 ? dzt::sys::kAnsiCodePage : static_cast<unsigned>(translationCodePage);
    // With a code page that the system lacks, the translations are still decoded, as ANSI text.
    if (!dzt::sys::isCodePageAvailable(codePage))
        codePage = dzt::sys::kAnsiCodePage;
    std::string_view key, translation;
    std::size_t at = 0;
    while (true) {
        if (at + 1 < bytes.size() && bytes[at] == 0 && bytes[at + 1] == 0)
            return stored;
        if (at >= bytes.size()) {
            reportNoEnd(origin, at);
            return stored;
        }
        std::size_t pairAt = at;
        if (!readBytes(bytes, at, key) || !readBytes(bytes, at, translation)) {
            reportCut(origin, pairAt);
            return stored;
        }
        if (translation.empty())
            continue;
        auto wideKey = dzt::sys::decode(key, dzt::sys::kAnsiCodePage);
        auto wideText = dzt::sys::decode(translation, codePage);
        // A pair that cannot be decoded is dropped without a report, and the position already
        // stands behind it, so loading goes on with the next one.
        if (!wideKey || !wideText || wideText->empty())
            continue;
        if (*wideText == u" <*> " || *wideText == u"<*?*>")
            continue;
        set(*wideKey, *wideText);
        ++stored;
    }
}
