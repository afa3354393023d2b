/*
 * Turns a key text into the text to show. An 8-bit key is widened once, cached and then passed
 * down the same path as a wide one, where the whole key is looked up and the leading context cut
 * off. A hit is copied into the state's shared result; a miss answers a pointer into the key
 * itself.
 */
#include "base/locale/Translate.h"

#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/sys/CodePage.h"

#include <string_view>

namespace {

// Skips a leading context "@...@"; a key with one at-sign only becomes empty.
LPCTSTR withoutContext(LPCTSTR text)
{
    if (text[0] != u'@')
        return text;
    // For "@Button@OK" the rest is "Button@OK" and second is 6, so the answer starts at index 8,
    // at "OK".
    std::u16string_view rest(text + 1);
    std::size_t second = rest.find(u'@');
    if (second == std::u16string_view::npos)
        return text + 1 + rest.size();
    return text + 2 + second;
}

} // namespace

LPCTSTR translateTextW(LPCTSTR key)
{
    static const char16_t empty[1] = { 0 };
    if (!key)
        return empty;
    auto& state = translationState();
    LPCTSTR text = key;
    if (const auto translation = state.ensureDictionary().findText(key); translation.length) {
        state.result.assign(translation.units, translation.length);
        text = state.result.c_str();
    }
    return withoutContext(text);
}

LPCTSTR translateText(const char* key)
{
    static const char16_t empty[1] = { 0 };
    if (!key)
        return empty;
    auto& cache = translationState().ensureKeyCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Our sources hold their key texts as UTF-8; other 8-bit text is taken in code page 1252.
        std::string_view bytes(key);
        std::u16string wide;
        if (dzt::isValidUtf8(bytes))
            wide = dzt::fromUtf8(bytes);
        else
            wide = dzt::sys::decode(bytes, dzt::sys::kAnsiCodePage).value_or(dzt::fromUtf8(bytes));
        it = cache.emplace(key, std::move(wide)).first;
    }
    // Without a translation the answer points into this cache entry, so clearing the cache ends
    // it.
    return translateTextW(it->second.c_str());
}

void freeTranslationCache()
{
    auto& state = translationState();
    if (state.keyCache)
        state.keyCache->clear();
}
