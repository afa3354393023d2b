#pragma once
// Fixture trees for the language tests: a stand-in library file and language
// modules beside it, written with the resource-module writer.

#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceFile.h"
#include "tests/testkit/ScopedEnv.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dzt::test {

// The fixtures of the locale tests (tests/base/locale/data).
inline std::filesystem::path localeDataDir()
{
    return dataDir().parent_path() / "locale" / "data";
}

// The UTF-16 "TEXTE" layout of these pairs, with its end mark.
inline std::string utf16Texte(const std::vector<std::pair<std::u16string, std::u16string>>& pairs)
{
    std::string out("\xFF\xFE", 2);
    auto put = [&out](const std::u16string& s) {
        for (char16_t c : s) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        out += std::string(2, '\0');
    };
    for (const auto& [k, v] : pairs) {
        put(k);
        put(v);
    }
    return out + std::string(4, '\0');
}

// The 8-bit layout: the bytes as given, each pair NUL-terminated, with its end mark.
inline std::string bytesTexte(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string out;
    for (const auto& [k, v] : pairs)
        out += k + '\0' + v + '\0';
    return out + std::string(2, '\0');
}

inline std::string languageModuleBytes(const std::string& texte)
{
    dzt::module::ResourceFileWriter w;
    w.addResource(dzt::module::ResourceKey::fromName(u"TEXTE"), dzt::module::ResourceKey::fromId(1), texte);
    return w.bytes();
}

// A folder with a stand-in library file (a resource module named like the
// library) that the translation takes as the library's own module.
class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
    void TearDown() override { dzt::test::resetProcessState(); }

    // Writes the library file (with string 128 when it carries its own languages) and makes it the library.
    HMODULE useLibrary(const std::string& name = "DZTBase.dll", bool ownLanguages = false)
    {
        dzt::module::ResourceFileWriter w;
        w.addString(1, u"Bibliothek");
        if (ownLanguages)
            w.addString(130, u"eigene Sprache");
        writeFileBytes(m_dir / name, w.bytes());
        HMODULE h = LoadLibrary(dzt::fromUtf8((m_dir / name).string()).c_str());
        setTranslationLibraryInstance(h);
        return h;
    }
    void writeModule(const std::string& name, const std::string& texte)
    {
        writeFileBytes(m_dir / name, languageModuleBytes(texte));
    }

    TempDir m_dir;
    ScopedEnv m_lcAll { "LC_ALL", nullptr };
    ScopedEnv m_lcMessages { "LC_MESSAGES", nullptr };
    ScopedEnv m_lang { "LANG", "de_DE.UTF-8" };
};

} // namespace dzt::test
