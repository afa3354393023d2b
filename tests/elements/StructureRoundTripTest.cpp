// A construction section with floors, apartments and rooms read from a file,
// written, read again and written again: the second text is the first, the
// heights bound to variables keep their references, and what the classes do
// not know (room components not built yet, foreign attributes and nodes) is
// written back.

#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"

#include "model/element/ElementIdRegistry.h"
#include "model/project/VariableRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Turns a node into its text. toText allocates the buffer and leaves it to the caller, so it is
// copied into the string and then freed with delete[]. A node that cannot be written gives an
// empty string.
std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::string valueOf(const CProNodeBase* node, const char16_t* name)
{
    const CProAttBase* a = node ? node->findAttribute(name) : nullptr;
    return a ? dzt::toUtf8(a->getValue().view()) : std::string("<none>");
}

// Builds a section from a copy of the node. The copy is handed over to the section, while the
// source stays untouched with the caller, which lets the node written in one pass feed the next.
std::unique_ptr<CBauabschnitt> readSection(const CProNodeBase& source)
{
    auto section = std::make_unique<CBauabschnitt>();
    auto* copy = new CProNodeBase;
    copy->copyFrom(source);
    section->setProNode(copy, true);
    section->afterLoad();
    // afterLoad has already run on the section itself. Below it the order is from the inside out:
    // the rooms, then their apartment, then the floor.
    for (const auto& floor : section->children()) {
        for (const auto& apartment : floor->children()) {
            for (const auto& room : apartment->children())
                room->afterLoad();
            apartment->afterLoad();
        }
        floor->afterLoad();
    }
    return section;
}

TEST(StructureRoundTripTest, FixtureWritesWhatItReads)
{
    dzt::model::baseModule().registerTypes();
    // These three entries are what the fixture's references point to: 2.75 is reached as H03, 2.6
    // as H04 and 0.25 as D02. They are registered before the file is read, as the values expected
    // below rest on them.
    registerVariable(2.75, u"Geschoss", u"H", 3);
    registerVariable(2.6, u"Wohnen", u"H", 4);
    registerVariable(0.25, u"Decke", u"D", 2);
    const std::u16string path = (dzt::test::dataDir() / "structure.pro").u16string();
    auto tree = dzt::tryReadProNodeFile(path.c_str());
    ASSERT_FALSE(tree.isError());
    const CProNodeBase* source = tree.value().get();
    // The section may be the root of the file or a child of the root.
    if (source->getName().view() != u"BAUABSCHNITT")
        source = source->findChild(u"BAUABSCHNITT");
    ASSERT_NE(source, nullptr);

    std::u16string texts[2];
    std::unique_ptr<CProNodeBase> written;
    // The first pass reads the node from the file, the second the node that the first pass wrote.
    const CProNodeBase* from = source;
    for (std::u16string& text : texts) {
        std::unique_ptr<CBauabschnitt> section = readSection(*from);
        ASSERT_EQ(section->getChildCount(), 2);
        auto* cellar = dynamic_cast<Geschoss*>(section->getChildAt(0));
        auto* ground = dynamic_cast<Geschoss*>(section->getChildAt(1));
        ASSERT_NE(cellar, nullptr);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(cellar->getNumber(), -1);
        EXPECT_EQ(ground->storeyHeightRef()->getText(), CString(u"H03"));
        EXPECT_DOUBLE_EQ(ground->getCeilingThickness(), 0.25);
        // The heights above ground are read after this check. The ground floor lies at 0.45 and
        // the cellar 2.4 below it, at -1.95. The section height is 2.75 + 0.45 = 3.2, so the
        // cellar adds nothing to it.
        section->checkElement(0);
        EXPECT_DOUBLE_EQ(ground->getHeightAboveGround(), 0.45);
        EXPECT_DOUBLE_EQ(cellar->getHeightAboveGround(), 0.45 - 2.4);
        EXPECT_DOUBLE_EQ(section->getSectionHeight(), 2.75 + 0.45);

        ASSERT_EQ(ground->getChildCount(), 1);
        CProElement* apartment = ground->getChildAt(0);
        ASSERT_NE(dynamic_cast<CWohnung*>(apartment), nullptr);
        ASSERT_EQ(apartment->getChildCount(), 2);
        auto* living = dynamic_cast<Raum*>(apartment->getChildAt(0));
        ASSERT_NE(living, nullptr);
        EXPECT_EQ(living->roomHeight.getText(), CString(u"H04"));
        // Compared with a tolerance because the value matches 2.6 (H04) less the ceiling's 0.25, a
        // difference that need not be exactly 2.35 in binary.
        EXPECT_NEAR(living->getClearHeight(), 2.35, 1e-12);
        EXPECT_DOUBLE_EQ(living->getRoomVolume(), 15);
        // The manual enclosing area differs from the formula and stays.
        EXPECT_DOUBLE_EQ(living->getEnclosingArea(false), 44.5);
        EXPECT_EQ(living->roomType, 7);
        EXPECT_DOUBLE_EQ(living->getLoadValue(1), 900);
        auto* bath = dynamic_cast<Raum*>(apartment->getChildAt(1));
        ASSERT_NE(bath, nullptr);
        EXPECT_TRUE(bath->isBathroom());
        EXPECT_DOUBLE_EQ(bath->getNetFloorArea(), 4.8);

        // getProNode returns a node that belongs to the caller. In the second pass this reset
        // frees the node that from still points to; that does no harm because readSection worked
        // on a copy, and from is set anew just below.
        written.reset(section->getProNode());
        ASSERT_NE(written, nullptr);
        text = textOf(*written);
        from = written.get();
        // The ids of the first tree are free again for the second read.
        section.reset();
    }
    // The two written texts are compared with each other, not with the file, so the first writing
    // may still lay the fixture out differently.
    EXPECT_EQ(texts[1], texts[0]);

    const CProNodeBase* ground = written->getChildAt(1);
    ASSERT_NE(ground, nullptr);
    // GD keeps the references themselves, while Exp carries the numbers behind them: H03 becomes
    // 2.75 and D02 becomes 0.25. The plain 0.9 is the same in both.
    EXPECT_EQ(valueOf(ground, u"GD"), "H03:D02:0.9:");
    EXPECT_EQ(valueOf(ground, u"Exp"), "00:2.75:0.25:0.9:");
    EXPECT_EQ(valueOf(written.get(), u"GD"), "0.45:3:");
    EXPECT_EQ(valueOf(written.get(), u"Fremd"), "Abschnitt:");
    const CProNodeBase* apartment = ground->findChild(u"WOHNUNG");
    ASSERT_NE(apartment, nullptr);
    EXPECT_EQ(valueOf(apartment, u"Exp"), "01:");
    const CProNodeBase* living = apartment->findChild(u"RAUM");
    ASSERT_NE(living, nullptr);
    EXPECT_EQ(valueOf(living, u"Exp"), "01:21:15:");
    EXPECT_EQ(valueOf(living, u"gd"), "alt:");
    EXPECT_EQ(valueOf(living, u"Zusatz"), "1:2:");
    // The inner component is looked up below the outer one, so the nesting has to survive as well
    // as the nodes.
    const CProNodeBase* wall = living->findChild(u"Raumbauteil");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(valueOf(wall, u"BT"), "AW01:");
    ASSERT_NE(wall->findChild(u"Raumbauteil"), nullptr);
    EXPECT_NE(living->findChild(u"Unbekannt"), nullptr);
}

} // namespace
