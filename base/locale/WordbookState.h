#pragma once
// The process-wide state of the wordbook, shared by its functions and CWordbookText.

#include "base/locale/Wordbook.h"
#include "platform/core/CString.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct WordbookState {
    std::recursive_mutex lock;
    std::unordered_map<std::u16string, DWORD> keys;
    std::vector<const std::u16string*> keysById { nullptr }; // index = id
    std::vector<std::unique_ptr<CWordbookDictionary>> dictionaries; // the first is current
    std::vector<CString> stack; // the last is the top
    std::unordered_set<std::u16string> scanned;
    std::unordered_map<const char*, std::u16string> narrowKeys;
    std::u16string textResult;

    // The key's id; a new key gets the number of keys plus 1.
    DWORD registerKey(const std::u16string& key);
};

WordbookState& wordbookState();
