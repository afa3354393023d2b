// Fuzzes the wordbook file reader: the bytes are stored as a wordbook file of
// one language, which is then made current; every key read must answer its
// translation.

#include "base/locale/Wordbook.h"
#include "tests/testkit/FuzzSupport.h"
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

using dzt::test::fuzzCheck;

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = dzt::test::fuzzFolder("wordbook");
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
        fuzzCheck(d->loaded);
        CWordbookDictionary again;
        loadWordbookFile(again, path.c_str());
        fuzzCheck(again.translations == d->translations);
        // Any bytes of a readable file are no error; the count is what was stored.
        CWordbookDictionary counted;
        auto stored = dzt::wordbook::tryLoadWordbookFile(counted, path.c_str());
        fuzzCheck(!stored.isError() && stored.value() == counted.translations.size());
        // Keys holding a NUL cannot be asked for through a terminated text.
        for (const auto& [id, text] : d->translations) {
            fuzzCheck(id < wordbookState().keysById.size());
            const std::u16string& key = *wordbookState().keysById[id];
            if (key.find(u'\0') == std::u16string::npos)
                fuzzCheck(std::u16string_view(translateWordbook(key.c_str())) == text);
        }
    }
    dzt::wordbook::resetForTests();
    return 0;
}
