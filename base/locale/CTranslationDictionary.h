#pragma once
// The translation dictionary of the language module: key text -> translation.
// Keys and translations live in one arena, so a lookup allocates nothing and
// a load makes no heap string per entry.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTranslationDictionary {
public:
    // Bucket count of the original table; the table grows beyond it as needed.
    static constexpr std::size_t kInitialBuckets = 113;

    CTranslationDictionary();
    ~CTranslationDictionary();
    CTranslationDictionary(const CTranslationDictionary&) = delete;
    CTranslationDictionary& operator=(const CTranslationDictionary&) = delete;

    void clear();
    // A later entry with the same key replaces the earlier one.
    void set(std::u16string_view key, std::u16string_view translation);
    // The translation (NUL-terminated, valid until the next clear), or null.
    const char16_t* find(std::u16string_view key) const;
    std::size_t size() const { return m_map.size(); }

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
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept { return std::hash<std::u16string_view>()(s); }
    };
    const char16_t* store(std::u16string_view text);

    std::unordered_map<std::u16string_view, const char16_t*, Hash, std::equal_to<>> m_map;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};
