// Hive files the fuzzer found reading differently once written back.

#include "platform/registry/RegistryFile.h"

#include "platform/core/Utf.h"
#include "platform/registry/Registry.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using dzt::registry::RegistryHive;
using dzt::registry::RegistryKey;

namespace {

// Fixtures lie in registry/data beside the test data directory and are read as raw bytes, because
// their exact line ends are what is tested.
std::string fixture(const char* name)
{
    return dzt::test::readFileBytes(dzt::test::dataDir().parent_path() / "registry" / "data" / name);
}

// Compares two trees in step, values and subkeys by position, so a changed order counts as a
// difference. The sizes are asserted before indexing. A failed assertion leaves just this call, so
// the caller goes on to the siblings, and the nested traces name the path.
void expectSameKeys(const RegistryKey& a, const RegistryKey& b)
{
    SCOPED_TRACE(dzt::toUtf8(a.path()));
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.keptLines(), b.keptLines());
    ASSERT_EQ(a.values().size(), b.values().size());
    for (std::size_t i = 0; i < a.values().size(); ++i) {
        EXPECT_EQ(a.values()[i].name, b.values()[i].name);
        EXPECT_EQ(a.values()[i].type, b.values()[i].type);
        EXPECT_EQ(a.values()[i].data, b.values()[i].data);
    }
    ASSERT_EQ(a.subkeys().size(), b.subkeys().size());
    for (std::size_t i = 0; i < a.subkeys().size(); ++i)
        expectSameKeys(*a.subkeys()[i], *b.subkeys()[i]);
}

const char* const kFixtures[] = {
    "fuzz-line-of-lone-cr.reg",
    "fuzz-cr-cr-lf-line-ends.reg",
    "fuzz-multi-text-with-empty-entry.reg",
};

} // namespace

TEST(RegistryFileFuzzRegressionTest, WrittenHiveReadsBackAsRead)
{
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        RegistryHive first;
        // The problem list is ignored on purpose: a fixture may hold broken lines, which have to
        // survive the round trip as kept lines.
        dzt::registry::readHiveText(fixture(name), first);
        std::string written = dzt::registry::writeHiveText(first, u"HKEY_CURRENT_USER");
        RegistryHive second;
        dzt::registry::readHiveText(written, second);
        EXPECT_EQ(first.preamble, second.preamble);
        expectSameKeys(first.root, second.root);
        // The second writing must equal the first, so repeated saving does not let the file drift.
        EXPECT_EQ(dzt::registry::writeHiveText(second, u"HKEY_CURRENT_USER"), written);
    }
}

TEST(RegistryFileFuzzRegressionTest, CarriageReturnsBeforeTheLineFeedEndTheLine)
{
    RegistryHive hive;
    auto problems = dzt::registry::readHiveText(fixture("fuzz-cr-cr-lf-line-ends.reg"), hive);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3);
    RegistryKey* key = hive.root.findSubkey(u"Software");
    key = key ? key->findSubkey(u"A") : nullptr;
    ASSERT_NE(key, nullptr);
    const auto* v = key->findValue(u"v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
    // The kept text carries no trailing carriage returns, otherwise they would be written back and
    // add up.
    EXPECT_EQ(key->keptLines(), std::vector<std::string> { "broken line" });
    EXPECT_TRUE(hive.preamble.empty());
}

// In a text list an empty entry looks like the end of the list. For m the units are 'a', 0, 0, 0:
// the entry "a", an empty entry and the final terminator. Two zero units are a list of one empty
// entry, unlike the empty list with its single zero unit. Hex keeps these bytes exact.
TEST(RegistryFileFuzzRegressionTest, TextListWithAnEmptyEntryIsWrittenAsHex)
{
    RegistryHive hive;
    EXPECT_TRUE(dzt::registry::readHiveText(fixture("fuzz-multi-text-with-empty-entry.reg"), hive).empty());
    std::string written = dzt::registry::writeHiveText(hive, u"HKEY_CURRENT_USER");
    EXPECT_NE(written.find("\"m\"=hex(7):61,00,00,00,00,00,00,00\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"only empty\"=hex(7):00,00,00,00\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"ok\"=multi:\"a\"\n"), std::string::npos) << written;
    RegistryHive again;
    EXPECT_TRUE(dzt::registry::readHiveText(written, again).empty());
}
