// The building of the fixture read, written, read again and written again: the
// second text is the first, foreign items are kept, and the trade roots come
// after the sections in their order, whether sections are built or not.

#include "elements/CGebaeude.h"

#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::vector<std::u16string> childTags(const CProNodeBase& node)
{
    std::vector<std::u16string> tags;
    for (const CProNodeBase* child : node.children())
        tags.emplace_back(child->getName().c_str());
    return tags;
}

struct RegistrationRow {
    const char* name;
    std::function<void()> registerTypes;
    std::vector<std::u16string> childTags;
};

TEST(BuildingRoundTripTest, FixtureBuildingWritesWhatItRead)
{
    const std::u16string path = (dzt::test::dataDir() / "building.pro").u16string();
    auto tree = dzt::tryReadProNodeFile(path.c_str());
    ASSERT_FALSE(tree.isError());
    const CProNodeBase* source = tree.value()->getName() == u"GEBAEUDE" ? tree.value().get() : nullptr;
    ASSERT_NE(source, nullptr);

    const std::vector<std::u16string> roots = { u"RootWarm", u"RootTrinkwasser", u"RootGas", u"RootElek" };
    const RegistrationRow rows[] = {
        // The library's own registrations: its sections are read and written as children.
        { "library module", [] { dzt::model::baseModule().registerTypes(); },
            { u"Unbekannt", u"BAUABSCHNITT", u"RootWarm", u"RootTrinkwasser", u"RootGas", u"RootElek" } },
        // Classes for the sections: they are read and written as children, after the kept node.
        { "section classes",
            [] {
                using namespace dzt::test;
                registerChildType(PT_GEBAEUDE, PT_BAUABSCHNITT, RUNTIME_CLASS(IoSection), u"BAUABSCHNITT", u"S", true);
                registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(IoFloor), u"GESCHOSS", u"G", true);
                registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(IoApartment), u"WOHNUNG", u"W", true);
                registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(IoRoom), u"RAUM", u"R", true);
            },
            { u"Unbekannt", u"BAUABSCHNITT", u"RootWarm", u"RootTrinkwasser", u"RootGas", u"RootElek" } },
    };
    for (const RegistrationRow& row : rows) {
        SCOPED_TRACE(row.name);
        clearTypeRegistry();
        row.registerTypes();
        std::u16string texts[2];
        std::vector<std::u16string> tags;
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(*source);
        for (std::u16string& text : texts) {
            // A distributor takes its temperatures from the project's first building, which
            // it would make while this one is read.
            getCurrentProjekt()->getFirstGebaeude();
            CGebaeude building;
            building.setProNode(copy.release(), true);
            building.afterLoad();
            EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(false), 50.0);
            EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(true), 18.0);
            std::unique_ptr<CProNodeBase> written(building.getProNode());
            ASSERT_NE(written, nullptr);
            text = textOf(*written);
            tags = childTags(*written);
            // Each root node comes back as the file had it.
            for (const std::u16string& root : roots) {
                const CProNodeBase* before = source->findChild(root);
                const CProNodeBase* after = written->findChild(root);
                ASSERT_TRUE(before && after);
                EXPECT_EQ(textOf(*after), textOf(*before));
            }
            copy = std::make_unique<CProNodeBase>();
            copy->copyFrom(*written);
        }
        EXPECT_EQ(texts[1], texts[0]);
        EXPECT_EQ(tags, row.childTags);
        for (const char16_t* kept : { u"Fremd:1:2:", u"StrangData:50:18:", u"AllgBemerkung:Altbau&nSanierung:",
                 u"[Innen]", u"RTI:24:", u"[SaniTempl]", u"[FBHVERTEILER]" })
            EXPECT_NE(texts[0].find(kept), std::u16string::npos) << dzt::toUtf8(kept);
    }
}

} // namespace
