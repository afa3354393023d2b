#pragma once
// The wordbook: a second translation source from plain text files in data
// folders ("<base>.<code>", one "key <*> translation" per line). Any number of
// languages load side by side; the current one is switched with a stack.
// Texts answered stay valid until the wordbook is freed.

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <cstddef>

#include <map>
#include <string>
#include <vector>

// One language of the wordbook.
struct CWordbookDictionary {
    CString code;
    bool loaded = false;
    std::vector<CString> files;
    std::map<DWORD, std::u16string> translations; // by text id
};

// Adds the wordbook files of a folder (path ending in a separator, "*.??") or
// of a base name ("<path>.??", else "wordbook.??" in its folder); a path is scanned once.
void loadWordbookFolder(LPCTSTR path);
// Makes the language current (the "xx" dictionary, without translations, when it has none).
void pushWordbookLanguage(LPCTSTR code);
// Returns to the language below the top of the stack; with one language or none nothing happens.
void popWordbookLanguage();
// The current language's translation, else the key with its context cut off.
LPCTSTR translateWordbook(LPCTSTR key);
// The same for an 8-bit key (static storage: its wide copy is cached by address).
LPCTSTR translateWordbookA(const char* key);
// Adds one file of a language; loads it at once when that language is loaded.
void addWordbookFile(LPCTSTR path, LPCTSTR code);
// Reads a wordbook file into the dictionary; unreadable files and malformed lines are skipped.
void loadWordbookFile(CWordbookDictionary& dictionary, LPCTSTR path);
// Frees every translation, dictionary and cached 8-bit key.
void freeWordbook();

namespace dzt::wordbook {

// Reads a wordbook file into the dictionary as loadWordbookFile does (malformed
// lines skipped) and answers the number of translations stored, or why the
// file could not be read (the error's text names the file).
[[nodiscard]] ErrorOr<std::size_t> tryLoadWordbookFile(CWordbookDictionary& dictionary, LPCTSTR path);
// Decodes one line: \n and &n line feed, \r and &r carriage return, \" a double quote.
std::u16string decodeLine(std::u16string_view line);
// The current language's code ("xx" without a language), empty before the first file.
CString currentLanguage();
std::vector<CString> languageStack();
// The dictionaries in list order (the first is current).
std::vector<const CWordbookDictionary*> dictionaries();
// The id of a registered key, or 0.
DWORD keyId(std::u16string_view key);
// Forgets everything: keys, dictionaries, the stack and the scanned paths.
void resetForTests();

} // namespace dzt::wordbook

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kWordbookState;
