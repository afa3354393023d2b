// Fuzzes the wordbook file reader: the bytes are stored as a wordbook file of
// one language, which is then made current; every key read must answer its
// translation.

#include "base/locale/Wordbook.h"
#include "base/locale/WordbookState.h"
#include "platform/core/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("dzt-fuzz-wordbook-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto file = folder() / "wordbook.de";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::u16string path = dzt::fromUtf8(file.string());
    dzt::wordbook::resetForTests();
    addWordbookFile(path.c_str(), u"de");
    pushWordbookLanguage(u"de");
    for (const CWordbookDictionary* d : dzt::wordbook::dictionaries()) {
        if (d->code != u"de")
            continue;
        check(d->loaded);
        CWordbookDictionary again;
        loadWordbookFile(again, path.c_str());
        check(again.translations == d->translations);
        // Any bytes of a readable file are no error; the count is what was stored.
        CWordbookDictionary counted;
        auto stored = dzt::wordbook::tryLoadWordbookFile(counted, path.c_str());
        check(!stored.isError() && stored.value() == counted.translations.size());
        // Keys holding a NUL cannot be asked for through a terminated text.
        for (const auto& [id, text] : d->translations) {
            check(id < wordbookState().keysById.size());
            const std::u16string& key = *wordbookState().keysById[id];
            if (key.find(u'\0') == std::u16string::npos)
                check(std::u16string_view(translateWordbook(key.c_str())) == text);
        }
    }
    dzt::wordbook::resetForTests();
    return 0;
}
