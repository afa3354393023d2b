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
    out = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

} // namespace

CTranslationDictionary::CTranslationDictionary()
{
    m_map.rehash(kInitialBuckets);
}

CTranslationDictionary::~CTranslationDictionary() = default;

void CTranslationDictionary::clear()
{
    m_map.clear();
    m_map.rehash(kInitialBuckets);
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
}

const char16_t* CTranslationDictionary::store(std::u16string_view text)
{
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

void CTranslationDictionary::set(std::u16string_view key, std::u16string_view translation)
{
    const char16_t* value = store(translation);
    auto it = m_map.find(key);
    if (it != m_map.end()) {
        it->second = value;
        return;
    }
    const char16_t* k = store(key);
    m_map.emplace(std::u16string_view(k, key.size()), value);
}

const char16_t* CTranslationDictionary::find(std::u16string_view key) const
{
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second;
}

std::size_t CTranslationDictionary::loadTexte(
    std::string_view bytes, int translationCodePage, const std::string& origin)
{
    std::size_t stored = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string key, translation;
        std::size_t at = 2;
        while (true) {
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
        if (!wideKey || !wideText || wideText->empty())
            continue;
        if (*wideText == u" <*> " || *wideText == u"<*?*>")
            continue;
        set(*wideKey, *wideText);
        ++stored;
    }
}
