#include "platform/registry/RegistryKey.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>

using dzt::registry::RegistryKey;

namespace {

std::u16string nameOf(int i)
{
    std::u16string name = u"Wert";
    for (char c : std::to_string(i))
        name += static_cast<char16_t>(c);
    return name;
}

} // namespace

// The values' index answers as a search of the list would: whatever the case,
// after the table grew and after values were removed, with the creation order kept.
TEST(RegistryKeyTest, ValuesAreFoundAsTheListHoldsThem)
{
    RegistryKey key;
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i)
        key.setValue(nameOf(i), 4, { static_cast<BYTE>(i) });
    key.setValue(u"WERT7", 3, { 70 }); // replaces, keeps its place and spelling
    for (int i = 0; i < kCount; i += 3)
        ASSERT_TRUE(key.removeValue(dzt::upperCase(nameOf(i))));
    EXPECT_FALSE(key.removeValue(nameOf(0)));
    key.setValue(u"größe", 4, { 1 });
    ASSERT_EQ(key.values().size(), static_cast<std::size_t>(kCount - (kCount + 2) / 3 + 1));
    int expected = 1;
    for (const auto& v : key.values()) {
        if (v.name == u"größe")
            continue;
        EXPECT_EQ(v.name, nameOf(expected));
        expected += expected % 3 == 2 ? 2 : 1;
    }
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const auto* v = key.findValue(dzt::upperCase(nameOf(i)));
        ASSERT_EQ(v != nullptr, i % 3 != 0);
        if (v) {
            EXPECT_EQ(v->data.front(), i == 7 ? 70 : static_cast<BYTE>(i));
        }
    }
    EXPECT_EQ(key.findValue(u"GRÖSSE"), nullptr); // no one-to-one upper case: another name
    EXPECT_NE(key.findValue(u"GRÖßE"), nullptr);
    key.clearValues();
    EXPECT_EQ(key.findValue(nameOf(1)), nullptr);
    key.setValue(nameOf(1), 4, {});
    EXPECT_NE(key.findValue(nameOf(1)), nullptr);
}
