#pragma once
// The translation dictionary of the language module: key text -> translation.
// Keys and translations live in one arena, so a lookup allocates nothing and
// a load makes no heap string per entry. A lookup hashes the key while it
// looks for its end, eight bytes at a time, and finds the translation with
// its length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTranslationDictionary {
public:
    // Slots of an empty dictionary; the table doubles when it is half full.
    static constexpr std::size_t kInitialSlots = 128;

    // A stored text: its units (NUL-terminated) and its length.
    struct Text {
        const char16_t* units = nullptr;
        std::size_t length = 0;
    };

    CTranslationDictionary();
    ~CTranslationDictionary();
    CTranslationDictionary(const CTranslationDictionary&) = delete;
    CTranslationDictionary& operator=(const CTranslationDictionary&) = delete;

    void clear();
    // A later entry with the same key replaces the earlier one.
    void set(std::u16string_view key, std::u16string_view translation);
    // The translation (NUL-terminated, valid until the next clear), or null.
    const char16_t* find(std::u16string_view key) const;
    // The translation of a NUL-terminated key, found in one pass over the key;
    // units null when there is none.
    Text findText(const char16_t* key) const;
    std::size_t size() const { return m_count; }

    // Fills the dictionary from a "TEXTE" resource in either layout: bytes
    // FF FE and pairs of NUL-terminated UTF-16LE texts, or pairs of
    // NUL-terminated 8-bit texts (keys in the ANSI code page, translations in
    // `translationCodePage`, the ANSI one when that is -1). Pairs with an empty
    // translation are skipped, in the 8-bit layout also the untranslated marks
    // " <*> " and "<*?*>". Data cut off by the end are read up to the end: the
    // cut pair is dropped and the skip reported to the debug output with
    // `origin`. Answers the number of pairs stored.
    std::size_t loadTexte(std::string_view bytes, int translationCodePage, const std::string& origin);

private:
    // Open addressing with linear probing; an empty slot has no key.
    struct Slot {
        std::uint64_t hash = 0;
        const char16_t* key = nullptr;
        std::size_t keyLength = 0;
        Text value;
    };
    const char16_t* store(std::u16string_view text);
    const Slot* lookup(std::uint64_t hash, const char16_t* key, std::size_t length) const;
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};
