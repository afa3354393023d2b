/*
 * Collects wordbook files by language, reads them when their language first becomes current and
 * answers translations from the dictionary at the head of the list. Keys of all languages share
 * one id table, and each dictionary maps those ids to its own texts. Pushing or popping a language
 * moves its dictionary to the head, so a lookup asks that one alone. The lock is recursive because
 * functions that hold it call one another.
 */
#include "base/locale/Wordbook.h"

#include "base/locale/WordbookState.h"
#include "base/text/dorStrUtil.h"
#include "platform/core/Utf.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FileFind.h"
#include "platform/sys/Path.h"
#include "platform/win/Cursors.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::u16string_view kSeparator = u" <*> ";

WordbookState& state()
{
    return wordbookState();
}

CWordbookDictionary* findDictionary(WordbookState& s, const CString& code)
{
    for (auto& d : s.dictionaries)
        if (d->code.CompareNoCase(code) == 0)
            return d.get();
    return nullptr;
}

// Dictionaries before the chosen one move down a place and keep their order: with xx, de, fr,
// choosing fr gives fr, xx, de. Just the owning pointers move, so the address of a dictionary
// stays the same.
void moveToHead(WordbookState& s, CWordbookDictionary* d)
{
    auto it = std::find_if(s.dictionaries.begin(), s.dictionaries.end(), [d](const auto& p) { return p.get() == d; });
    if (it != s.dictionaries.end())
        std::rotate(s.dictionaries.begin(), it, it + 1);
}

void makeCurrent(WordbookState& s, const CString& code)
{
    // A language may be pushed before any file is known; addWordbookFile then makes it current
    // when its first file arrives.
    if (s.dictionaries.empty())
        return;
    CWordbookDictionary* d = findDictionary(s, code);
    // This search succeeds, since addWordbookFile puts "xx" into an empty list before any other
    // dictionary and none is removed singly.
    if (!d)
        d = findDictionary(s, u"xx");
    moveToHead(s, d);
    if (!d->loaded) {
        dzt::win::WaitCursor wait;
        for (std::size_t i = 0; i < d->files.size(); ++i)
            loadWordbookFile(*d, d->files[i]);
        // Set even when a file could not be read, so switching back to the language does not try
        // its files again.
        d->loaded = true;
    }
}

LPCTSTR withoutContext(LPCTSTR key)
{
    if (key[0] != u'@')
        return key;
    std::u16string_view rest(key + 1);
    std::size_t second = rest.find(u'@');
    return second == std::u16string_view::npos ? key + 1 + rest.size() : key + 2 + second;
}

bool isFolderPath(const CString& path)
{
    return !path.IsEmpty() && dzt::sys::isPathSeparator(path[path.GetLength() - 1]);
}

} // namespace

namespace dzt::wordbook {

std::u16string decodeLine(std::u16string_view line)
{
    std::u16string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        char16_t c = line[i];
        // A backslash or ampersand at the very end has no partner and is kept as it is.
        if ((c != u'\\' && c != u'&') || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char16_t n = line[i + 1];
        if (n == u'n')
            out += u'\n';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'"' && c == u'\\')
            out += u'"';
        else {
            // An unknown pair is kept whole and both characters are consumed, so in two
            // backslashes followed by "n" the second one does not begin a line feed.
            out += c;
            out += n;
        }
        ++i;
    }
    return out;
}

CString currentLanguage()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.dictionaries.empty() ? CString() : s.dictionaries.front()->code;
}

std::vector<CString> languageStack()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    // The stack keeps its top last; the answer lists the top first.
    return std::vector<CString>(s.stack.rbegin(), s.stack.rend());
}

std::vector<const CWordbookDictionary*> dictionaries()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    std::vector<const CWordbookDictionary*> out;
    for (const auto& d : s.dictionaries)
        out.push_back(d.get());
    return out;
}

DWORD keyId(std::u16string_view key)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    auto it = s.keys.find(std::u16string(key));
    // 0 can stand for "unknown" because registerKey gives out ids from 1.
    return it == s.keys.end() ? 0 : it->second;
}

void resetForTests()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    freeWordbook();
    s.keys.clear();
    // keysById points into the keys just cleared, so it goes back to its single null slot, and ids
    // start at 1 again.
    s.keysById.assign(1, nullptr);
    s.stack.clear();
    s.scanned.clear();
    s.textResult.clear();
}

} // namespace dzt::wordbook

namespace dzt::wordbook {

ErrorOr<std::size_t> tryLoadWordbookFile(CWordbookDictionary& dictionary, LPCTSTR path)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (!path)
        return Error(CString(u"no file name"));
    const std::vector<CString> lines = DZT_TRY(dzt::text::tryReadTextLines(path, 1252, false));
    std::size_t stored = 0;
    for (const CString& text : lines) {
        // Decoding comes before the split, so a key written with an escaped line feed is stored
        // with a real one, as the program's key text holds it.
        std::u16string line = decodeLine(text.view());
        std::size_t at = line.find(kSeparator);
        // "OK <*> Gut" gives the key "OK" and the translation "Gut". When nothing follows the
        // separator the line is skipped, so a lookup falls back to the key.
        if (at == std::u16string::npos || at + kSeparator.size() >= line.size())
            continue;
        DWORD id = s.registerKey(line.substr(0, at));
        // The first translation of a key wins: a later one, from this file or the next, is neither
        // stored nor counted.
        if (dictionary.translations.emplace(id, line.substr(at + kSeparator.size())).second)
            ++stored;
    }
    return stored;
}

} // namespace dzt::wordbook

void loadWordbookFile(CWordbookDictionary& dictionary, LPCTSTR path)
{
    // An unreadable file is skipped; it leaves only the readers' debug-output line.
    auto stored = dzt::wordbook::tryLoadWordbookFile(dictionary, path);
    if (stored.isError() && path)
        dzt::text::reportReadFailure(stored.error());
}

void addWordbookFile(LPCTSTR pathText, LPCTSTR codeText)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    CString path(pathText), code(codeText);
    if (CWordbookDictionary* d = findDictionary(s, code)) {
        // Language codes are compared without case, but a path counts as known only when it is
        // spelled the same.
        if (std::find(d->files.begin(), d->files.end(), path) != d->files.end())
            return;
        d->files.push_back(path);
        // Until the language is loaded the path just waits in the list, and makeCurrent reads it
        // later.
        if (d->loaded)
            loadWordbookFile(*d, path);
        return;
    }
    if (s.dictionaries.empty()) {
        // The wordbook is freed at unload.
        static const bool freedAtExit = (std::atexit([] { freeWordbook(); }), true);
        (void)freedAtExit;
        auto none = std::make_unique<CWordbookDictionary>();
        none->code = u"xx";
        s.dictionaries.push_back(std::move(none));
    }
    auto d = std::make_unique<CWordbookDictionary>();
    d->code = code;
    d->files.push_back(path);
    // Taken before d is moved into the list, since d is null afterwards.
    CWordbookDictionary* added = d.get();
    // The language on top of the stack was pushed before it had a dictionary, so it takes the head
    // from "xx" and is read at once.
    if (!s.stack.empty() && s.stack.back().CompareNoCase(code) == 0) {
        d->loaded = true;
        s.dictionaries.insert(s.dictionaries.begin(), std::move(d));
        loadWordbookFile(*added, path);
    } else {
        s.dictionaries.push_back(std::move(d));
    }
}

void loadWordbookFolder(LPCTSTR pathText)
{
    if (!pathText)
        return;
    auto& s = state();
    std::lock_guard lock(s.lock);
    CString path(pathText);
    // The path is noted before the search, so one that yields no files is not searched again
    // either.
    if (!s.scanned.insert(path.str()).second)
        return;
    const bool folder = isFolderPath(path);
    CString pattern = folder ? path + u"*.??" : path + u".??";
    CString searchFolder(dzt::sys::parentFolder(pattern.str()));
    int counted = 0;
    for (const auto& e : dzt::sys::findEntries(pattern.str())) {
        if (e.name == u"." || e.name == u".." || (e.attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        CString name(e.name);
        int dot = name.ReverseFind(u'.');
        if (dot < 0)
            continue;
        CString extension = name.Mid(dot + 1);
        // The extension becomes the language code, so it must have two characters; "db" is ruled
        // out as a code.
        if (extension.GetLength() != 2 || extension.CompareNoCase(u"db") == 0)
            continue;
        addWordbookFile(CString(dzt::sys::joinPath(searchFolder.str(), name.str())), extension);
        ++counted;
    }
    // When "data\texts" has no files, "data\wordbook" is tried. A path that already contains
    // "wordbook" goes no further, which ends the recursion.
    if (!folder && counted == 0 && path.Find(u"wordbook") < 0) {
        int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
        loadWordbookFolder(path.Left(slash) + (slash >= 0 ? CString(path[slash]) : CString()) + u"wordbook");
    }
}

void pushWordbookLanguage(LPCTSTR code)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    // The code is stacked even when no dictionary has it; currentLanguage then answers "xx" while
    // languageStack shows the code.
    s.stack.push_back(CString(code));
    makeCurrent(s, s.stack.back());
}

void popWordbookLanguage()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.stack.size() <= 1)
        return;
    s.stack.pop_back();
    // The language below is copied, taken off and pushed again, so the push does the switching.
    // With de below en, one pop leaves de on the stack once and current.
    CString top = s.stack.back();
    s.stack.pop_back();
    pushWordbookLanguage(top);
}

LPCTSTR translateWordbook(LPCTSTR key)
{
    static const char16_t empty[1] = { 0 };
    if (!key)
        return empty;
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (!s.dictionaries.empty()) {
        auto k = s.keys.find(key);
        if (k != s.keys.end()) {
            // Other loaded languages are not asked, so a key missing in the current one is
            // answered by its own text.
            const auto& current = s.dictionaries.front()->translations;
            auto t = current.find(k->second);
            if (t != current.end())
                return t->second.c_str();
        }
    }
    return withoutContext(key);
}

LPCTSTR translateWordbookA(const char* key)
{
    static const char16_t empty[1] = { 0 };
    if (!key)
        return empty;
    auto& cache = state().narrowKeys;
    // The search goes by address, not content: equal keys at two addresses get two entries.
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::string_view bytes(key);
        std::u16string wide = dzt::isValidUtf8(bytes)
            ? dzt::fromUtf8(bytes)
            : dzt::sys::decode(bytes, dzt::sys::kAnsiCodePage).value_or(dzt::fromUtf8(bytes));
        it = cache.emplace(key, std::move(wide)).first;
    }
    return translateWordbook(it->second.c_str());
}

void freeWordbook()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    // Keys, ids, the stack and the scanned paths stay, so ids remain the same for dictionaries
    // added later.
    s.dictionaries.clear();
    s.narrowKeys.clear();
}

WordbookState& wordbookState()
{
    static WordbookState s;
    return s;
}

DWORD WordbookState::registerKey(const std::u16string& key)
{
    // The size is taken before the insertion, so the first key gets 1. An existing key keeps its
    // id.
    auto [it, added] = keys.emplace(key, static_cast<DWORD>(keys.size() + 1));
    // keysById starts with one null slot and grows with each new key, which keeps index and id
    // equal. Pointers to keys in the map stay valid when its table grows.
    if (added)
        keysById.push_back(&it->first);
    return it->second;
}

constinit const dzt::StateRegistration kWordbookState { "wordbook", nullptr, nullptr, &dzt::wordbook::resetForTests };
