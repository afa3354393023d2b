/*
 * Ties a text to a wordbook id and turns the id back into text. Setting looks among the registered
 * keys first, then among the translations of the loaded dictionaries, and registers what it finds
 * in neither; reading uses the front dictionary. Both hold the wordbook lock.
 */
#include "base/locale/CWordbookText.h"

#include "base/locale/WordbookState.h"

LPCTSTR CWordbookText::setText(LPCTSTR text)
{
    auto& s = wordbookState();
    std::lock_guard lock(s.lock);
    if (!text || !*text) {
        m_id = 0;
        return text;
    }
    std::u16string t(text);
    if (auto k = s.keys.find(t); k != s.keys.end()) {
        m_id = k->second;
        return text;
    }
    // The first match wins, so a translation shared by several keys takes the id that is reached
    // first.
    for (const auto& d : s.dictionaries)
        for (const auto& [id, translation] : d->translations)
            if (translation == t) {
                m_id = id;
                return text;
            }
    m_id = s.registerKey(t);
    return text;
}

LPCTSTR CWordbookText::getText() const
{
    auto& s = wordbookState();
    std::lock_guard lock(s.lock);
    if (s.dictionaries.empty())
        return nullptr;
    const auto& current = s.dictionaries.front()->translations;
    if (auto t = current.find(m_id); t != current.end())
        return t->second.c_str();
    if (m_id == 0 || m_id >= s.keysById.size())
        return nullptr;
    s.textResult = *s.keysById[m_id];
    return s.textResult.c_str();
}
