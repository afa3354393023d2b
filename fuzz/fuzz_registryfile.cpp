// Fuzzes the registry hive file reader: any bytes read as a hive, written
// back and read again must give the same keys, values and kept lines, and
// writing that second tree must give the same text. The file reader must agree
// or refuse a text of which nothing was taken.

#include "platform/registry/RegistryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using dzt::registry::RegistryHive;
using dzt::registry::RegistryKey;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void compareKeys(const RegistryKey& a, const RegistryKey& b)
{
    check(a.name() == b.name());
    check(a.keptLines() == b.keptLines());
    check(a.values().size() == b.values().size());
    for (std::size_t i = 0; i < a.values().size(); ++i) {
        const auto& va = a.values()[i];
        const auto& vb = b.values()[i];
        check(va.name == vb.name && va.type == vb.type && va.data == vb.data);
    }
    check(a.subkeys().size() == b.subkeys().size());
    for (std::size_t i = 0; i < a.subkeys().size(); ++i)
        compareKeys(*a.subkeys()[i], *b.subkeys()[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryHive first;
    dzt::registry::readHiveText(text, first);
    std::string written = dzt::registry::writeHiveText(first, u"HKEY_CURRENT_USER");

    // The file reader takes the same, or refuses a text it took nothing from, leaving its hive empty.
    RegistryHive tried;
    auto refusal = dzt::registry::HiveRefusal::OutOfMemory;
    auto problems = dzt::registry::tryReadHiveText(text, "fuzz.reg", tried, &refusal);
    if (problems.isError()) {
        check(refusal == dzt::registry::HiveRefusal::NothingReadable);
        check(tried.root.subkeys().empty() && tried.root.values().empty() && tried.preamble.empty());
        check(first.root.subkeys().empty() && first.root.values().empty() && first.preamble.empty());
    } else {
        check(dzt::registry::writeHiveText(tried, u"HKEY_CURRENT_USER") == written);
    }

    RegistryHive second;
    dzt::registry::readHiveText(written, second);
    check(first.preamble == second.preamble);
    compareKeys(first.root, second.root);
    check(dzt::registry::writeHiveText(second, u"HKEY_CURRENT_USER") == written);
    return 0;
}
