// A pane's docking state in the settings store: the section names, the eight
// values in their order, a docked pane's rectangle, alignment and row taken
// anew, and a store that cannot make the section.

#include "platform/afx/CBasePane.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/registry/Registry.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "NAME = VALUE" for each value of the key, in the order written; rectangles as "L, T, R, B".
std::vector<std::string> valuesOf(const CString& path)
{
    std::vector<std::string> out;
    for (const dzt::test::RegistryValue& v : dzt::test::registryValues(path)) {
        std::string line = v.name + " = ";
        if (v.type == REG_DWORD) {
            line += std::to_string(v.number());
        } else if (v.type == REG_BINARY && v.data.size() == 16) {
            std::int32_t e[4];
            std::memcpy(e, v.data.data(), sizeof e);
            line += std::to_string(e[0]) + ", " + std::to_string(e[1]) + ", " + std::to_string(e[2]) + ", "
                + std::to_string(e[3]);
        }
        out.push_back(line);
    }
    return out;
}

TEST(CPaneStateTest, SectionNamesWithAndWithoutIdentifier)
{
    EXPECT_EQ(CPane::paneSectionName(u"Software\\A\\B\\", 3, static_cast<UINT>(-1)), CString(u"Software\\A\\B\\Pane-3"));
    EXPECT_EQ(CPane::paneSectionName(u"P", 3, 0xE81B), CString(u"PPane-3e81b"));
    EXPECT_EQ(CPane::paneSectionName(nullptr, -2, static_cast<UINT>(-1)), CString(u"Pane--2"));
}

TEST(CPaneStateTest, EightValuesInOrderAndADockedPaneTakesItsPlaceAnew)
{
    dzt::test::resetProcessState();
    CFrameWndEx frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CPane pane;
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7A));
    pane.m_rectRecentFloat = CRect(5, 6, 70, 80);
    pane.m_nMRUWidth = 250;

    // Not docked: the stored values; index -1 is the identifier.
    ASSERT_TRUE(pane.SaveState(u"Software\\K\\P\\Workspace\\"));
    EXPECT_EQ(valuesOf(u"Software\\K\\P\\Workspace\\Pane-122"),
        (std::vector<std::string> { "ID = 122", "RectRecentFloat = 5, 6, 70, 80", "RectRecentDocked = 0, 0, 0, 0",
            "RecentFrameAlignment = 0", "RecentRowIndex = 0", "IsFloating = 0", "MRUWidth = 250",
            "PinState = 0" }));

    ASSERT_TRUE(frame.DockPane(&pane));
    CRect placed;
    pane.GetWindowRect(&placed);
    ASSERT_TRUE(pane.SaveState(u"W", 4, 0x10));
    const std::vector<std::string> values = valuesOf(u"WPane-410");
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[2], "RectRecentDocked = 0, 0, " + std::to_string(placed.Width()) + ", "
            + std::to_string(placed.Height()));
    EXPECT_EQ(values[3], "RecentFrameAlignment = " + std::to_string(CBRS_ALIGN_TOP));
    EXPECT_EQ(values[4], "RecentRowIndex = 0");
    EXPECT_EQ(pane.m_dwRecentAlignment, CBRS_ALIGN_TOP);
}

TEST(CPaneStateTest, NoSectionNoValues)
{
    dzt::test::resetProcessState();
    CPane pane;
    // A name past the registry's limits cannot be made.
    const CString tooLong(std::u16string(300, u'x').c_str());
    EXPECT_TRUE(pane.SaveState(tooLong, 1)) << "the base's answer";
    EXPECT_TRUE(valuesOf(tooLong + u"Pane-1").empty());
    CBasePane base;
    EXPECT_TRUE(base.SaveState(u"X")) << "the base keeps nothing";
}

} // namespace
