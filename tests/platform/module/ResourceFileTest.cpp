#include "platform/module/ResourceFile.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using dzt::module::ResourceFile;
using dzt::module::ResourceFileWriter;
using dzt::module::ResourceKey;

namespace {

std::vector<char> toVector(const std::string& s)
{
    return std::vector<char>(s.begin(), s.end());
}

std::string sampleFile()
{
    ResourceFileWriter w;
    w.addString(128, u"Hallo");
    w.addString(131, u"Welt");
    w.addString(7, u"sieben");
    w.addResource(ResourceKey::fromName(u"TEXTE"), ResourceKey::fromId(1),
        std::string("\xFF\xFE"
                    "a\0\0\0",
            6));
    w.addResource(ResourceKey::fromId(10), ResourceKey::fromName(u"Daten"), "xyz");
    return w.bytes();
}

} // namespace

// Everything written is read back: strings, string blocks, typed resources by id and by name.
TEST(ResourceFileTest, ReadsBackWhatWasWritten)
{
    auto r = ResourceFile::parse(toVector(sampleFile()), "sample");
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_TRUE(r.skipped.empty());
    ASSERT_TRUE(r.file->findString(128));
    EXPECT_EQ(*r.file->findString(128), u"Hallo");
    EXPECT_EQ(r.file->findString(129), nullptr);
    EXPECT_TRUE(r.file->hasStringBlock(9));
    EXPECT_TRUE(r.file->hasStringBlock(1));
    EXPECT_FALSE(r.file->hasStringBlock(8));
    EXPECT_FALSE(r.file->hasStringBlock(0));

    const auto* texte = r.file->find(ResourceKey::fromName(u"texte"), ResourceKey::fromId(1));
    ASSERT_TRUE(texte);
    EXPECT_EQ(std::string(texte->data, texte->size),
        std::string("\xFF\xFE"
                    "a\0\0\0",
            6));
    const auto* data = r.file->find(ResourceKey::fromId(10), ResourceKey::fromPointer(u"DATEN"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->data, data->size), "xyz");
    EXPECT_FALSE(r.file->find(ResourceKey::fromId(10), ResourceKey::fromId(1)));

    // Block 9 in the original platform's form: 16 counted strings, slot 0 "Hallo", slot 3 "Welt".
    const auto* block = r.file->find(ResourceKey::fromId(6), ResourceKey::fromPointer(u"#9"));
    ASSERT_TRUE(block);
    const auto* units = reinterpret_cast<const unsigned char*>(block->data);
    EXPECT_EQ(units[0], 5);
    EXPECT_EQ(units[2], 'H');
    EXPECT_EQ(block->size, (16 + 5 + 4) * 2u);
}

// Every prefix of a valid file is read without reading past its end; what lies
// wholly before the cut is kept, a resource cut short keeps its bytes so far.
TEST(ResourceFileTest, EveryPrefixReadsCleanly)
{
    std::string full = sampleFile();
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        auto r = ResourceFile::parse(toVector(full.substr(0, n)), "cut");
        if (n < 4) {
            EXPECT_FALSE(r.file);
            continue;
        }
        ASSERT_TRUE(r.file);
        if (n >= 16) {
            EXPECT_FALSE(r.skipped.empty());
        }
        for (const auto& e : r.file->entries()) {
            // No entry reaches past the bytes that were given.
            EXPECT_LE(e.size, full.size());
        }
    }
    // A cut inside the last resource keeps the first bytes of it.
    auto r = ResourceFile::parse(toVector(full.substr(0, full.size() - 1)), "cut");
    ASSERT_TRUE(r.file);
    const auto* data = r.file->find(ResourceKey::fromId(10), ResourceKey::fromName(u"DATEN"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->data, data->size), "xy");
    ASSERT_FALSE(r.skipped.empty());
    EXPECT_NE(r.skipped.back().find("cut off, 2 of 3 bytes read"), std::string::npos) << r.skipped.back();
}

// Sections of kinds a newer writer adds are skipped; a newer major version is refused.
TEST(ResourceFileTest, SkipsUnknownSectionsRefusesNewMajorVersion)
{
    std::string file = sampleFile();
    std::string changed = file;
    changed[16] = 9; // first section (the strings) becomes an unknown kind
    auto r = ResourceFile::parse(toVector(changed), "newer");
    ASSERT_TRUE(r.file);
    EXPECT_EQ(r.file->findString(128), nullptr);
    EXPECT_TRUE(r.file->find(ResourceKey::fromId(10), ResourceKey::fromName(u"DATEN")));

    changed = file;
    changed[4] = 2;
    r = ResourceFile::parse(toVector(changed), "v2");
    EXPECT_FALSE(r.file);
    EXPECT_NE(r.error.find("v2"), std::string::npos);

    r = ResourceFile::parse(toVector("\x7f"
                                     "ELF...."),
        "elf");
    EXPECT_FALSE(r.file);
}

namespace {

struct ErrorCase {
    const char* what;
    std::string bytes;
    const char16_t* message;
    std::int64_t offset;
};

std::string withMajorVersion(char major)
{
    std::string file = sampleFile();
    file[4] = major;
    return file;
}

const ErrorCase kErrors[] = {
    { "empty", "", u"not a resource module", 0 },
    { "magic cut short", "DZR", u"not a resource module", 0 },
    { "a library",
        "\x7f"
        "ELF....",
        u"not a resource module", 0 },
    { "newer major version", withMajorVersion(2), u"resource module version 2 is not supported", 4 },
    { "major version 0", withMajorVersion(0), u"resource module version 0 is not supported", 4 },
};

} // namespace

// Bytes the reader cannot take are an error at the byte that decides it; the
// old form says "origin: message".
TEST(ResourceFileTest, ErrorsSayAtWhichByte)
{
    for (const auto& row : kErrors) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> skipped;
        auto file = ResourceFile::tryParse(toVector(row.bytes), "mod.de", &skipped);
        ASSERT_TRUE(file.isError());
        EXPECT_EQ(file.error().message(), row.message);
        EXPECT_EQ(file.error().offset(), row.offset);
        EXPECT_EQ(file.error().file(), "mod.de");
        EXPECT_TRUE(skipped.empty());
        auto old = ResourceFile::parse(toVector(row.bytes), "mod.de");
        EXPECT_FALSE(old.file);
        EXPECT_EQ(old.error, "mod.de: " + dzt::toUtf8(std::u16string_view(row.message)));
    }
    auto v2 = ResourceFile::tryParse(toVector(withMajorVersion(2)), "mod.de");
    ASSERT_TRUE(v2.isError());
    EXPECT_EQ(v2.error().toString(), u"mod.de, offset 4: resource module version 2 is not supported");
}

TEST(ResourceFileTest, KeysFromPointers)
{
    EXPECT_TRUE(ResourceKey::fromPointer(reinterpret_cast<LPCTSTR>(std::uintptr_t(5))).matches(ResourceKey::fromId(5)));
    EXPECT_TRUE(ResourceKey::fromPointer(u"#12").matches(ResourceKey::fromId(12)));
    EXPECT_TRUE(ResourceKey::fromPointer(u"#1x").matches(ResourceKey::fromName(u"#1X")));
    EXPECT_TRUE(ResourceKey::fromPointer(u"Texte").matches(ResourceKey::fromName(u"TEXTE")));
    EXPECT_FALSE(ResourceKey::fromPointer(u"1").matches(ResourceKey::fromId(1)));
}
