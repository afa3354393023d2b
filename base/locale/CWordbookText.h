#pragma once
// A wordbook text id that follows the wordbook language: it shows the
// translation of the current language, or its key.

#include "platform/core/WinTypes.h"

class CWordbookText {
public:
    CWordbookText() = default;
    // A key, or a translation of one in any loaded language, sets that key's
    // id; other text becomes a new key; null or empty text the id 0. Answers `text`.
    LPCTSTR setText(LPCTSTR text);
    // The translation, else the key as registered (in a static text that the
    // next call overwrites); null for id 0 or before any dictionary exists.
    LPCTSTR getText() const;
    bool isEmpty() const { return m_id == 0; }
    DWORD id() const { return m_id; }

private:
    DWORD m_id = 0;
};
